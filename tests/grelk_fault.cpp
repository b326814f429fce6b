// A program of the framework whose dialog throws something that is not a std::exception, to show
// how the dialog procedure ends the program when an unknown failure reaches it.
#include "platform/CDialog.h"
#include "platform/CWinApp.h"
#include "res/resource.h"

namespace
{
class CFaultDlg : public CDialog
{
public:
    CFaultDlg() : CDialog(IDD_ABOUTBOX) {}

protected:
    BOOL OnInitDialog() override { throw 42; }
};
}

class CFaultApp : public CWinApp
{
public:
    BOOL InitInstance() override
    {
        CFaultDlg dlg;
        dlg.DoModal();
        return FALSE;
    }
};

CFaultApp theApp;
