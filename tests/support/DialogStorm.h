// A seeded random run of the events a user can cause to a live dialog.
#pragma once

#include <windows.h>

#include <array>
#include <random>
#include <string>

// Every choice comes from the seed, so the same seed and number of steps replay the same
// sequence whatever the timing. Keys that end the dialog come only from PressEnterOrEsc.
class DialogStorm
{
public:
    enum Event
    {
        kSmallInvalidation, // a few pixels anywhere in the client area
        kLargeInvalidation, // the whole client area or a large part of it
        kUpdateNow,         // UpdateWindow
        kMinimize,          // ShowWindow, or the system command sent or posted
        kRestore,           // the same
        kForcedPaint, // RedrawWindow with RDW_INTERNALPAINT: Wine paints a minimized window only so
        kMove,        // SetWindowPos, partly off the screen too
        kAbout,       // system command 0x0010..0x001F, sent or posted; the box is closed by others
        kFocusKey,    // Tab or an arrow key: moves the focus, never presses a button
        kPump,        // handles what is queued, as the dialog's own loop would
        kEventKinds
    };

    DialogStorm(HWND hDialog, unsigned long long seed);

    Event Step();
    // Brings the dialog back as a user would before pressing a key: restored, at the place it
    // had when the storm began, with everything queued handled.
    void Settle();
    // Posts Enter or Esc, as the seed says, to the focus; returns what the dialog should end
    // with: Esc cancels, Enter presses the focused push button, or else the default one (OK).
    INT_PTR PressEnterOrEsc(const char** pKeyName);
    // Handles what is queued. A queue that never empties (a paint that leaves its window
    // invalid, say) stops it and is remembered.
    void Pump();

    bool QueueNeverEmptied() const { return m_queueNeverEmptied; }
    long long Count(Event event) const { return m_counts[event]; }
    std::string Counts() const; // "12 small invalidations, 3 large invalidations, ..."

private:
    int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_random); }
    bool Coin() { return Pick(0, 1) == 1; }
    void ShowOrCommand(int show, WPARAM command);
    HWND KeyTarget() const;

    HWND m_hDialog;
    RECT m_client;
    POINT m_home;
    std::mt19937_64 m_random;
    std::discrete_distribution<int> m_pick;
    std::array<long long, kEventKinds> m_counts{};
    bool m_queueNeverEmptied = false;
};
