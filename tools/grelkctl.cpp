// Drives a running Grelk from another process in the same Wine prefix.
//   grelkctl click <control id>   sends the main dialog what a click on that button sends it
//   grelkctl wait-painted         returns once the screen shows a complete paint of the dialog:
//                                 every pixel of its four frames as the program draws them in its
//                                 first paint, or in one of the next three (each draws a new walk)
//   grelkctl shows-first          the same wait; then exits 0 if the screen shows the first paint,
//                                 3 if the program has painted the dialog again since
//   grelkctl activate [SECONDS]   has Wine announce the dialog's activation anew, once it is the
//                                 foreground window, and returns once the screen shows its caption
//                                 active (see ActivateAnew); exits 1 if that does not come within
//                                 SECONDS (default: the bound for a paint)
//   grelkctl client-size          prints the dialog's client size in pixels, "WIDTH HEIGHT"
//   grelkctl check-size [DPI]     exits 1 unless the dialog's client area has the size that
//                                 DialogLayout.h gives at DPI dots per inch (96 to 480, default
//                                 96), its dialog units mapped with Tahoma's base units at that
//                                 scale (another dialog font, or another scale, makes it another
//                                 size)
// Waits for the dialog and for the paint or the caption as long as tools/bounds.txt says (its
// "window" and "paint", harness/Bounds.h); exits 1 with a
// message on standard error if either never comes or the control is missing, and 2 with its usage
// on a sub-command or argument it does not know, before it looks for the dialog.
#include "harness/Bounds.h"
#include "harness/DemoPaintCheck.h"
#include "harness/DialogScale.h"
#include "harness/ScreenCopy.h"

#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>

namespace
{
constexpr DWORD kWindowSeconds = kWindowBoundMs / 1000;
constexpr DWORD kPaintSeconds = kPaintBoundMs / 1000;

HWND FindMainDialog()
{
    const DWORD start = GetTickCount();
    for (;;)
    {
        if (HWND hWnd = FindWindowW(L"#32770", L"Grelk"))
            return hWnd;
        if (GetTickCount() - start >= kWindowBoundMs)
            return nullptr;
        Sleep(100);
    }
}

// The caption's first pixel (inside the frame, left of the icon) as the screen shows it.
struct CaptionPixel
{
    POINT at = {-1, -1}; // in screen coordinates; -1, -1 if the window was gone
    COLORREF colour = CLR_INVALID;
};

CaptionPixel ReadCaptionPixel(HWND hDialog, ScreenCopy& screen)
{
    CaptionPixel pixel;
    RECT window = {};
    POINT client = {0, 0};
    if (!GetWindowRect(hDialog, &window) || !ClientToScreen(hDialog, &client))
        return pixel;
    const int frame = client.x - window.left; // the same on every side of a dialog frame
    pixel.at = {window.left + frame, window.top + frame};
    const RECT area = {pixel.at.x, pixel.at.y, pixel.at.x + 1, pixel.at.y + 1};
    pixel.colour = screen.Take(area).Pixel(0, 0);
    return pixel;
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
// taken the foreground from before the first round (the user chose it) is left as it is: its
// next activation draws the caption active, and this one fails, since the screen did not show
// the caption active. On failure `why` says what the screen and Wine showed last.
bool ActivateAnew(HWND hDialog, DWORD timeoutMs, std::string& why)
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
    CaptionPixel last;
    auto activeCaption = [&] {
        last = ReadCaptionPixel(hDialog, screen);
        return last.colour == GetSysColor(COLOR_ACTIVECAPTION);
    };
    auto foreground = [&] { return IsWindowVisible(hDialog) && GetForegroundWindow() == hDialog; };
    int rounds = 0, askedBack = 0;
    while (IsWindow(hDialog) && GetTickCount() - start < timeoutMs)
    {
        // A window manager moving the X focus meanwhile moves Wine's foreground too, and may
        // undo or refuse a round. Once a round has handed the foreground away, getting it back
        // is this command's own work, not the user's: it asks again rather than wait for it.
        if (rounds > 0 && !foreground())
        {
            ++askedBack;
            SetForegroundWindow(hDialog);
        }
        if (!waitFor(1000, foreground))
            continue;
        if (activeCaption())
            return true;
        ++rounds;
        SetForegroundWindow(GetDesktopWindow());
        // Wine's dialog thread handles the loss of the foreground later, and skips it if the
        // dialog is the foreground window again by then: it must have let go before it gets it
        // back.
        waitFor(1000, [&] { return ActiveWindowOfThread(hDialog) != hDialog; });
        SetForegroundWindow(hDialog);
        if (waitFor(2000, activeCaption))
            return true;
    }
    char pixel[96] = "was never read (the dialog was never the foreground window)";
    if (last.colour != CLR_INVALID)
        std::snprintf(pixel, sizeof pixel, "at %ld,%ld read 0x%06lX", last.at.x, last.at.y,
                      static_cast<unsigned long>(last.colour));
    char text[320];
    std::snprintf(text, sizeof text,
                  "%d rounds, the foreground asked back %d times; at the end the dialog was %sthe "
                  "foreground window, and the caption's pixel %s, not the active caption's 0x%06lX",
                  rounds, askedBack, foreground() ? "" : "not ", pixel,
                  static_cast<unsigned long>(GetSysColor(COLOR_ACTIVECAPTION)));
    why = text;
    return false;
}

constexpr const char* kUsage =
    "usage: grelkctl click ID | wait-painted | shows-first | activate [SECONDS] |\n"
    "       client-size | check-size [DPI]\n";

// The whole number from 1 to `most` that the text gives, or 0 if it gives none.
DWORD Number(const wchar_t* text, unsigned long most)
{
    wchar_t* end = nullptr;
    const unsigned long number = std::wcstoul(text, &end, 10);
    const bool digits = *text >= L'0' && *text <= L'9' && *end == L'\0';
    return digits && number >= 1 && number <= most ? number : 0;
}

DWORD Seconds(const wchar_t* text)
{
    return Number(text, 3600);
}

// A scale from 96 to 480 dots per inch, the bounds of the run command's GRELK_DPI; 0 if the text
// gives none.
DWORD Dpi(const wchar_t* text)
{
    const DWORD dpi = Number(text, 480);
    return dpi >= USER_DEFAULT_SCREEN_DPI ? dpi : 0;
}

// Whether the command line names a sub-command with the arguments it takes.
bool KnownCommand(int argc, wchar_t** argv)
{
    if (argc < 2)
        return false;
    const wchar_t* command = argv[1];
    if (std::wcscmp(command, L"click") == 0)
        return argc == 3 && Number(argv[2], 0xFFFF) != 0; // a control id
    if (std::wcscmp(command, L"activate") == 0)
        return argc == 2 || (argc == 3 && Seconds(argv[2]) != 0);
    if (std::wcscmp(command, L"check-size") == 0)
        return argc == 2 || (argc == 3 && Dpi(argv[2]) != 0);
    return argc == 2 &&
           (std::wcscmp(command, L"wait-painted") == 0 ||
            std::wcscmp(command, L"shows-first") == 0 || std::wcscmp(command, L"client-size") == 0);
}
}

int wmain(int argc, wchar_t** argv)
{
    if (!KnownCommand(argc, argv))
    {
        std::fputs(kUsage, stderr);
        return 2;
    }
    HWND hDialog = FindMainDialog();
    if (hDialog == nullptr)
    {
        std::fprintf(stderr, "grelkctl: Grelk's main dialog did not appear within %lu s\n",
                     kWindowSeconds);
        return 1;
    }
    if (std::wcscmp(argv[1], L"click") == 0)
    {
        HWND hButton = GetDlgItem(hDialog, _wtoi(argv[2]));
        if (hButton == nullptr)
        {
            std::fputs("grelkctl: the main dialog has no such control\n", stderr);
            return 1;
        }
        // The button's BN_CLICKED, posted: the dialog handles it in its own loop, as it would a
        // user's click. A BM_CLICK is lost while the dialog is not the active window (seen on a
        // busy machine: Grelk did not end after OK).
        PostMessageW(hDialog, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(hButton), BN_CLICKED),
                     reinterpret_cast<LPARAM>(hButton));
    }
    else if (std::wcscmp(argv[1], L"wait-painted") == 0 ||
             std::wcscmp(argv[1], L"shows-first") == 0)
    {
        const int paint = DemoPaintCheck().WaitForPaint(hDialog, kPaintBoundMs);
        if (paint == 0)
        {
            std::fprintf(stderr,
                         "grelkctl: the screen did not show the dialog's complete first paint "
                         "within %lu s\n",
                         kPaintSeconds);
            return 1;
        }
        if (paint > 1 && std::wcscmp(argv[1], L"shows-first") == 0)
        {
            std::fprintf(stderr, "grelkctl: the screen shows the dialog's paint number %d\n",
                         paint);
            return 3;
        }
    }
    else if (std::wcscmp(argv[1], L"activate") == 0)
    {
        const DWORD seconds = argc == 3 ? Seconds(argv[2]) : kPaintSeconds;
        std::string why;
        if (!ActivateAnew(hDialog, seconds * 1000, why))
        {
            std::fprintf(stderr,
                         "grelkctl: the screen did not show the dialog's caption active within %lu "
                         "s (%s)\n",
                         seconds, why.c_str());
            return 1;
        }
    }
    else if (std::wcscmp(argv[1], L"client-size") == 0)
    {
        RECT client = {};
        GetClientRect(hDialog, &client);
        std::printf("%ld %ld\n", client.right, client.bottom);
    }
    else if (std::wcscmp(argv[1], L"check-size") == 0)
    {
        const int dpi = argc == 3 ? static_cast<int>(Dpi(argv[2])) : USER_DEFAULT_SCREEN_DPI;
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
