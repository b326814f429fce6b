// What the paint benchmarks rest on, checked on the live dialog and printed as check.* notes:
// the frames where the layout has them, one invalidation running one paint, and the floors
// drawing Grelk's pixels.
#pragma once

#include "bench/common/SampleLog.h"
#include "bench/paint/LiveFrames.h"

#include <string>

class PaintChecks
{
public:
    PaintChecks(LiveFrames& frames, SampleLog& log);
    PaintChecks(const PaintChecks&) = delete;
    PaintChecks& operator=(const PaintChecks&) = delete;

    // Notes whether the frames are where the dialog's layout has them; if not, throws
    // std::runtime_error, before any buffer sized by the layout is touched.
    void Layout();
    // Notes whether one invalidation runs exactly one paint, and how the pixels of the floors
    // (native, with its present, and bare GDI) compare with Grelk's for the same walk. Writes
    // Grelk's line pixels of the program's first walk to `linesOut`, if not empty.
    void Pixels(const std::wstring& linesOut);

private:
    LiveFrames& m_frames;
    SampleLog& m_log;
};
