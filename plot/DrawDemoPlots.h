// The four demonstration plots, drawn into four frame windows on every paint.
#pragma once

class CWnd;

// Draws, each frame's surface taken and released in turn:
//   sine frame       a sine over three periods with a flattened cosine over it;
//   spiral frame     a damped spiral of ten turns;
//   walk frame       the next random walk of 1000 steps (continuing the CrtRand stream);
//   large walk frame the same walk, fitted to that frame.
// Nothing is kept between calls but the random state.
void DrawDemoPlots(CWnd& frameSine, CWnd& frameSpiral, CWnd& frameWalk, CWnd& frameWalkLarge);
