# Module-definition files of the Windows build, written from the tables in
# the source tree so that the names have one home:
#  - sx_write_cuda_def(path): the exports of sx_dru_impl_cuda, each import
#    name of src/dru/cuda/imports.inc standing for its sx_dru_cuda_ function
#    ("taabe73=sx_dru_cuda_device_create");
#  - sx_write_napi_def(path): the N-API functions of
#    platform/node/napi_functions.inc as exports of "node.exe", from which
#    the addon's delay-load import library is made.
set(SX_WINDOWS_DEFS_ROOT ${CMAKE_CURRENT_LIST_DIR}/..)

# Writes `path` only when its text changes, so dependants rebuild only then.
function(sx_write_if_changed path text)
  if(EXISTS ${path})
    file(READ ${path} old)
    if(old STREQUAL text)
      return()
    endif()
  endif()
  file(WRITE ${path} "${text}")
endfunction()

function(sx_write_cuda_def path)
  set(table ${SX_WINDOWS_DEFS_ROOT}/src/dru/cuda/imports.inc)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${table})
  file(STRINGS ${table} rows REGEX "^SX_DRU_CUDA_IMPORT\\(")
  set(text "LIBRARY sx_dru_impl_cuda.dll\nEXPORTS\n")
  set(count 0)
  foreach(row IN LISTS rows)
    if(NOT row MATCHES "^SX_DRU_CUDA_IMPORT\\(([a-z0-9_]+), ([a-z0-9_]+)\\)$")
      message(FATAL_ERROR "imports.inc: malformed row '${row}'")
    endif()
    string(APPEND text "  ${CMAKE_MATCH_1}=sx_dru_cuda_${CMAKE_MATCH_2}\n")
    math(EXPR count "${count} + 1")
  endforeach()
  if(NOT count EQUAL 51)
    message(FATAL_ERROR "imports.inc has ${count} rows, not 51")
  endif()
  sx_write_if_changed(${path} "${text}")
endfunction()

function(sx_write_napi_def path)
  set(table ${SX_WINDOWS_DEFS_ROOT}/platform/node/napi_functions.inc)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${table})
  file(STRINGS ${table} rows REGEX "^SX_NAPI_FUNCTION\\(")
  set(text "LIBRARY node.exe\nEXPORTS\n")
  foreach(row IN LISTS rows)
    if(NOT row MATCHES "^SX_NAPI_FUNCTION\\(([a-z0-9_]+)\\)$")
      message(FATAL_ERROR "napi_functions.inc: malformed row '${row}'")
    endif()
    string(APPEND text "  ${CMAKE_MATCH_1}\n")
  endforeach()
  sx_write_if_changed(${path} "${text}")
endfunction()
