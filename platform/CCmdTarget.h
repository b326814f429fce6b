// Message maps: constant tables that bind a message (and, for commands, an id) to a typed handler.
#pragma once

#include <windows.h>

#include <cstddef>
#include <iterator> // std::size, for the tables

class CCmdTarget;

// Decodes wParam and lParam for one handler signature and calls it (see MessageCrackers.h).
using MessageThunk = LRESULT (*)(CCmdTarget& target, WPARAM wParam, LPARAM lParam);

struct MessageMapEntry
{
    UINT message;
    UINT id; // for WM_COMMAND, the command id; otherwise unused
    MessageThunk thunk;
};

struct MessageMap
{
    const MessageMap* pBase; // searched after this one; null ends the chain
    const MessageMapEntry* pEntries;
    std::size_t count;
};

class CCmdTarget
{
public:
    virtual ~CCmdTarget() = default;

    // Calls the handler of the most derived map that binds the message; false if none does, or
    // if the handler declined it.
    bool OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);

protected:
    virtual const MessageMap* GetMessageMap() const;

    // Called by a handler: the message it is handling goes on to the system's default handling
    // (for a dialog, the dialog manager's) once the handler returns. No effect outside a handler.
    void DeclineMessage();

private:
    bool* m_pDeclined = nullptr; // the declined flag of the handler call in progress, if any
};
