// Message maps: constant tables that bind a message, a command or a control's notification to a
// typed handler.
#pragma once

#include <windows.h>

#include <cstddef>
#include <iterator> // std::size, for the tables

class CCmdTarget;

// Decodes wParam and lParam for one handler signature and calls it (see MessageCrackers.h).
// Returns whether the handler handled the message; only then is *pResult its answer.
using MessageThunk = bool (*)(CCmdTarget& target, WPARAM wParam, LPARAM lParam, LRESULT* pResult);

// What an entry takes. A command is WM_COMMAND with code 0 (a click, or a menu item) or with
// code 1 and no control (an accelerator); every other code that a control sends with WM_COMMAND
// is a notification, taken only by an entry that names it.
enum class EntryKind
{
    kMessage,      // any message but WM_COMMAND, by its number
    kCommand,      // WM_COMMAND for a command id
    kNotification, // WM_COMMAND for a control id and one notification code
};

struct MessageMapEntry
{
    EntryKind kind;
    UINT message; // kMessage: the message; otherwise WM_COMMAND
    UINT code;    // kNotification: the notification code (BN_SETFOCUS, ...); otherwise 0
    UINT id;      // kCommand, kNotification: the command or control id; otherwise 0
    MessageThunk thunk;
};

// The three ways to write an entry, so that each table line says which kind it is.
constexpr MessageMapEntry MessageEntry(UINT message, MessageThunk thunk)
{
    return {EntryKind::kMessage, message, 0, 0, thunk};
}
constexpr MessageMapEntry CommandEntry(UINT id, MessageThunk thunk)
{
    return {EntryKind::kCommand, WM_COMMAND, 0, id, thunk};
}
constexpr MessageMapEntry NotificationEntry(UINT code, UINT id, MessageThunk thunk)
{
    return {EntryKind::kNotification, WM_COMMAND, code, id, thunk};
}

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

    // Calls the handler of the most derived map that takes the message; false if none does, or
    // if the handler declined it (its result said "not handled").
    bool OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);

protected:
    virtual const MessageMap* GetMessageMap() const;
};
