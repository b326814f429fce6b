// The dialog layer in-process: where dialogs open, a dialog object that is run again or while it
// runs, and controls bound again when the same dialog object runs a second time.
#include "app/CGrelkApp.h"
#include "app/CGrelkDlg.h"

#include "TestTemplates.h"
#include "harness/Colours.h"
#include "harness/FrameCapture.h"
#include "platform/DialogPlacement.h"
#include "res/resource.h"
#include "support/DialogCloser.h"
#include "support/ModalRunner.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace
{
RECT WindowRect(HWND hWnd)
{
    RECT rect;
    GetWindowRect(hWnd, &rect);
    return rect;
}

RECT WorkArea(HWND hWnd)
{
    MONITORINFO monitor = {};
    monitor.cbSize = sizeof(monitor);
    GetMonitorInfoW(MonitorFromWindow(hWnd, MONITOR_DEFAULTTONEAREST), &monitor);
    return monitor.rcWork;
}

std::string Describe(const RECT& r)
{
    return std::to_string(r.left) + "," + std::to_string(r.top) + " .. " + std::to_string(r.right) +
           "," + std::to_string(r.bottom);
}

// Centred: the two rectangles' midpoints agree to within the half pixel an odd difference leaves.
void ExpectCentredIn(const RECT& inner, const RECT& outer)
{
    EXPECT_LE(std::abs((inner.left + inner.right) - (outer.left + outer.right)), 1)
        << "x: " << inner.left << ".." << inner.right << " in " << outer.left << ".."
        << outer.right;
    EXPECT_LE(std::abs((inner.top + inner.bottom) - (outer.top + outer.bottom)), 1)
        << "y: " << inner.top << ".." << inner.bottom << " in " << outer.top << ".."
        << outer.bottom;
}

// The About box's template, or another, shown with a parent of the test's choosing.
class CTestDlg : public CDialog
{
public:
    explicit CTestDlg(CWnd* pParent = nullptr, UINT nIDTemplate = IDD_ABOUTBOX)
        : CDialog(nIDTemplate, pParent)
    {
    }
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
        SetWindowPos(GetSafeHwnd(), nullptr, kX, kY, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        return TRUE;
    }
};

// A top-level window for a dialog to be owned by: a popup without frame, so that its client area
// starts at its window's corner.
class OwnerWindow : public CWnd
{
public:
    enum Show
    {
        kVisible,
        kHidden,
        kMinimized
    };

    OwnerWindow(const RECT& rect, Show show)
    {
        Attach(CreateWindowExW(0, L"STATIC", L"owner",
                               WS_POPUP | (show != kHidden ? WS_VISIBLE : 0), rect.left, rect.top,
                               rect.right - rect.left, rect.bottom - rect.top, nullptr, nullptr,
                               nullptr, nullptr));
        if (show == kMinimized)
            ShowWindow(GetSafeHwnd(), SW_MINIMIZE);
    }
    ~OwnerWindow() override { DestroyWindow(GetSafeHwnd()); }
};
}

TEST(CDialogPlacement, TheMainDialogOpensCentredOnTheWorkArea)
{
    CGrelkDlg dlg;
    EXPECT_EQ(
        ModalRunner::Run(
            dlg, [](HWND hDialog) { ExpectCentredIn(WindowRect(hDialog), WorkArea(hDialog)); }),
        ModalRunner::kLeftOpen);
}

TEST(CDialogPlacement, TheAboutBoxOpensCentredOverTheMainDialog)
{
    // As in the program: the application's main window owns the About box.
    CGrelkApp app;
    CGrelkDlg dlg;
    app.m_pMainWnd = &dlg;
    DialogCloser about(DialogCloser::AboutBoxes);
    HWND hMain = nullptr;
    RECT main = {};
    RECT work = {};
    const INT_PTR result = ModalRunner::Run(dlg, [&](HWND hDialog) {
        // Off the work area's centre, where an About box centred on the work area would not be.
        work = WorkArea(hDialog);
        SetWindowPos(hDialog, nullptr, work.left + 20, work.top + 30, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER);
        hMain = hDialog;
        main = WindowRect(hDialog);
        PostMessageW(hDialog, WM_SYSCOMMAND, IDM_ABOUTBOX, 0);
    });
    EXPECT_EQ(result, ModalRunner::kLeftOpen);
    ASSERT_EQ(about.Count(), 1);
    ASSERT_EQ(main.left, work.left + 20);
    EXPECT_EQ(about.LastOwner(), hMain);
    ExpectCentredIn(about.LastRect(), main);
}

TEST(CDialogPlacement, ADialogMovedInOnInitDialogStaysWhereItWasMoved)
{
    CMovedDlg dlg;
    RECT rect = {};
    EXPECT_EQ(ModalRunner::Run(dlg, [&](HWND hDialog) { rect = WindowRect(hDialog); }),
              ModalRunner::kLeftOpen);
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
    const struct
    {
        const char* name;
        RECT owner;
        OwnerWindow::Show show;
        Expect expect;
    } cases[] = {
        // clang-format off
        {"owner in the middle",       {work.left + 300,  work.top + 200,    work.left + 1100,  work.top + 900},    OwnerWindow::kVisible,   kOverOwner},
        {"hidden owner",              {work.left + 10,   work.top + 10,     work.left + 300,   work.top + 200},    OwnerWindow::kHidden,    kOnWorkArea},
        {"minimized owner",           {work.left + 10,   work.top + 10,     work.left + 300,   work.top + 200},    OwnerWindow::kMinimized, kOnWorkArea},
        {"owner at the bottom right", {work.right - 150, work.bottom - 100, work.right + 150,  work.bottom + 100}, OwnerWindow::kVisible,   kRightBottomEdges},
        {"owner at the top left",     {work.left - 150,  work.top - 100,    work.left + 150,   work.top + 100},    OwnerWindow::kVisible,   kLeftTopEdges},
        // clang-format on
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        OwnerWindow owner(c.owner, c.show);
        CTestDlg dlg(&owner);
        RECT rect = {};
        ASSERT_EQ(ModalRunner::Run(dlg, [&](HWND hDialog) { rect = WindowRect(hDialog); }),
                  ModalRunner::kLeftOpen);
        switch (c.expect)
        {
        case kOverOwner:
            ExpectCentredIn(rect, c.owner);
            break;
        case kOnWorkArea:
            ExpectCentredIn(rect, work);
            break;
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

TEST(CDialogPlacement, ATemplateThatAsksForAPlaceOpensWhereItAsks)
{
    const RECT work = WorkArea(GetDesktopWindow());
    const RECT ownerRect = {work.left + 300, work.top + 200, work.left + 1100, work.top + 900};
    const POINT cursor = {work.left + 500, work.top + 400};
    enum Expect
    {
        kOverOwner,  // no place of its own: centred over the owner by us
        kOnWorkArea, // DS_CENTER: the system centres it on the work area
        kFromOwner,  // client area at x, y from the owner's client origin (its corner)
        kFromScreen, // DS_ABSALIGN: client area at x, y from the screen's origin
        kOverCursor, // DS_CENTERMOUSE: over the mouse cursor
    };
    const struct
    {
        const char* name;
        UINT nIDTemplate;
        Expect expect;
    } cases[] = {
        // clang-format off
        {"at 0, 0 with no flag",        IDD_TEST_AT_ORIGIN,      kOverOwner},
        {"DS_CENTER",                   IDD_TEST_DS_CENTER,      kOnWorkArea},
        {"at 40, 40",                   IDD_TEST_AT_40_40,       kFromOwner},
        {"at 40, 40 in a DIALOG",       IDD_TEST_AT_40_40_PLAIN, kFromOwner},
        {"DS_ABSALIGN at 40, 40",       IDD_TEST_ABSALIGN,       kFromScreen},
        {"DS_CENTERMOUSE",              IDD_TEST_CENTERMOUSE,    kOverCursor},
        // clang-format on
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        OwnerWindow owner(ownerRect, OwnerWindow::kVisible);
        SetCursorPos(cursor.x, cursor.y);
        CTestDlg dlg(&owner, c.nIDTemplate);
        RECT rect = {};
        POINT client = {0, 0};
        ASSERT_EQ(ModalRunner::Run(dlg,
                                   [&](HWND hDialog) {
                                       rect = WindowRect(hDialog);
                                       ClientToScreen(hDialog, &client);
                                   }),
                  ModalRunner::kLeftOpen);
        switch (c.expect)
        {
        case kOverOwner:
            ExpectCentredIn(rect, ownerRect);
            break;
        case kOnWorkArea:
            ExpectCentredIn(rect, work);
            break;
        case kFromOwner:
            EXPECT_EQ(client.x, ownerRect.left + TEST_TEMPLATE_X_PIXELS);
            EXPECT_EQ(client.y, ownerRect.top + TEST_TEMPLATE_Y_PIXELS);
            break;
        case kFromScreen:
            EXPECT_EQ(client.x, TEST_TEMPLATE_X_PIXELS);
            EXPECT_EQ(client.y, TEST_TEMPLATE_Y_PIXELS);
            break;
        case kOverCursor:
            // Windows centres the dialog on the cursor, Wine puts its corner there: either way
            // it covers the cursor, which a dialog centred over the owner would not.
            EXPECT_TRUE(PtInRect(&rect, cursor)) << Describe(rect);
            break;
        }
    }
}

// The test display's work area starts at 0, 0, where a place that ignored the work area's start
// would look right: here it starts elsewhere. Worked by hand on a 1000 x 800 work area at
// (100, 60) for a 200 x 100 window (or a larger one), wherever the window is now.
TEST(CDialogPlacement, ACentredPlaceStaysInsideAWorkAreaThatDoesNotStartAtTheOrigin)
{
    const RECT work = {100, 60, 1100, 860};
    const struct
    {
        const char* name;
        RECT area;
        RECT window;
        POINT at;
    } cases[] = {
        // clang-format off
        // name                          area                        window                     at
        {"over an area in the middle",   { 400, 300,  800,  700},   {  0,   0,  200, 100},   { 500, 450}},
        {"over an odd-sized area",       { 101,  61,  402,  262},   {  0,   0,  200, 100},   { 151, 111}},
        {"on the work area itself",      work,                      {  0,   0,  200, 100},   { 500, 410}},
        {"over an area at the top left", { -50, -40,  250,  160},   {  0,   0,  200, 100},   { 100,  60}},
        {"over an area past the origin", {-400,-300, -100, -100},   {  0,   0,  200, 100},   { 100,  60}},
        {"over an area at bottom right", {1000, 800, 1300, 1000},   {  0,   0,  200, 100},   { 900, 760}},
        {"larger than the work area",    work,                      {  0,   0, 1200, 900},   { 100,  60}},
        {"a window now elsewhere",       work,                      {-900, 700, -700, 800},  { 500, 410}},
        // clang-format on
    };
    for (const auto& c : cases)
    {
        const POINT at = CentredPlace(c.area, c.window, work);
        EXPECT_EQ(at.x, c.at.x) << c.name;
        EXPECT_EQ(at.y, c.at.y) << c.name;
    }
}

// The system's rectangles may lie anywhere an int reaches, and their differences need 33 bits:
// every sum and difference is exact, and only a place past int is held at its limit. Worked by
// hand with M = INT_MAX = 2147483647 and m = INT_MIN = -2147483648; "all" spans both limits.
TEST(CDialogPlacement, ACentredPlaceIsExactForRectanglesAtTheIntLimits)
{
    const int M = INT_MAX, m = INT_MIN;
    const RECT all = {m, m, M, M}, usual = {0, 0, 1000, 800};
    const struct
    {
        const char* name;
        RECT area, window, work;
        POINT at;
    } cases[] = {
        // clang-format off
        // name                                       area    window                       work    at
        // (m + (2^32 - 1 - 200) / 2 = m + 2147483547, and for y m + 2147483597)
        {"over an area and work area of all int",     all,    {0, 0, 200, 100},            all,    {-101, -51}},
        // 2^32 - 1 wide, larger than the work area: at its start; 100 high: (800 - 100) / 2
        {"a window as wide as int reaches",           usual,  {m, 0, M, 100},              usual,  {0, 350}},
        {"a window at the far corner",                usual,  {M - 200, M - 100, M, M},    usual,  {400, 350}},
        // inverted, -(2^32 - 1) wide: (1000 + 2^32 - 1) / 2 = 2147484147 is past int
        {"a window inverted across int",              usual,  {M, 0, m, 100},              usual,  {M, 350}},
        // clang-format on
    };
    for (const auto& c : cases)
    {
        const POINT at = CentredPlace(c.area, c.window, c.work);
        EXPECT_EQ(at.x, c.at.x) << c.name;
        EXPECT_EQ(at.y, c.at.y) << c.name;
    }
}

// A minimized owner's restored rectangle is in workspace coordinates: moved by the primary
// monitor's work area's offset from the monitor's corner, held at the int limits.
TEST(CDialogPlacement, AWorkspaceRectangleMovesByTheWorkAreasOffsetWithinInt)
{
    const int M = INT_MAX, m = INT_MIN;
    const struct
    {
        const char* name;
        RECT rect, monitor, work, screen;
    } cases[] = {
        // clang-format off
        // name                          rect                     monitor               work                   screen
        {"a work area below a top bar",  {100, 100, 400, 300},   {0, 0, 1920, 1080},   {0, 40, 1920, 1080},   {100, 140, 400, 340}},
        {"a work area right of a bar",   {100, 100, 400, 300},   {-1920, 0, 0, 1080},  {-1860, 0, 0, 1080},   {160, 100, 460, 300}},
        {"a rectangle at the far edge",  {M - 300, M - 10, M, M},{0, 0, 1920, 1080},   {60, 40, 1920, 1080},  {M - 240, M, M, M}},
        {"an offset of 2^32 - 1",        {0, 0, 300, 200},       {m, m, 0, 0},         {M, M, M, M},          {M, M, M, M}},
        {"an offset of -(2^32 - 1)",     {0, 0, 300, 200},       {M, M, M, M},         {m, m, 0, 0},          {m, m, m, m}},
        // clang-format on
    };
    for (const auto& c : cases)
        EXPECT_EQ(Describe(WorkspaceToScreen(c.rect, c.monitor, c.work)), Describe(c.screen))
            << c.name;
}

// There is one monitor on the test display: a dialog centred on the wrong monitor's work area
// would land on the same spot, so the rectangle the monitor is taken from is checked instead.
TEST(CDialogPlacement, TheMonitorComesFromTheOwnersRestoredRectangleWhenTheOwnerIsMinimized)
{
    const RECT work = WorkArea(GetDesktopWindow());
    const RECT restored = {work.left + 400, work.top + 300, work.left + 700, work.top + 500};
    const RECT dialogRect = {work.left + 50, work.top + 60, work.left + 250, work.top + 160};
    OwnerWindow dialog(dialogRect, OwnerWindow::kVisible); // stands for the dialog's window

    OwnerWindow visible(restored, OwnerWindow::kVisible);
    EXPECT_EQ(Describe(PlacementReference(dialog.GetSafeHwnd(), visible.GetSafeHwnd())),
              Describe(restored));

    OwnerWindow minimized(restored, OwnerWindow::kMinimized);
    ASSERT_TRUE(IsIconic(minimized.GetSafeHwnd()));
    ASSERT_NE(Describe(WindowRect(minimized.GetSafeHwnd())), Describe(restored))
        << "a minimized window is parked away from where it is restored to";
    EXPECT_EQ(Describe(PlacementReference(dialog.GetSafeHwnd(), minimized.GetSafeHwnd())),
              Describe(restored));

    EXPECT_EQ(Describe(PlacementReference(dialog.GetSafeHwnd(), nullptr)), Describe(dialogRect));
}

TEST(CDialogRunning, DoModalOnADialogThatIsRunningFailsAndLeavesItAsItWas)
{
    CGrelkDlg dlg;
    INT_PTR nested = 0;
    int othersOpened = -1;
    HWND hAfter = nullptr;
    std::string unpainted = "not run";
    HWND hRunning = nullptr;
    const INT_PTR result = ModalRunner::Run(dlg, [&](HWND hDialog) {
        hRunning = hDialog;
        {
            // A guard: a nested modal loop would otherwise never end.
            DialogCloser closer([hDialog](HWND hWnd) { return hWnd != hDialog; });
            nested = dlg.DoModal();
            othersOpened = closer.Count();
        }
        hAfter = dlg.GetSafeHwnd();
        // Its frames are still bound to its own window: a paint fills all four.
        unpainted = FramesNotRedrawn(hDialog);
        // Ended here: the runner finds the dialog through the object, which a nested run that
        // took the object over would have left pointing at nothing.
        EndDialog(hDialog, ModalRunner::kLeftOpen);
    });
    EXPECT_EQ(result, ModalRunner::kLeftOpen);
    EXPECT_EQ(nested, -1);
    EXPECT_EQ(othersOpened, 0);
    EXPECT_EQ(hAfter, hRunning);
    EXPECT_EQ(unpainted, "");
}

TEST(CDialogControls, TheSameDialogObjectRunTwiceDrawsIntoItsNewFrames)
{
    CGrelkDlg dlg;
    ASSERT_EQ(ModalRunner::Run(dlg, [](HWND) {}), ModalRunner::kLeftOpen);
    std::string unpainted = "not run";
    const INT_PTR result =
        ModalRunner::Run(dlg, [&](HWND hDialog) { unpainted = FramesNotRedrawn(hDialog); });
    EXPECT_EQ(result, ModalRunner::kLeftOpen);
    EXPECT_EQ(unpainted, "");
}
