# Checks that no file under src/ includes a header of a folder above its
# own in the order of cmake/layers.txt (top first), and that README.md's
# layout section names that order. Run as
#   cmake -DROOT=<source tree> -P tools/check_layers.cmake
# (the CTest test "layers"); prints every include that goes up and fails
# if there is one.
#
# An include is checked where it names a file of src/: a path from src/
# ("text/token.h", <text/token.h>) or one relative to the including file
# ("../engine/engine.h", "ja.h"), read in that order as the compiler would
# with src/ on its include path. Anything else is outside the floors and
# not checked: system and dependency headers, and the test build's
# stand-ins that src/dru reaches through the test build's include paths
# ("gpu_emulator/...", "standin/...", "cuda_standin.h", under tests/) or
# generated files ("metal_library_image.inc"); those exist in no src/
# folder, so they are neither a floor nor above one.
cmake_minimum_required(VERSION 3.20)

if(NOT ROOT)
  get_filename_component(ROOT ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)
endif()
set(src ${ROOT}/src)

file(STRINGS ${ROOT}/cmake/layers.txt lines)
set(floors "")
foreach(line IN LISTS lines)
  string(STRIP "${line}" line)
  if(line STREQUAL "" OR line MATCHES "^#")
    continue()
  endif()
  if(NOT IS_DIRECTORY ${src}/${line})
    message(FATAL_ERROR "cmake/layers.txt names src/${line}, which does not exist")
  endif()
  list(APPEND floors ${line})
endforeach()

# Every folder of src/ has its place in the order.
file(GLOB entries RELATIVE ${src} ${src}/*)
foreach(entry IN LISTS entries)
  if(IS_DIRECTORY ${src}/${entry} AND NOT entry IN_LIST floors)
    message(FATAL_ERROR "src/${entry} has no place in cmake/layers.txt")
  endif()
endforeach()

set(violations "")
set(checked 0)
list(LENGTH floors count)
math(EXPR last "${count} - 1")
foreach(index RANGE ${last})
  list(GET floors ${index} floor)
  file(GLOB_RECURSE files ${src}/${floor}/*)
  foreach(file IN LISTS files)
    if(NOT file MATCHES "\\.(h|hpp|c|cc|cpp|cu|cuh|inc|m|mm|metal)$")
      continue()
    endif()
    get_filename_component(dir ${file} DIRECTORY)
    file(STRINGS ${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"][^>\"]+[>\"]")
    foreach(include IN LISTS includes)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*([<\"])([^>\"]+)[>\"].*$" "\\1;\\2" parts "${include}")
      list(GET parts 0 quote)
      list(GET parts 1 name)
      set(target "")
      if(quote STREQUAL "\"" AND EXISTS ${dir}/${name} AND NOT IS_DIRECTORY ${dir}/${name})
        get_filename_component(target ${dir}/${name} ABSOLUTE)
      elseif(EXISTS ${src}/${name} AND NOT IS_DIRECTORY ${src}/${name})
        get_filename_component(target ${src}/${name} ABSOLUTE)
      endif()
      if(target STREQUAL "")
        continue()
      endif()
      file(RELATIVE_PATH relative ${src} ${target})
      string(REGEX REPLACE "/.*$" "" folder "${relative}")
      list(FIND floors "${folder}" above)
      math(EXPR checked "${checked} + 1")
      if(above GREATER_EQUAL 0 AND above LESS index)
        file(RELATIVE_PATH shown ${ROOT} ${file})
        list(APPEND violations "${shown}: #include of src/${relative} (${floor} is below ${folder})")
      endif()
    endforeach()
  endforeach()
endforeach()

# README.md's layout section names the same order, as a list in brackets.
file(READ ${ROOT}/README.md readme)
string(REPLACE ";" ",[ \n]+" order_pattern "${floors}")
if(NOT readme MATCHES "\\(${order_pattern}\\)")
  list(JOIN floors ", " order)
  list(APPEND violations "README.md: its layout section does not name the order (${order})")
endif()

if(violations)
  list(JOIN violations "\n  " text)
  list(JOIN floors ", " order)
  message(FATAL_ERROR "the floors of src/ in the order ${order} (cmake/layers.txt) do not hold:\n  ${text}")
endif()
message(STATUS "layers: ${checked} includes of src/ files, none going up (${count} floors)")
