# Shared helpers for the suite's targets.

include(SuiteLayerTable)

# Apply the project's warning flags to one of its own targets.
function(suite_target_options target)
  target_compile_options(${target} PRIVATE ${SUITE_WARNINGS})
endfunction()

# The include root of the current folder: a directory of the build tree that holds one link named
# after the folder and pointing to it, so that "qdf/qdf_file.h" resolves for the targets that link qdf
# and for no other. A sub-folder with a CMakeLists.txt of its own is another library with a root of its
# own; the folder's link is then a directory of links to every other entry, so the folder's users do not
# see the sub-library's headers.
#   suite_folder_root(out_var)
function(suite_folder_root out_var)
  file(RELATIVE_PATH folder "${CMAKE_SOURCE_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}")
  string(REPLACE "/" "_" root_name "${folder}")
  set(root "${CMAKE_BINARY_DIR}/include_roots/${root_name}")
  set(${out_var} "${root}" PARENT_SCOPE)
  get_property(done GLOBAL PROPERTY "SUITE_ROOT_DONE_${root_name}")
  if(done)
    return()
  endif()
  set_property(GLOBAL PROPERTY "SUITE_ROOT_DONE_${root_name}" TRUE)

  set(link "${root}/${folder}")
  get_filename_component(link_parent "${link}" DIRECTORY)
  file(MAKE_DIRECTORY "${link_parent}")
  file(GLOB entries LIST_DIRECTORIES true CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*")
  set(wanted "")
  set(has_sub_library FALSE)
  foreach(entry IN LISTS entries)
    if(IS_DIRECTORY "${entry}" AND EXISTS "${entry}/CMakeLists.txt")
      set(has_sub_library TRUE)
    else()
      list(APPEND wanted "${entry}")
    endif()
  endforeach()

  if(NOT has_sub_library)
    if(IS_SYMLINK "${link}")
      file(READ_SYMLINK "${link}" points_to)
      if(points_to STREQUAL CMAKE_CURRENT_SOURCE_DIR)
        return()
      endif()
      file(REMOVE "${link}")
    elseif(IS_DIRECTORY "${link}")
      _suite_clear_link_directory("${link}" "")
      file(REMOVE_RECURSE "${link}")
    endif()
    file(CREATE_LINK "${CMAKE_CURRENT_SOURCE_DIR}" "${link}" SYMBOLIC)
    return()
  endif()

  if(IS_SYMLINK "${link}")
    file(REMOVE "${link}")
  endif()
  file(MAKE_DIRECTORY "${link}")
  _suite_clear_link_directory("${link}" "${wanted}")
  foreach(entry IN LISTS wanted)
    get_filename_component(name "${entry}" NAME)
    if(NOT IS_SYMLINK "${link}/${name}")
      file(CREATE_LINK "${entry}" "${link}/${name}" SYMBOLIC)
    endif()
  endforeach()
endfunction()

# Removes the links of a directory of links that point anywhere but to one of the kept paths. Only
# links are removed (never followed), so no source is touched.
function(_suite_clear_link_directory dir keep)
  file(GLOB links LIST_DIRECTORIES true "${dir}/*")
  foreach(entry IN LISTS links)
    if(NOT IS_SYMLINK "${entry}")
      message(FATAL_ERROR "${entry} is not a link; remove ${CMAKE_BINARY_DIR}/include_roots and configure again")
    endif()
    file(READ_SYMLINK "${entry}" points_to)
    list(FIND keep "${points_to}" index)
    if(index LESS 0)
      file(REMOVE "${entry}")
    endif()
  endforeach()
endfunction()

# Give a target the include root of the current folder (PUBLIC unless a scope is named); the targets
# that link it get the root too, the roots of its own dependencies come with them.
#   suite_folder_includes(target [PUBLIC|PRIVATE|INTERFACE])
function(suite_folder_includes target)
  set(scope PUBLIC)
  if(ARGC GREATER 1)
    set(scope "${ARGV1}")
  endif()
  suite_folder_root(root)
  target_include_directories(${target} ${scope} "${root}")
endfunction()

# The current folder's <sub>*.cpp, then each inner folder's <folder>/<sub>*.cpp.
#   _suite_folder_sources(out_var sub folder...)
function(_suite_folder_sources out_var sub)
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${sub}*.cpp")
  foreach(folder IN LISTS ARGN)
    file(GLOB inner CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${folder}/${sub}*.cpp")
    list(APPEND sources ${inner})
  endforeach()
  set(${out_var} ${sources} PARENT_SCOPE)
endfunction()

# Declare a library from every source in the folder and in the inner folders named by SUBFOLDERS
# (tests excluded). Inner folders group a large folder's files; they are one library and one layer.
#   suite_library(name [SHARED] [DEPS lib...] [PUBLIC_DEPS lib...] [SUBFOLDERS folder...])
function(suite_library name)
  cmake_parse_arguments(ARG "SHARED" "" "DEPS;PUBLIC_DEPS;SUBFOLDERS" ${ARGN})
  _suite_folder_sources(sources "" ${ARG_SUBFOLDERS})
  if(ARG_SHARED)
    add_library(${name} SHARED ${sources})
  else()
    add_library(${name} STATIC ${sources})
  endif()
  suite_folder_includes(${name})
  target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_DEPS} PRIVATE ${ARG_DEPS})
  suite_target_options(${name})
endfunction()

# Declare the test executable of a folder from tests/*.cpp and the SUBFOLDERS' tests/*.cpp, labelled
# with the folder's name; the optional ENVIRONMENT entries (NAME=value) are set for every test it holds.
#   suite_tests(label DEPS lib... [ENVIRONMENT NAME=value...] [SUBFOLDERS folder...])
function(suite_tests label)
  if(NOT SUITE_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "DEPS;ENVIRONMENT;SUBFOLDERS" ${ARGN})
  _suite_folder_sources(sources "tests/" ${ARG_SUBFOLDERS})
  if(NOT sources)
    return()
  endif()
  set(target ${label}_tests)
  add_executable(${target} ${sources})
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} GTest::gmock GTest::gtest_main)
  # The tests' shared temporary folders and golden files, for every folder that may reach the
  # platform (all but the filter library, which stands alone).
  file(RELATIVE_PATH folder "${CMAKE_SOURCE_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}")
  suite_layer_of("${folder}" layer)
  set(reaches_platform TRUE)
  if(NOT layer STREQUAL "")
    suite_layer_allows("${layer}" platform reaches_platform)
  endif()
  if(TARGET platform_test_support AND reaches_platform)
    target_link_libraries(${target} PRIVATE platform_test_support)
  endif()
  target_compile_definitions(${target} PRIVATE
    TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/tests/data")
  suite_target_options(${target})
  set(properties LABELS ${label})
  if(ARG_ENVIRONMENT)
    list(APPEND properties ENVIRONMENT "${ARG_ENVIRONMENT}")
  endif()
  gtest_discover_tests(${target}
    PROPERTIES ${properties}
    DISCOVERY_TIMEOUT 60)
endfunction()

# Declare a test that runs on a private X server of 1366x768 with the openbox window manager
# (scripts/xvfb_wm_run.sh picks a free display itself, so these run beside the others), through the
# X11 platform plug-in and Mesa's software OpenGL. libxkbcommon-x11 hands strndup a buffer without a
# terminating NUL, which strict string checks report, and Mesa's driver is unloaded before the leak
# check runs, so its allocations cannot be told apart: these runs check neither (the offscreen runs
# of the same tests do). Nothing is declared where Xvfb is missing.
#   suite_screen_test(NAME name LABELS label... TIMEOUT seconds COMMAND command... [ENVIRONMENT NAME=value...])
function(suite_screen_test)
  if(NOT SUITE_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "NAME;TIMEOUT" "LABELS;COMMAND;ENVIRONMENT" ${ARGN})
  find_program(SUITE_XVFB Xvfb)
  if(NOT SUITE_XVFB)
    return()
  endif()
  add_test(NAME ${ARG_NAME} COMMAND "${CMAKE_SOURCE_DIR}/scripts/xvfb_wm_run.sh" ${ARG_COMMAND})
  set(environment QT_QPA_PLATFORM=xcb LIBGL_ALWAYS_SOFTWARE=1
    ASAN_OPTIONS=detect_leaks=0:abort_on_error=1:strict_string_checks=0 ${ARG_ENVIRONMENT})
  set_tests_properties(${ARG_NAME} PROPERTIES LABELS "${ARG_LABELS}" TIMEOUT ${ARG_TIMEOUT}
    ENVIRONMENT "${environment}")
endfunction()

include(SuiteVersion)
include(SuiteFuzz)

# A console program whose libraries take long to load, built as a module and the small program that
# loads it (console/program/program_launcher.cpp) with the stop signals held meanwhile: the program
# named program, the module named module from the sources, linking the DEPS. Both are installed (the
# module in the library folder).
#   suite_program_module(program module source... DEPS dep...)
function(suite_program_module program module)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  include(GNUInstallDirs)
  add_library(${module} MODULE ${ARG_UNPARSED_ARGUMENTS})
  target_link_libraries(${module} PRIVATE ${ARG_DEPS})
  # Only its entry point is the module's: the libraries' symbols stay inside it.
  target_link_options(${module} PRIVATE -Wl,--exclude-libs,ALL)
  suite_target_options(${module})
  add_executable(${program} "${CMAKE_SOURCE_DIR}/console/program/program_launcher.cpp")
  target_link_libraries(${program} PRIVATE ${CMAKE_DL_LIBS})
  # A program copied or linked elsewhere finds the module where the build or the installation put it.
  target_compile_definitions(${program} PRIVATE PROGRAM_NAME="${program}"
    PROGRAM_MODULE="$<TARGET_FILE_NAME:${module}>" SUITE_INSTALL_LIBDIR="${CMAKE_INSTALL_LIBDIR}"
    PROGRAM_MODULE_BUILT="$<TARGET_FILE:${module}>"
    PROGRAM_MODULE_INSTALLED="${CMAKE_INSTALL_FULL_LIBDIR}/$<TARGET_FILE_NAME:${module}>")
  suite_target_options(${program})
  add_dependencies(${program} ${module})
  install(TARGETS ${program} RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
  install(TARGETS ${module} LIBRARY DESTINATION "${CMAKE_INSTALL_LIBDIR}")
endfunction()
