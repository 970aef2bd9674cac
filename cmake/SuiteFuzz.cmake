# Fuzz targets: libFuzzer executables, built with clang when SUITE_BUILD_FUZZ is ON (scripts/fuzz.sh
# configures a tree of its own for them and builds the target suite_fuzz).

if(SUITE_BUILD_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "SUITE_BUILD_FUZZ needs clang: configure with -DCMAKE_CXX_COMPILER=clang++")
  endif()
  # Every library a fuzz target links is instrumented for coverage and checked by the sanitizers.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
  add_custom_target(suite_fuzz)
  set_property(GLOBAL PROPERTY SUITE_FUZZ_LIST "")

  # Writes fuzz-targets.txt in the build tree once every folder was read: one line per target,
  # "name<TAB>executable<TAB>seed corpus folder (may be empty)".
  function(_suite_fuzz_write_list)
    get_property(entries GLOBAL PROPERTY SUITE_FUZZ_LIST)
    string(JOIN "\n" content ${entries})
    file(GENERATE OUTPUT "${CMAKE_BINARY_DIR}/fuzz-targets.txt" CONTENT "${content}\n")
  endfunction()
  cmake_language(DEFER DIRECTORY "${CMAKE_SOURCE_DIR}" CALL _suite_fuzz_write_list)
endif()

# Declare a libFuzzer target (nothing when SUITE_BUILD_FUZZ is OFF).
#   suite_fuzz_target(name SOURCES file... [DEPS lib...] [CORPUS seed-folder])
function(suite_fuzz_target name)
  if(NOT SUITE_BUILD_FUZZ)
    return()
  endif()
  cmake_parse_arguments(ARG "" "CORPUS" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  suite_target_options(${name})
  add_dependencies(suite_fuzz ${name})
  set_property(GLOBAL APPEND PROPERTY SUITE_FUZZ_LIST "${name}\t$<TARGET_FILE:${name}>\t${ARG_CORPUS}")
endfunction()
