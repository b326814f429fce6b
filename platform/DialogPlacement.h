// Where a modal dialog opens: what its template asks for, which monitor it belongs on, and where
// on that monitor's work area it is centred.
#pragma once

#include <windows.h>

// The placement words of a dialog template (DLGTEMPLATE or DLGTEMPLATEEX).
struct DialogTemplatePlace
{
    DWORD style = 0;
    short x = 0; // dialog units
    short y = 0;
};

// The template's style and position; all zero when the module has no such dialog.
DialogTemplatePlace ReadTemplatePlace(HINSTANCE hInstance, UINT nIDTemplate);

// Whether the template places the dialog itself: DS_CENTER, DS_CENTERMOUSE, DS_ABSALIGN, or a
// position other than 0,0. The system has then put it where the template asks.
bool TemplateAsksForPlace(const DialogTemplatePlace& place);

// The rectangle, in screen coordinates, whose monitor a dialog is placed on: its owner's window
// rectangle, or for a minimized owner the rectangle it is restored to (its parked icon position
// may lie on no monitor or another one); the dialog's own rectangle when it has no owner.
RECT PlacementReference(HWND hDialog, HWND hOwner);

// The rectangles below are the system's, and may be any int rectangles: every sum and difference
// is taken in 64 bits, and a result that does not fit in int is held at INT_MIN or INT_MAX.

// A rectangle in workspace coordinates (from the work area `work` of the monitor `monitor`, as
// a restored window's rectangle is given) in screen coordinates.
RECT WorkspaceToScreen(const RECT& rect, const RECT& monitor, const RECT& work);

// Where a window with the rectangle `window` starts when centred over `area` and kept inside
// the work area `work`; along an axis where it is larger than the work area, at the work area's
// start. Only the window's size counts, not where it is.
POINT CentredPlace(const RECT& area, const RECT& window, const RECT& work);
