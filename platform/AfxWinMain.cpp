// The program's entry: runs the one application object.
#include "platform/CWinApp.h"

int WINAPI wWinMain(HINSTANCE hInstance, HINSTANCE, PWSTR, int)
{
    CWinApp* pApp = AfxGetApp();
    if (pApp == nullptr)
        return -1;
    pApp->m_hInstance = hInstance;
    // A barrier: a failure in the application's own code ends with a message and a failure code
    // rather than with the runtime's silent abort.
    try
    {
        if (!pApp->InitInstance())
            return pApp->ExitInstance();
        return pApp->Run();
    }
    catch (...)
    {
        AfxAbortCurrentException();
    }
}
