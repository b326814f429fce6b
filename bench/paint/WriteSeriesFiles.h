// The demo's series written to files for the peers, so that they draw the program's own doubles.
#pragma once

#include <string>

// Writes into `folder` (which must exist) one file a series, every sample an (x, y) pair of
// 64-bit doubles, little-endian, x first: sine.bin and cosine.bin (the sine's frame), spiral.bin,
// walk-000.bin to walk-063.bin (the program's first kWalkPool walks, from the C runtime's start,
// which the peers take in turn) and long-walk.bin (the scaling rows' longest walk, 1e6 samples). Made by the program's own functions
// (DemoData, MakeLongWalk). The process-wide random stream is left as the C runtime starts it.
// Throws std::runtime_error if a file cannot be written.
void WriteSeriesFiles(const std::wstring& folder);
