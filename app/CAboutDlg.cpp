// The About box: its template does everything; OK, Enter, Esc and Close end it.
#include "app/CAboutDlg.h"

#include "res/resource.h"

CAboutDlg::CAboutDlg() : CDialog(IDD_ABOUTBOX)
{
}
