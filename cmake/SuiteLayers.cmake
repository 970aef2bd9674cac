# The layers held by the build: every target_link_libraries is checked against the layer table when
# the build is configured, and the tests (label "layers") scan every #include and show that an include
# of a folder the layer may not reach does not compile.
include(SuiteLayerTable)

# The layer folder of one of the project's targets, or "" (an outside or imported target, a target of
# no layer folder).
function(_suite_target_layer target out_var)
  set(layer "")
  if(TARGET "${target}")
    get_target_property(aliased "${target}" ALIASED_TARGET)
    if(aliased)
      set(target "${aliased}")
    endif()
    get_target_property(imported "${target}" IMPORTED)
    if(NOT imported)
      get_target_property(source_dir "${target}" SOURCE_DIR)
      file(RELATIVE_PATH folder "${CMAKE_SOURCE_DIR}" "${source_dir}")
      suite_layer_of("${folder}" layer)
    endif()
  endif()
  set(${out_var} "${layer}" PARENT_SCOPE)
endfunction()

function(_suite_directory_targets directory out_var)
  get_property(targets DIRECTORY "${directory}" PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirectories DIRECTORY "${directory}" PROPERTY SUBDIRECTORIES)
  foreach(subdirectory IN LISTS subdirectories)
    _suite_directory_targets("${subdirectory}" more)
    list(APPEND targets ${more})
  endforeach()
  set(${out_var} "${targets}" PARENT_SCOPE)
endfunction()

# Fails the configuration when a target of a layer folder links a target of a folder its layer may not
# reach. Call once every folder was read.
function(suite_check_layer_links)
  _suite_directory_targets("${CMAKE_SOURCE_DIR}" targets)
  set(faults "")
  foreach(target IN LISTS targets)
    _suite_target_layer("${target}" from)
    if(from STREQUAL "")
      continue()
    endif()
    get_target_property(type "${target}" TYPE)
    set(links "")
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(direct "${target}" LINK_LIBRARIES)
      if(direct)
        list(APPEND links ${direct})
      endif()
    endif()
    get_target_property(interface "${target}" INTERFACE_LINK_LIBRARIES)
    if(interface)
      list(APPEND links ${interface})
    endif()
    foreach(link IN LISTS links)
      if(link MATCHES "^\\$<LINK_ONLY:([^$<>]+)>$")
        set(link "${CMAKE_MATCH_1}")
      endif()
      _suite_target_layer("${link}" to)
      if(to STREQUAL "")
        continue()
      endif()
      suite_layer_allows("${from}" "${to}" allowed)
      if(NOT allowed)
        list(APPEND faults "  ${target} (${from}) links ${link} (${to})")
      endif()
    endforeach()
  endforeach()
  if(faults)
    list(REMOVE_DUPLICATES faults)
    string(JOIN "\n" text ${faults})
    message(FATAL_ERROR "Links against the layers (cmake/SuiteLayerTable.cmake):\n${text}")
  endif()
endfunction()

# A probe: a source of one line, `#include "<header>"`, compiled with the usage requirements of a
# library (as a source of that library's users would be). Each one is a target outside the default
# build, compiled by its test through the build tool.
#   suite_layer_probe(name LINKS library HEADER header [REACHES])
# Without REACHES the test passes when the compiler cannot find the header; with it, when the probe
# compiles (which shows that the probes themselves are sound).
function(suite_layer_probe name)
  cmake_parse_arguments(ARG "REACHES" "LINKS;HEADER" "" ${ARGN})
  if(NOT TARGET ${ARG_LINKS})
    return()
  endif()
  set(target layer_probe_${name})
  set(source "${CMAKE_BINARY_DIR}/layer_probes/${name}.cpp")
  file(CONFIGURE OUTPUT "${source}" CONTENT "#include \"${ARG_HEADER}\"\n")
  add_library(${target} OBJECT EXCLUDE_FROM_ALL "${source}")
  target_link_libraries(${target} PRIVATE ${ARG_LINKS})
  add_test(NAME layers_probe_${name}
    COMMAND "${CMAKE_COMMAND}" --build "${CMAKE_BINARY_DIR}" --target ${target})
  # The probes share the build tree with each other: one build tool at a time.
  set_tests_properties(layers_probe_${name} PROPERTIES LABELS layers RESOURCE_LOCK suite_build_tree)
  if(NOT ARG_REACHES)
    string(REGEX REPLACE "([][+.*()^$?|\\\\])" "\\\\\\1" header_pattern "${ARG_HEADER}")
    # g++ and clang word the missing header differently.
    set_tests_properties(layers_probe_${name} PROPERTIES
      PASS_REGULAR_EXPRESSION "${header_pattern}(: No such file or directory|' file not found)")
  endif()
endfunction()

# The first header of a folder, in name order, its inner folders' headers counted with its own but
# not those of a sub-library (an inner folder with a CMakeLists.txt) nor its tests ("" when it has
# none): a probe need not name a file that may be renamed.
function(_suite_first_header folder out_var)
  file(GLOB headers RELATIVE "${CMAKE_SOURCE_DIR}" "${CMAKE_SOURCE_DIR}/${folder}/*.h")
  file(GLOB inner LIST_DIRECTORIES true "${CMAKE_SOURCE_DIR}/${folder}/*")
  foreach(entry IN LISTS inner)
    get_filename_component(name "${entry}" NAME)
    if(IS_DIRECTORY "${entry}" AND NOT EXISTS "${entry}/CMakeLists.txt" AND NOT name STREQUAL "tests")
      file(GLOB inner_headers RELATIVE "${CMAKE_SOURCE_DIR}" "${entry}/*.h")
      list(APPEND headers ${inner_headers})
    endif()
  endforeach()
  list(SORT headers)
  set(first "")
  if(headers)
    list(GET headers 0 first)
  endif()
  set(${out_var} "${first}" PARENT_SCOPE)
endfunction()

# The layer tests: the include scan, and probes of includes that reach up or across, each beside one
# that reaches down with the same usage requirements.
function(suite_layer_tests)
  add_test(NAME layers_includes
    COMMAND "${CMAKE_COMMAND}" "-DSOURCE_DIR=${CMAKE_SOURCE_DIR}"
            -P "${CMAKE_SOURCE_DIR}/cmake/check_layer_includes.cmake")
  set_tests_properties(layers_includes PROPERTIES LABELS layers)

  # library, folder whose header must not be reached, folder whose header must be.
  set(cases
    "platform foundation platform"
    "foundation business foundation"
    "foundation console platform"
    "console qdf foundation"
    "qdf console foundation"
    "qdf business qdf"
    "business business/data_files qdf"
    "business parameters business"
    "business_data_files parameters business/data_files"
    "parameters storage_xml business"
    "decoder_core engine storage_xml"
    "business_data_io storage_xml business"
    "vorna_core foundation vorna"
    "foundation vorna foundation"
    "gui_framework gui/views gui/framework"
    "gui_app gui/views gui/app"
    "gui_app gui/app/program gui/app"
    "gui_dialogs gui/app gui/dialogs")
  foreach(case IN LISTS cases)
    string(REPLACE " " ";" case "${case}")
    list(GET case 0 library)
    list(GET case 1 above)
    list(GET case 2 below)
    _suite_first_header("${above}" above_header)
    _suite_first_header("${below}" below_header)
    if(above_header STREQUAL "" OR below_header STREQUAL "")
      continue()
    endif()
    string(REPLACE "/" "_" above_name "${above}")
    string(REPLACE "/" "_" below_name "${below}")
    suite_layer_probe(${library}_${above_name} LINKS ${library} HEADER "${above_header}")
    if(NOT TARGET layer_probe_${library}_${below_name})
      suite_layer_probe(${library}_${below_name} LINKS ${library} HEADER "${below_header}" REACHES)
    endif()
  endforeach()
  # The program's folder reaches all three GUI folders above the framework.
  foreach(below gui/app gui/views gui/dialogs)
    _suite_first_header("${below}" below_header)
    string(REPLACE "/" "_" below_name "${below}")
    if(NOT below_header STREQUAL "")
      suite_layer_probe(cormal_ins_program_${below_name} LINKS cormal_ins_program HEADER "${below_header}" REACHES)
    endif()
  endforeach()
endfunction()
