# The Debian packages the commands need, one list per purpose; each command installs the lists of
# what it does (need_packages in env.sh), and nothing else. Sourced by env.sh.

# The Windows build: the compiler and windres, and CMake with Ninja. The build's configuration
# takes in the test suites' targets, and with them GoogleTest's sources.
BUILD_PACKAGES=(g++-mingw-w64-x86-64-posix cmake ninja-build googletest)
# Running a program under Wine in the project's own prefix: Tahoma and Marlett come from
# fonts-wine; python3 runs tools/grelkenv.py, which checks the prefix and its processes.
WINE_PACKAGES=(wine64 fonts-wine python3)
# A private X server, and what the run command does on it: xdpyinfo (x11-utils) asks whether a
# display answers, xdotool finds Grelk's window and ImageMagick's import takes the screenshot.
DISPLAY_PACKAGES=(xvfb x11-utils xdotool imagemagick)
# The tests under Wine, on top of the run command's: the resources read with wrestool
# (icoutils), the formatting check (clang-format, git ls-files), the window managers of the
# window-manager test with wmctrl, the release test (git, zip, unzip), and gnuplot with NumPy for
# the benchmarks' own check of their series files (gnuplot_data_files).
TEST_PACKAGES=(icoutils clang-format git openbox metacity icewm fluxbox wmctrl zip unzip
               gnuplot-nox python3-numpy)
# The plotting maths built natively with sanitizers, and its fuzzer: the sanitizers' runtime comes
# with the release's LLVM (14 on Debian 12, 19 on Debian 13).
GRELK_DEBIAN=$(. /etc/os-release && echo "${VERSION_ID:-}")
case $GRELK_DEBIAN in
    13) GRELK_LLVM=19 ;;
    *) GRELK_LLVM=14 ;;
esac
NATIVE_PACKAGES=(g++ clang "libclang-rt-$GRELK_LLVM-dev" cmake ninja-build googletest)
# The benchmarks' peers: matplotlib, gnuplot (its series files read back with numpy), and Cairo
# built natively.
BENCH_PACKAGES=(python3-matplotlib python3-numpy gnuplot-nox libcairo2-dev pkg-config g++)
# The release on top of the build: the resources' check (icoutils, python3), the zip, and git for
# the commit it is made from; unzip for scripts/check_release.sh, which compares two zips.
RELEASE_PACKAGES=(icoutils python3 zip unzip git)
# The packages whose files make the release's bytes: the compiler and C++ runtime, the MinGW-w64
# runtime and headers, the linker and windres, and zip. README.txt names their versions.
RELEASE_TOOLCHAIN=(g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix mingw-w64-x86-64-dev
                   binutils-mingw-w64-x86-64 zip)
