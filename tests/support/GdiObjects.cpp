// Live GDI object count: the system's own, or a probe of handle values under Wine.
#include "support/GdiObjects.h"

#include <windows.h>

int LiveGdiObjects()
{
    const DWORD counted = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
    if (counted > 0)
        return static_cast<int>(counted);
    int probed = 0;
    for (ULONG_PTR h = 1; h <= 0xFFFF; ++h)
        probed += GetObjectType(reinterpret_cast<HGDIOBJ>(h)) != 0;
    return probed;
}
