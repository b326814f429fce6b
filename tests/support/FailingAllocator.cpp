// A global operator new that fails on demand, and the operator delete that matches it.
#include "support/FailingAllocator.h"

#include <windows.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace
{
// Each operator new first asks ShouldFail, which checks a named event and then a countdown, both
// process-wide atomics that several threads may read at once. Memory comes from malloc and goes
// back through free.
std::atomic<int> g_allocationsLeft{-1};
std::atomic<HANDLE> g_failEvent{nullptr};

bool ShouldFail()
{
    const HANDLE hEvent = g_failEvent.load();
    if (hEvent != nullptr && WaitForSingleObject(hEvent, 0) == WAIT_OBJECT_0)
        return true;
    int left = g_allocationsLeft.load();
    // The countdown moves only while it is positive: from 2, two calls pass and take it to 0,
    // where it stays and fails the rest. A negative value is left alone.
    while (left > 0 && !g_allocationsLeft.compare_exchange_weak(left, left - 1))
    {
    }
    return left == 0;
}
}

void FailAllocationsAfter(int n)
{
    g_allocationsLeft = n;
}

void FailAllocationsWhenEventIsSet(const wchar_t* eventName)
{
    g_failEvent = OpenEventW(SYNCHRONIZE, FALSE, eventName);
}

void* operator new(std::size_t size)
{
    if (ShouldFail())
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
