// Grelk's line pixels on the live frames, written for the Cairo peer to compare with its own.
#pragma once

#include "bench/paint/LiveFrames.h"

#include <string>

// The line pixels (black) that `shots` show, each frame at its place in the dialog's client
// area, written to `path` as bench/common/LinePgm.h's PGM; throws if that fails.
void WriteLineImage(const std::wstring& path, const LiveFrames& frames,
                    const LiveFrames::Shots& shots);
