# The layers of the suite: which folders each folder may include and link. A folder always reaches
# itself; everything else it reaches is below it. Read by the build (link check, probes) and by
# check_layer_includes.cmake (the include scan), so both judge by this one table.
#
# From the bottom: platform; foundation; console and qdf; business, then its file services and the
# template data engine of the analyser and the exporters; parameters; storage_xml; the programs' folders and
# the GUI's framework, with the GUI's other folders above the framework, and the GUI program's own
# folder above those. vorna stands alone; only the
# engine links it.

set(SUITE_LAYER_FOLDERS
  platform foundation console qdf business business/data_files business/data_io business/gnss_engine
  parameters storage_xml vorna engine skylane decoder analyser importers exporters
  gui/framework gui/app gui/views gui/dialogs gui/app/program)

set(SUITE_LAYER_BELOW_platform "")
set(SUITE_LAYER_BELOW_foundation platform)
set(SUITE_LAYER_BELOW_console foundation platform)
set(SUITE_LAYER_BELOW_qdf foundation platform)
set(SUITE_LAYER_BELOW_business console qdf foundation platform)
set(SUITE_LAYER_BELOW_business/data_files business ${SUITE_LAYER_BELOW_business})
set(SUITE_LAYER_BELOW_parameters business/data_files ${SUITE_LAYER_BELOW_business/data_files})
set(SUITE_LAYER_BELOW_storage_xml parameters ${SUITE_LAYER_BELOW_parameters})
set(SUITE_LAYER_BELOW_vorna "")
foreach(program_folder skylane decoder analyser importers exporters gui/framework)
  set(SUITE_LAYER_BELOW_${program_folder} storage_xml ${SUITE_LAYER_BELOW_storage_xml})
endforeach()
# The template data engine and the data-file table with its UTC search, shared by the analyser and
# the template exporter.
set(SUITE_LAYER_BELOW_business/data_io business ${SUITE_LAYER_BELOW_business})
list(APPEND SUITE_LAYER_BELOW_analyser business/data_io)
list(APPEND SUITE_LAYER_BELOW_exporters business/data_io)
# The GNSS engine interface, shared by the engine and the GNSS engine adapter.
set(SUITE_LAYER_BELOW_business/gnss_engine business ${SUITE_LAYER_BELOW_business})
list(APPEND SUITE_LAYER_BELOW_skylane business/gnss_engine)
set(SUITE_LAYER_BELOW_engine business/gnss_engine vorna storage_xml ${SUITE_LAYER_BELOW_storage_xml})
foreach(gui_folder gui/app gui/views gui/dialogs)
  set(SUITE_LAYER_BELOW_${gui_folder} gui/framework ${SUITE_LAYER_BELOW_gui/framework})
endforeach()
# The program CormalIns composes the three GUI folders above the framework.
set(SUITE_LAYER_BELOW_gui/app/program gui/app gui/views gui/dialogs gui/framework ${SUITE_LAYER_BELOW_gui/framework})

# The layer folder that holds a path relative to the repository's root (the longest folder of the
# table that begins it), or "" when no layer holds it (bench/, cmake/, a program's own headers).
function(suite_layer_of path out_var)
  set(best "")
  set(best_length 0)
  foreach(folder IN LISTS SUITE_LAYER_FOLDERS)
    string(LENGTH "${folder}/" length)
    string(SUBSTRING "${path}/" 0 ${length} head)
    if(head STREQUAL "${folder}/" AND length GREATER best_length)
      set(best "${folder}")
      set(best_length ${length})
    endif()
  endforeach()
  set(${out_var} "${best}" PARENT_SCOPE)
endfunction()

# True in out_var when a file of folder `from` may include or link folder `to`.
function(suite_layer_allows from to out_var)
  set(allowed FALSE)
  if(from STREQUAL to)
    set(allowed TRUE)
  else()
    list(FIND SUITE_LAYER_BELOW_${from} "${to}" index)
    if(index GREATER_EQUAL 0)
      set(allowed TRUE)
    endif()
  endif()
  set(${out_var} ${allowed} PARENT_SCOPE)
endfunction()
