// What a leak would move: live GDI objects, private bytes and heap bytes in use.
#pragma once

#include <windows.h>

#include <string>

struct Footprint
{
    int gdiObjects;
    // GetProcessMemoryInfo's PrivateUsage; where the system reports 0 for it (Wine 8 does), the
    // committed bytes of all the process's heaps, which privateFromHeaps then says.
    SIZE_T privateBytes;
    bool privateFromHeaps;
    SIZE_T heapInUse; // the bytes of the blocks allocated from all the process's heaps

    static Footprint Now();
    // "GDI objects 97 -> 97; private bytes (heaps' committed) 458752 -> 458752; heap in use ..."
    static std::string Change(const Footprint& before, const Footprint& after);
};

// Fails the running test if a leak moved the footprint: GDI objects everywhere (a count of 0 is
// a broken counter); private and heap bytes to the byte under Wine only, which gives them back
// exactly, where Windows' heaps and working set are not known to.
void ExpectNoLeak(const Footprint& before, const Footprint& after);
