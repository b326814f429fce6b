// Event storms against the live main dialog: a seeded random run of what a user can do to it,
// ended with Enter or Esc. No crash, no GDI object or heap byte left, no window left behind.
#include "app/CGrelkApp.h"
#include "app/CGrelkDlg.h"

#include "harness/FrameCapture.h"
#include "res/resource.h"
#include "support/DialogCloser.h"
#include "support/DialogStorm.h"
#include "support/Footprint.h"
#include "support/ModalRunner.h"
#include "support/PaintCounter.h"
#include "support/SoakSettings.h"
#include "support/WalkCount.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace
{
const long long kDefaultEvents = 1000; // per seed: the test command's length
const long long kDefaultSeconds = 60;  // per seed: a cap the default events stay well under

unsigned long long SeedFrom(const std::string& word)
{
    if (word == "time")
        return static_cast<unsigned long long>(
                   std::chrono::system_clock::now().time_since_epoch().count()) %
               1000000000ull;
    return std::stoull(word);
}

// "class "caption"; " for each visible top-level window of this process.
std::string VisibleWindowsOfThisProcess()
{
    std::string found;
    EnumWindows(
        [](HWND hWnd, LPARAM lParam) -> BOOL {
            DWORD process = 0;
            GetWindowThreadProcessId(hWnd, &process);
            if (process == GetCurrentProcessId() && IsWindowVisible(hWnd))
            {
                char text[64] = {}, name[64] = {};
                GetWindowTextA(hWnd, text, 64);
                GetClassNameA(hWnd, name, 64);
                *reinterpret_cast<std::string*>(lParam) +=
                    std::string(name) + " \"" + text + "\"; ";
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}
}

TEST(EventStorm, LeavesNoCrashNoLeakAndNoWindowBehind)
{
    // The test command's seeds are fixed, so that a storm that fails there fails again on the
    // next run and can be bisected; new sequences come from scripts/soak.sh, which adds "time":
    // a seed from the clock, printed like every other.
    std::vector<std::string> seeds = SoakSettings::Words("GRELK_STORM_SEEDS");
    if (seeds.empty())
        seeds = {"1", "2", "3"};
    const long long maxEvents = SoakSettings::Number("GRELK_STORM_EVENTS", kDefaultEvents);
    const double maxSeconds =
        static_cast<double>(SoakSettings::Number("GRELK_STORM_SECONDS", kDefaultSeconds));

    CGrelkApp app;
    for (const std::string& word : seeds)
    {
        const unsigned long long seed = SeedFrom(word);
        std::printf("storm: seed %llu: started (replay: GRELK_STORM_SEEDS=%llu)\n", seed, seed);
        std::fflush(stdout); // a crash still leaves the seed in the output

        CGrelkDlg dlg;
        app.m_pMainWnd = &dlg;
        DialogCloser closer(DialogCloser::AboutBoxes);
        HWND hDialog = nullptr;
        long long events = 0;
        INT_PTR expected = 0;
        const char* keyName = "";
        const INT_PTR result = ModalRunner::Run(dlg, [&](HWND h) {
            hDialog = h;
            PaintCounter paints(h);
            DialogStorm storm(h, seed);
            // An About box and a minimized paint before the baseline, a warm-up tuned to Wine: the
            // first About box of a process leaves Wine's two regions and 16 heap bytes for good
            // (see the long runs).
            SendMessageW(h, WM_SYSCOMMAND, IDM_ABOUTBOX, 0);
            ShowWindow(h, SW_MINIMIZE);
            RedrawWindow(h, nullptr, nullptr, RDW_INTERNALPAINT | RDW_UPDATENOW);
            storm.Settle();
            const Footprint before = Footprint::Now();
            const long long shownBefore = paints.Shown(), minimizedBefore = paints.Minimized();
            const int aboutsBefore = closer.Count();
            WalkCount::Reset();

            const auto start = std::chrono::steady_clock::now();
            double seconds = 0;
            while (events < maxEvents && seconds < maxSeconds && !storm.QueueNeverEmptied())
            {
                storm.Step();
                ++events;
                seconds =
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            }
            storm.Settle();
            const Footprint after = Footprint::Now(); // before anything here can allocate
            const std::string framesNotRedrawn = FramesNotRedrawn(h);
            const long long shown = paints.Shown() - shownBefore,
                            minimized = paints.Minimized() - minimizedBefore;
            const long long walks = WalkCount::Since(4 * shown + 10);

            std::printf(
                "storm: seed %llu: %lld events in %.1f s (%s); paints %lld shown, %lld minimized; "
                "walks %lld; %s\n",
                seed, events, seconds, storm.Counts().c_str(), shown, minimized, walks,
                Footprint::Change(before, after).c_str());
            std::fflush(stdout);

            SCOPED_TRACE("seed " + std::to_string(seed) + ", " + std::to_string(events) +
                         " events; replay: GRELK_STORM_SEEDS=" + std::to_string(seed) +
                         " GRELK_STORM_EVENTS=" + std::to_string(events));
            EXPECT_FALSE(storm.QueueNeverEmptied());
            ExpectNoLeak(before, after); // bytes to the byte under Wine only
            EXPECT_EQ(walks, shown) << "walks drawn against paints of the shown dialog";
            EXPECT_EQ(framesNotRedrawn, "") << "frames not wholly redrawn after the storm";
            EXPECT_EQ(closer.Count() - aboutsBefore, storm.Count(DialogStorm::kAbout));
            expected = storm.PressEnterOrEsc(&keyName);
        });

        SCOPED_TRACE("seed " + std::to_string(seed) + ", " + std::to_string(events) +
                     " events, then " + keyName);
        EXPECT_EQ(result, expected);
        EXPECT_FALSE(IsWindow(hDialog));
        EXPECT_EQ(VisibleWindowsOfThisProcess(), "") << "visible windows left behind";
    }
}
