// Long runs against the live main dialog: paints, minimize and restore cycles, About boxes; none
// may leave a GDI object or a heap byte behind, and every paint of the shown window draws one walk.
#include "app/CGrelkApp.h"
#include "app/CGrelkDlg.h"

#include "harness/PaintOnce.h"
#include "harness/UnderWine.h"
#include "res/resource.h"
#include "support/DialogCloser.h"
#include "support/Footprint.h"
#include "support/ModalRunner.h"
#include "support/PaintCounter.h"
#include "support/SoakSettings.h"
#include "support/WalkCount.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <ostream>
#include <string>

namespace
{
// Exactly one paint of the shown dialog.
void PaintCorner(HWND h)
{
    PaintOnce(h);
}

// One paint while minimized (forced: Wine sends none by itself), then one after the restore.
void MinimizeAndRestore(HWND h)
{
    ShowWindow(h, SW_MINIMIZE);
    RedrawWindow(h, nullptr, nullptr, RDW_INTERNALPAINT | RDW_UPDATENOW);
    ShowWindow(h, SW_RESTORE);
    UpdateWindow(h);
}

// The About entry of the system menu; the box is closed by its OK button. Whether its closing
// repaints the dialog is Wine's choice (it may restore the uncovered part from its own copy).
void OpenAndCloseAbout(HWND h)
{
    SendMessageW(h, WM_SYSCOMMAND, IDM_ABOUTBOX, 0);
    UpdateWindow(h);
}

struct Phase
{
    const char* name;
    const char* variable; // the environment variable that sets the count
    long long bounded;    // the count without it (the test command)
    void (*step)(HWND);
    int shownPaints;     // paints of the shown dialog per step, or -1 where Wine decides
    int minimizedPaints; // paints while minimized per step
    // Wine-only: the paint counts above are Wine's for this step (a minimize cycle); Windows may
    // send other paints, so there only the walks are counted against the paints.
    bool paintCountsWineOnly;
    int aboutBoxes; // About boxes per step
    // A warm-up tuned to Wine: the first About box of a process leaves two regions of Wine's and
    // 16 heap bytes for good (as a plain DialogBox of the same template does, with none of our
    // code involved); they stay so however many boxes and dialogs follow. The baseline is then
    // taken after it.
    bool baselineAfterFirstStep;
};

void PrintTo(const Phase& phase, std::ostream* os)
{
    *os << phase.name;
}

// clang-format off
const Phase kPhases[] = {
    // name                   variable             steps  step                paints: shown  minimized  Wine's   About boxes  warm-up
    {"Paints",                "GRELK_SOAK_PAINTS", 300,   PaintCorner,                 1,    0,         false,   0,           false},
    {"MinimizeRestoreCycles", "GRELK_SOAK_CYCLES",  50,   MinimizeAndRestore,          1,    1,         true,    0,           false},
    {"AboutBoxes",            "GRELK_SOAK_ABOUTS",  50,   OpenAndCloseAbout,          -1,    0,         false,   1,           true},
};
// clang-format on

class LongRun : public ::testing::TestWithParam<Phase>
{
protected:
    CGrelkApp app;
    CGrelkDlg dlg;

    void SetUp() override { app.m_pMainWnd = &dlg; }
};
}

TEST_P(LongRun, LeavesNothingBehindAndDrawsOneWalkPerShownPaint)
{
    const Phase& phase = GetParam();
    const long long steps = SoakSettings::Number(phase.variable, phase.bounded);
    ASSERT_GE(steps, 1) << phase.variable;

    const INT_PTR result = ModalRunner::Run(dlg, [&](HWND h) {
        DialogCloser closer(DialogCloser::AboutBoxes);
        PaintCounter paints(h); // both before the baseline, so that what they hold is in it
        // The runner has painted the dialog once: that is the baseline, or the first step is.
        long long done = 0;
        if (phase.baselineAfterFirstStep)
        {
            phase.step(h);
            ++done;
        }
        const Footprint before = Footprint::Now();
        const long long shownBefore = paints.Shown(), minimizedBefore = paints.Minimized();
        const int aboutsBefore = closer.Count();
        WalkCount::Reset();
        const auto start = std::chrono::steady_clock::now();
        for (; done < steps; ++done)
            phase.step(h);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const Footprint after = Footprint::Now(); // before any assertion can allocate
        const long long shown = paints.Shown() - shownBefore,
                        minimized = paints.Minimized() - minimizedBefore;
        const long long walks = WalkCount::Since(4 * shown + 10);
        const long long counted = steps - (phase.baselineAfterFirstStep ? 1 : 0);

        std::printf(
            "soak: %s: %lld steps in %.1f s; paints %lld shown, %lld minimized; walks %lld; "
            "About boxes %d; %s\n",
            phase.name, steps, seconds, shown, minimized, walks, closer.Count(),
            Footprint::Change(before, after).c_str());
        std::fflush(stdout);

        ExpectNoLeak(before, after); // bytes to the byte under Wine only
        EXPECT_EQ(walks, shown) << "walks drawn against paints of the shown dialog";
        const bool paintCountsHold = RunningUnderWine() || !phase.paintCountsWineOnly;
        if (phase.shownPaints >= 0 && paintCountsHold)
        {
            EXPECT_EQ(shown, phase.shownPaints * counted);
        }
        if (paintCountsHold)
        {
            EXPECT_EQ(minimized, phase.minimizedPaints * counted);
        }
        EXPECT_EQ(closer.Count() - aboutsBefore, phase.aboutBoxes * counted);
        EXPECT_FALSE(IsIconic(h));
    });
    EXPECT_EQ(result, ModalRunner::kLeftOpen) << "nothing in the run may end the dialog";
}

INSTANTIATE_TEST_SUITE_P(Soak, LongRun, ::testing::ValuesIn(kPhases),
                         [](const ::testing::TestParamInfo<Phase>& info) {
                             return std::string(info.param.name);
                         });
