// Drives a running Grelk from another process in the same Wine prefix.
//   grelkctl click <control id>   presses a button of the main dialog, as a user's click would
//   grelkctl wait                 returns once the main dialog exists
// Waits up to 20 s for the dialog; exits 1 if it never appears or the control is missing.
#include <windows.h>

#include <cwchar>

namespace
{
HWND FindMainDialog()
{
    for (int i = 0; i < 200; ++i)
    {
        if (HWND hWnd = FindWindowW(L"#32770", L"Grelk"))
            return hWnd;
        Sleep(100);
    }
    return nullptr;
}
}

int wmain(int argc, wchar_t** argv)
{
    HWND hDialog = FindMainDialog();
    if (hDialog == nullptr)
        return 1;
    if (argc == 3 && std::wcscmp(argv[1], L"click") == 0)
    {
        HWND hButton = GetDlgItem(hDialog, _wtoi(argv[2]));
        if (hButton == nullptr)
            return 1;
        // Posted, not sent: the dialog handles the click in its own loop, as it would a user's.
        PostMessageW(hButton, BM_CLICK, 0, 0);
    }
    return 0;
}
