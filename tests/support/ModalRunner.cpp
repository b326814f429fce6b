// The timer-driven runner of modal dialogs in tests.
#include "support/ModalRunner.h"

#include <gtest/gtest.h>

namespace
{
struct Run
{
    CDialog* pDialog;
    const std::function<void(HWND)>* pBody;
    bool done;
    UINT_PTR timer;
    ULONGLONG showDeadline; // GetTickCount64 by which the dialog must have shown
};

thread_local Run* t_pRun = nullptr;

// Timer messages come only when no posted message waits, so whatever the body posted has been
// handled by the next tick; only then is a dialog that is still open ended. No tick runs while
// the body does: a body that runs a nested loop (an About box, its own message pump) would
// otherwise have the dialog ended under it. A dialog that has not shown by the deadline is ended
// with kNeverShown, so that it cannot hold the suite until the test runner's timeout.
void CALLBACK OnTimer(HWND, UINT, UINT_PTR id, DWORD)
{
    Run* pRun = t_pRun;
    HWND hDialog = pRun != nullptr ? pRun->pDialog->GetSafeHwnd() : nullptr;
    if (hDialog == nullptr)
        return;
    if (pRun->done)
    {
        KillTimer(nullptr, id);
        EndDialog(hDialog, ModalRunner::kLeftOpen);
        return;
    }
    if (!IsWindowVisible(hDialog))
    {
        if (GetTickCount64() >= pRun->showDeadline)
        {
            KillTimer(nullptr, id);
            EndDialog(hDialog, ModalRunner::kNeverShown);
        }
        return;
    }
    pRun->done = true;
    KillTimer(nullptr, id);
    UpdateWindow(hDialog); // the first paint, if it is still pending
    (*pRun->pBody)(hDialog);
    pRun->timer = SetTimer(nullptr, 0, 20, OnTimer);
}
}

INT_PTR ModalRunner::Run(CDialog& dialog, const std::function<void(HWND)>& body,
                         DWORD showTimeoutMs)
{
    ::Run run = {&dialog, &body, false, 0, GetTickCount64() + showTimeoutMs};
    t_pRun = &run;
    run.timer = SetTimer(nullptr, 0, 20, OnTimer);
    const INT_PTR result = dialog.DoModal();
    const DWORD error = GetLastError();
    KillTimer(nullptr, run.timer);
    t_pRun = nullptr;
    // The body sets done as it starts: without it, the test's checks never ran.
    if (!run.done)
    {
        if (result == -1)
            ADD_FAILURE() << "DoModal could not run the dialog (it returned -1, last error "
                          << error << "): the test's body did not run";
        else if (result == kNeverShown)
            ADD_FAILURE() << "the dialog did not show within " << showTimeoutMs
                          << " ms: the test's body did not run";
        else
            ADD_FAILURE() << "the dialog ended with " << result
                          << " before it showed: the test's body did not run";
    }
    return result;
}
