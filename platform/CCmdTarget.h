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

    // Calls the handler of the most derived map that binds the message; false if none does.
    bool OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);

protected:
    virtual const MessageMap* GetMessageMap() const;
};
