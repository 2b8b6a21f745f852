# The library as other projects take it: installed (pkg-config and the CMake
# package) and as a subdirectory of a parent project.
find_program(PKG_CONFIG_EXECUTABLE pkg-config)
if(SX_INSTALL AND PKG_CONFIG_EXECUTABLE AND CMAKE_SYSTEM_NAME STREQUAL "Linux")
  set(sx_consumer_flags "")
  if(SX_SANITIZE)
    set(sx_consumer_flags "-fsanitize=address,undefined -fno-sanitize-recover=undefined")
  endif()
  set(sx_consumer_env "CC=${CMAKE_C_COMPILER}" "CXX=${CMAKE_CXX_COMPILER}" "CONSUMER_FLAGS=${sx_consumer_flags}")
  add_test(NAME install_consumers
           COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/consumers.sh installed ${PROJECT_BINARY_DIR}
                   ${CMAKE_INSTALL_LIBDIR} ${CMAKE_CURRENT_BINARY_DIR}/install_consumers)
  add_test(NAME embedded_subdirectory
           COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/consumers.sh embedded ${PROJECT_SOURCE_DIR}
                   $<TARGET_FILE:sx_vesk_make_model> ${CMAKE_CURRENT_BINARY_DIR}/embedded_subdirectory)
  set_tests_properties(install_consumers embedded_subdirectory PROPERTIES
                       ENVIRONMENT "${sx_consumer_env}" TIMEOUT 1200)
endif()
