// Sample series of the demonstration plots, in the exact arithmetic order that fixes their bits.
#include "plot/DemoSeries.h"

#include "platform/CCrtRandom.h"

#include <cmath>

void MakeSineSeries(double* pX, double* pY, double* pX2, double* pY2)
{
    const double a = 0.0;
    const double b = 18.8495556; // slightly less than 6 pi
    for (int i = 0; i < kDemoSamples; ++i)
    {
        pX[i] = (i * (b - a)) / 1000 + a;
        pY[i] = std::sin(pX[i]);
        pX2[i] = b / 6 + (i * (b - a)) / 2000;
        pY2[i] = std::cos(pX2[i]) * 0.8;
    }
}

void MakeSpiralSeries(double* pX, double* pY)
{
    const double t0 = 0.0;
    const double t1 = std::atan(1.0) * 4 * 20; // 20 pi, evaluated in this order
    const double xLo = -1, xHi = 1, yLo = -1, yHi = 1;
    for (int i = 0; i < kDemoSamples; ++i)
    {
        const double t = (i * (t1 - t0)) / 1000 + t0;
        const double d = std::exp(-i / 1000.0);
        pX[i] = std::cos(t) * ((xHi - xLo) * 0.5) * d + (xLo + xHi) * 0.5;
        pY[i] = std::sin(t) * ((yHi - yLo) * 0.5) * d + (yLo + yHi) * 0.5;
    }
}

void MakeWalkSeries(double* pX, double* pY)
{
    MakeWalk(CrtRand, pX, pY, kDemoSamples);
}
