// A program of the framework whose dialog binds a control its template lacks (the About box has
// no IDC_FRAME_SINE), to show that the binding ends the program rather than hand out a frame bound
// to nothing, whose surface would be the whole screen's. Its paint fills that frame magenta.
#include "platform/CBrush.h"
#include "platform/CClientDC.h"
#include "platform/CDataExchange.h"
#include "platform/CDialog.h"
#include "platform/CPaintDC.h"
#include "platform/CStatic.h"
#include "platform/CWinApp.h"
#include "platform/MessageCrackers.h"
#include "res/resource.h"

namespace
{
class CUnboundDlg : public CDialog
{
public:
    CUnboundDlg() : CDialog(IDD_ABOUTBOX) {}

protected:
    void DoDataExchange(CDataExchange* pDX) override { DDX_Control(pDX, IDC_FRAME_SINE, m_frame); }
    void OnPaint()
    {
        CWnd::OnPaint();
        CClientDC dc(&m_frame);
        CBrush magenta;
        magenta.CreateSolidBrush(RGB(255, 0, 255));
        const RECT rect = {0, 0, 200, 200};
        dc.FillRect(&rect, &magenta);
    }
    const MessageMap* GetMessageMap() const override
    {
        static const MessageMapEntry entries[] = {
            MessageEntry(WM_PAINT, Crack::Void<CUnboundDlg, &CUnboundDlg::OnPaint>),
        };
        static const MessageMap map = {CDialog::GetMessageMap(), entries, std::size(entries)};
        return &map;
    }

private:
    CStatic m_frame;
};
}

class CUnboundApp : public CWinApp
{
public:
    BOOL InitInstance() override
    {
        CUnboundDlg dlg;
        m_pMainWnd = &dlg;
        dlg.DoModal();
        m_pMainWnd = nullptr;
        return FALSE;
    }
};

CUnboundApp theApp;
