// Grelk whose allocations start failing once the test sets the event "GrelkTestOutOfMemory",
// to show what a paint that runs out of memory does to the real program.
#include "app/CGrelkApp.h"

#include <cstdlib>
#include <new>

CGrelkApp theApp;

void* operator new(std::size_t size)
{
    static const HANDLE hFail = OpenEventW(SYNCHRONIZE, FALSE, L"GrelkTestOutOfMemory");
    if (hFail != nullptr && WaitForSingleObject(hFail, 0) == WAIT_OBJECT_0)
        throw std::bad_alloc();
    if (void* p = std::malloc(size != 0 ? size : 1))
        return p;
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept
{
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}
