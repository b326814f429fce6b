// The launch timer against a program that shows its window at once and paints it completely later.
#include "bench/launch/LaunchTimer.h"
#include "harness/Bounds.h"
#include "harness/DemoPaintCheck.h"
#include "harness/WinePath.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <string>

namespace
{
std::wstring Command(const wchar_t* unixPath, const wchar_t* argument)
{
    return L"\"" + WinePath(unixPath) + L"\" " + argument;
}
}

// Each case leaves something short of the complete paint on the screen for half a second: the
// reading must come after the complete paint began, which the program notes in its caption.
TEST(LaunchTimer, StopsOnlyOnTheCompletePaint)
{
    DemoPaintCheck check;
    for (const wchar_t* early : {L"blank", L"panels", L"three"})
    {
        LaunchTimer timer(Command(LATE_PAINT_EXE, early), check);
        const double reading = timer.WaitForPaint(kPaintBoundMs);
        ASSERT_GE(reading, 0) << std::wstring(early) << L": " << timer.Error();
        wchar_t caption[64] = L"";
        GetWindowTextW(timer.Window(), caption, 64);
        const long long paintBegan = std::wcstoll(caption, nullptr, 10);
        ASSERT_GT(paintBegan, 0) << "the timer stopped before the complete paint (" << early << ")";
        EXPECT_GE(timer.StopTicks(), paintBegan) << early;
        EXPECT_GT(paintBegan, timer.StartTicks()) << early;
    }
}
