// A string loaded from the module's string table.
#pragma once

#include <windows.h>

#include <string>

class CString
{
public:
    BOOL LoadString(UINT nID);
    bool IsEmpty() const { return m_text.empty(); }
    operator LPCWSTR() const { return m_text.c_str(); }

private:
    std::wstring m_text;
};
