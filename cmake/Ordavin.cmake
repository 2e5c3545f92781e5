# Shared build rules: one static library per folder, one test executable per folder.

set(ORDAVIN_WARNINGS -Wall -Wextra -Wformat=2 -Wno-format-nonliteral)
# GCC 12's optimizer reports a literal added to a temporary string as an overlapping copy
# (a false -Wrestrict warning from inside the standard library); later releases do not.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  list(APPEND ORDAVIN_WARNINGS -Wno-restrict)
endif()

if(ORDAVIN_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

# ordavin_library(<name> SOURCES ... [DEPS ...])
function(ordavin_library name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${A_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${A_DEPS})
  target_compile_options(${name} PRIVATE ${ORDAVIN_WARNINGS})
endfunction()

# ordavin_tests(<name> SOURCES ... [DEPS ...]): a GoogleTest executable registered with CTest.
# Its main() (platform/testing) points every user folder at a fresh temporary folder and
# installs the scripted headless user interface, so no test touches the user's files.
function(ordavin_tests name)
  if(NOT ORDAVIN_TESTS)
    return()
  endif()
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE ${A_DEPS} platform_testing GTest::gtest GTest::gmock)
  target_compile_options(${name} PRIVATE ${ORDAVIN_WARNINGS})
  target_compile_definitions(${name} PRIVATE
    ORDAVIN_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    ORDAVIN_BINARY_DIR="${PROJECT_BINARY_DIR}")
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
    PROPERTIES ENVIRONMENT "DISPLAY=;WAYLAND_DISPLAY="
    DISCOVERY_TIMEOUT 60)
endfunction()

# ordavin_folder(<library> [DEPS ...] [TEST_DEPS ...]): the usual folder: every .cpp of the
# folder except *_test.cpp makes the library, every *_test.cpp the test executable
# <library>_tests. Files are picked up by glob, so adding a file needs no edit here.
function(ordavin_folder name)
  cmake_parse_arguments(A "" "" "DEPS;TEST_DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  if(tests)
    list(REMOVE_ITEM sources ${tests})
  endif()
  if(sources)
    ordavin_library(${name} SOURCES ${sources} DEPS ${A_DEPS})
  else()
    # Headers only so far.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${A_DEPS})
  endif()
  if(tests)
    ordavin_tests(${name}_tests SOURCES ${tests} DEPS ${name} ${A_TEST_DEPS})
  endif()
endfunction()
