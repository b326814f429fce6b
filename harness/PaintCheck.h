// What the launch timer waits for: a test of what the screen shows of a started program.
#pragma once

#include <windows.h>

class PaintCheck
{
public:
    virtual ~PaintCheck() = default;

    // Whether the screen shows the program's complete first paint. `hTopLevel` is the program's
    // shown top-level window; null means "where the last window checked was", for a program this
    // process cannot find (another prefix's) and for making sure an earlier run has left the screen.
    // Returns false while there is nothing to look at.
    virtual bool Complete(HWND hTopLevel) = 0;
};
