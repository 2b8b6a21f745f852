# The CUDA test build: test_cuda runs the back end's own sources
# (src/dru/cuda/*.cu), compiled by the host compiler against the stand-in
# runtime (standin/), as slot 1 of a test build of the runtime; the kernels
# run on the GPU-thread emulator (tests/gpu_emulator). Only the
# registration files and the back end are compiled again; every other engine
# object is shared with the production library. It runs on any machine,
# with or without a CUDA toolkit.
set(sx_cuda_test_dir ${CMAKE_CURRENT_LIST_DIR})
set_source_files_properties(${SX_CUDA_SOURCES} PROPERTIES LANGUAGE CXX)

set(sx_cuda_replaced "/src/dru/(devices|ops)[.]cpp[.]o$")
add_library(sx_vesk_cuda_standin STATIC
  $<FILTER:$<TARGET_OBJECTS:sx_vesk_objects>,EXCLUDE,${sx_cuda_replaced}>
  ${PROJECT_SOURCE_DIR}/src/dru/devices.cpp ${PROJECT_SOURCE_DIR}/src/dru/ops.cpp
  ${SX_CUDA_SOURCES} ${sx_cuda_test_dir}/standin/cuda_standin.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/gpu_emulator/gpu_emulator.cpp)
sx_target_defaults(sx_vesk_cuda_standin)
target_include_directories(sx_vesk_cuda_standin PUBLIC
  ${PROJECT_SOURCE_DIR}/include ${PROJECT_SOURCE_DIR}/src ${sx_cuda_test_dir}/standin
  ${CMAKE_CURRENT_SOURCE_DIR})
target_compile_definitions(sx_vesk_cuda_standin PRIVATE SX_VESK_BUILDING=1 SX_DRU_WITH_CUDA=1
                           SX_DRU_WITH_CUDA_OPERATORS=1)
target_link_libraries(sx_vesk_cuda_standin PUBLIC Threads::Threads ${SX_MATH_LIBRARY})

file(GLOB sx_cuda_tests CONFIGURE_DEPENDS ${sx_cuda_test_dir}/*_test.cpp)
# The whole-network test writes its model with the model writer: its
# objects, without the archive, which would bring the production engine
# objects along.
add_executable(test_cuda ${sx_cuda_tests} $<TARGET_OBJECTS:sx_vesk_modelwriter_objects>)
sx_target_defaults(test_cuda)
target_include_directories(test_cuda PRIVATE ${CMAKE_CURRENT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tools)
target_compile_definitions(test_cuda PRIVATE SX_VESK_BUILDING=1 SX_TEST_BINARY_DIR="${CMAKE_CURRENT_BINARY_DIR}")
target_link_libraries(test_cuda PRIVATE sx_test_support sx_vesk_cuda_standin GTest::gtest GTest::gtest_main)
# The stand-in's host-allocation failures (fail_host_allocation).
target_link_options(test_cuda PRIVATE -Wl,--wrap=malloc -Wl,--wrap=calloc)
gtest_discover_tests(test_cuda DISCOVERY_TIMEOUT 120 PROPERTIES TIMEOUT 600)

# test_cuda_runtime runs against the real CUDA runtime of the production
# build: on a machine without a GPU driver "gpu" fails with 820 and the
# listing shows the CPU only. Without a toolkit its tests are skipped.
file(GLOB sx_cuda_runtime_tests CONFIGURE_DEPENDS ${sx_cuda_test_dir}/runtime/*_test.cpp)
add_executable(test_cuda_runtime ${sx_cuda_runtime_tests})
sx_target_defaults(test_cuda_runtime)
target_include_directories(test_cuda_runtime PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(test_cuda_runtime PRIVATE sx_test_support sx_vesk_internal GTest::gtest GTest::gtest_main)
target_compile_definitions(test_cuda_runtime PRIVATE
  SX_TEST_WITH_CUDA=$<BOOL:${SX_WITH_CUDA}> SX_TEST_LIBRARY="$<TARGET_FILE:sx_vesk>")
# The PTX of the device-code modules, ':'-separated, for the PTX check.
if(SX_WITH_CUDA)
  target_compile_definitions(test_cuda_runtime PRIVATE
    SX_TEST_PTX_FILES="$<JOIN:$<TARGET_OBJECTS:sx_vesk_cuda_ptx>,:>")
  add_dependencies(test_cuda_runtime sx_vesk_cuda_ptx)
endif()
add_dependencies(test_cuda_runtime sx_vesk)
gtest_discover_tests(test_cuda_runtime DISCOVERY_TIMEOUT 120 PROPERTIES TIMEOUT 600)
