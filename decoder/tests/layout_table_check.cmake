# The telegram table's generator on tables it must refuse, each stopping the configuration with the
# table's line and the reason, and on one that it turns into the X-macros.
#   cmake -DGENERATOR=<pelkor_layouts.cmake> -DWORK=<folder> -P layout_table_check.cmake
cmake_minimum_required(VERSION 3.25)
if(DEFINED TABLE)
  include("${GENERATOR}")
  pelkor_layout_table("${TABLE}" "${OUTPUT}")
  return()
endif()

function(run_generator text out_result out_error)
  file(WRITE "${WORK}/table.txt" "${text}\n")
  file(REMOVE "${WORK}/table.h")
  execute_process(COMMAND "${CMAKE_COMMAND}" "-DGENERATOR=${GENERATOR}" "-DTABLE=${WORK}/table.txt"
    "-DOUTPUT=${WORK}/table.h" -P "${CMAKE_CURRENT_LIST_FILE}"
    RESULT_VARIABLE result ERROR_VARIABLE error)
  string(REGEX REPLACE "[ \t\r\n]+" " " error "${error}")
  set(${out_result} "${result}" PARENT_SCOPE)
  set(${out_error} "${error}" PARENT_SCOPE)
endfunction()

# Each table with the end of the message it must give.
set(refused
  "    4 value float32" "table.txt:1: a field before any layout"
  "layout A a version\n    4 value float16" "table.txt:2: the type float16 is not a wire type"
  "layout A a version\n    4 value float32\nlayout A a version" "table.txt:3: the layout A is given twice"
  "telegram A 0x01 0x10 7 sumUnsigned notListed B" "table.txt:1: the telegram A names no layout of the table"
  "layout A a version\n    4 value float32 x" "table.txt:2: not a layout, a field or a telegram: '    4 value float32 x'"
)
set(failures 0)
list(LENGTH refused count)
math(EXPR last "${count} - 1")
foreach(index RANGE 0 ${last} 2)
  math(EXPR reason_index "${index} + 1")
  list(GET refused ${index} text)
  list(GET refused ${reason_index} reason)
  string(REGEX REPLACE "[ \t\r\n]+" " " reason "${reason}")
  run_generator("${text}" result error)
  string(FIND "${error}" "${reason}" found)
  if(result EQUAL 0 OR found LESS 0 OR EXISTS "${WORK}/table.h")
    message(SEND_ERROR "not refused as '${reason}': exit ${result}, ${error}")
    math(EXPR failures "${failures} + 1")
  endif()
endforeach()

run_generator("# a comment\nlayout A a version\n    4 value float32\n\n    8 label char[4]\ntelegram A 0x01 0x10 14 sumUnsigned notListed A\ntelegram B 0x02 0x10 0 sumUnsigned notListed None variable" result error)
if(NOT result EQUAL 0)
  message(SEND_ERROR "a sound table refused: ${error}")
else()
  file(READ "${WORK}/table.h" header)
  string(REGEX REPLACE "[ \t\r\n\\\\]+" " " header "${header}")
  foreach(expected "#define PELKOR_LAYOUT_A(F, A) F(4, float, value) A(8, char, label, 4) #define"
                   "#define PELKOR_LAYOUTS(L) L(A, a, version) #define"
                   "#define PELKOR_TELEGRAMS(T, TV) T(A, 0x01, 0x10, 14, sumUnsigned, notListed, A) TV(B, 0x02, 0x10, 0, sumUnsigned, notListed, None)")
    string(FIND "${header}" "${expected}" found)
    if(found LESS 0)
      message(SEND_ERROR "the header lacks '${expected}': ${header}")
    endif()
  endforeach()
endif()
