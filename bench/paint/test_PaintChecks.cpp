// The paint benchmarks stop on a dialog whose frames are not where the layout has them, before
// any buffer sized by the layout is touched: the layout check throws.
#include "bench/paint/LiveFrames.h"
#include "bench/paint/PaintChecks.h"

#include "app/CGrelkDlg.h"
#include "harness/DialogLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>

namespace
{
// A popup of the dialog's client size holding statics with the frames' ids, each where the
// given rectangle puts it (a frame with an empty rectangle is left out).
class FakeDialog
{
public:
    explicit FakeDialog(const RECT (&frames)[kDemoFrames])
    {
        using namespace DialogLayout;
        m_hWnd = CreateWindowExW(0, L"STATIC", L"frames", WS_POPUP, 0, 0, kClientWidth,
                                 kClientHeight, nullptr, nullptr, nullptr, nullptr);
        for (int i = 0; i < kDemoFrames; ++i)
        {
            const RECT& r = frames[i];
            if (IsRectEmpty(&r))
                continue;
            // Without a border, a static's client area is the whole control.
            CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, r.left, r.top,
                            r.right - r.left, r.bottom - r.top, m_hWnd,
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(CGrelkDlg::kFrameIds[i])),
                            nullptr, nullptr);
        }
    }
    ~FakeDialog() { DestroyWindow(m_hWnd); }
    FakeDialog(const FakeDialog&) = delete;
    FakeDialog& operator=(const FakeDialog&) = delete;

    HWND Get() const { return m_hWnd; }

private:
    HWND m_hWnd;
};

// What a SampleLog wrote, read back from its file.
std::string Contents(std::FILE* file)
{
    std::string text;
    std::rewind(file);
    for (int c; (c = std::fgetc(file)) != EOF;)
        text += static_cast<char>(c);
    return text;
}
}

TEST(PaintBenchLayout, FramesElsewhereThanTheLayoutStopTheBenchmarksAtOnce)
{
    RECT laidOut[kDemoFrames];
    for (int i = 0; i < kDemoFrames; ++i)
    {
        const DialogLayout::Frame& f = DialogLayout::kFrames[i];
        laidOut[i] = {f.x, f.y, f.x + f.width, f.y + f.height};
    }
    const struct
    {
        const char* name;
        int frame;
        RECT rect;
        bool stops;
    } cases[] = {
        // clang-format off
        {"as laid out",                      kLargeWalkFrame, laidOut[kLargeWalkFrame], false},
        {"the large frame one pixel taller", kLargeWalkFrame, {9, 68, 711, 635},        true},
        {"the walk's frame moved right",     kWalkFrame,      {740, 449, 1172, 634},    true},
        {"the sine's frame missing",         kSineFrame,      {},                       true},
        // clang-format on
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        RECT frames[kDemoFrames];
        std::copy(std::begin(laidOut), std::end(laidOut), frames);
        frames[c.frame] = c.rect;
        const FakeDialog dialog(frames);
        const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::tmpfile(), std::fclose);
        ASSERT_NE(file, nullptr);
        SampleLog log(file.get());
        bool stopped = false;
        try
        {
            LiveFrames live(dialog.Get(), log);
            PaintChecks(live, log).Layout();
        }
        catch (const std::runtime_error&)
        {
            stopped = true;
        }
        EXPECT_EQ(stopped, c.stops);
        const std::string notes = Contents(file.get());
        EXPECT_EQ(notes.find("check.layout\tNO") != std::string::npos, c.stops) << notes;
    }
}
