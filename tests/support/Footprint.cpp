// Reads the footprint: the GDI census, the process counters, and a walk of every heap.
#include "support/Footprint.h"

#include "harness/UnderWine.h"
#include "support/GdiObjects.h"

#include <gtest/gtest.h>

#include <psapi.h>

#include <vector>

namespace
{
// Gathers the GDI count, the private bytes and the totals of a walk over the heaps into one
// Footprint, and compares a before with an after. AllHeaps adds up, heap by heap through AddHeap,
// what is committed and what is in allocated blocks. The committed sum stands in for the private
// bytes when the system gives none.
struct HeapFigures
{
    SIZE_T committed = 0;
    SIZE_T inUse = 0;
};

void AddHeap(HANDLE hHeap, HeapFigures& figures)
{
    // The lock keeps other threads from changing the heap during the walk. A heap that cannot be
    // locked adds nothing to the figures.
    if (!HeapLock(hHeap))
        return;
    // HeapWalk begins at the first block only if lpData is null, hence the zeroed entry.
    PROCESS_HEAP_ENTRY entry = {};
    while (HeapWalk(hHeap, &entry))
    {
        if (entry.wFlags & PROCESS_HEAP_REGION)
            figures.committed += entry.Region.dwCommittedSize;
        else if (entry.wFlags & PROCESS_HEAP_ENTRY_BUSY)
            figures.inUse += entry.cbData;
    }
    HeapUnlock(hHeap);
}

HeapFigures AllHeaps()
{
    std::vector<HANDLE> heaps(16); // the same size on every call, so it weighs the same each time
    for (;;)
    {
        const DWORD count = GetProcessHeaps(static_cast<DWORD>(heaps.size()), heaps.data());
        // GetProcessHeaps returns the full number of heaps even when the array is too short: 20
        // heaps against 16 slots return 20, so the array grows to 24 and the call is repeated.
        if (count <= heaps.size())
        {
            heaps.resize(count);
            break;
        }
        heaps.resize(count + 4);
    }
    HeapFigures figures;
    for (HANDLE hHeap : heaps)
        AddHeap(hHeap, figures);
    return figures;
}
}

Footprint Footprint::Now()
{
    PROCESS_MEMORY_COUNTERS_EX counters = {};
    counters.cb = sizeof(counters);
    if (!GetProcessMemoryInfo(GetCurrentProcess(),
                              reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters),
                              sizeof(counters)))
        counters.PrivateUsage = 0;
    const HeapFigures heaps = AllHeaps();
    // A failed query was set to 0 above, so it takes the same fallback as a system that reports 0.
    const bool fromHeaps = counters.PrivateUsage == 0;
    return {LiveGdiObjects(), fromHeaps ? heaps.committed : counters.PrivateUsage, fromHeaps,
            heaps.inUse};
}

std::string Footprint::Change(const Footprint& before, const Footprint& after)
{
    return "GDI objects " + std::to_string(before.gdiObjects) + " -> " +
           std::to_string(after.gdiObjects) + "; private bytes (" +
           (after.privateFromHeaps ? "heaps' committed" : "PrivateUsage") + ") " +
           std::to_string(before.privateBytes) + " -> " + std::to_string(after.privateBytes) +
           "; heap in use " + std::to_string(before.heapInUse) + " -> " +
           std::to_string(after.heapInUse);
}

void ExpectNoLeak(const Footprint& before, const Footprint& after)
{
    EXPECT_GT(before.gdiObjects, 0) << "the GDI object counter counts nothing";
    EXPECT_EQ(after.gdiObjects, before.gdiObjects) << "GDI objects";
    if (RunningUnderWine())
    {
        EXPECT_EQ(after.privateBytes, before.privateBytes) << "private bytes";
        EXPECT_EQ(after.heapInUse, before.heapInUse) << "heap bytes in use";
    }
}
