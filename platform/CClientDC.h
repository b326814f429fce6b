// The client-area surface of a window, taken with GetDC and given back to the same window.
#pragma once

#include "platform/CDC.h"

class CWnd;

class CClientDC : public CDC
{
public:
    explicit CClientDC(CWnd* pWnd);
    ~CClientDC();

private:
    HWND m_hWnd;
};
