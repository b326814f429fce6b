// Wine's floor for launch to first paint: one empty window of the main dialog's client size,
// shown and erased with its class brush, and nothing else.
#include "bench/launch/FloorWindow.h"

namespace
{
LRESULT CALLBACK FloorProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_DESTROY)
        PostQuitMessage(0);
    return DefWindowProcW(hWnd, message, wParam, lParam);
}
}

int WINAPI wWinMain(HINSTANCE hInstance, HINSTANCE, PWSTR, int nShowCmd)
{
    WNDCLASSW wc = {};
    wc.lpfnWndProc = FloorProc;
    wc.hInstance = hInstance;
    wc.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)); // IDC_ARROW
    wc.hbrBackground = CreateSolidBrush(kFloorWindowColor);     // deleted with the class
    wc.lpszClassName = L"GrelkLaunchFloor";
    RegisterClassW(&wc);

    const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU; // a dialog's frame
    RECT rect = {0, 0, kFloorWindowWidth, kFloorWindowHeight};
    AdjustWindowRect(&rect, style, FALSE);
    const HWND hWnd = CreateWindowW(wc.lpszClassName, L"Floor", style, CW_USEDEFAULT, CW_USEDEFAULT,
                                    rect.right - rect.left, rect.bottom - rect.top, nullptr,
                                    nullptr, hInstance, nullptr);
    ShowWindow(hWnd, nShowCmd);
    UpdateWindow(hWnd);

    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0)
        DispatchMessageW(&msg);
    return 0;
}
