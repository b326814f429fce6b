// A program of ours started as a process of its own, found and driven from the test process.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

class GrelkProcess
{
public:
    // exePath is the build's path: a Unix one under Wine (made a Z: path), or a Windows one.
    explicit GrelkProcess(const wchar_t* exePath);
    ~GrelkProcess();
    GrelkProcess(const GrelkProcess&) = delete;
    GrelkProcess& operator=(const GrelkProcess&) = delete;

    // The main dialog once the screen shows its complete first paint, or null after 10 s.
    HWND WaitForPaintedDialog();
    // The exit code, or STILL_ACTIVE if the process did not end within 10 s.
    DWORD WaitForExit();
    // The top-level dialog of this process with the given caption, if it has one.
    HWND FindDialog(const wchar_t* caption = L"Grelk") const;
    // The same once it is shown (a message box is captioned with the program's name), or null
    // after timeoutMs. The wait ends as soon as the dialog shows; the deadline only has to outlast
    // a loaded machine's start of a process under Wine.
    HWND WaitForDialog(const wchar_t* caption, DWORD timeoutMs = 20000) const;
    // The top-level dialogs of this process with the given caption.
    std::vector<HWND> Dialogs(const wchar_t* caption) const;

private:
    PROCESS_INFORMATION m_info = {};
    bool m_started = false;
};
