# Every propagation tag in the sources is a seven-digit lower-case hex text.
add_test(NAME error_tags_well_formed
         COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${PROJECT_SOURCE_DIR} -P ${PROJECT_SOURCE_DIR}/tools/check_error_tags.cmake)
