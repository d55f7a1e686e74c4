# One warning policy for every target of the project.
add_library(mb_warnings INTERFACE)
target_compile_options(mb_warnings INTERFACE -Wall -Wextra -Wpedantic -Wno-unused-parameter)
# In a unity build GCC takes every merged file after the first for a header, and warns of
# classes there that use a file's own types (every test fixture in an anonymous namespace).
if(CMAKE_UNITY_BUILD AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  target_compile_options(mb_warnings INTERFACE -Wno-subobject-linkage)
endif()
if(MB_WERROR)
  target_compile_options(mb_warnings INTERFACE -Werror)
endif()

# Adds a GoogleTest binary registered with ctest.
function(mb_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} mb_test_main GTest::gtest GTest::gmock mb_warnings)
  target_compile_definitions(${name} PRIVATE MB_RESOURCE_DIR="${MB_RESOURCE_DIR}")
  # A test sits above every layer, and reads its fixtures and helpers by root-relative path.
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  # SDL runs on its dummy drivers in tests: scripts/test.sh exports them for ctest.
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60)
endfunction()
