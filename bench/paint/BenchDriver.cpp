// The dialog host: a timer on a message-only window fires inside DoModal's loop.
#include "bench/paint/BenchDriver.h"

#include "bench/paint/LiveFrames.h"
#include "bench/paint/PaintBench.h"
#include "bench/paint/PaintChecks.h"
#include "bench/paint/ScalingBench.h"

#include <exception>
#include <string>

namespace
{
const wchar_t kHelperClass[] = L"GrelkBenchHelper";
const UINT_PTR kStartTimer = 1;
const UINT kStartDelayMs = 300; // lets the modal loop show and paint the dialog first
}

BenchDriver::BenchDriver(const BenchOptions& options, SampleLog& log)
    : m_options(options), m_log(log)
{
    WNDCLASSW wc = {};
    wc.lpfnWndProc = HelperProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = kHelperClass;
    RegisterClassW(&wc);
    m_hHelper = CreateWindowExW(0, kHelperClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                wc.hInstance, nullptr);
    SetWindowLongPtrW(m_hHelper, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

BenchDriver::~BenchDriver()
{
    DestroyWindow(m_hHelper);
    UnregisterClassW(kHelperClass, GetModuleHandleW(nullptr));
}

int BenchDriver::Run()
{
    SetTimer(m_hHelper, kStartTimer, kStartDelayMs, nullptr);
    m_dialog.DoModal();
    return m_measured ? 0 : 1;
}

LRESULT CALLBACK BenchDriver::HelperProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* pDriver = reinterpret_cast<BenchDriver*>(GetWindowLongPtrW(hWnd, GWLP_USERDATA));
    if (message != WM_TIMER || wParam != kStartTimer || pDriver == nullptr)
        return DefWindowProcW(hWnd, message, wParam, lParam);

    KillTimer(hWnd, kStartTimer);
    // Nothing may cross back into the system's loop: a failure is reported and ends the run.
    try
    {
        pDriver->Measure();
        pDriver->m_measured = true;
    }
    catch (const std::exception& e)
    {
        pDriver->m_log.Note("error", e.what());
    }
    PostMessageW(pDriver->m_dialog.GetSafeHwnd(), WM_COMMAND, IDCANCEL, 0);
    return 0;
}

void BenchDriver::Measure()
{
    const HWND hDialog = m_dialog.GetSafeHwnd();
    RECT client;
    GetClientRect(hDialog, &client);
    m_log.Note("dialog", std::to_string(client.right) + "x" + std::to_string(client.bottom));

    LiveFrames frames(hDialog, m_log);
    PaintChecks checks(frames, m_log);
    PaintBench paint(frames, m_log);
    checks.Layout();
    paint.Memory(m_options.memoryPaints); // first, before the benchmarks' own buffers exist
    checks.Pixels(m_options.linesOut);
    paint.Paint(m_options.paintBlocks, m_options.paintsPerBlock);
    paint.Parts(m_options.paintBlocks, m_options.paintsPerBlock);

    ScalingBench scaling(frames.Frame(kLargeWalkFrame).GetSafeHwnd(),
                         frames.InDialog()[kLargeWalkFrame], m_log);
    scaling.Run(m_options.scalingSamples);
}
