# The Metal test build: the engine configured like the macOS build (slot 4
# of the device tables filled, slot 1 empty, "gpu" opening kind 4), linked
# with the project's stand-in for the message-sending runtime, Foundation,
# libdispatch and Metal (standin/). Only the registration files and the
# Metal back end are compiled again; every other engine object is shared
# with the production library.
set(sx_metal_test_dir ${CMAKE_CURRENT_LIST_DIR})
set(sx_metal_gen ${CMAKE_CURRENT_BINARY_DIR}/metal_test)

file(GLOB sx_metal_standin_sources CONFIGURE_DEPENDS ${sx_metal_test_dir}/standin/*.cpp)
add_library(sx_metal_standin STATIC ${sx_metal_standin_sources} ${CMAKE_CURRENT_SOURCE_DIR}/gpu_emulator/gpu_emulator.cpp)
sx_target_defaults(sx_metal_standin)
target_include_directories(sx_metal_standin PUBLIC ${sx_metal_test_dir} ${PROJECT_SOURCE_DIR}/src
                           ${PROJECT_SOURCE_DIR}/include ${CMAKE_CURRENT_SOURCE_DIR})

# The kernels: every src/dru/metal/*.metal (and the tests' own, here)
# compiled as C++ over the prelude's stand-in side; each enrolls its kernels
# in the stand-in's library when the program starts (so they are linked
# into the program itself, not taken from an archive).
file(GLOB sx_metal_kernel_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/dru/metal/*.metal
     ${sx_metal_test_dir}/*.metal)
set_source_files_properties(${sx_metal_kernel_sources} PROPERTIES LANGUAGE CXX)

# The stand-in library image: the kernel names in operator order.
add_executable(sx_metal_write_library_image ${sx_metal_test_dir}/write_library_image.cpp)
sx_target_defaults(sx_metal_write_library_image)
target_link_libraries(sx_metal_write_library_image PRIVATE sx_metal_standin)
add_custom_command(OUTPUT ${sx_metal_gen}/sx_vesk.metallib
  COMMAND ${CMAKE_COMMAND} -E make_directory ${sx_metal_gen}
  COMMAND sx_metal_write_library_image ${sx_metal_gen}/sx_vesk.metallib
  DEPENDS sx_metal_write_library_image
  VERBATIM)
sx_embed_bytes(${sx_metal_gen}/sx_vesk.metallib ${sx_metal_gen}/metal_library_image.inc)

add_library(sx_vesk_metal_registry OBJECT
  ${PROJECT_SOURCE_DIR}/src/dru/devices.cpp ${PROJECT_SOURCE_DIR}/src/dru/ops.cpp ${PROJECT_SOURCE_DIR}/src/dru/context.cpp
  ${SX_METAL_SOURCES} ${sx_metal_gen}/metal_library_image.inc)
sx_target_defaults(sx_vesk_metal_registry)
target_include_directories(sx_vesk_metal_registry PRIVATE ${PROJECT_SOURCE_DIR}/include ${PROJECT_SOURCE_DIR}/src
                           ${sx_metal_gen})
target_compile_definitions(sx_vesk_metal_registry PRIVATE SX_VESK_BUILDING=1 SX_DRU_WITH_METAL=1
                           SX_DRU_WITH_METAL_OPERATORS=1)
# Like the macOS build, it carries no CUDA back end, whatever the host build has.
target_compile_options(sx_vesk_metal_registry PRIVATE -USX_DRU_WITH_CUDA)

set(sx_metal_replaced "/src/dru/(devices|ops|context)[.]cpp[.]o$")
file(GLOB sx_metal_tests CONFIGURE_DEPENDS ${sx_metal_test_dir}/*_test.cpp)
add_executable(test_metal ${sx_metal_tests} ${sx_metal_kernel_sources}
  $<FILTER:$<TARGET_OBJECTS:sx_vesk_objects>,EXCLUDE,${sx_metal_replaced}>
  $<TARGET_OBJECTS:sx_vesk_metal_registry>)
sx_target_defaults(test_metal)
target_include_directories(test_metal PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
# The engine objects above define every engine symbol, so nothing is taken
# from the internal archive that the model writer brings along.
target_link_libraries(test_metal PRIVATE sx_test_support sx_metal_standin sx_vesk_modelwriter GTest::gtest GTest::gtest_main)
target_compile_definitions(test_metal PRIVATE
  SX_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/data"
  SX_TEST_BINARY_DIR="${CMAKE_CURRENT_BINARY_DIR}")
gtest_discover_tests(test_metal DISCOVERY_TIMEOUT 120 PROPERTIES TIMEOUT 600)
