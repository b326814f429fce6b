// The Windows scalar types that the pure plotting maths uses, so that it also builds natively.
#pragma once

typedef int BOOL; // identical to <windows.h>'s typedef, so both may be seen together
#ifndef TRUE
#define TRUE 1
#define FALSE 0
#endif
