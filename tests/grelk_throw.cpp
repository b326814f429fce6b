// A program of the framework that fails outside any dialog: in the application object's
// constructor (GRELK_THROW_IN_CONSTRUCTOR), which runs before the entry point, or in Run, out
// of memory. Both must end with a message and the fatal exit code, not the runtime's abort.
#include "platform/CWinApp.h"

#include <new>

class CThrowingApp : public CWinApp
{
public:
#ifdef GRELK_THROW_IN_CONSTRUCTOR
    CThrowingApp()
    {
        throw 42;
    }
#endif
    int Run() override
    {
        throw std::bad_alloc();
    }
};

CThrowingApp theApp;
