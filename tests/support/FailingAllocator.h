// Replaces the global operator new of a test program with one that can be made to fail.
#pragma once

// From now on, operator new succeeds n more times and then throws std::bad_alloc; n < 0 lifts
// the limit.
void FailAllocationsAfter(int n);

// From now on, operator new throws std::bad_alloc whenever the named event (made by another
// process) is set.
void FailAllocationsWhenEventIsSet(const wchar_t* eventName);
