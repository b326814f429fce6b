// A program of ours started as a process of its own, found and driven from the test process.
#pragma once

#include "harness/Bounds.h"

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

    // The main dialog once the screen shows its complete first paint, or null after timeoutMs.
    // Every wait ends as soon as its condition holds; the deadlines only have to outlast a loaded
    // machine's start of a process under Wine.
    HWND WaitForPaintedDialog(DWORD timeoutMs = kPaintBoundMs);
    // The exit code, or STILL_ACTIVE if the process did not end within timeoutMs.
    DWORD WaitForExit(DWORD timeoutMs = kEndBoundMs);
    // The top-level dialog of this process with the given caption, if it has one.
    HWND FindDialog(const wchar_t* caption = L"Grelk") const;
    // The same once it is shown (a message box is captioned with the program's name), or null
    // after timeoutMs.
    HWND WaitForDialog(const wchar_t* caption, DWORD timeoutMs = kWindowBoundMs) const;
    // The top-level dialogs of this process with the given caption.
    std::vector<HWND> Dialogs(const wchar_t* caption) const;
    // Which condition never came, for the last wait that ran out (empty if none did): a test's
    // failure message.
    const std::string& Missed() const { return m_missed; }

private:
    PROCESS_INFORMATION m_info = {};
    bool m_started = false;
    mutable std::string m_missed;
};
