// The main dialog: frame binding, icons, the About entry, and painting.
#include "app/CGrelkDlg.h"

#include "app/CAboutDlg.h"
#include "platform/CClientDC.h"
#include "platform/CDataExchange.h"
#include "platform/CPaintDC.h"
#include "platform/CRect.h"
#include "platform/CString.h"
#include "platform/CWinApp.h"
#include "platform/MessageCrackers.h"
#include "plot/DrawDemoPlots.h"
#include "res/resource.h"

CGrelkDlg::CGrelkDlg(CWnd* pParent)
    : CDialog(IDD_MAIN_DIALOG, pParent),
      m_hIcon(::LoadIconW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDR_MAINFRAME)))
{
}

POINT CGrelkDlg::IconPosition(const RECT& client, int cxIcon, int cyIcon)
{
    const int width = client.right - client.left;
    const int height = client.bottom - client.top;
    return {(width - cxIcon + 1) / 2, (height - cyIcon + 1) / 2};
}

void CGrelkDlg::AppendAboutEntry(CMenu& menu, UINT nIDText)
{
    CString text;
    text.LoadString(nIDText);
    if (text.IsEmpty())
        return;
    menu.AppendMenu(MF_SEPARATOR);
    menu.AppendMenu(MF_STRING, IDM_ABOUTBOX, text);
}

void CGrelkDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    for (int i = 0; i < kDemoFrames; ++i)
        DDX_Control(pDX, kFrameIds[i], m_frames[i]);
}

BOOL CGrelkDlg::OnInitDialog()
{
    CDialog::OnInitDialog();

    CMenu sysMenu = GetSystemMenu(FALSE);
    if (sysMenu.GetSafeHmenu() != nullptr)
        AppendAboutEntry(sysMenu, IDS_ABOUTBOX);

    SetIcon(m_hIcon, TRUE);
    SetIcon(m_hIcon, FALSE);
    return TRUE;
}

const MessageMap* CGrelkDlg::GetMessageMap() const
{
    static const MessageMapEntry entries[] = {
        MessageEntry(WM_SYSCOMMAND, Crack::SysCommand<CGrelkDlg, &CGrelkDlg::OnSysCommand>),
        MessageEntry(WM_PAINT, Crack::Void<CGrelkDlg, &CGrelkDlg::OnPaint>),
        MessageEntry(WM_QUERYDRAGICON,
                     Crack::QueryDragIcon<CGrelkDlg, &CGrelkDlg::OnQueryDragIcon>),
    };
    static const MessageMap map = {CDialog::GetMessageMap(), entries, std::size(entries)};
    return &map;
}

bool CGrelkDlg::OnSysCommand(UINT nID, LPARAM lParam)
{
    if ((nID & 0xFFF0) == IDM_ABOUTBOX) // the system may use the low four bits
    {
        CAboutDlg dlgAbout;
        dlgAbout.DoModal();
        return true;
    }
    return CDialog::OnSysCommand(nID, lParam);
}

void CGrelkDlg::OnPaint()
{
    if (IsIconic())
    {
        CPaintDC dc(this);
        SendMessage(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), 0);
        CRect rect;
        GetClientRect(&rect);
        const POINT at =
            IconPosition(rect, ::GetSystemMetrics(SM_CXICON), ::GetSystemMetrics(SM_CYICON));
        dc.DrawIcon(at.x, at.y, m_hIcon);
    }
    else
    {
        CDialog::OnPaint();
        // Drawn through the frames' own surfaces, so all four are redrawn whatever was invalid.
        DrawDemoPlots(m_frames[kSineFrame], m_frames[kSpiralFrame], m_frames[kWalkFrame],
                      m_frames[kLargeWalkFrame]);
        DrawFrameEdges();
    }
}

// Each panel covers the etched edge that its frame draws along the same rectangle, and the
// system paints a frame after the dialog only where the frame itself is invalid (on a first
// paint, not on a corner's). So the edge is drawn again on each frame's own surface, as an etched
// frame's own paint draws it: one etched DrawEdge along its client rectangle (SS_ETCHEDFRAME as
// Windows documents it; Wine 8 and 10 draw it so). Nothing is invalidated: the dialog's paint
// stays the only one and advances the walk once, without a nested paint of each frame, which
// made the whole paint three times as slow.
void CGrelkDlg::DrawFrameEdges()
{
    for (CStatic& frame : m_frames)
    {
        CClientDC dc(&frame);
        CRect rect;
        frame.GetClientRect(&rect);
        dc.DrawEdge(&rect, EDGE_ETCHED, BF_RECT);
    }
}

HCURSOR CGrelkDlg::OnQueryDragIcon()
{
    return m_hIcon; // an icon is a cursor to the system
}
