# GoogleTest from Debian's sources, and grelk_test(), which the tests and the benchmarks' own tests
# use. Tests run under Wine through CMAKE_CROSSCOMPILING_EMULATOR; discovery happens at test time
# so that the build never starts Wine.
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
include(GoogleTest)

# grelk_test(NAME [UNIT] [OFF_SCREEN] SOURCES...): a suite whose tests carry its executable's name
# as a label, so a run can pick whole suites (ctest -L); UNIT adds the label "unit", which the fast
# loop runs (the panel, its maths and the dialogs in-process). The tests run side by side (ctest -j) in the test command's Wine prefix, on its display. A suite
# that opens windows shares that display's screen, foreground and focus, and so holds the lock
# "test_display" for each test; one marked OFF_SCREEN draws only on memory surfaces and runs
# beside anything.
function(grelk_test name)
    cmake_parse_arguments(PARSE_ARGV 1 SUITE "UNIT;OFF_SCREEN" "" "")
    add_executable(${name} ${SUITE_UNPARSED_ARGUMENTS})
    target_link_libraries(${name} PRIVATE grelk_harness GTest::gtest_main)
    set(labels ${name})
    if(SUITE_UNIT)
        list(APPEND labels unit)
    endif()
    set(lock "")
    if(NOT SUITE_OFF_SCREEN)
        set(lock "RESOURCE_LOCK test_display")
    endif()
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 TEST_LIST ${name}_TESTS)
    # The properties go on once the tests are discovered, from a script of the suite's own that ctest
    # reads after the discovery's: gtest_discover_tests's PROPERTIES cannot carry a list (two labels).
    set(script ${CMAKE_CURRENT_BINARY_DIR}/${name}_properties.cmake)
    file(WRITE ${script} "if(${name}_TESTS)\n"
                         "    set_tests_properties(\${${name}_TESTS} PROPERTIES LABELS \"${labels}\" ${lock})\n"
                         "endif()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${script})
endfunction()
