# A plain C program that links the shared library the way an application
# does, with no Node.js in the process.
add_executable(capi_plain_c_host ${CMAKE_CURRENT_LIST_DIR}/plain_c_host.c)
target_link_libraries(capi_plain_c_host PRIVATE sx_vesk)
add_test(NAME capi_plain_c_host COMMAND capi_plain_c_host)
