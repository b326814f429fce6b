// The client-area surface of a window, taken with GetDC and given back to the same window.
#pragma once

#include "platform/CDC.h"

class CWnd;

class CClientDC : public CDC
{
public:
    // A null window means the whole screen's surface. A dialog's controls are never unbound
    // here: DDX_Control ends the program when the dialog lacks the control.
    explicit CClientDC(CWnd* pWnd);
    ~CClientDC();

private:
    HWND m_hWnd;
};
