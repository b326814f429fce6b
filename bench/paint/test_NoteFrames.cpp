// The notes the peers and the report take the frames and the panel from: the frames' ids in
// the order given, their places, the plot areas the panel leaves and its two colours.
#include "bench/paint/NoteFrames.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace
{
// A hidden window with child frames of the given control ids, for their ids alone.
class FrameWindows
{
public:
    explicit FrameWindows(std::initializer_list<int> ids)
    {
        m_hParent = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr,
                                    GetModuleHandleW(nullptr), nullptr);
        for (int id : ids)
            m_hFrames.push_back(CreateWindowExW(0, L"STATIC", L"", WS_CHILD, 0, 0, 10, 10,
                                                m_hParent, reinterpret_cast<HMENU>(INT_PTR(id)),
                                                GetModuleHandleW(nullptr), nullptr));
    }
    ~FrameWindows() { DestroyWindow(m_hParent); }
    FrameWindows(const FrameWindows&) = delete;
    FrameWindows& operator=(const FrameWindows&) = delete;

    const HWND* Frames() const { return m_hFrames.data(); }

private:
    HWND m_hParent;
    std::vector<HWND> m_hFrames;
};

// What NoteFrames logs, through a file of the test's own in the working folder.
std::string Logged(const HWND frames[], const RECT inDialog[], int count)
{
    const wchar_t path[] = L"bench_note_frames.tsv";
    std::string text;
    {
        const std::unique_ptr<FILE, int (*)(FILE*)> file(_wfopen(path, L"w+b"), std::fclose);
        if (file == nullptr)
            return "cannot open the log";
        SampleLog log(file.get());
        NoteFrames(log, frames, inDialog, count);
        std::rewind(file.get());
        char buffer[256];
        while (std::fgets(buffer, sizeof(buffer), file.get()) != nullptr)
            text += buffer;
    }
    _wremove(path);
    return text;
}
}

// The live dialog's large frame and sine frame, given in that order: the order is the caller's.
// The plot area is the frame less four pixels a side; the colours are red 200, green 150, blue
// 100 for the border and red 70, green 150, blue 230 for the plot area.
TEST(NoteFrames, LogsThePlacesAndColoursThePanelPaints)
{
    const FrameWindows windows({1003, 1000});
    ASSERT_NE(windows.Frames()[1], nullptr);
    const RECT inDialog[] = {{9, 68, 711, 634}, {720, 68, 1152, 244}};
    EXPECT_EQ(Logged(windows.Frames(), inDialog, 2), "note\tframe.1003\t702x566 at (9,68)\n"
                                                     "note\tplot.1003\t694x558 at (13,72)\n"
                                                     "note\tframe.1000\t432x176 at (720,68)\n"
                                                     "note\tplot.1000\t424x168 at (724,72)\n"
                                                     "note\tframes\t1003 1000\n"
                                                     "note\tpanel.border\t#c89664\n"
                                                     "note\tpanel.plot\t#4696e6\n");
}
