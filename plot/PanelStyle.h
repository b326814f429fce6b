// The panel's look as plain numbers, with no Windows header: its border's width and its two
// colours, for the panel itself and for what draws the same panels without it (the bench's
// floors, and its Cairo peer, built natively).
#pragma once

namespace PanelStyle
{
// The border between the frame's edge and the plot area, on every side, in pixels.
constexpr int kInset = 4;

struct Colour
{
    int red, green, blue;
};

constexpr Colour kBorder = {200, 150, 100};  // light brown
constexpr Colour kPlotArea = {70, 150, 230}; // mid blue
}
