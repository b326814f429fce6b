// Live GDI object count by probing handle values.
#include "support/GdiObjects.h"

#include <windows.h>

int LiveGdiObjects()
{
    int count = 0;
    for (ULONG_PTR h = 1; h <= 0xFFFF; ++h)
        count += GetObjectType(reinterpret_cast<HGDIOBJ>(h)) != 0;
    return count;
}
