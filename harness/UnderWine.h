// Whether the tests run under Wine, for the few checks that rest on what only Wine does.
#pragma once

#include <windows.h>

// Wine's ntdll exports wine_get_version; Windows' does not.
inline bool RunningUnderWine()
{
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}
