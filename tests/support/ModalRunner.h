// Runs a dialog modally and acts on it from inside its own modal loop, as a user would.
#pragma once

#include "harness/Bounds.h"
#include "platform/CDialog.h"

#include <functional>

class ModalRunner
{
public:
    // Runs dialog.DoModal(). Once the dialog is up and has painted, calls body with its window
    // from a timer inside the modal loop; if the dialog is still open once what body posted has
    // been handled, ends it with kLeftOpen. Returns what DoModal returned, for the caller to
    // check: kLeftOpen unless the dialog was ended otherwise.
    // A dialog whose body never runs fails the running test, with the reason: DoModal could not
    // create it, it ended before it showed, or it did not show within showTimeoutMs (it is then
    // ended with kNeverShown).
    [[nodiscard]] static INT_PTR Run(CDialog& dialog, const std::function<void(HWND)>& body,
                                     DWORD showTimeoutMs = kShowTimeoutMs);

    static constexpr int kLeftOpen = 0x4242;
    static constexpr int kNeverShown = 0x4243;
    static constexpr DWORD kShowTimeoutMs = kWindowBoundMs;
};
