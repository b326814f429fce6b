// Segments per second of Plot and of the floor on long random walks in the large frame.
#include "bench/paint/ScalingBench.h"

#include "bench/common/BenchWalks.h"
#include "bench/paint/NativeFloor.h"
#include "harness/LongWalk.h"
#include "harness/Stopwatch.h"
#include "platform/CClientDC.h"
#include "plot/CGrelkGraph.h"

#include <string>
#include <vector>

// Times one random walk drawn three ways: by Plot, by one PlotLineTo a sample, and by the native
// floor in its memory buffer. Run makes the walk once for each length, then alternates the three
// within every sample, so that a drift in the machine's speed falls on all of them alike. Panel
// fills and range fitting happen before the clock restarts, which leaves mapping and line drawing
// as what is timed.
ScalingBench::ScalingBench(HWND hFrame, const RECT& rcInDialog, SampleLog& log)
    : m_rcInDialog(rcInDialog), m_log(log)
{
    m_frame.Attach(hFrame);
}

void ScalingBench::Run(int samples)
{
    // The peers draw their walks on a figure of this size.
    m_log.Note("scaling.frame", std::to_string(m_rcInDialog.right - m_rcInDialog.left) + "x" +
                                    std::to_string(m_rcInDialog.bottom - m_rcInDialog.top));
    NativeFloor floor;
    for (int count : kScalingCounts)
    {
        std::vector<double> x, y;
        MakeLongWalk(count, x, y);
        const int repeats = ScalingRepeats(count);
        // The numerator of all three rates, so it must count the segments of all the repeats
        // together, not of one walk.
        const double segments = ScalingSegments(count);

        std::vector<double> grelk, lineTo, native;
        Stopwatch watch;
        for (int s = 0; s < samples; ++s)
        {
            {
                // The inner braces end graph and then dc before the floor's turn starts.
                CClientDC dc(&m_frame);
                CRect rect;
                m_frame.GetClientRect(&rect);
                CGrelkGraph graph(&dc, rect);
                graph.AutoScale(x.data(), y.data(), 0, count);
                watch.Restart();
                for (int r = 0; r < repeats; ++r)
                    graph.Plot(x.data(), y.data(), 0, count);
                // Segments per microsecond are millions a second: 100000 segments in 500 us give
                // 200.
                grelk.push_back(segments / watch.Microseconds());

                // The drawing Plot stands for: one LineTo a sample.
                watch.Restart();
                for (int r = 0; r < repeats; ++r)
                {
                    graph.PlotMoveTo(x[0], y[0]);
                    for (int i = 1; i < count; ++i)
                        graph.PlotLineTo(x[i], y[i]);
                }
                lineTo.push_back(segments / watch.Microseconds());
            }

            const RECT plot = floor.Panel(m_rcInDialog);
            const DataRange range = RangeOf(x.data(), y.data(), count);
            watch.Restart();
            for (int r = 0; r < repeats; ++r)
                floor.Series(plot, range, x.data(), y.data(), count);
            native.push_back(segments / watch.Microseconds());
        }
        const std::string size = std::to_string(count);
        m_log.Samples("scaling.plot." + size, "Mseg/s", grelk);
        m_log.Samples("scaling.lineto." + size, "Mseg/s", lineTo);
        m_log.Samples("scaling.floor." + size, "Mseg/s", native);
    }
}
