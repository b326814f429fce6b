// The live main dialog's four frames, as the bench draws on them and reads them back.
#pragma once

#include "bench/common/SampleLog.h"
#include "harness/MemorySurface.h"
#include "platform/CStatic.h"
#include "plot/DrawDemoPlots.h"

#include <windows.h>

#include <memory>
#include <vector>

// Bound by the program's own ids and numbered in the demo's order (DemoFrame), each with its
// client area in the dialog's client coordinates, where the native floor draws it.
class LiveFrames
{
public:
    using Shots = std::vector<std::unique_ptr<MemorySurface>>; // one a frame, in order

    // The dialog must be shown, on screen, and already painted once. Logs the frames' places and
    // the panel (NoteFrames), where and how the peers draw.
    LiveFrames(HWND hDialog, SampleLog& log);
    LiveFrames(const LiveFrames&) = delete;
    LiveFrames& operator=(const LiveFrames&) = delete;

    HWND Dialog() const { return m_hDialog; }
    CStatic& Frame(int frame) { return m_frames[frame]; }
    CWnd* const* Windows() const { return m_pFrames; }
    const RECT* InDialog() const { return m_rcFrames; }
    const SIZE* Sizes() const { return m_sizes; }

    // DrawDemoPlots on the four frames: the program's paint without the dialog's own.
    void DrawPlots();
    // Each frame's client area as its GetDC reads it.
    Shots Capture() const;

private:
    HWND m_hDialog;
    CStatic m_frames[kDemoFrames];
    CWnd* m_pFrames[kDemoFrames];
    RECT m_rcFrames[kDemoFrames];
    SIZE m_sizes[kDemoFrames];
};
