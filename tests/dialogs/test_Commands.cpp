// Message maps in a live dialog: which WM_COMMAND codes a command entry takes, notification
// entries, and handlers that decline their message to the application or the system.
#include "app/CGrelkDlg.h"

#include "platform/CWinApp.h"
#include "platform/MessageCrackers.h"
#include "res/resource.h"
#include "support/ModalRunner.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
constexpr UINT kCommandA = 0x7A01;
constexpr UINT kCommandB = 0x7A02;

// The application behind the dialogs: records the commands that reach it, that is the ones the
// dialog left.
class CRecordingApp : public CWinApp
{
public:
    CRecordingApp() : CWinApp(L"commands") {}
    std::string m_reached;

protected:
    void OnCommandA() { m_reached += "A"; }
    void OnCommandB() { m_reached += "B"; }
    const MessageMap* GetMessageMap() const override
    {
        static const MessageMapEntry entries[] = {
            CommandEntry(kCommandA, Crack::Command<CRecordingApp, &CRecordingApp::OnCommandA>),
            CommandEntry(kCommandB, Crack::Command<CRecordingApp, &CRecordingApp::OnCommandB>),
        };
        static const MessageMap map = {CWinApp::GetMessageMap(), entries, std::size(entries)};
        return &map;
    }
};

// The About box's template, with handlers that handle or decline as the test says. Command A's
// handler sends command B to the dialog first when asked to, so that B arrives nested inside it.
class CDecidingDlg : public CDialog
{
public:
    CDecidingDlg() : CDialog(IDD_ABOUTBOX) {}

    bool m_handleSysCommand = true;
    bool m_handleA = true;
    bool m_handleB = true;
    bool m_sendBInsideA = false;
    int m_okFocus = 0;

protected:
    bool OnSysCommand(UINT, LPARAM) { return m_handleSysCommand; }
    bool OnCommandA()
    {
        if (m_sendBInsideA)
            SendMessage(WM_COMMAND, kCommandB, 0);
        return m_handleA;
    }
    bool OnCommandB() { return m_handleB; }
    void OnOkSetFocus() { ++m_okFocus; }
    const MessageMap* GetMessageMap() const override
    {
        static const MessageMapEntry entries[] = {
            MessageEntry(WM_SYSCOMMAND,
                         Crack::SysCommand<CDecidingDlg, &CDecidingDlg::OnSysCommand>),
            CommandEntry(kCommandA, Crack::Command<CDecidingDlg, &CDecidingDlg::OnCommandA>),
            CommandEntry(kCommandB, Crack::Command<CDecidingDlg, &CDecidingDlg::OnCommandB>),
            NotificationEntry(BN_SETFOCUS, IDOK,
                              Crack::Command<CDecidingDlg, &CDecidingDlg::OnOkSetFocus>),
        };
        static const MessageMap map = {CDialog::GetMessageMap(), entries, std::size(entries)};
        return &map;
    }
};
}

// Only a click, a menu item or an accelerator ends the main dialog; a button's focus change or a
// code that another kind of control sends under the same id does not.
TEST(CommandEntries, OnlyClicksMenusAndAcceleratorsRunTheOkAndCancelCommands)
{
    const struct
    {
        const char* name;
        WORD code;
        bool fromControl; // lParam is the control's window; otherwise 0, as for a menu or a key
        bool ends;
    } cases[] = {
        // clang-format off
        {"BN_CLICKED",                      BN_CLICKED,    true,  true},
        {"menu item (code 0)",              0,             false, true},
        {"accelerator (code 1)",            1,             false, true},
        {"BN_SETFOCUS",                     BN_SETFOCUS,   true,  false},
        {"BN_KILLFOCUS",                    BN_KILLFOCUS,  true,  false},
        {"a list box's LBN_SELCHANGE (1)",  LBN_SELCHANGE, true,  false},
        {"an edit's EN_CHANGE",             EN_CHANGE,     true,  false},
        // clang-format on
    };
    for (const int id : {IDOK, IDCANCEL})
    {
        for (const auto& c : cases)
        {
            SCOPED_TRACE(std::string(c.name) + (id == IDOK ? " from OK" : " from Cancel"));
            CGrelkDlg dlg;
            const INT_PTR result = ModalRunner::Run(dlg, [&](HWND hDialog) {
                const LPARAM control =
                    c.fromControl ? reinterpret_cast<LPARAM>(GetDlgItem(hDialog, id)) : 0;
                PostMessageW(hDialog, WM_COMMAND, MAKEWPARAM(id, c.code), control);
            });
            EXPECT_EQ(result, c.ends ? id : ModalRunner::kLeftOpen);
        }
    }
}

TEST(CommandEntries, ANotificationEntryTakesItsOwnCodeAndNoOther)
{
    const struct
    {
        const char* name;
        WORD code;
        int notified;
        INT_PTR result;
    } cases[] = {
        // clang-format off
        {"BN_SETFOCUS",  BN_SETFOCUS,  1, ModalRunner::kLeftOpen},
        {"BN_KILLFOCUS", BN_KILLFOCUS, 0, ModalRunner::kLeftOpen},
        {"BN_CLICKED",   BN_CLICKED,   0, IDOK},
        // clang-format on
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        CDecidingDlg dlg;
        const INT_PTR result = ModalRunner::Run(dlg, [&](HWND hDialog) {
            PostMessageW(hDialog, WM_COMMAND, MAKEWPARAM(IDOK, c.code),
                         reinterpret_cast<LPARAM>(GetDlgItem(hDialog, IDOK)));
        });
        EXPECT_EQ(dlg.m_okFocus, c.notified);
        EXPECT_EQ(result, c.result);
    }
}

// A declined SC_CLOSE goes to the system, which closes the dialog as Cancel; a handled one does
// nothing more.
TEST(DecliningHandlers, ADeclinedSystemCommandGoesToTheSystem)
{
    for (const bool handle : {true, false})
    {
        SCOPED_TRACE(handle ? "handled" : "declined");
        CDecidingDlg dlg;
        dlg.m_handleSysCommand = handle;
        const INT_PTR result = ModalRunner::Run(
            dlg, [](HWND hDialog) { PostMessageW(hDialog, WM_SYSCOMMAND, SC_CLOSE, 0); });
        EXPECT_EQ(result, handle ? ModalRunner::kLeftOpen : IDCANCEL);
    }
}

// A declined command goes on to the application; each handler's answer is its own, also when
// another command arrives nested inside it and is answered the other way.
TEST(DecliningHandlers, ADeclinedCommandGoesToTheApplicationWhateverArrivesInsideIt)
{
    const struct
    {
        const char* name;
        bool handleA;
        bool sendB;
        bool handleB;
        const char* reached;
    } cases[] = {
        // clang-format off
        {"A handled",                              true,  false, true,  ""},
        {"A declined",                             false, false, true,  "A"},
        {"A declined around a handled B",          false, true,  true,  "A"},
        {"A handled around a declined B",          true,  true,  false, "B"},
        {"A declined around a declined B",         false, true,  false, "BA"},
        // clang-format on
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        CRecordingApp app;
        ASSERT_EQ(AfxGetApp(), &app);
        CDecidingDlg dlg;
        dlg.m_handleA = c.handleA;
        dlg.m_sendBInsideA = c.sendB;
        dlg.m_handleB = c.handleB;
        const INT_PTR result = ModalRunner::Run(
            dlg, [](HWND hDialog) { PostMessageW(hDialog, WM_COMMAND, kCommandA, 0); });
        EXPECT_EQ(result, ModalRunner::kLeftOpen);
        EXPECT_EQ(app.m_reached, c.reached);
    }
}
