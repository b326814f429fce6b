// Dialog templates' placement words, the monitor reference for centring, and the centred place.
#include "platform/DialogPlacement.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace
{
int Saturate(long long value)
{
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

// The start along one axis: centred on [lo, hi), kept inside [workLo, workHi), for a window
// whose edges lie at windowLo and windowHi. Exact in 64 bits for any int edges.
int CentredStart(long long lo, long long hi, long long windowLo, long long windowHi,
                 long long workLo, long long workHi)
{
    const long long size = windowHi - windowLo;
    return Saturate(std::max(workLo, std::min(lo + (hi - lo - size) / 2, workHi - size)));
}

template <class T>
T ReadAt(const BYTE* pBytes, std::size_t offset)
{
    T value;
    std::memcpy(&value, pBytes + offset, sizeof(value));
    return value;
}
}

DialogTemplatePlace ReadTemplatePlace(HINSTANCE hInstance, UINT nIDTemplate)
{
    DialogTemplatePlace place;
    HRSRC hInfo = ::FindResourceW(hInstance, MAKEINTRESOURCEW(nIDTemplate), RT_DIALOG);
    HGLOBAL hData = hInfo != nullptr ? ::LoadResource(hInstance, hInfo) : nullptr;
    const BYTE* pBytes =
        hData != nullptr ? static_cast<const BYTE*>(::LockResource(hData)) : nullptr;
    const DWORD size = hInfo != nullptr ? ::SizeofResource(hInstance, hInfo) : 0;
    if (pBytes == nullptr || size < 18)
        return place;
    // DLGTEMPLATEEX opens with dlgVer 1 and signature 0xFFFF, then helpID, exStyle, style,
    // cDlgItems, x, y; DLGTEMPLATE with style, dwExtendedStyle, cdit, x, y.
    const bool extended = ReadAt<WORD>(pBytes, 0) == 1 && ReadAt<WORD>(pBytes, 2) == 0xFFFF;
    if (extended && size >= 22)
    {
        place.style = ReadAt<DWORD>(pBytes, 12);
        place.x = ReadAt<short>(pBytes, 18);
        place.y = ReadAt<short>(pBytes, 20);
    }
    else if (!extended)
    {
        place.style = ReadAt<DWORD>(pBytes, 0);
        place.x = ReadAt<short>(pBytes, 10);
        place.y = ReadAt<short>(pBytes, 12);
    }
    return place;
}

bool TemplateAsksForPlace(const DialogTemplatePlace& place)
{
    return (place.style & (DS_CENTER | DS_CENTERMOUSE | DS_ABSALIGN)) != 0 || place.x != 0 ||
           place.y != 0;
}

RECT PlacementReference(HWND hDialog, HWND hOwner)
{
    RECT rect = {};
    if (hOwner == nullptr)
    {
        ::GetWindowRect(hDialog, &rect);
        return rect;
    }
    if (!::IsIconic(hOwner))
    {
        ::GetWindowRect(hOwner, &rect);
        return rect;
    }
    WINDOWPLACEMENT placement = {};
    placement.length = sizeof(placement);
    ::GetWindowPlacement(hOwner, &placement);
    rect = placement.rcNormalPosition;
    // A top-level window's restored rectangle is in workspace coordinates (from the primary
    // monitor's work area) unless it is a tool window.
    if (!(::GetWindowLongW(hOwner, GWL_EXSTYLE) & WS_EX_TOOLWINDOW))
    {
        MONITORINFO primary = {};
        primary.cbSize = sizeof(primary);
        ::GetMonitorInfoW(::MonitorFromPoint({0, 0}, MONITOR_DEFAULTTOPRIMARY), &primary);
        rect = WorkspaceToScreen(rect, primary.rcMonitor, primary.rcWork);
    }
    return rect;
}

RECT WorkspaceToScreen(const RECT& rect, const RECT& monitor, const RECT& work)
{
    const long long dx = static_cast<long long>(work.left) - monitor.left;
    const long long dy = static_cast<long long>(work.top) - monitor.top;
    return {Saturate(rect.left + dx), Saturate(rect.top + dy), Saturate(rect.right + dx),
            Saturate(rect.bottom + dy)};
}

POINT CentredPlace(const RECT& area, const RECT& window, const RECT& work)
{
    return {CentredStart(area.left, area.right, window.left, window.right, work.left, work.right),
            CentredStart(area.top, area.bottom, window.top, window.bottom, work.top, work.bottom)};
}
