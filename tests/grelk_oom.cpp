// Grelk whose allocations start failing once the test sets the event "GrelkTestOutOfMemory",
// to show what a paint that runs out of memory does to the real program.
#include "app/CGrelkApp.h"
#include "support/FailingAllocator.h"

class CGrelkOomApp : public CGrelkApp
{
public:
    BOOL InitInstance() override
    {
        FailAllocationsWhenEventIsSet(L"GrelkTestOutOfMemory");
        return CGrelkApp::InitInstance();
    }
};

CGrelkOomApp theApp;
