// The main dialog and the About box, run in-process: make-up, painting, system menu, ending.
#include "app/CAboutDlg.h"
#include "app/CGrelkApp.h"
#include "app/CGrelkDlg.h"

#include "harness/Colours.h"
#include "harness/CrtStream.h"
#include "harness/DialogLayout.h"
#include "harness/FrameCapture.h"
#include "harness/LiveLayout.h"
#include "harness/UnderWine.h"
#include "platform/CCrtRandom.h"
#include "plot/DemoSeries.h"
#include "res/resource.h"
#include "support/DemoPixels.h"
#include "support/DialogCloser.h"
#include "support/ModalRunner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
std::wstring Text(HWND hWnd)
{
    wchar_t text[256] = {};
    GetWindowTextW(hWnd, text, 256);
    return text;
}

std::wstring ClassOf(HWND hWnd)
{
    wchar_t name[64] = {};
    GetClassNameW(hWnd, name, 64);
    return name;
}

std::vector<HWND> Children(HWND hDialog)
{
    std::vector<HWND> children;
    for (HWND h = GetWindow(hDialog, GW_CHILD); h != nullptr; h = GetWindow(h, GW_HWNDNEXT))
        children.push_back(h);
    return children;
}

RECT RectInParent(HWND hChild)
{
    RECT rect;
    GetWindowRect(hChild, &rect);
    MapWindowPoints(nullptr, GetParent(hChild), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

bool SameRect(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// A control as its template gives it: position and size in dialog units, the style word.
// In a dialog, WS_BORDER becomes WS_EX_CLIENTEDGE on the live control (Windows and Wine alike).
struct TemplateControl
{
    int id;
    const wchar_t* className;
    const wchar_t* text; // null: the wording is free
    RECT units;          // x, y, cx, cy
    DWORD style;
};

void ExpectControls(HWND hDialog, const std::vector<TemplateControl>& controls)
{
    const std::vector<HWND> children = Children(hDialog);
    ASSERT_EQ(children.size(), controls.size());
    for (size_t i = 0; i < controls.size(); ++i)
    {
        const TemplateControl& control = controls[i];
        HWND h = children[i];
        SCOPED_TRACE("control " + std::to_string(i + 1));
        EXPECT_EQ(GetDlgCtrlID(h), control.id);
        EXPECT_EQ(ClassOf(h), control.className);
        if (control.text != nullptr)
        {
            EXPECT_EQ(Text(h), control.text);
        }
        const DWORD style = static_cast<DWORD>(GetWindowLongW(h, GWL_STYLE));
        EXPECT_EQ(style & ~WS_BORDER, control.style & ~WS_BORDER);
        EXPECT_EQ((GetWindowLongW(h, GWL_EXSTYLE) & WS_EX_CLIENTEDGE) != 0,
                  (control.style & WS_BORDER) != 0);
        // The dialog manager converts x, y, cx and cy each on its own, not the corners.
        RECT pixels = control.units;
        MapDialogRect(hDialog, &pixels);
        const RECT expected = {pixels.left, pixels.top, pixels.left + pixels.right,
                               pixels.top + pixels.bottom};
        // A static drawn as an icon takes the icon's own size; only its corner is the template's.
        const bool isIcon = control.className == std::wstring(L"Static") &&
                            (control.style & SS_TYPEMASK) == SS_ICON;
        const RECT actual = RectInParent(h);
        EXPECT_EQ(actual.left, expected.left);
        EXPECT_EQ(actual.top, expected.top);
        if (!isIcon)
        {
            EXPECT_EQ(actual.right, expected.right);
            EXPECT_EQ(actual.bottom, expected.bottom);
        }
    }
}

// What the dialog procedure answers for a command, called as the dialog manager calls it:
// TRUE if a handler of the dialog or of the application took it, FALSE for the system's default.
// An unhandled command leaves the dialog open as a handled one does; this answer tells them apart.
INT_PTR DialogProcAnswer(HWND hDialog, UINT id)
{
    const auto dialogProc = reinterpret_cast<DLGPROC>(GetWindowLongPtrW(hDialog, DWLP_DLGPROC));
    return dialogProc(hDialog, WM_COMMAND, MAKEWPARAM(id, 0), 0);
}

std::unique_ptr<MemorySurface> CaptureFrame(HWND hDialog, int id)
{
    return Capture(GetDlgItem(hDialog, id));
}

// Counts WM_ICONERASEBKGND sent to windows of this thread while alive.
class IconEraseCounter
{
public:
    IconEraseCounter()
    {
        s_count = 0;
        m_hHook = SetWindowsHookExW(WH_CALLWNDPROC, OnCall, nullptr, GetCurrentThreadId());
    }
    ~IconEraseCounter() { UnhookWindowsHookEx(m_hHook); }
    int Count() const { return s_count; }

private:
    static LRESULT CALLBACK OnCall(int code, WPARAM wParam, LPARAM lParam)
    {
        if (code == HC_ACTION && reinterpret_cast<CWPSTRUCT*>(lParam)->message == WM_ICONERASEBKGND)
            ++s_count;
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }
    static inline int s_count = 0;
    HHOOK m_hHook;
};

// The application object is registered so that commands reach it and the About box is owned
// by the main dialog, as in the program. Each body leaves the dialog open for the runner to end.
class MainDialog : public ::testing::Test
{
protected:
    CGrelkApp app;
    CGrelkDlg dlg;

    void SetUp() override { app.m_pMainWnd = &dlg; }
    void Run(const std::function<void(HWND)>& body)
    {
        EXPECT_EQ(ModalRunner::Run(dlg, body), ModalRunner::kLeftOpen)
            << "the dialog was not left open for the runner to end";
    }
};
}

TEST_F(MainDialog, WindowHasItsCaptionStyleAndIcons)
{
    Run([](HWND h) {
        EXPECT_EQ(Text(h), L"Grelk");
        const DWORD style = static_cast<DWORD>(GetWindowLongW(h, GWL_STYLE));
        EXPECT_EQ(style & 0x90C800C8, 0x90C800C8u);
        EXPECT_EQ(style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME), 0u);
        EXPECT_NE(GetWindowLongW(h, GWL_EXSTYLE) & WS_EX_APPWINDOW, 0);
        const HICON hIcon = LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDR_MAINFRAME));
        ASSERT_NE(hIcon, nullptr);
        EXPECT_EQ(reinterpret_cast<HICON>(SendMessageW(h, WM_GETICON, ICON_BIG, 0)), hIcon);
        EXPECT_EQ(reinterpret_cast<HICON>(SendMessageW(h, WM_GETICON, ICON_SMALL, 0)), hIcon);
        EXPECT_EQ(reinterpret_cast<HICON>(SendMessageW(h, WM_QUERYDRAGICON, 0, 0)), hIcon);
    });
}

TEST_F(MainDialog, ControlsMatchTheTemplateInOrder)
{
    Run([](HWND h) {
        // clang-format off
        ExpectControls(h, {
            // id                  class      text                                             x    y   cx   cy     style
            {IDOK,                 L"Button", L"OK",                                          {696,   6,  72,  12}, 0x50010001},
            {IDCANCEL,             L"Button", L"Cancel",                                      {618,   6,  74,  12}, 0x50010000},
            {-1,                   L"Static", nullptr,                                        {  6,   6, 228,  12}, 0x50820200},
            {IDC_FRAME_SINE,       L"Static", L"",                                            {480,  42, 288, 108}, 0x50000012},
            {IDC_FRAME_SPIRAL,     L"Static", L"",                                            {480, 156, 288, 114}, 0x50000012},
            {IDC_FRAME_WALK,       L"Static", L"",                                            {480, 276, 288, 114}, 0x50000012},
            {-1,                   L"Static", L"  Exersize 51, CGrelkGraph - Graphics Class", {240,   6, 300,  12}, 0x50820200},
            {IDC_FRAME_WALK_LARGE, L"Static", L"",                                            {  6,  42, 468, 348}, 0x50000012},
        });
        // clang-format on
        EXPECT_NE(Text(GetWindow(GetDlgItem(h, IDCANCEL), GW_HWNDNEXT)), L"");
    });
}

// The layout every pixel test of the live dialog rests on. Under Wine the prefix's Tahoma gives
// 6 x 13 base units, as Windows does at 96 dpi; on Windows with another dialog font or dpi the
// numbers do not hold, and the tests that use them skip.
TEST_F(MainDialog, LayoutInPixelsWithTahomasSixByThirteenUnits)
{
    Run([](HWND h) {
        const std::string mismatch = LayoutMismatch(h);
        if (!mismatch.empty() && !RunningUnderWine())
            GTEST_SKIP() << mismatch;
        EXPECT_EQ(mismatch, "");
        RECT client;
        GetClientRect(h, &client);
        EXPECT_EQ(client.right, DialogLayout::kClientWidth);
        EXPECT_EQ(client.bottom, DialogLayout::kClientHeight);
        for (int i = 0; i < kDemoFrames; ++i)
        {
            const DialogLayout::Frame& f = DialogLayout::kFrames[i];
            const RECT pixels = {f.x, f.y, f.x + f.width, f.y + f.height};
            const int id = CGrelkDlg::kFrameIds[i];
            EXPECT_TRUE(SameRect(RectInParent(GetDlgItem(h, id)), pixels)) << id;
        }
    });
}

TEST_F(MainDialog, APaintOfASmallCornerRedrawsAllFourFramesAndAdvancesTheWalkOnce)
{
    Run([](HWND h) {
        const std::string mismatch = LayoutMismatch(h);
        if (!mismatch.empty() && !RunningUnderWine())
            GTEST_SKIP() << "the demo's hand-worked pixels need the layout: " << mismatch;
        CrtSrand(1);
        const std::string unpainted = FramesNotRedrawn(h);

        EXPECT_EQ(CrtRand(), CrtValueAfter(kWalkValues));
        EXPECT_EQ(unpainted, "");
        using namespace DemoPixels;
        const auto walk = CaptureFrame(h, IDC_FRAME_WALK),
                   large = CaptureFrame(h, IDC_FRAME_WALK_LARGE);
        EXPECT_EQ(walk->Count(kBlack, kFirstWalkSmall.pixels), kFirstWalkSmall.count);
        EXPECT_EQ(large->Count(kBlack, kFirstWalkLarge.pixels), kFirstWalkLarge.count);
        auto sine = CaptureFrame(h, IDC_FRAME_SINE);
        EXPECT_EQ(sine->Pixel(kSineStart.x, kSineStart.y), kBlack);
        EXPECT_EQ(sine->Pixel(kCosineStart.x, kCosineStart.y), kBlack);
        EXPECT_EQ(sine->Pixel(5, 5), kPlot);
    });
}

// The system extends a paint to the frames only where they are invalid themselves: a paint of a
// corner of the dialog, or of a part of one frame, must still leave each frame as the first
// paint did, its etched edge over the panel. The frames are whitened first, so that every pixel
// read was drawn by that paint; the first walk is drawn again, whose pixels are worked out.
TEST_F(MainDialog, APartialPaintLeavesEveryFrameItsEtchedEdgeOverThePanel)
{
    // In dialog client pixels: the large frame spans (9, 68)-(711, 634), the sine frame starts
    // at (720, 68) (DialogLayout). The dialog does not clip its children, so a part over a frame
    // is invalid in the frame too, with an erase pending there when the dialog's part has one.
    // clang-format off
    const struct { const char* name; RECT invalid; BOOL erase; } cases[] = {
        {"a 3 x 3 corner of the dialog alone",             {  0,   0,   3,   3}, FALSE},
        {"a part inside the large frame",                  {100, 200, 160, 240}, FALSE},
        {"the same part, erased",                          {100, 200, 160, 240}, TRUE},
        {"a part across the sine frame's top-left corner", {700,  60, 760, 100}, FALSE},
    };
    // clang-format on
    Run([&](HWND h) {
        const std::string mismatch = LayoutMismatch(h);
        if (!mismatch.empty() && !RunningUnderWine())
            GTEST_SKIP() << "the edge's pixels are worked out for the layout: " << mismatch;
        ASSERT_EQ(mismatch, "");
        std::unique_ptr<MemorySurface> first[kDemoFrames];
        for (int i = 0; i < kDemoFrames; ++i)
        {
            const DialogLayout::Frame& f = DialogLayout::kFrames[i];
            first[i] = CaptureFrame(h, CGrelkDlg::kFrameIds[i]);
            ASSERT_EQ(first[i]->Width(), f.width);
            ASSERT_EQ(first[i]->Height(), f.height);
            EXPECT_EQ(EdgedPanelMismatch(*first[i]), "")
                << "the first paint, frame " << CGrelkDlg::kFrameIds[i];
        }
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.name);
            WhitenFrames(h);
            CrtSrand(1);
            InvalidateRect(h, &c.invalid, c.erase);
            UpdateWindow(h);

            EXPECT_EQ(CrtRand(), CrtValueAfter(kWalkValues)) << "the walk did not advance once";
            for (int id : CGrelkDlg::kFrameIds)
                EXPECT_EQ(EdgedPanelMismatch(*CaptureFrame(h, id)), "") << "frame " << id;
            using namespace DemoPixels;
            const auto walk = CaptureFrame(h, IDC_FRAME_WALK),
                       large = CaptureFrame(h, IDC_FRAME_WALK_LARGE);
            EXPECT_EQ(walk->Count(kBlack, kFirstWalkSmall.pixels), kFirstWalkSmall.count);
            EXPECT_EQ(large->Count(kBlack, kFirstWalkLarge.pixels), kFirstWalkLarge.count);
            EXPECT_EQ(CaptureFrame(h, IDC_FRAME_SINE)->Pixel(kSineStart.x, kSineStart.y), kBlack);
            // The sine and the spiral are the same on every paint: every pixel as the first.
            for (int i : {kSineFrame, kSpiralFrame})
                EXPECT_TRUE(*CaptureFrame(h, CGrelkDlg::kFrameIds[i]) == *first[i])
                    << "frame " << CGrelkDlg::kFrameIds[i] << " differs from the first paint";
        }
    });
}

// A minimized window's frames cannot be read back (GetPixel gives CLR_INVALID and a copy of their
// DC copies nothing), so whether the paint drew the plots shows through the walk: drawing them
// would take the next walk from the stream.
TEST_F(MainDialog, WhileMinimizedAPaintDrawsOnlyTheIcon)
{
    Run([](HWND h) {
        ShowWindow(h, SW_MINIMIZE);
        ASSERT_TRUE(IsIconic(h));
        CrtSrand(1);
        IconEraseCounter erases;
        // A minimized window gets no paint by itself under Wine: force one.
        RedrawWindow(h, nullptr, nullptr, RDW_INTERNALPAINT | RDW_UPDATENOW);
        EXPECT_GE(erases.Count(), 1);
        EXPECT_EQ(CrtRand(), CrtValueAfter(0)); // the walk did not advance
        ShowWindow(h, SW_RESTORE);
    });
}

TEST(CGrelkDlgIcon, PositionIsCentredWithTruncatingDivision)
{
    // clang-format off
    struct { int width, height; LONG x, y; } const cases[] = {
        // client     icon at
        {  36,  36,     2,   2},
        {  35,  35,     2,   2},
        {  30,  30,     0,   0},
        {  29, 100,    -1,  34},
        {1167, 652,   568, 310},
    };
    // clang-format on
    for (const auto& c : cases)
    {
        const POINT at = CGrelkDlg::IconPosition({0, 0, c.width, c.height}, 32, 32);
        EXPECT_EQ(at.x, c.x) << c.width;
        EXPECT_EQ(at.y, c.y) << c.height;
    }
}

TEST_F(MainDialog, SystemMenuEndsWithSeparatorAndAboutEntry)
{
    Run([](HWND h) {
        HMENU hMenu = GetSystemMenu(h, FALSE);
        const int count = GetMenuItemCount(hMenu);
        ASSERT_GE(count, 2);
        wchar_t text[64] = {};
        GetMenuStringW(hMenu, IDM_ABOUTBOX, text, 64, MF_BYCOMMAND);
        EXPECT_STREQ(text, L"&About Grelk...");
        EXPECT_EQ(GetMenuItemID(hMenu, count - 1), static_cast<UINT>(IDM_ABOUTBOX));
        EXPECT_NE(GetMenuState(hMenu, count - 2, MF_BYPOSITION) & MF_SEPARATOR, 0u);
    });
}

TEST(CGrelkDlgMenu, AMissingStringAddsNothingNotEvenTheSeparator)
{
    CMenu menu(CreatePopupMenu());
    CGrelkDlg::AppendAboutEntry(menu, 9999);
    EXPECT_EQ(GetMenuItemCount(menu.GetSafeHmenu()), 0);
    CGrelkDlg::AppendAboutEntry(menu, IDS_ABOUTBOX);
    EXPECT_EQ(GetMenuItemCount(menu.GetSafeHmenu()), 2);
    DestroyMenu(menu.GetSafeHmenu());
}

TEST_F(MainDialog, SystemCommandsWithAnyLowBitsOpenTheAboutBoxOwnedByTheDialog)
{
    Run([](HWND h) {
        DialogCloser closer(DialogCloser::AboutBoxes);
        for (UINT id = 0x0010; id <= 0x001F; ++id)
            SendMessageW(h, WM_SYSCOMMAND, id, 0);
        EXPECT_EQ(closer.Count(), 16);
        EXPECT_EQ(closer.LastOwner(), h);
        for (UINT id : {0x0000u, 0x0020u, 0x0100u})
            SendMessageW(h, WM_SYSCOMMAND, id, 0);
        EXPECT_EQ(closer.Count(), 16);
        EXPECT_TRUE(IsWindow(h));
    });
}

TEST_F(MainDialog, OtherSystemCommandsKeepTheirDefaultBehaviour)
{
    Run([](HWND h) {
        SendMessageW(h, WM_SYSCOMMAND, SC_MINIMIZE, 0);
        EXPECT_TRUE(IsIconic(h));
        SendMessageW(h, WM_SYSCOMMAND, SC_RESTORE, 0);
        EXPECT_FALSE(IsIconic(h));
    });
}

TEST_F(MainDialog, EndsAsEachWayOfClosingSays)
{
    struct Way
    {
        const char* name;
        std::function<void(HWND)> act;
        INT_PTR result;
    };
    INT_PTR helpAnswer = FALSE;
    // clang-format off
    const Way ways[] = {
        {"Enter",         [](HWND) { PostMessageW(GetFocus(), WM_KEYDOWN, VK_RETURN, 0); },      IDOK},
        {"Esc",           [](HWND) { PostMessageW(GetFocus(), WM_KEYDOWN, VK_ESCAPE, 0); },      IDCANCEL},
        {"OK button",     [](HWND h) { PostMessageW(GetDlgItem(h, IDOK), BM_CLICK, 0, 0); },     IDOK},
        {"Cancel button", [](HWND h) { PostMessageW(GetDlgItem(h, IDCANCEL), BM_CLICK, 0, 0); }, IDCANCEL},
        {"Close",         [](HWND h) { PostMessageW(h, WM_SYSCOMMAND, SC_CLOSE, 0); },           IDCANCEL},
        // Help leaves the dialog open, handled by the application's route (which has no help to show).
        {"Help command",  [&](HWND h) { helpAnswer = DialogProcAnswer(h, ID_HELP);
                                        PostMessageW(h, WM_COMMAND, ID_HELP, 0); },              ModalRunner::kLeftOpen},
    };
    // clang-format on
    for (const Way& way : ways)
    {
        CGrelkDlg dialog;
        app.m_pMainWnd = &dialog;
        EXPECT_EQ(ModalRunner::Run(dialog, way.act), way.result) << way.name;
    }
    EXPECT_EQ(helpAnswer, TRUE) << "ID_HELP reached no handler";
}

TEST(CAboutDlg, ControlsMatchTheTemplate)
{
    CAboutDlg about;
    const INT_PTR result = ModalRunner::Run(about, [](HWND h) {
        EXPECT_EQ(Text(h), L"About Grelk");
        // clang-format off
        ExpectControls(h, {
            // id  class      text                   x   y   cx  cy     style
            {-1,   L"Static", nullptr,              { 11, 17,  20, 20}, 0x50000003},
            {-1,   L"Static", L"Grelk Version 1.0", { 40, 10, 119,  8}, 0x50020080},
            {-1,   L"Static", nullptr,              { 40, 25, 119,  8}, 0x50020000},
            {IDOK, L"Button", L"OK",                {178,  7,  50, 16}, 0x50030001},
        });
        // clang-format on
        EXPECT_NE(SendMessageW(GetWindow(h, GW_CHILD), STM_GETICON, 0, 0), 0);
        PostMessageW(GetFocus(), WM_KEYDOWN, VK_ESCAPE, 0);
    });
    EXPECT_EQ(result, IDCANCEL);
}
