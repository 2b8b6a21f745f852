# A plain C program that links the shared library the way an application
# does, with no Node.js in the process.
add_executable(capi_plain_c_host ${CMAKE_CURRENT_LIST_DIR}/plain_c_host.c)
sx_target_defaults(capi_plain_c_host)
target_link_libraries(capi_plain_c_host PRIVATE sx_vesk)
add_test(NAME capi_plain_c_host COMMAND capi_plain_c_host)

# A program exporting napi_module_register alone (to the library, through
# ENABLE_EXPORTS): no N-API host, so nothing is registered.
add_executable(capi_partial_napi_host ${CMAKE_CURRENT_LIST_DIR}/partial_napi_host.c)
sx_target_defaults(capi_partial_napi_host)
set_target_properties(capi_partial_napi_host PROPERTIES ENABLE_EXPORTS ON)
target_link_libraries(capi_partial_napi_host PRIVATE sx_vesk ${CMAKE_DL_LIBS})
add_test(NAME capi_partial_napi_host COMMAND capi_partial_napi_host)

# The shared library exports exactly the header's functions, and the
# addon's registration entry where the addon is built in.
if(CMAKE_NM)
  set(sx_addon_entry "")
  if(NODE_API_INCLUDE_DIR)
    set(sx_addon_entry napi_register_module_v1)
  endif()
  add_test(NAME capi_exported_symbols
           COMMAND ${CMAKE_COMMAND} -DNM=${CMAKE_NM} -DLIBRARY=$<TARGET_FILE:sx_vesk>
                   -DHEADER=${PROJECT_SOURCE_DIR}/include/sx_vesk.h -DALSO=${sx_addon_entry}
                   -P ${CMAKE_CURRENT_LIST_DIR}/exported_symbols.cmake)
endif()

# Every value from -1 to 255 through sx_status_to_string from C, under this
# build's sanitizers and, where clang is at hand, under clang's, whose
# undefined-behaviour checks include loads of an enumeration.
add_executable(capi_status_names ${CMAKE_CURRENT_LIST_DIR}/status_names.c)
sx_target_defaults(capi_status_names)
target_link_libraries(capi_status_names PRIVATE sx_vesk)
add_test(NAME capi_status_names COMMAND capi_status_names)
find_program(SX_CLANG clang)
find_program(SX_CLANGXX clang++)
if(SX_CLANG AND SX_CLANGXX)
  add_test(NAME capi_status_names_clang_ubsan
           COMMAND ${CMAKE_COMMAND} -DCLANG=${SX_CLANG} -DCLANGXX=${SX_CLANGXX} -DROOT=${PROJECT_SOURCE_DIR}
                   -DWORK=${CMAKE_CURRENT_BINARY_DIR}/status_names_clang
                   -P ${CMAKE_CURRENT_LIST_DIR}/status_names_clang.cmake)
endif()
