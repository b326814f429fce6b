// Whether a live main dialog is laid out as DialogLayout.h says, for the tests that read its pixels.
#pragma once

#include "harness/DialogLayout.h"

#include <windows.h>

#include <string>

// What keeps a live main dialog from this layout, or "" if nothing does: the base units its
// font gives, and its client size.
inline std::string LayoutMismatch(HWND hDialog)
{
    RECT units = {0, 0, 4, 8};
    MapDialogRect(hDialog, &units);
    RECT client = {};
    GetClientRect(hDialog, &client);
    if (units.right == 6 && units.bottom == 13 && client.right == DialogLayout::kClientWidth &&
        client.bottom == DialogLayout::kClientHeight)
        return "";
    return "dialog base units " + std::to_string(units.right) + " x " +
           std::to_string(units.bottom) + " and client area " + std::to_string(client.right) +
           " x " + std::to_string(client.bottom) + ", not 6 x 13 and " +
           std::to_string(DialogLayout::kClientWidth) + " x " +
           std::to_string(DialogLayout::kClientHeight);
}
