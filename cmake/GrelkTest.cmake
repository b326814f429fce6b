# GoogleTest from Debian's sources, and grelk_test(), which the tests and the benchmarks' own tests
# use. Tests run under Wine through CMAKE_CROSSCOMPILING_EMULATOR; discovery happens at test time
# so that the build never starts Wine.
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
include(GoogleTest)

# Each test carries its executable's name as a label, so a run can pick whole suites (ctest -L).
function(grelk_test name)
    add_executable(${name} ${ARGN})
    target_link_libraries(${name} PRIVATE grelk_harness GTest::gtest_main)
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 PROPERTIES LABELS ${name})
endfunction()
