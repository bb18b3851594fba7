# GoogleTest from the sources on the machine, cross-compiled like everything
# else; tests run under Wine through CMAKE_CROSSCOMPILING_EMULATOR.
enable_testing()
include(GoogleTest)

set(GOOGLETEST_SOURCE_DIR /usr/src/googletest CACHE PATH "GoogleTest sources")
set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(${GOOGLETEST_SOURCE_DIR} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

# add_unit_test(NAME SOURCES ... LIBS ... [LOCK resource])
# A GoogleTest program under Wine. Tests are listed when CTest runs, not at
# build time, because listing them needs the booted Wine prefix.
# LOCK names a resource (such as "display") that tests of this program must
# not share with other programs' tests running at the same time.
function(add_unit_test name)
  cmake_parse_arguments(T "" "LOCK" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_compile_options(${name} PRIVATE -Wall -Wextra -O1)
  target_compile_definitions(${name} PRIVATE
    WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0501 WINVER=0x0501
    TEST_PROGRAM_DIR="${TEST_PROGRAM_DIR}" PROGRAM_DIR="${PROGRAM_DIR}"
    SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest_main)
  target_link_options(${name} PRIVATE -static -static-libgcc -static-libstdc++)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${TEST_PROGRAM_DIR})
  set(props TIMEOUT 120)
  if(T_LOCK)
    list(APPEND props RESOURCE_LOCK ${T_LOCK})
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    WORKING_DIRECTORY ${TEST_PROGRAM_DIR}
    PROPERTIES ${props})
endfunction()

# add_test_helper(NAME SOURCES ... [LIBS ...] [GUI])
# A small Win32 program that tests start (fake programs, the UI driver).
function(add_test_helper name)
  cmake_parse_arguments(T "GUI" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_compile_options(${name} PRIVATE -Wall -Wextra -Os)
  target_compile_definitions(${name} PRIVATE WIN32_LEAN_AND_MEAN NOMINMAX
    _WIN32_WINNT=0x0501 WINVER=0x0501)
  target_link_libraries(${name} PRIVATE ${T_LIBS})
  target_link_options(${name} PRIVATE -static -static-libgcc -static-libstdc++)
  if(T_GUI)
    target_link_options(${name} PRIVATE -mwindows)
  endif()
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${TEST_PROGRAM_DIR})
endfunction()
