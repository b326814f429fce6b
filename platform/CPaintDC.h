// The paint-time surface: BeginPaint at construction, EndPaint at destruction.
#pragma once

#include "platform/CDC.h"

class CWnd;

class CPaintDC : public CDC
{
public:
    explicit CPaintDC(CWnd* pWnd);
    ~CPaintDC();

    PAINTSTRUCT m_ps;

private:
    HWND m_hWnd;
};
