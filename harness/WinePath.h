// Unix paths handed to a Windows program under Wine.
#pragma once

#include <string>

// Wine's Z: drive maps the Unix root, so /a/b is Z:\a\b. This holds only under Wine: on Windows
// the tests get Windows paths from the build, which this leaves alone (no leading '/').
inline std::wstring WinePath(const std::wstring& path)
{
    if (path.empty() || path[0] != L'/')
        return path;
    std::wstring windows = L"Z:" + path;
    for (wchar_t& c : windows)
        if (c == L'/')
            c = L'\\';
    return windows;
}
