// A stand-in for the main dialog in the launch timer's test: shows a window with the four
// frames at once and paints them completely only later. Its one argument says what the frames
// show until then:
//   blank   nothing of the plots;
//   panels  the four panels without their lines;
//   three   the sine, spiral and small walk complete, the large walk's frame blank.
// Both paints happen as the main dialog's does, in the window's WM_PAINT, the frames (static
// controls) painting their etched edges after it. Just before the complete paint the program
// writes Stopwatch::Ticks() into its caption, so that the test can tell whether the timer
// stopped after that paint began.
#include "app/CGrelkDlg.h"
#include "harness/DialogLayout.h"
#include "harness/Stopwatch.h"
#include "platform/CClientDC.h"
#include "platform/CRect.h"
#include "platform/CStatic.h"
#include "plot/CGrelkGraph.h"
#include "plot/DrawDemoPlots.h"

#include <cwchar>
#include <string>

namespace
{
const UINT kLateMs = 500;
const UINT_PTR kLateTimer = 1;

CStatic g_frames[kDemoFrames];
CStatic g_hidden; // takes the large walk in the "three" paint, where nothing shows it
const wchar_t* g_early = L"";
bool g_late = false;

void PaintComplete(HWND hWnd)
{
    SetWindowTextW(hWnd, std::to_wstring(Stopwatch::Ticks()).c_str());
    DrawDemoPlots(g_frames[kSineFrame], g_frames[kSpiralFrame], g_frames[kWalkFrame],
                  g_frames[kLargeWalkFrame]);
}

void PaintEarly(const wchar_t* what)
{
    if (std::wcscmp(what, L"panels") == 0)
    {
        for (CStatic& frame : g_frames)
        {
            CClientDC dc(&frame);
            CRect rect;
            frame.GetClientRect(&rect);
            CGrelkGraph panel(&dc, rect);
        }
    }
    else if (std::wcscmp(what, L"three") == 0)
    {
        DrawDemoPlots(g_frames[kSineFrame], g_frames[kSpiralFrame], g_frames[kWalkFrame], g_hidden);
    }
}

LRESULT CALLBACK LateProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_TIMER && wParam == kLateTimer)
    {
        KillTimer(hWnd, kLateTimer);
        g_late = true;
        RedrawWindow(hWnd, nullptr, nullptr,
                     RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        return 0;
    }
    if (message == WM_PAINT)
    {
        PAINTSTRUCT ps;
        BeginPaint(hWnd, &ps);
        EndPaint(hWnd, &ps);
        if (g_late)
            PaintComplete(hWnd);
        else
            PaintEarly(g_early);
        return 0;
    }
    if (message == WM_DESTROY)
        PostQuitMessage(0);
    return DefWindowProcW(hWnd, message, wParam, lParam);
}
}

int WINAPI wWinMain(HINSTANCE hInstance, HINSTANCE, PWSTR pCmdLine, int nShowCmd)
{
    WNDCLASSW wc = {};
    wc.lpfnWndProc = LateProc;
    wc.hInstance = hInstance;
    wc.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    wc.lpszClassName = L"GrelkLatePaint";
    RegisterClassW(&wc);

    const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;
    RECT rect = {0, 0, DialogLayout::kClientWidth, DialogLayout::kClientHeight};
    AdjustWindowRect(&rect, style, FALSE);
    const HWND hWnd = CreateWindowW(wc.lpszClassName, L"late paint", style, CW_USEDEFAULT,
                                    CW_USEDEFAULT, rect.right - rect.left, rect.bottom - rect.top,
                                    nullptr, nullptr, hInstance, nullptr);
    for (int i = 0; i < kDemoFrames; ++i)
    {
        const DialogLayout::Frame& f = DialogLayout::kFrames[i]; // where the main dialog has them
        const INT_PTR id = CGrelkDlg::kFrameIds[i];
        g_frames[i].Attach(CreateWindowW(L"STATIC", L"", WS_CHILD | WS_VISIBLE | SS_ETCHEDFRAME,
                                         f.x, f.y, f.width, f.height, hWnd,
                                         reinterpret_cast<HMENU>(id), hInstance, nullptr));
    }
    g_hidden.Attach(CreateWindowW(L"STATIC", L"", WS_CHILD, 0, 0, DialogLayout::kLargeWidth,
                                  DialogLayout::kLargeHeight, hWnd, nullptr, hInstance, nullptr));

    g_early = pCmdLine;
    ShowWindow(hWnd, nShowCmd);
    UpdateWindow(hWnd);
    SetTimer(hWnd, kLateTimer, kLateMs, nullptr);

    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0)
        DispatchMessageW(&msg);
    return 0;
}
