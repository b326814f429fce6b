// A static control bound to a dialog item; it adds nothing the program needs beyond CWnd.
#pragma once

#include "platform/CWnd.h"

class CStatic : public CWnd
{
};
