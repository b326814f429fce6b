// The four demonstration plots, drawn into four frame windows on every paint.
#pragma once

class CDC;
class CRect;
class CWnd;

// The four frames in the order DrawDemoPlots takes them; every table of the frames follows it.
enum DemoFrame
{
    kSineFrame,
    kSpiralFrame,
    kWalkFrame,
    kLargeWalkFrame,
    kDemoFrames
};

// Draws, each frame's surface taken and released in turn:
//   sine frame       a sine over three periods with a flattened cosine over it;
//   spiral frame     a damped spiral of ten turns;
//   walk frame       the next random walk of 1000 steps (continuing the CrtRand stream);
//   large walk frame the same walk, fitted to that frame.
// Nothing is kept between calls but the random state.
void DrawDemoPlots(CWnd& frameSine, CWnd& frameSpiral, CWnd& frameWalk, CWnd& frameWalkLarge);

// One frame's panel on `dc` over `rect`, fitted to (x, y) with (x, y) drawn, then (x2, y2) in
// the same scale if given: what DrawDemoPlots draws in each frame, kDemoSamples a series.
void DrawDemoPanel(CDC& dc, const CRect& rect, const double* x, const double* y,
                   const double* x2 = nullptr, const double* y2 = nullptr);
