// The main window: four frames that show the demonstration plots, and the About entry.
#pragma once

#include "platform/CDialog.h"
#include "platform/CStatic.h"
#include "plot/DrawDemoPlots.h"
#include "res/resource.h"

class CGrelkDlg : public CDialog
{
public:
    // The frames' control ids, in the order of DemoFrame.
    static constexpr int kFrameIds[kDemoFrames] = {IDC_FRAME_SINE, IDC_FRAME_SPIRAL, IDC_FRAME_WALK,
                                                   IDC_FRAME_WALK_LARGE};

    explicit CGrelkDlg(CWnd* pParent = nullptr);

    // Top-left corner that centres an icon in a client rectangle; the division truncates toward
    // zero, so an icon wider than the client starts at 0 rather than -1 when the excess is 1.
    static POINT IconPosition(const RECT& client, int cxIcon, int cyIcon);
    // Appends a separator and the About entry (IDM_ABOUTBOX) with string nIDText, unless the
    // string is empty or missing, in which case the menu is left as it was.
    static void AppendAboutEntry(CMenu& menu, UINT nIDText);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    const MessageMap* GetMessageMap() const override;

    bool OnSysCommand(UINT nID, LPARAM lParam); // false: the system's own command
    void OnPaint();
    HCURSOR OnQueryDragIcon();

private:
    void DrawFrameEdges();

    HICON m_hIcon;
    CStatic m_frames[kDemoFrames];
};
