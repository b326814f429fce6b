// Runs the main dialog modally and takes every measurement from inside its message loop.
#pragma once

#include "app/CGrelkDlg.h"
#include "bench/common/SampleLog.h"

#include <windows.h>

#include <string>

struct BenchOptions
{
    int memoryPaints = 10000; // whole paints between the first and final memory figures
    int paintBlocks = 200;    // paints are timed in blocks; a sample is one block's mean
    int paintsPerBlock = 10;
    int scalingSamples = 15;
    std::wstring linesOut; // where to write Grelk's line pixels of the first walk (PGM), if set
};

class BenchDriver
{
public:
    BenchDriver(const BenchOptions& options, SampleLog& log);
    ~BenchDriver();
    BenchDriver(const BenchDriver&) = delete;
    BenchDriver& operator=(const BenchDriver&) = delete;

    // Shows the dialog, measures once it has shown and painted, closes it; 0 on success. What
    // kept it from measuring is logged as the note "error".
    int Run();

private:
    static LRESULT CALLBACK HelperProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
    void Measure();

    BenchOptions m_options;
    SampleLog& m_log;
    CGrelkDlg m_dialog;
    HWND m_hHelper = nullptr;     // a message-only window whose timer starts the measurements
    ULONGLONG m_showDeadline = 0; // GetTickCount64 by which the dialog must be shown and painted
    bool m_measured = false;
};
