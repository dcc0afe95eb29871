# Checks that each source folder includes only what its layer may see:
#   cmake -DSOURCE_DIR=<tree> -P cmake/CheckLayers.cmake
# Fails (with the offending lines) when a folder includes a project header of
# a folder above it or beside it, or when a folder outside platform/ui, app/
# and plugins/ includes a Qt header. The layers, lowest first:
#   platform/base <- text <- lexer, editor <- lexer/adapter <- widgets <- app <- plugins
# with platform/ui beside platform/base for app/ and plugins/ only. editor/
# does not see lexer/: what needs both (the lexer adapter) lives above them,
# in lexer/adapter, a layer of its own inside lexer/ that lexer/ cannot see.
# A folder's files are those below it that no layer inside it claims, and a
# header belongs to the innermost layer folder that holds it.
# tests/, bench/ and tools/ are not layers: they may include anything.
if(NOT SOURCE_DIR)
  message(FATAL_ERROR "SOURCE_DIR not set")
endif()

# folder | project folders its files may include
set(layers
  "platform/base|platform/base"
  "platform/ui|platform/ui platform/base"
  "text|text platform/base"
  "lexer|lexer text platform/base"
  "editor|editor text platform/base"
  "lexer/adapter|lexer/adapter lexer editor text platform/base"
  "widgets|widgets editor text platform/base"
  "app|app widgets lexer/adapter editor lexer text platform/ui platform/base"
  "plugins|plugins app widgets lexer/adapter editor lexer text platform/ui platform/base")
set(qt_allowed platform/ui app plugins)
set(project_roots platform text lexer editor widgets app plugins)

set(layer_folders "")
foreach(entry ${layers})
  string(REGEX REPLACE "\\|.*" "" folder "${entry}")
  list(APPEND layer_folders "${folder}")
endforeach()

# The innermost layer folder holding a path (a file or a header), or "".
function(owning_layer path out)
  set(best "")
  foreach(f ${layer_folders})
    string(LENGTH "${f}" flen)
    string(LENGTH "${best}" blen)
    if(path MATCHES "^${f}/" AND flen GREATER blen)
      set(best "${f}")
    endif()
  endforeach()
  set(${out} "${best}" PARENT_SCOPE)
endfunction()

set(violations "")
foreach(entry ${layers})
  string(REPLACE "|" ";" parts "${entry}")
  list(GET parts 0 folder)
  list(GET parts 1 allowed)
  string(REPLACE " " ", " allowed_text "${allowed}")
  string(REPLACE " " ";" allowed "${allowed}")
  file(GLOB_RECURSE files "${SOURCE_DIR}/${folder}/*.h" "${SOURCE_DIR}/${folder}/*.cpp" "${SOURCE_DIR}/${folder}/*.inc")
  list(FIND qt_allowed "${folder}" qt_index)
  foreach(path ${files})
    file(RELATIVE_PATH rel "${SOURCE_DIR}" "${path}")
    owning_layer("${rel}" owner)
    if(NOT owner STREQUAL folder)
      continue()
    endif()
    file(STRINGS "${path}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
    foreach(line ${includes})
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]*)[>\"].*" "\\1" header "${line}")
      # Qt's headers: QWidget, QtCore/QString and the like.
      if(header MATCHES "^Q[A-Za-z]" AND qt_index EQUAL -1)
        list(APPEND violations "${rel}: ${line} (Qt outside platform/ui, app/ and plugins/)")
        continue()
      endif()
      string(REGEX MATCH "^[a-z_]+" root "${header}")
      list(FIND project_roots "${root}" root_index)
      if(root_index EQUAL -1)
        continue()
      endif()
      owning_layer("${header}" header_layer)
      list(FIND allowed "${header_layer}" allowed_index)
      set(ok FALSE)
      if(NOT allowed_index EQUAL -1)
        set(ok TRUE)
      endif()
      if(NOT ok)
        list(APPEND violations "${rel}: ${line} (${folder}/ may include only: ${allowed_text})")
      endif()
    endforeach()
  endforeach()
endforeach()

if(violations)
  list(JOIN violations "\n  " text)
  message(FATAL_ERROR "Includes across the layers:\n  ${text}")
endif()
message(STATUS "Layers kept")
