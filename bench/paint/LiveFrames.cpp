// Binding the frames, drawing the plots into them and reading them back.
#include "bench/paint/LiveFrames.h"

#include "app/CGrelkDlg.h"
#include "bench/paint/NoteFrames.h"

LiveFrames::LiveFrames(HWND hDialog, SampleLog& log) : m_hDialog(hDialog)
{
    HWND hFrames[kDemoFrames];
    for (int i = 0; i < kDemoFrames; ++i)
    {
        const HWND hFrame = GetDlgItem(hDialog, CGrelkDlg::kFrameIds[i]);
        hFrames[i] = hFrame;
        m_frames[i].Attach(hFrame);
        m_pFrames[i] = &m_frames[i];
        RECT& r = m_rcFrames[i];
        r = {}; // a frame the dialog lacks has no place
        if (hFrame != nullptr && GetClientRect(hFrame, &r))
            MapWindowPoints(hFrame, hDialog, reinterpret_cast<POINT*>(&r), 2);
        m_sizes[i] = {r.right - r.left, r.bottom - r.top};
    }
    NoteFrames(log, hFrames, m_rcFrames, kDemoFrames); // where and how the peers draw
}

void LiveFrames::DrawPlots()
{
    DrawDemoPlots(m_frames[kSineFrame], m_frames[kSpiralFrame], m_frames[kWalkFrame],
                  m_frames[kLargeWalkFrame]);
}

LiveFrames::Shots LiveFrames::Capture() const
{
    Shots shots;
    for (int i = 0; i < kDemoFrames; ++i)
    {
        shots.push_back(std::make_unique<MemorySurface>(m_sizes[i].cx, m_sizes[i].cy));
        shots.back()->CopyFrom(m_frames[i].GetSafeHwnd());
    }
    return shots;
}
