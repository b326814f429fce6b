// The smallest and largest sample of a slice, the basis of a panel's automatic scale.
#pragma once

#include "platform/WinTypes.h"

// Writes the smallest and largest of values[first..end-1] and returns TRUE.
// - An empty slice (end <= first) reads nothing and leaves *pMin and *pMax as they were.
// - NaN and infinite samples cannot be fitted, so they are passed over; a slice with no finite
//   sample gives NaN for both, which the pixel mapping turns into the middle of the plot.
// Both comparisons are strict, so ties keep the earlier value.
BOOL FindMinMax(double* pMin, double* pMax, const double* values, int first, int end);
