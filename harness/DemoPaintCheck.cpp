// Frame-by-frame comparison of the screen with the demo plots drawn off-screen.
#include "harness/DemoPaintCheck.h"

#include "app/CGrelkDlg.h"
#include "harness/DemoData.h"
#include "harness/DemoPanel.h"
#include "platform/CCrtRandom.h"
#include "platform/CRect.h"

namespace
{
// A frame's panel as the program draws it through the frame's own surface; then the etched edge
// that the frame, a static control painted after the dialog, draws over the panel's border.
std::unique_ptr<MemorySurface> DrawPanel(const RECT& screen, DemoData::Plots plots)
{
    const CRect rect(0, 0, screen.right - screen.left, screen.bottom - screen.top);
    auto surface = std::make_unique<MemorySurface>(rect.Width(), rect.Height());
    DrawPanelFromMemory(surface->Dc(), rect, plots);
    RECT edge = rect;
    DrawEdge(surface->Hdc(), &edge, EDGE_ETCHED, BF_RECT);
    return surface;
}

bool SameSize(const RECT& a, const RECT& b)
{
    return a.right - a.left == b.right - b.left && a.bottom - a.top == b.bottom - b.top;
}
}

bool DemoPaintCheck::Complete(HWND hTopLevel)
{
    if (hTopLevel != nullptr ? !Locate(hTopLevel) : !m_located)
        return false;
    // The large walk is drawn last; the small one must show the same paint's walk.
    Frame& large = m_frames[kLargeWalkFrame];
    const MemorySurface& shown = large.copy.Take(large.screen);
    for (size_t walk = 0; walk < large.expected.size(); ++walk)
        if (shown == *large.expected[walk])
        {
            if (!Shows(m_frames[kWalkFrame], walk) || !Shows(m_frames[kSineFrame], 0) ||
                !Shows(m_frames[kSpiralFrame], 0))
                return false;
            m_shownPaint = static_cast<int>(walk) + 1;
            return true;
        }
    return false;
}

int DemoPaintCheck::WaitForPaint(HWND hDialog, DWORD timeoutMs)
{
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < timeoutMs)
    {
        if (!IsWindow(hDialog))
            return 0;
        if (IsWindowVisible(hDialog) && Complete(hDialog))
            return ShownPaint();
        Sleep(20);
    }
    return 0;
}

bool DemoPaintCheck::Locate(HWND hDialog)
{
    bool resized = !m_located;
    for (int i = 0; i < kDemoFrames; ++i)
    {
        const HWND hFrame = GetDlgItem(hDialog, CGrelkDlg::kFrameIds[i]);
        RECT client;
        if (hFrame == nullptr || !GetClientRect(hFrame, &client))
            return false;
        POINT origin = {0, 0};
        ClientToScreen(hFrame, &origin);
        const RECT screen = {origin.x, origin.y, origin.x + client.right, origin.y + client.bottom};
        resized = resized || !SameSize(screen, m_frames[i].screen);
        m_frames[i].screen = screen;
    }
    if (resized)
        DrawExpected();
    m_located = true;
    return true;
}

void DemoPaintCheck::DrawExpected()
{
    // The program's walks: the C runtime's stream from its start, continued paint after paint.
    CrtSrand(1);
    const DemoData data(kWalks);
    for (int i = 0; i < kDemoFrames; ++i)
    {
        Frame& frame = m_frames[i];
        frame.expected.clear();
        for (int walk = 0; walk < (DemoData::ShowsWalk(i) ? kWalks : 1); ++walk)
            frame.expected.push_back(DrawPanel(frame.screen, data.Frame(i, walk)));
    }
}

bool DemoPaintCheck::Shows(Frame& frame, size_t expected)
{
    return frame.copy.Take(frame.screen) == *frame.expected[expected];
}
