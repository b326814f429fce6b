// Grelk's line pixels on the live frames, written for the Cairo peer to compare with its own.
#pragma once

#include "bench/paint/LiveFrames.h"

#include <string>

// The line pixels (black) that `shots` show, each frame at its place in the dialog's client
// area, written to `path` as bench/common/LinePgm.h's PGM; throws std::out_of_range if a frame
// lies outside the client area, std::runtime_error if the file cannot be written.
void WriteLineImage(const std::wstring& path, const LiveFrames& frames,
                    const LiveFrames::Shots& shots);
