# ---------------------------------------------------------------------------
# CUDA back end (src/dru/cuda/), included by the top-level CMakeLists.txt
# in its GPU back-end section, once the engine's targets exist.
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
file(GLOB SX_CUDA_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/dru/cuda/*.cu)
if(WIN32)
  return()  # a library of its own on Windows: cmake/windows.cmake
endif()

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
    include(${CMAKE_CURRENT_LIST_DIR}/cuda_dialect.cmake)
    set(SX_WITH_CUDA ON)
  endif()
endif()

if(NOT SX_WITH_CUDA)
  if(SX_REQUIRE_CUDA)
    message(FATAL_ERROR "SX_REQUIRE_CUDA is set but no CUDA compiler (nvcc) was found")
  endif()
  message(STATUS "CUDA device: no CUDA toolkit found, building without it (\"gpu\" fails with 820)")
  return()
endif()

message(STATUS "CUDA device: built by ${CMAKE_CUDA_COMPILER} for architectures ${CMAKE_CUDA_ARCHITECTURES}")

add_library(sx_vesk_cuda OBJECT ${SX_CUDA_SOURCES})
set_target_properties(sx_vesk_cuda PROPERTIES
  CUDA_STANDARD 20 CUDA_STANDARD_REQUIRED ON CUDA_EXTENSIONS OFF
  POSITION_INDEPENDENT_CODE ON CUDA_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
target_include_directories(sx_vesk_cuda PRIVATE
  ${PROJECT_SOURCE_DIR}/include ${PROJECT_SOURCE_DIR}/src)
target_compile_definitions(sx_vesk_cuda PRIVATE SX_VESK_BUILDING=1)
# Device code uses the legacy default stream (never per-thread), no fast
# math and no contraction into multiply-add. The host side of the .cu files
# gets the host compiler's float rule and the build's sanitizers, the same
# as the engine's other objects.
set(sx_cuda_host_options -ffp-contract=off)
if(SX_SANITIZE)
  list(APPEND sx_cuda_host_options -fsanitize=address -fsanitize=undefined -fno-omit-frame-pointer
       -fno-sanitize-recover=undefined)
endif()
if(SX_TSAN)
  list(APPEND sx_cuda_host_options -fsanitize=thread -fno-omit-frame-pointer)
endif()
set(sx_cuda_options --default-stream=legacy -fmad=false)
foreach(option IN LISTS sx_cuda_host_options)
  list(APPEND sx_cuda_options "-Xcompiler=${option}")
endforeach()
target_compile_options(sx_vesk_cuda PRIVATE ${sx_cuda_options})

# The device-code modules (one per operator, plus the compatibility module)
# once more as PTX, for the check that reads their constant tables and
# kernel entries (tests/cuda/runtime/ptx_test.cpp): built only with the tests.
if(SX_BUILD_TESTS)
  set(SX_CUDA_MODULES ${SX_CUDA_SOURCES})
  list(FILTER SX_CUDA_MODULES EXCLUDE REGEX "/(device|list|memory)[.]cu$")
  add_library(sx_vesk_cuda_ptx OBJECT ${SX_CUDA_MODULES})
  set_target_properties(sx_vesk_cuda_ptx PROPERTIES
    CUDA_PTX_COMPILATION ON CUDA_STANDARD 20 CUDA_STANDARD_REQUIRED ON CUDA_EXTENSIONS OFF)
  target_include_directories(sx_vesk_cuda_ptx PRIVATE
    ${PROJECT_SOURCE_DIR}/include ${PROJECT_SOURCE_DIR}/src)
  target_compile_definitions(sx_vesk_cuda_ptx PRIVATE SX_VESK_BUILDING=1)
  target_compile_options(sx_vesk_cuda_ptx PRIVATE --default-stream=legacy -fmad=false)
endif()

# The back end's objects, its definition and the static CUDA runtime join
# the engine targets.
set(sx_cuda_definitions SX_DRU_WITH_CUDA=1 SX_DRU_WITH_CUDA_OPERATORS=1)
target_compile_definitions(sx_vesk_objects PUBLIC ${sx_cuda_definitions})
target_compile_definitions(sx_vesk PRIVATE ${sx_cuda_definitions})
target_compile_definitions(sx_vesk_internal PUBLIC ${sx_cuda_definitions})
target_sources(sx_vesk PRIVATE $<TARGET_OBJECTS:sx_vesk_cuda>)
target_sources(sx_vesk_internal PRIVATE $<TARGET_OBJECTS:sx_vesk_cuda>)
target_link_libraries(sx_vesk PRIVATE CUDA::cudart_static)
target_link_libraries(sx_vesk_internal PUBLIC CUDA::cudart_static)
# The engine targets existed before CUDA was enabled, so they take the
# architectures here (they link the device code).
set_target_properties(sx_vesk sx_vesk_internal PROPERTIES CUDA_ARCHITECTURES "${CMAKE_CUDA_ARCHITECTURES}")
