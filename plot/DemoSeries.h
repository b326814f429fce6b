// The data of the demonstration plots: a sine with a flattened cosine, a damped spiral, a walk.
#pragma once

constexpr int kDemoSamples = 1000;

// x over 0..~6pi (sample i at i*b/1000, so the last x is 18.8307060444, not b) and y = sin x;
// x2 over pi..~4pi at half the step and y2 = 0.8 cos x2.
void MakeSineSeries(double* pX, double* pY, double* pX2, double* pY2);

// Ten counter-clockwise turns from (1, 0), the radius shrinking as exp(-i/1000).
void MakeSpiralSeries(double* pX, double* pY);

// A walk from (0, 0): each sample adds CrtRand() % 3 - 1 to x, then another to y. The first
// sample already includes the first step; each call continues the process-wide random stream.
void MakeWalkSeries(double* pX, double* pY);
