// The frames and the panel as the live dialog has them, logged for the peers and the report.
#pragma once

#include "bench/common/SampleLog.h"

#include <windows.h>

// Logs, with each frame's control id read from its window:
//   note  frames        1000 1001 1002 1003     the ids in the order given (the demo's order)
//   note  frame.1000    432x176 at (720,68)     the frame's client area in the dialog's client area
//   note  plot.1000     424x168 at (724,72)     the plot area the panel leaves inside it
//   note  panel.border  #c89664                 the panel's two colours, as #rrggbb
//   note  panel.plot    #4696e6
// The plot areas and colours are read back from a panel that CGrelkGraph paints for each frame
// on a memory surface: what the program draws, not a copy of its constants. Throws
// std::runtime_error if the plot area does not start in the panel's top-left corner.
void NoteFrames(SampleLog& log, const HWND frames[], const RECT inDialog[], int count);
