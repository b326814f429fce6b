// The dialog host: a timer on a message-only window fires inside DoModal's loop.
#include "bench/paint/BenchDriver.h"

#include "bench/paint/LiveFrames.h"
#include "bench/paint/PaintBench.h"
#include "bench/paint/PaintChecks.h"
#include "bench/paint/ScalingBench.h"
#include "harness/LiveLayout.h"

#include <exception>
#include <stdexcept>
#include <string>

namespace
{
const wchar_t kHelperClass[] = L"GrelkBenchHelper";
const UINT_PTR kStartTimer = 1;
const UINT kTickMs = 20;
const ULONGLONG kShowTimeoutMs = 10000;

// What the dialog still lacks before the measurements can start, or "" once it is shown with its
// first paint done. A timer message comes only when no window of the thread waits for a paint,
// so a dialog that is visible at a tick has painted.
std::string NotYetReady(HWND hDialog)
{
    if (hDialog == nullptr)
        return "the dialog was not created";
    if (!IsWindowVisible(hDialog))
        return "the dialog did not show";
    if (GetUpdateRect(hDialog, nullptr, FALSE))
        return "the dialog did not finish its first paint";
    return "";
}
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
    m_showDeadline = GetTickCount64() + kShowTimeoutMs;
    SetTimer(m_hHelper, kStartTimer, kTickMs, nullptr);
    if (m_dialog.DoModal() == -1)
        m_log.Note("error", "the dialog could not be created (system error " +
                                std::to_string(GetLastError()) + ")");
    KillTimer(m_hHelper, kStartTimer);
    return m_measured ? 0 : 1;
}

LRESULT CALLBACK BenchDriver::HelperProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* pDriver = reinterpret_cast<BenchDriver*>(GetWindowLongPtrW(hWnd, GWLP_USERDATA));
    if (message != WM_TIMER || wParam != kStartTimer || pDriver == nullptr)
        return DefWindowProcW(hWnd, message, wParam, lParam);

    // Measured once the dialog is shown and painted; a dialog that is not by the deadline ends
    // the run with what it lacked.
    const HWND hDialog = pDriver->m_dialog.GetSafeHwnd();
    const std::string lacking = NotYetReady(hDialog);
    if (!lacking.empty() && GetTickCount64() < pDriver->m_showDeadline)
        return 0;
    KillTimer(hWnd, kStartTimer);
    // Nothing may cross back into the system's loop: a failure is reported and ends the run.
    try
    {
        if (!lacking.empty())
            throw std::runtime_error(lacking + " within " + std::to_string(kShowTimeoutMs / 1000) +
                                     " s");
        pDriver->Measure();
        pDriver->m_measured = true;
    }
    catch (const std::exception& e)
    {
        pDriver->m_log.Note("error", e.what());
    }
    if (hDialog != nullptr)
        PostMessageW(hDialog, WM_COMMAND, IDCANCEL, 0);
    return 0;
}

void BenchDriver::Measure()
{
    const HWND hDialog = m_dialog.GetSafeHwnd();
    // The benchmarks' buffers are sized by the layout: a dialog laid out otherwise stops here,
    // before any of them is touched.
    const std::string mismatch = LayoutMismatch(hDialog);
    if (!mismatch.empty())
        throw std::runtime_error("the dialog is not laid out as harness/DialogLayout.h says: " +
                                 mismatch);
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
