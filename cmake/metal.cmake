# ---------------------------------------------------------------------------
# Metal back end (src/dru/metal/), included by the top-level CMakeLists.txt
# in its GPU back-end section, once the engine's targets exist.
#
# The back end is part of the engine only in the macOS build, where "gpu"
# opens Metal (kind 4). Everywhere else its sources are left out, and the
# Linux test build compiles them separately against the stand-in runtime
# (tests/metal/tests.cmake).
file(GLOB SX_METAL_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/dru/metal/*.cpp)

# Generates OUTPUT, the bytes of INPUT as an #include-able list.
function(sx_embed_bytes input output)
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -DINPUT=${input} -DOUTPUT=${output} -P ${PROJECT_SOURCE_DIR}/cmake/embed_bytes.cmake
    DEPENDS ${input} ${PROJECT_SOURCE_DIR}/cmake/embed_bytes.cmake
    VERBATIM)
endfunction()

if(APPLE)
  # The kernels: every src/dru/metal/*.metal compiled by the Metal compiler
  # (the language version that has the SIMD-group functions and 64-bit
  # integers the kernels use) with fast math off (the compiler's default is
  # on, and the kernels must match the reference arithmetic), one .air each,
  # linked into one library image that is embedded in the engine
  # (metal_library.cpp includes its bytes). The sources include the kernel
  # prelude, its tables and the shared arithmetic (dru/arith.h), hence the
  # include path and the dependencies. This branch is written for the macOS
  # build and not built elsewhere: the Linux test build compiles the same
  # sources as C++ (tests/metal/tests.cmake).
  file(GLOB SX_METAL_KERNEL_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/dru/metal/*.metal)
  set(sx_metal_kernel_headers ${PROJECT_SOURCE_DIR}/src/dru/metal/kernel_prelude.h
      ${PROJECT_SOURCE_DIR}/src/dru/metal/kernel_tables.h ${PROJECT_SOURCE_DIR}/src/dru/arith.h
      ${PROJECT_SOURCE_DIR}/src/dru/fixed_point_tables.inc)
  set(sx_metal_dir ${PROJECT_BINARY_DIR}/metal)
  set(sx_metal_air "")
  foreach(kernel IN LISTS SX_METAL_KERNEL_SOURCES)
    get_filename_component(stem ${kernel} NAME_WE)
    add_custom_command(OUTPUT ${sx_metal_dir}/${stem}.air
      COMMAND ${CMAKE_COMMAND} -E make_directory ${sx_metal_dir}
      COMMAND xcrun -sdk macosx metal -std=macos-metal2.3 -c -fno-fast-math -I ${PROJECT_SOURCE_DIR}/src ${kernel}
              -o ${sx_metal_dir}/${stem}.air
      DEPENDS ${kernel} ${sx_metal_kernel_headers}
      VERBATIM)
    list(APPEND sx_metal_air ${sx_metal_dir}/${stem}.air)
  endforeach()
  add_custom_command(OUTPUT ${sx_metal_dir}/sx_vesk.metallib
    COMMAND xcrun -sdk macosx metallib ${sx_metal_air} -o ${sx_metal_dir}/sx_vesk.metallib
    DEPENDS ${sx_metal_air}
    VERBATIM)
  sx_embed_bytes(${sx_metal_dir}/sx_vesk.metallib ${sx_metal_dir}/metal_library_image.inc)
  target_sources(sx_vesk_objects PRIVATE ${SX_METAL_SOURCES} ${sx_metal_dir}/metal_library_image.inc)
  target_include_directories(sx_vesk_objects PRIVATE ${sx_metal_dir})
  target_compile_definitions(sx_vesk_objects PUBLIC SX_DRU_WITH_METAL=1 SX_DRU_WITH_METAL_OPERATORS=1)
  target_compile_definitions(sx_vesk_internal PUBLIC SX_DRU_WITH_METAL=1 SX_DRU_WITH_METAL_OPERATORS=1)
  set(sx_metal_libraries "-framework Metal" "-framework Foundation" objc)
  target_link_libraries(sx_vesk PRIVATE ${sx_metal_libraries})
  target_link_libraries(sx_vesk_internal PUBLIC ${sx_metal_libraries})
endif()
