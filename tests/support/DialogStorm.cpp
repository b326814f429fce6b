// The storm's events, their frequencies and the loop that handles what they queue.
#include "support/DialogStorm.h"

#include "res/resource.h"

#include <iterator>

namespace
{
// clang-format off
const char* const kEventNames[DialogStorm::kEventKinds] = {
    "small invalidations", "large invalidations", "updates", "minimizes", "restores",
    "forced paints", "moves", "About boxes", "focus keys", "pumps",
};
// clang-format on
// Relative frequencies: the slow events (About boxes, minimize and restore) are the rarer.
const double kWeights[DialogStorm::kEventKinds] = {20, 8, 10, 4, 5, 4, 10, 3, 6, 30};
}

DialogStorm::DialogStorm(HWND hDialog, unsigned long long seed)
    : m_hDialog(hDialog), m_random(seed), m_pick(std::begin(kWeights), std::end(kWeights))
{
    GetClientRect(hDialog, &m_client); // taken while shown: a minimized client area is empty
    RECT window;
    GetWindowRect(hDialog, &window);
    m_home = {window.left, window.top};
}

DialogStorm::Event DialogStorm::Step()
{
    const Event event = static_cast<Event>(m_pick(m_random));
    ++m_counts[event];
    switch (event)
    {
    case kSmallInvalidation:
    {
        const int x = Pick(0, m_client.right - 1), y = Pick(0, m_client.bottom - 1);
        const RECT rect = {x, y, x + Pick(1, 8), y + Pick(1, 8)};
        InvalidateRect(m_hDialog, &rect, Coin());
        break;
    }
    case kLargeInvalidation:
    {
        const int cx = m_client.right, cy = m_client.bottom;
        const RECT rect = {Pick(0, cx / 2), Pick(0, cy / 2), Pick(cx / 2, cx), Pick(cy / 2, cy)};
        InvalidateRect(m_hDialog, Coin() ? &rect : nullptr, Coin());
        break;
    }
    case kUpdateNow:
        UpdateWindow(m_hDialog);
        break;
    case kMinimize:
        ShowOrCommand(SW_MINIMIZE, SC_MINIMIZE);
        break;
    case kRestore:
        ShowOrCommand(SW_RESTORE, SC_RESTORE);
        break;
    case kForcedPaint:
        RedrawWindow(m_hDialog, nullptr, nullptr, RDW_INTERNALPAINT | (Coin() ? RDW_UPDATENOW : 0));
        break;
    case kMove:
        SetWindowPos(m_hDialog, nullptr, Pick(-400, 1000), Pick(-200, 800), 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        break;
    case kAbout:
    {
        const WPARAM command = IDM_ABOUTBOX + Pick(0, 15);
        if (Coin())
        {
            SendMessageW(m_hDialog, WM_SYSCOMMAND, command, 0);
        }
        else
        {
            // As the menu does; handled at once, so that the box opens from the dialog's own
            // loop and never from inside another About box's.
            PostMessageW(m_hDialog, WM_SYSCOMMAND, command, 0);
            Pump();
        }
        break;
    }
    case kFocusKey:
    {
        static const WPARAM keys[] = {VK_TAB, VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN};
        PostMessageW(KeyTarget(), WM_KEYDOWN, keys[Pick(0, 4)], 0);
        break;
    }
    case kPump:
        Pump();
        break;
    case kEventKinds:
        break;
    }
    return event;
}

void DialogStorm::Settle()
{
    Pump(); // a minimize may still be queued
    if (IsIconic(m_hDialog))
        ShowWindow(m_hDialog, SW_RESTORE);
    SetWindowPos(m_hDialog, nullptr, m_home.x, m_home.y, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    Pump();
}

INT_PTR DialogStorm::PressEnterOrEsc(const char** pKeyName)
{
    const bool enter = Coin();
    const HWND hTarget = KeyTarget();
    *pKeyName = enter ? "Enter" : "Esc";
    PostMessageW(hTarget, WM_KEYDOWN, enter ? VK_RETURN : VK_ESCAPE, 0);
    if (!enter)
        return IDCANCEL;
    return hTarget == GetDlgItem(m_hDialog, IDCANCEL) ? IDCANCEL : IDOK;
}

void DialogStorm::Pump()
{
    MSG msg;
    for (int i = 0; i < 100000; ++i)
    {
        if (!PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            return;
        if (!IsDialogMessageW(m_hDialog, &msg))
        {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
    m_queueNeverEmptied = true;
}

std::string DialogStorm::Counts() const
{
    std::string text;
    for (int i = 0; i < kEventKinds; ++i)
        text += (i > 0 ? ", " : "") + std::to_string(m_counts[i]) + " " + kEventNames[i];
    return text;
}

// The shell shows and hides windows directly; the caption and the menu send or post commands.
void DialogStorm::ShowOrCommand(int show, WPARAM command)
{
    switch (Pick(0, 2))
    {
    case 0:
        ShowWindow(m_hDialog, show);
        break;
    case 1:
        SendMessageW(m_hDialog, WM_SYSCOMMAND, command, 0);
        break;
    default:
        PostMessageW(m_hDialog, WM_SYSCOMMAND, command, 0);
        break;
    }
}

// The focus if it is in the dialog, else the dialog itself (minimized, it may have no focus).
HWND DialogStorm::KeyTarget() const
{
    const HWND hFocus = GetFocus();
    return hFocus != nullptr && (hFocus == m_hDialog || IsChild(m_hDialog, hFocus)) ? hFocus
                                                                                    : m_hDialog;
}
