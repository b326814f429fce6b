// The main dialog's size at the desktop scales the run command hands to Wine: Tahoma 8 pt's base
// units and the client size they give, against numbers worked out by hand from the font.
#include "harness/DialogLayout.h"
#include "harness/DialogScale.h"
#include "harness/UnderWine.h"

#include <gtest/gtest.h>

namespace
{
// Worked out from fonts-wine's Tahoma (2048 units to the em, ascent 2049, descent 423, the 52
// letters' advances 58397 units): at 8 pt the em is MulDiv(8, dpi, 72) pixels; the cell is the
// ascent and descent rounded, the width (letters / 26 + 1) / 2; the client size is 778 and 401
// dialog units times them over 4 and 8, rounded (MulDiv rounds a half up).
struct Scale
{
    int dpi;
    BaseUnits units;
    SIZE client;
};
// clang-format off
const Scale kScales[] = {
    // em 11: 11 + 2 = 13 high, 314 / 26 = 12 -> 6 wide; 778 * 6 / 4 = 1167, 401 * 13 / 8 = 651.6
    { 96, { 6, 13}, {1167,  652}},
    // em 13: 13 + 3 = 16, 371 / 26 = 14 -> 7; 1361.5 -> 1362, 802
    {120, { 7, 16}, {1362,  802}},
    // em 16: 16 + 3 = 19, 456 / 26 = 17 -> 9; 1750.5 -> 1751, 952.4 -> 952
    {144, { 9, 19}, {1751,  952}},
    // em 21 (21.3): 21 + 4 = 25, 599 / 26 = 23 -> 12; 2334, 1253.1 -> 1253 (not 2 x 652)
    {192, {12, 25}, {2334, 1253}},
};
// clang-format on
}

TEST(DialogScale, TahomaUnitsAndClientSizeAtEachScale)
{
    // Wine-only: fonts-wine's Tahoma gives these; Windows' own Tahoma may hint its widths
    // otherwise, so there the table holds only if the 96-dpi units are the layout's.
    const BaseUnits at96 = TahomaUnits(96);
    if (!RunningUnderWine() && (at96.x != 6 || at96.y != 13))
        GTEST_SKIP() << "this Tahoma gives " << at96.x << " x " << at96.y << " at 96 dpi";
    for (const Scale& scale : kScales)
    {
        SCOPED_TRACE(std::to_string(scale.dpi) + " dpi");
        const BaseUnits units = TahomaUnits(scale.dpi);
        EXPECT_EQ(units.x, scale.units.x);
        EXPECT_EQ(units.y, scale.units.y);
        const SIZE client = ScaledClientSize(scale.units);
        EXPECT_EQ(client.cx, scale.client.cx);
        EXPECT_EQ(client.cy, scale.client.cy);
    }
}

TEST(DialogScale, AtNinetySixDotsPerInchTheLayoutsOwnSize)
{
    const SIZE client = ScaledClientSize(TahomaUnits(96));
    EXPECT_EQ(client.cx, DialogLayout::kClientWidth);
    EXPECT_EQ(client.cy, DialogLayout::kClientHeight);
}
