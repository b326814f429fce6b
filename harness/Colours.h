// The colours the tests expect to read back: the panel's two fills, a fresh surface's white and
// the stock pen's black, as COLORREF (0x00BBGGRR).
#pragma once

#include <windows.h>

constexpr COLORREF kFrame = 0x006496C8; // the panel's border: red 200, green 150, blue 100
constexpr COLORREF kPlot = 0x00E69646;  // the plot area: red 70, green 150, blue 230
constexpr COLORREF kWhite = 0x00FFFFFF;
constexpr COLORREF kBlack = 0x00000000;
