// The data of the demonstration plots: a sine with a flattened cosine, a damped spiral, a walk.
#pragma once

constexpr int kDemoSamples = 1000;

// x over 0..~6pi (sample i at i*b/1000, so the last x is 18.8307060444, not b) and y = sin x;
// x2 over pi..~4pi at half the step and y2 = 0.8 cos x2.
void MakeSineSeries(double* pX, double* pY, double* pX2, double* pY2);

// Ten counter-clockwise turns from (1, 0), the radius shrinking as exp(-i/1000).
void MakeSpiralSeries(double* pX, double* pY);

// A walk of `count` samples from (0, 0): each sample adds next() % 3 - 1 to x, then another to
// y, so that the walk takes 2 * count values of the generator. The first sample already
// includes the first step.
template <class Next>
void MakeWalk(Next next, double* pX, double* pY, int count)
{
    double x = 0.0;
    double y = 0.0;
    for (int j = 0; j < count; ++j)
    {
        x += next() % 3 - 1; // x is drawn before y
        y += next() % 3 - 1;
        pX[j] = x;
        pY[j] = y;
    }
}

// The values of the C runtime's stream that one demo walk takes.
constexpr int kWalkValues = 2 * kDemoSamples;

// The demo's walk: MakeWalk of kDemoSamples from CrtRand(); each call continues the
// process-wide random stream.
void MakeWalkSeries(double* pX, double* pY);
