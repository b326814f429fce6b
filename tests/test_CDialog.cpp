// The dialog layer in-process: where dialogs open, handlers that decline a message, and controls
// bound again when the same dialog object runs a second time.
#include "app/CGrelkDlg.h"

#include "platform/MessageCrackers.h"
#include "res/resource.h"
#include "support/Colours.h"
#include "support/FrameCapture.h"
#include "support/ModalRunner.h"

#include <gtest/gtest.h>

namespace
{
// Runs real dialogs through ModalRunner, whose callback measures the live window or sends it
// messages; the checks run inside the callback or after the modal loop has ended. The small dialog
// classes share the About box's template and differ in one behaviour each: a chosen parent, a move
// in OnInitDialog or a declined message. WindowRect and WorkArea supply the screen rectangles that
// the placement tests compare.
RECT WindowRect(HWND hWnd)
{
    RECT rect;
    GetWindowRect(hWnd, &rect);
    return rect;
}

RECT WorkArea(HWND hWnd)
{
    MONITORINFO monitor = {};
    // GetMonitorInfoW needs cbSize set beforehand to know which structure it is filling.
    monitor.cbSize = sizeof(monitor);
    GetMonitorInfoW(MonitorFromWindow(hWnd, MONITOR_DEFAULTTONEAREST), &monitor);
    return monitor.rcWork;
}

// Centred: the two rectangles' midpoints agree to within the half pixel an odd difference leaves.
void ExpectCentredIn(const RECT& inner, const RECT& outer)
{
    // The sum of two opposite edges is twice the midpoint, which avoids halves: a dialog 301 wide
    // in an area 0..1000 sits at 349..650, and 999 against 1000 differs by the 1 allowed.
    EXPECT_LE(std::abs((inner.left + inner.right) - (outer.left + outer.right)), 1)
        << "x: " << inner.left << ".." << inner.right << " in " << outer.left << ".."
        << outer.right;
    EXPECT_LE(std::abs((inner.top + inner.bottom) - (outer.top + outer.bottom)), 1)
        << "y: " << inner.top << ".." << inner.bottom << " in " << outer.top << ".."
        << outer.bottom;
}

// The About box's template, shown with a parent of the test's choosing.
class CTestDlg : public CDialog
{
public:
    explicit CTestDlg(CWnd* pParent = nullptr) : CDialog(IDD_ABOUTBOX, pParent) {}
};

// Moves itself in OnInitDialog, which must keep it from being centred.
class CMovedDlg : public CTestDlg
{
public:
    static constexpr int kX = 37, kY = 41;

protected:
    BOOL OnInitDialog() override
    {
        CTestDlg::OnInitDialog();
        // SWP_NOSIZE makes the call ignore the two zeros given as width and height.
        SetWindowPos(m_hWnd, nullptr, kX, kY, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        return TRUE;
    }
};

// Handles DM_GETDEFID, answering 0 itself or declining it to the dialog manager, which names
// the template's default button.
class CDecliningDlg : public CTestDlg
{
public:
    bool m_decline = false;

protected:
    void OnGetDefId()
    {
        if (m_decline)
            DeclineMessage();
    }
    const MessageMap* GetMessageMap() const override
    {
        // The caller receives the address of the map, so the tables are static and outlive the
        // call.
        static const MessageMapEntry entries[] = {
            {DM_GETDEFID, 0, Crack::Void<CDecliningDlg, &CDecliningDlg::OnGetDefId>},
        };
        static const MessageMap map = {CTestDlg::GetMessageMap(), entries, std::size(entries)};
        return &map;
    }
};

// A visible top-level window for a dialog to be owned by.
class OwnerWindow : public CWnd
{
public:
    OwnerWindow(const RECT& rect, bool visible)
    {
        // CreateWindowExW takes a width and height, not a far corner, hence the subtractions.
        m_hWnd = CreateWindowExW(0, L"STATIC", L"owner", WS_POPUP | (visible ? WS_VISIBLE : 0),
                                 rect.left, rect.top, rect.right - rect.left,
                                 rect.bottom - rect.top, nullptr, nullptr, nullptr, nullptr);
    }
    ~OwnerWindow() override { DestroyWindow(m_hWnd); }
};
}

TEST(CDialogPlacement, TheMainDialogOpensCentredOnTheWorkArea)
{
    CGrelkDlg dlg;
    ModalRunner::Run(dlg,
                     [](HWND hDialog) { ExpectCentredIn(WindowRect(hDialog), WorkArea(hDialog)); });
}

TEST(CDialogPlacement, TheAboutBoxOpensCentredOverTheMainDialog)
{
    CGrelkDlg dlg;
    AboutBoxCloser about;
    RECT main = {};
    ModalRunner::Run(dlg, [&](HWND hDialog) {
        main = WindowRect(hDialog);
        // Posted, not sent, so that the body can return before the command is handled; the main
        // dialog's rectangle has been noted by then.
        PostMessageW(hDialog, WM_SYSCOMMAND, IDM_ABOUTBOX, 0);
    });
    // Stops the test here, since without a box there is no rectangle worth comparing.
    ASSERT_EQ(about.Count(), 1);
    ExpectCentredIn(about.LastRect(), main);
}

TEST(CDialogPlacement, ADialogMovedInOnInitDialogStaysWhereItWasMoved)
{
    CMovedDlg dlg;
    RECT rect = {};
    // The rectangle has to be read inside the modal loop, because the window is gone once Run
    // returns.
    ModalRunner::Run(dlg, [&](HWND hDialog) { rect = WindowRect(hDialog); });
    EXPECT_EQ(rect.left, CMovedDlg::kX);
    EXPECT_EQ(rect.top, CMovedDlg::kY);
}

TEST(CDialogPlacement, AnOwnedDialogIsCentredOverItsOwnerWithinTheWorkArea)
{
    const RECT work = WorkArea(GetDesktopWindow());
    enum Expect
    {
        kOverOwner,
        kOnWorkArea,
        kRightBottomEdges,
        kLeftTopEdges
    };
    // Both corner owners have their midpoint exactly on a corner of the work area: right - 150 to
    // right + 150 centres on right. A dialog centred there would hang half off the area, so it
    // must be pushed back until the edges meet. The hidden owner's midpoint, at work.left + 155,
    // is far from the middle of an ordinary screen, which tells the two placements apart.
    const struct
    {
        const char* name;
        RECT owner;
        bool visible;
        Expect expect;
    } cases[] = {
        {"owner in the middle",
         {work.left + 300, work.top + 200, work.left + 1100, work.top + 900},
         true,
         kOverOwner},
        {"hidden owner",
         {work.left + 10, work.top + 10, work.left + 300, work.top + 200},
         false,
         kOnWorkArea},
        {"owner at the bottom right",
         {work.right - 150, work.bottom - 100, work.right + 150, work.bottom + 100},
         true,
         kRightBottomEdges},
        {"owner at the top left",
         {work.left - 150, work.top - 100, work.left + 150, work.top + 100},
         true,
         kLeftTopEdges},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Declared before the dialog, the owner is destroyed after it, so the parent pointer stays
        // valid for the dialog's whole life.
        OwnerWindow owner(c.owner, c.visible);
        CTestDlg dlg(&owner);
        RECT rect = {};
        ModalRunner::Run(dlg, [&](HWND hDialog) { rect = WindowRect(hDialog); });
        switch (c.expect)
        {
        case kOverOwner:
            ExpectCentredIn(rect, c.owner);
            break;
        case kOnWorkArea:
            ExpectCentredIn(rect, work);
            break;
        // Comparing only the two edges that should touch leaves the check independent of the
        // dialog's size.
        case kRightBottomEdges:
            EXPECT_EQ(rect.right, work.right);
            EXPECT_EQ(rect.bottom, work.bottom);
            break;
        case kLeftTopEdges:
            EXPECT_EQ(rect.left, work.left);
            EXPECT_EQ(rect.top, work.top);
            break;
        }
    }
}

TEST(CDialogMessages, AHandlerThatDeclinesLeavesTheMessageToTheDialogManager)
{
    for (const bool decline : {false, true})
    {
        CDecliningDlg dlg;
        dlg.m_decline = decline;
        // Neither expected answer is -1, so a message that was never sent cannot pass for an
        // answered one.
        LRESULT answer = -1;
        ModalRunner::Run(dlg,
                         [&](HWND hDialog) { answer = SendMessageW(hDialog, DM_GETDEFID, 0, 0); });
        // The dialog manager's answer holds the button's id in the low word and DC_HASDEFID in the
        // high word, so it cannot be mistaken for the handler's 0.
        EXPECT_EQ(answer, decline ? MAKELONG(IDOK, DC_HASDEFID) : 0) << "declined: " << decline;
    }
}

TEST(CDialogControls, TheSameDialogObjectRunTwiceDrawsIntoItsNewFrames)
{
    CGrelkDlg dlg;
    // The first run only gives the object a set of windows that is gone before the second run
    // begins.
    ModalRunner::Run(dlg, [](HWND) {});
    std::string unpainted = "not run";
    ModalRunner::Run(dlg, [&](HWND hDialog) {
        // Whitening wipes out what the opening paint drew, so only a fresh paint into this run's
        // frames can satisfy the check.
        WhitenFrames(hDialog);
        // UpdateWindow sends WM_PAINT only if something is invalid, and this small corner is
        // enough; that one paint must fill the frames completely.
        const RECT corner = {0, 0, 3, 3};
        InvalidateRect(hDialog, &corner, FALSE);
        UpdateWindow(hDialog);
        unpainted = FramesNotWhollyPainted(hDialog);
    });
    EXPECT_EQ(unpainted, "");
}
