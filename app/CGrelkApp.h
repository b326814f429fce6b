// The application object: runs the main dialog and ends.
#pragma once

#include "platform/CWinApp.h"

class CGrelkApp : public CWinApp
{
public:
    // Everything happens here; returns FALSE so that no message loop follows the dialog.
    BOOL InitInstance() override;
    // 0 after a normal close; 1 when the main dialog could not be created.
    int ExitInstance() override;

protected:
    const MessageMap* GetMessageMap() const override;

private:
    bool m_bDialogFailed = false;
};
