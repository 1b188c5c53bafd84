# Project-wide compile settings and small helpers used by every subsystem folder.

add_library(zem_warnings INTERFACE)
target_compile_options(zem_warnings INTERFACE -Wall -Wextra -Wno-unused-parameter)
target_compile_definitions(zem_warnings INTERFACE UNICODE _UNICODE)
if(ZEM_WINDOWS)
  # Windows 7 API level: everything the launcher calls exists there.
  target_compile_definitions(zem_warnings INTERFACE _WIN32_WINNT=0x0601 WINVER=0x0601
                             NOMINMAX)
endif()

# zem_add_library(NAME SOURCES ... [WIN32_SOURCES ...] [POSIX_SOURCES ...]
#                 [DEPS ...] [WIN32_LIBS ...] [POSIX_LIBS ...])
# A static library for one subsystem. Platform files are chosen here, never by #ifdef in
# shared code.
function(zem_add_library name)
  cmake_parse_arguments(A "" "" "SOURCES;WIN32_SOURCES;POSIX_SOURCES;DEPS;WIN32_LIBS;POSIX_LIBS" ${ARGN})
  set(srcs ${A_SOURCES})
  if(ZEM_WINDOWS)
    list(APPEND srcs ${A_WIN32_SOURCES})
  else()
    list(APPEND srcs ${A_POSIX_SOURCES})
  endif()
  add_library(${name} STATIC ${srcs})
  set(scope PUBLIC)
  target_include_directories(${name} ${scope} ${CMAKE_SOURCE_DIR} ${ZEM_GENERATED_DIR})
  target_link_libraries(${name} ${scope} zem_warnings ${A_DEPS})
  if(ZEM_WINDOWS)
    target_link_libraries(${name} ${scope} ${A_WIN32_LIBS})
  else()
    target_link_libraries(${name} ${scope} ${A_POSIX_LIBS})
  endif()
endfunction()

# zem_add_gtest(NAME LABEL unit|integration|e2e SOURCES ... [DEPS ...] [TIMEOUT s] [SERIAL]
#               [PRIVATE_NETWORK])
# SERIAL: the suite drives the real mouse or keyboard of the shared test display, so it runs
# alone.
# PRIVATE_NETWORK: the suite needs the build's fixed demo port and runs in a network of its
# own (tests/e2e/common/in-private-network). A Windows suite's emulator does this instead
# (tests/e2e/windows_flow/with-demo-platform), as a command put before the test program would
# not be handed to it.
# One GoogleTest executable = one ctest entry. Results are also written as XML so that the
# test script can count individual test cases over every build.
function(zem_add_gtest name)
  if(NOT ZEM_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(A "SERIAL;PRIVATE_NETWORK" "LABEL;TIMEOUT" "SOURCES;DEPS" ${ARGN})
  if(NOT A_LABEL)
    set(A_LABEL unit)
  endif()
  if(NOT A_TIMEOUT)
    set(A_TIMEOUT 600)
  endif()
  file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/test-results)
  add_executable(${name} ${A_SOURCES})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR} ${ZEM_GENERATED_DIR})
  target_link_libraries(${name} PRIVATE zem_warnings zem_text ${A_DEPS} zem_gtest_main)
  # Under Wine a Unix path is reached through drive Z:.
  set(results ${CMAKE_BINARY_DIR}/test-results/${name}.xml)
  if(ZEM_WINDOWS)
    set(results Z:${results})
  endif()
  if(A_PRIVATE_NETWORK AND NOT ZEM_WINDOWS)
    add_test(NAME ${name} COMMAND ${CMAKE_SOURCE_DIR}/tests/e2e/common/in-private-network
             $<TARGET_FILE:${name}> --gtest_output=xml:${results})
  else()
    add_test(NAME ${name} COMMAND ${name} --gtest_output=xml:${results})
  endif()
  set_tests_properties(${name} PROPERTIES LABELS ${A_LABEL} TIMEOUT ${A_TIMEOUT})
  if(A_SERIAL)
    set_tests_properties(${name} PROPERTIES RUN_SERIAL TRUE)
  endif()
endfunction()
