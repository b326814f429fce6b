// The main dialog's size at a desktop scale other than 96 dpi: its template's dialog units mapped
// with the base units that its font, Tahoma 8 pt, has at that scale.
#pragma once

#include <windows.h>

// Pixels per 4 dialog units across and per 8 down.
struct BaseUnits
{
    int x, y;
};

// Tahoma 8 pt's base units at `dpi` dots per inch, worked out as the dialog manager works out a
// dialog font's: the font at -MulDiv(8, dpi, 72) pixels, its cell height down, and across the
// mean width of "A".."Z" "a".."z" rounded ((width / 26 + 1) / 2). {0, 0} if the font matched is
// not Tahoma (a prefix without it).
BaseUnits TahomaUnits(int dpi);

// The main dialog's client size (DialogLayout's units) as MapDialogRect maps it with `units`:
// each dimension times its base unit over 4 or 8, rounded.
SIZE ScaledClientSize(BaseUnits units);
