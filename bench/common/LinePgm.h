// Line pixels of the dialog's client area, and the file that carries them from grelk_bench to
// the Cairo peer: a binary PGM of the client area's size, 0 on a line pixel, 255 elsewhere.
#pragma once

#include <cstdio>
#include <vector>

// One byte a pixel of the dialog's client area (DialogLayout's size), row by row: 1 on a line
// pixel, 0 elsewhere.
using LineMask = std::vector<unsigned char>;

// A mask of the client area's size with no line pixel.
LineMask EmptyLineMask();
bool WriteLinePgm(std::FILE* file, const LineMask& mask);
// The mask the file holds, or an empty one if it is not such a PGM.
LineMask ReadLinePgm(std::FILE* file);
