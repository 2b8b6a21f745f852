# ---------------------------------------------------------------------------
# CUDA back end (src/dru/cuda/), included by the top-level CMakeLists.txt
# between collecting the engine's sources and defining its targets; the
# engine targets then take the back end with sx_cuda_attach().
#
# Optional on Linux: where check_language finds nvcc, the engine carries the
# CUDA device (kind 1), its sources (*.cu) built by nvcc and the CUDA runtime
# linked statically, so the library depends on no shared CUDA runtime and
# still loads and runs on the CPU where CUDA is missing. Without a toolkit
# slot 1 stays empty and "gpu" fails with 820. SX_REQUIRE_CUDA (set by CI)
# makes a missing toolkit a configure error. The Linux test build compiles
# the same sources with the host compiler against the stand-in runtime
# (tests/cuda/tests.cmake), toolkit or not.
option(SX_REQUIRE_CUDA "Fail to configure when no CUDA toolkit is found" OFF)
set(SX_CUDA_ARCHITECTURES "75" CACHE STRING
    "CUDA architectures of the device code: each N gives sm_N machine code plus compute_N PTX")
file(GLOB SX_CUDA_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/dru/cuda/*.cu)

set(SX_WITH_CUDA OFF)
if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
  include(CheckLanguage)
  check_language(CUDA)
  if(CMAKE_CUDA_COMPILER)
    set(CMAKE_CUDA_ARCHITECTURES ${SX_CUDA_ARCHITECTURES})
    if(NOT CMAKE_CUDA_HOST_COMPILER)
      set(CMAKE_CUDA_HOST_COMPILER ${CMAKE_CXX_COMPILER})
    endif()
    enable_language(CUDA)
    find_package(CUDAToolkit REQUIRED)
    set(SX_WITH_CUDA ON)
  endif()
endif()

if(NOT SX_WITH_CUDA)
  if(SX_REQUIRE_CUDA)
    message(FATAL_ERROR "SX_REQUIRE_CUDA is set but no CUDA compiler (nvcc) was found")
  endif()
  message(STATUS "CUDA device: no CUDA toolkit found, building without it (\"gpu\" fails with 820)")
  function(sx_cuda_attach)
  endfunction()
  return()
endif()

message(STATUS "CUDA device: built by ${CMAKE_CUDA_COMPILER} for architectures ${CMAKE_CUDA_ARCHITECTURES}")
add_compile_definitions(SX_DRU_WITH_CUDA=1)

add_library(sx_vesk_cuda OBJECT ${SX_CUDA_SOURCES})
set_target_properties(sx_vesk_cuda PROPERTIES
  CUDA_STANDARD 17 CUDA_STANDARD_REQUIRED ON CUDA_EXTENSIONS OFF
  POSITION_INDEPENDENT_CODE ON CUDA_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
target_include_directories(sx_vesk_cuda PRIVATE
  ${CMAKE_SOURCE_DIR}/include ${CMAKE_SOURCE_DIR}/src ${PTHREADPOOL_INCLUDE_DIR})
target_compile_definitions(sx_vesk_cuda PRIVATE SX_VESK_BUILDING=1)
# The project's compile options are host-compiler options, which nvcc passes
# on. Device code uses the legacy default stream (never per-thread), no fast
# math and no contraction into multiply-add.
get_property(sx_host_options DIRECTORY PROPERTY COMPILE_OPTIONS)
set(sx_cuda_options --default-stream=legacy -fmad=false)
foreach(option IN LISTS sx_host_options)
  if(option MATCHES "^-fsanitize=(.*)$")
    string(REPLACE "," ";" sx_parts "${CMAKE_MATCH_1}")
    foreach(part IN LISTS sx_parts)
      list(APPEND sx_cuda_options "-Xcompiler=-fsanitize=${part}")
    endforeach()
  else()
    list(APPEND sx_cuda_options "-Xcompiler=${option}")
  endif()
endforeach()
set_property(TARGET sx_vesk_cuda PROPERTY COMPILE_OPTIONS ${sx_cuda_options})

# Adds the back end's objects and the static CUDA runtime to engine targets.
function(sx_cuda_attach)
  foreach(target IN LISTS ARGN)
    target_sources(${target} PRIVATE $<TARGET_OBJECTS:sx_vesk_cuda>)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "STATIC_LIBRARY")
      target_link_libraries(${target} PUBLIC CUDA::cudart_static)
    else()
      target_link_libraries(${target} PRIVATE CUDA::cudart_static)
    endif()
  endforeach()
endfunction()
