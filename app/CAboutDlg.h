// The About box, opened from the main dialog's system menu.
#pragma once

#include "platform/CDialog.h"

class CAboutDlg : public CDialog
{
public:
    CAboutDlg();
};
