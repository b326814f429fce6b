// Drives a running Grelk from another process in the same Wine prefix.
//   grelkctl click <control id>   presses a button of the main dialog, as a user's click would
//   grelkctl wait                 returns once the main dialog exists
//   grelkctl wait-painted         returns once the screen shows the dialog's complete first paint:
//                                 every pixel of its four frames as the program draws them
//   grelkctl activate             has Wine announce the dialog's activation anew, once it is the
//                                 foreground window, and returns once the screen shows its caption
//                                 active (see ActivateAnew)
//   grelkctl client-size          prints the dialog's client size in pixels, "WIDTH HEIGHT"
//   grelkctl check-size [DPI]     exits 1 unless the dialog's client area has the size that
//                                 DialogLayout.h gives at DPI dots per inch (default 96), its
//                                 dialog units mapped with Tahoma's base units at that scale
//                                 (another dialog font, or another scale, makes it another size)
// Waits up to 20 s for the dialog and up to 30 s for the paint or the caption; exits 1 with a
// message on standard error if either never comes or the control is missing.
#include "harness/DemoPaintCheck.h"
#include "harness/DialogScale.h"
#include "harness/ScreenCopy.h"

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

// Whether the screen shows the dialog's caption active: the caption's first pixel (inside the
// frame, left of the icon) in the active caption's colour.
bool ShowsActiveCaption(HWND hDialog, ScreenCopy& screen)
{
    RECT window = {};
    POINT client = {0, 0};
    if (!GetWindowRect(hDialog, &window) || !ClientToScreen(hDialog, &client))
        return false;
    const int frame = client.x - window.left; // the same on every side of a dialog frame
    const RECT pixel = {window.left + frame, window.top + frame, window.left + frame + 1,
                        window.top + frame + 1};
    return screen.Take(pixel).Pixel(0, 0) == GetSysColor(COLOR_ACTIVECAPTION);
}

// The active window of the thread that owns `hWnd`.
HWND ActiveWindowOfThread(HWND hWnd)
{
    GUITHREADINFO info = {};
    info.cbSize = sizeof(info);
    if (!GetGUIThreadInfo(GetWindowThreadProcessId(hWnd, nullptr), &info))
        return nullptr;
    return info.hwndActive;
}

// Wine 8 activates a dialog before showing it (the dialog manager gives its first control the
// focus), while it is not yet the foreground window, and so sends it WM_NCACTIVATE(FALSE): the
// caption is drawn inactive. Showing it makes it the foreground window, but Wine sends nothing
// to a window that is already the active one, so the caption stays inactive until the next
// activation. Handing the foreground to the desktop window and back, as Wine itself does when
// the X focus leaves and returns, makes it that activation. A dialog that another window has
// taken the foreground from (the user chose it) is left as it is: its next activation draws
// the caption active.
bool ActivateAnew(HWND hDialog, DWORD timeoutMs)
{
    const DWORD start = GetTickCount();
    // Polls `condition` for up to `ms`, within the whole wait, while the dialog exists.
    auto waitFor = [&](DWORD ms, auto condition) {
        const DWORD begin = GetTickCount();
        while (!condition())
        {
            const DWORD now = GetTickCount();
            if (!IsWindow(hDialog) || now - begin >= ms || now - start >= timeoutMs)
                return false;
            Sleep(20);
        }
        return true;
    };
    ScreenCopy screen;
    auto activeCaption = [&] { return ShowsActiveCaption(hDialog, screen); };
    auto foreground = [&] { return IsWindowVisible(hDialog) && GetForegroundWindow() == hDialog; };
    // A window manager moving the X focus meanwhile moves Wine's foreground too, and may undo a
    // round: each round starts from the dialog as the foreground window.
    while (IsWindow(hDialog) && GetTickCount() - start < timeoutMs)
    {
        if (!waitFor(1000, foreground))
            continue;
        if (activeCaption())
            return true;
        SetForegroundWindow(GetDesktopWindow());
        // Wine's dialog thread handles the loss of the foreground later, and skips it if the
        // dialog is the foreground window again by then: it must have let go before it gets it
        // back.
        waitFor(1000, [&] { return ActiveWindowOfThread(hDialog) != hDialog; });
        SetForegroundWindow(hDialog);
        if (waitFor(2000, activeCaption))
            return true;
    }
    return !IsWindow(hDialog) || GetForegroundWindow() != hDialog;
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
    else if (argc == 2 && std::wcscmp(argv[1], L"activate") == 0)
    {
        if (!ActivateAnew(hDialog, 30000))
        {
            std::fputs(
                "grelkctl: the screen did not show the dialog's caption active within 30 s\n",
                stderr);
            return 1;
        }
    }
    else if (argc == 2 && std::wcscmp(argv[1], L"client-size") == 0)
    {
        RECT client = {};
        GetClientRect(hDialog, &client);
        std::printf("%ld %ld\n", client.right, client.bottom);
    }
    else if ((argc == 2 || argc == 3) && std::wcscmp(argv[1], L"check-size") == 0)
    {
        const int dpi = argc == 3 ? _wtoi(argv[2]) : USER_DEFAULT_SCREEN_DPI;
        const BaseUnits units = TahomaUnits(dpi);
        if (units.x == 0)
        {
            std::fputs("grelkctl: the prefix has no Tahoma, the dialogs' font\n", stderr);
            return 1;
        }
        // The client size only: MapDialogRect reads the dialog's font in its own process, and
        // from here gives the system font's units.
        const SIZE want = ScaledClientSize(units);
        RECT client = {};
        GetClientRect(hDialog, &client);
        if (client.right != want.cx || client.bottom != want.cy)
        {
            const HDC hScreen = GetDC(nullptr);
            const int wineDpi = GetDeviceCaps(hScreen, LOGPIXELSY);
            ReleaseDC(nullptr, hScreen);
            std::fprintf(stderr,
                         "grelkctl: the main dialog's client area is %ld x %ld, not %ld x %ld, "
                         "its layout with Tahoma's base units at %d dpi (%d x %d); Wine lays "
                         "programs out at %d dpi here\n",
                         client.right, client.bottom, want.cx, want.cy, dpi, units.x, units.y,
                         wineDpi);
            return 1;
        }
    }
    return 0;
}
