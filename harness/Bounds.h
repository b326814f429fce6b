// The bounds of the waits in the tests and the tools, in milliseconds, from harness/bounds.txt
// (the build defines GRELK_BOUND_<NAME> in seconds from it). A bound is reached only by a fault.
#pragma once

#include <windows.h>

constexpr DWORD kStartBoundMs = GRELK_BOUND_START * 1000;   // a program comes up
constexpr DWORD kWindowBoundMs = GRELK_BOUND_WINDOW * 1000; // a window appears or goes
constexpr DWORD kPaintBoundMs = GRELK_BOUND_PAINT * 1000;   // the screen shows a paint
constexpr DWORD kEndBoundMs = GRELK_BOUND_END * 1000;       // a program ends once told to
