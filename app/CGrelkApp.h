// The application object: runs the main dialog and ends.
#pragma once

#include "platform/CWinApp.h"

class CGrelkApp : public CWinApp
{
public:
    // Everything happens here; returns FALSE so that no message loop follows the dialog. A main
    // dialog that cannot be created ends the program through AfxAbort.
    BOOL InitInstance() override;

protected:
    const MessageMap* GetMessageMap() const override;
};
