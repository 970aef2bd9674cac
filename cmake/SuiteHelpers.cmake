# Shared helpers for the suite's targets.

# Apply the project's warning flags to one of its own targets.
function(suite_target_options target)
  target_compile_options(${target} PRIVATE ${SUITE_WARNINGS})
endfunction()

# Declare a library from every source in the folder (tests excluded).
#   suite_library(name [SHARED] [DEPS lib...] [PUBLIC_DEPS lib...])
function(suite_library name)
  cmake_parse_arguments(ARG "SHARED" "" "DEPS;PUBLIC_DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  if(ARG_SHARED)
    add_library(${name} SHARED ${sources})
  else()
    add_library(${name} STATIC ${sources})
  endif()
  target_include_directories(${name} PUBLIC "${CMAKE_SOURCE_DIR}")
  target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_DEPS} PRIVATE ${ARG_DEPS})
  suite_target_options(${name})
endfunction()

# Declare the test executable of a folder from tests/*.cpp, labelled with the folder's name.
#   suite_tests(label DEPS lib...)
function(suite_tests label)
  if(NOT SUITE_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp")
  if(NOT sources)
    return()
  endif()
  set(target ${label}_tests)
  add_executable(${target} ${sources})
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} GTest::gmock GTest::gtest_main)
  target_compile_definitions(${target} PRIVATE
    TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/tests/data")
  suite_target_options(${target})
  gtest_discover_tests(${target}
    PROPERTIES LABELS ${label}
    DISCOVERY_TIMEOUT 60)
endfunction()

include(SuiteVersion)
include(SuiteFuzz)
