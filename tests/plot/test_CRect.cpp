// The rectangle's arithmetic for any int rectangle: exact where the result fits in int, held at
// INT_MIN or INT_MAX where it does not.
#include "platform/CRect.h"

#include <gtest/gtest.h>

#include <climits>

namespace
{
// The tables offset these limits only inward, as in kIntMin + 1 or kIntMax - 4, because a step
// outward would overflow in the table itself before CRect was called.
const LONG kIntMin = INT_MIN, kIntMax = INT_MAX;
}

// x is added to left and subtracted from right, y likewise for top and bottom, and each edge is
// held on its own. A rectangle that turns inside out stays so: right 16 - 4 = 12 lies left of 10 +
// 4 = 14. An amount of INT_MIN cannot be negated in int, and 10 - INT_MIN = 2147483658 is held at
// INT_MAX.
TEST(CRect, DeflateRectMovesEachEdgeAndHoldsAtTheIntLimits)
{
    // clang-format off
    struct { const char* name; CRect rect; int x, y; CRect expected; } const cases[] = {
        {"the panel's inset",                {10, 20, 30, 50},             4, 4,   {14, 24, 26, 46}},
        {"negative amounts inflate",         {10, 20, 30, 50},            -3, -5,  {7, 15, 33, 55}},
        {"an inset past the middle inverts", {10, 20, 16, 23},             4, 4,   {14, 24, 12, 19}},
        {"left and top held at INT_MAX",     {kIntMax - 1, kIntMax - 3, kIntMax, kIntMax}, 4, 4,
                                             {kIntMax, kIntMax, kIntMax - 4, kIntMax - 4}},
        {"right and bottom held at INT_MIN", {kIntMin, kIntMin, kIntMin + 1, kIntMin + 3}, 4, 4,
                                             {kIntMin + 4, kIntMin + 4, kIntMin, kIntMin}},
        {"inflating holds at both limits",   {kIntMin + 1, kIntMin + 2, kIntMax - 1, kIntMax - 2}, -4, -4,
                                             {kIntMin, kIntMin, kIntMax, kIntMax}},
        {"INT_MIN amounts: right - INT_MIN", {0, 0, 10, 10},          INT_MIN, INT_MIN,
                                             {kIntMin, kIntMin, kIntMax, kIntMax}},
        {"INT_MAX amounts across the plane", {kIntMin, kIntMin, kIntMax, kIntMax}, INT_MAX, INT_MAX,
                                             {-1, -1, 0, 0}},
    };
    // clang-format on
    for (const auto& c : cases)
    {
        // DeflateRect changes the rectangle in place, so it works on a copy of the const row.
        CRect rect = c.rect;
        rect.DeflateRect(c.x, c.y);
        EXPECT_EQ(rect, c.expected) << c.name;
    }
}

// The sign of an inverted rectangle is kept: 10 - 30 = -20. The row reaching the limits exactly,
// -1 - INT_MIN = INT_MAX and INT_MIN - 0 = INT_MIN, needs no holding, unlike the two rows after
// it.
TEST(CRect, WidthAndHeightAreExactOrHeldAtTheIntLimits)
{
    // clang-format off
    struct { const char* name; CRect rect; int width, height; } const cases[] = {
        {"ordinary",                   {10, 20, 310, 130},                   300,     110},
        {"inverted: negative",         {30, 50, 10, 20},                     -20,     -30},
        {"exactly INT_MAX and INT_MIN", {kIntMin, 0, -1, kIntMin},            INT_MAX, INT_MIN},
        {"2^32 - 1 held at INT_MAX",   {kIntMin, kIntMin, kIntMax, kIntMax}, INT_MAX, INT_MAX},
        {"-(2^32 - 1) held at INT_MIN", {kIntMax, kIntMax, kIntMin, kIntMin}, INT_MIN, INT_MIN},
    };
    // clang-format on
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.rect.Width(), c.width) << c.name;
        EXPECT_EQ(c.rect.Height(), c.height) << c.name;
    }
}
