// Holds one hidden window open until killed, so that Wine's desktop process starts once, with
// this process's quiet output, and stays up for every test that follows. Given a path, it creates
// that file once its window exists: the desktop is then up, and the tests may start.
#include <windows.h>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR pCmdLine, int)
{
    // The first window of a prefix's session waits for the desktop process to be ready.
    CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    if (pCmdLine != nullptr && *pCmdLine != L'\0')
    {
        HANDLE hReady = CreateFileW(pCmdLine, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
        if (hReady != INVALID_HANDLE_VALUE)
            CloseHandle(hReady);
    }
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0)
        DispatchMessageW(&msg);
    return 0;
}
