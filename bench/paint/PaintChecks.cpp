// The checks: the layout, the paint count, and every pixel of the four frames compared.
#include "bench/paint/PaintChecks.h"

#include "bench/paint/BareGdiFloor.h"
#include "bench/paint/DrawFromMemory.h"
#include "bench/paint/FloorPresent.h"
#include "bench/paint/LineImage.h"
#include "bench/paint/NativeFloor.h"
#include "harness/Colours.h"
#include "harness/CrtStream.h"
#include "harness/DemoData.h"
#include "harness/DialogLayout.h"
#include "harness/PaintOnce.h"
#include "platform/CCrtRandom.h"
#include "plot/DemoSeries.h"

#include <stdexcept>

namespace
{
// Every pixel of the four frames compared, with the line pixels (black) each side drew.
struct Comparison
{
    long pixels = 0, differing = 0, linesA = 0, linesB = 0;

    void Add(COLORREF a, COLORREF b)
    {
        ++pixels;
        differing += a != b;
        linesA += a == kBlack;
        linesB += b == kBlack;
    }
    std::string Text(const char* nameA, const char* nameB) const
    {
        return std::to_string(differing) + " of " + std::to_string(pixels) +
               " pixels differ; line pixels: " + nameA + " " + std::to_string(linesA) + ", " +
               nameB + " " + std::to_string(linesB);
    }
};
}

PaintChecks::PaintChecks(LiveFrames& frames, SampleLog& log) : m_frames(frames), m_log(log)
{
}

void PaintChecks::Layout()
{
    bool asLaidOut = true;
    for (int i = 0; i < kDemoFrames; ++i)
    {
        const DialogLayout::Frame& expected = DialogLayout::kFrames[i];
        const RECT& r = m_frames.InDialog()[i];
        asLaidOut = asLaidOut && r.left == expected.x && r.top == expected.y &&
                    r.right - r.left == expected.width && r.bottom - r.top == expected.height;
    }
    m_log.Note("check.layout", asLaidOut ? "the frames are where the dialog's layout has them"
                                         : "NO: the frames are not where the layout has them");
    // The buffers of the checks and the floors are sized and indexed by the layout.
    if (!asLaidOut)
        throw std::runtime_error("the frames are not where harness/DialogLayout.h has them (see "
                                 "the frame notes): no benchmark runs on them");
}

void PaintChecks::Pixels(const std::wstring& linesOut)
{
    // One paint draws one walk: the next value of the stream shows how many paints ran.
    const unsigned seed = 77;
    CrtSrand(seed);
    PaintOnce(m_frames.Dialog(), true);
    m_log.Note("check.live_paint_runs_once",
               CrtRand() == CrtValueAfter(kWalkValues, seed) ? "yes" : "NO");

    // The same walk drawn by Grelk (DrawDemoPlots) and by the native floor, then shown by the
    // floor's present step: every pixel of the four frames should agree (GDI may round
    // Bresenham's exact ties the other way, which would show here).
    CrtSrand(seed);
    m_frames.DrawPlots();
    const LiveFrames::Shots grelk = m_frames.Capture();
    CrtSrand(seed);
    const DemoData walk(1);
    NativeFloor floor;
    DrawFloorFromMemory(floor, m_frames.InDialog(), walk, 0);
    Comparison native, shown;
    const FloorPresent present(m_frames.Dialog(), m_frames.Windows(), m_frames.InDialog());
    present.Show(floor);
    const LiveFrames::Shots presented = m_frames.Capture();
    for (int i = 0; i < kDemoFrames; ++i)
    {
        const RECT& r = m_frames.InDialog()[i];
        for (int y = 0; y < grelk[i]->Height(); ++y)
            for (int x = 0; x < grelk[i]->Width(); ++x)
            {
                const COLORREF fromFloor = floor.Pixel(r.left + x, r.top + y);
                native.Add(grelk[i]->Pixel(x, y), fromFloor);
                shown.Add(fromFloor, presented[i]->Pixel(x, y));
            }
    }
    m_log.Note("check.floor_vs_gdi", native.Text("GDI", "floor"));
    m_log.Note("check.floor_present", shown.Text("floor", "on screen"));

    // The program's first walk (the stream from its start) drawn from memory by Grelk and by the
    // bare GDI floor. Grelk's line pixels are what the Cairo peer's are compared with.
    CrtSrand(1);
    const DemoData first(1);
    DrawFromMemory(m_frames.Windows(), first, 0);
    const LiveFrames::Shots drawing = m_frames.Capture();
    BareGdiFloor(first, m_frames.Sizes()).Paint(m_frames.Windows(), 0);
    const LiveFrames::Shots bare = m_frames.Capture();
    Comparison bareGdi;
    for (int i = 0; i < kDemoFrames; ++i)
        for (int y = 0; y < drawing[i]->Height(); ++y)
            for (int x = 0; x < drawing[i]->Width(); ++x)
                bareGdi.Add(drawing[i]->Pixel(x, y), bare[i]->Pixel(x, y));
    m_log.Note("check.bare_gdi_vs_grelk", bareGdi.Text("Grelk", "bare GDI"));
    m_log.Note("lines.grelk", std::to_string(bareGdi.linesA));
    if (!linesOut.empty())
        WriteLineImage(linesOut, m_frames, drawing);
}
