# The Node.js addon's tests run with Node's own test runner.
find_program(NODE_EXECUTABLE node)
if(NODE_EXECUTABLE AND NODE_API_INCLUDE_DIR)
  set(sx_node_env "SX_VESK_ADDON=${PROJECT_BINARY_DIR}/sx_vesk.node"
                  "SX_VESK_TEST_TMP=${CMAKE_CURRENT_BINARY_DIR}")
  if(TARGET sx_vesk_make_model)
    list(APPEND sx_node_env "SX_VESK_MAKE_MODEL=$<TARGET_FILE:sx_vesk_make_model>")
  endif()
  if(SX_SANITIZE)
    # Node itself is not instrumented: the sanitizer runtime must be loaded
    # first, and only the library's own faults are of interest.
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libasan.so
                    OUTPUT_VARIABLE sx_libasan OUTPUT_STRIP_TRAILING_WHITESPACE)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libubsan.so
                    OUTPUT_VARIABLE sx_libubsan OUTPUT_STRIP_TRAILING_WHITESPACE)
    list(APPEND sx_node_env "LD_PRELOAD=${sx_libasan} ${sx_libubsan}" "ASAN_OPTIONS=detect_leaks=0")
  endif()
  add_test(NAME node_addon COMMAND ${NODE_EXECUTABLE} --test ${CMAKE_CURRENT_LIST_DIR}/)
  set_tests_properties(node_addon PROPERTIES ENVIRONMENT "${sx_node_env}" TIMEOUT 600)
endif()
