# Cross-compile for 64-bit Windows with Debian's MinGW-w64 (posix threads) and run under Wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER   x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER  x86_64-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# Plain -static: -static-libgcc/-libstdc++ alone still import libwinpthread-1.dll.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
find_program(WINE64 NAMES wine64 wine PATHS /usr/lib/wine /usr/bin NO_CMAKE_FIND_ROOT_PATH REQUIRED)
# err+module: a missing DLL otherwise fails silently with exit code 53; err+virtual: a start that
# cannot map Wine's own pages says so. setarch -R: without address randomisation, since the
# loader's heap, placed at random, now and then covers a page Wine needs (scripts/grelkcmd/processes.py).
set(CMAKE_CROSSCOMPILING_EMULATOR /usr/bin/setarch x86_64 -R /usr/bin/env WINEDEBUG=-all,err+module,err+virtual
    WINEDLLOVERRIDES=mscoree,mshtml= ${WINE64})
