// Drives a running Grelk from another process in the same Wine prefix.
//   grelkctl click <control id>   presses a button of the main dialog, as a user's click would
//   grelkctl wait                 returns once the main dialog exists
//   grelkctl wait-painted         returns once the screen shows the dialog's complete first paint:
//                                 every pixel of its four frames as the program draws them
//   grelkctl check-size           exits 1 unless the dialog's client area has the size that
//                                 DialogLayout.h gives (another dialog font makes it smaller)
// Waits up to 20 s for the dialog and up to 30 s for the paint; exits 1 with a message on
// standard error if either never comes or the control is missing.
#include "harness/DemoPaintCheck.h"
#include "harness/DialogLayout.h"

#include <windows.h>

#include <cstdio>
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

// Polls the frames' pixels on screen until they show the first paint, for up to `timeoutMs`.
bool WaitForFirstPaint(HWND hDialog, DWORD timeoutMs)
{
    DemoPaintCheck check;
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < timeoutMs)
    {
        if (!IsWindow(hDialog))
            return false;
        if (IsWindowVisible(hDialog) && check.Complete(hDialog))
            return true;
        Sleep(20);
    }
    return false;
}
}

int wmain(int argc, wchar_t** argv)
{
    HWND hDialog = FindMainDialog();
    if (hDialog == nullptr)
    {
        std::fputs("grelkctl: Grelk's main dialog did not appear within 20 s\n", stderr);
        return 1;
    }
    if (argc == 3 && std::wcscmp(argv[1], L"click") == 0)
    {
        HWND hButton = GetDlgItem(hDialog, _wtoi(argv[2]));
        if (hButton == nullptr)
        {
            std::fputs("grelkctl: the main dialog has no such control\n", stderr);
            return 1;
        }
        // Posted, not sent: the dialog handles the click in its own loop, as it would a user's.
        PostMessageW(hButton, BM_CLICK, 0, 0);
    }
    else if (argc == 2 && std::wcscmp(argv[1], L"wait-painted") == 0)
    {
        if (!WaitForFirstPaint(hDialog, 30000))
        {
            std::fputs("grelkctl: the screen did not show the dialog's complete first paint within "
                       "30 s\n",
                       stderr);
            return 1;
        }
    }
    else if (argc == 2 && std::wcscmp(argv[1], L"check-size") == 0)
    {
        // The client size only: MapDialogRect reads the dialog's font in its own process, and
        // from here gives the system font's units.
        RECT client = {};
        GetClientRect(hDialog, &client);
        if (client.right != DialogLayout::kClientWidth ||
            client.bottom != DialogLayout::kClientHeight)
        {
            std::fprintf(stderr,
                         "grelkctl: the main dialog's client area is %ld x %ld, not %d x %d\n",
                         client.right, client.bottom, DialogLayout::kClientWidth,
                         DialogLayout::kClientHeight);
            return 1;
        }
    }
    return 0;
}
