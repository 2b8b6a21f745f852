# ---------------------------------------------------------------------------
# The native Windows build (x86-64, Visual Studio's compiler, the one the
# CUDA toolkit supports as its host compiler on Windows), included by the
# top-level CMakeLists.txt in its GPU back-end section. Not used elsewhere.
#
#  - sx_dru_impl_cuda.dll: the CUDA back end (src/dru/cuda, the same sources
#    as the Linux build's), built by nvcc with the CUDA runtime linked
#    statically, exporting its 51 functions under the opaque names of
#    src/dru/cuda/imports.inc through the generated .def.
#  - sx_vesk.dll: the engine without the back end. It imports those names
#    from sx_dru_impl_cuda (SX_DRU_CUDA_IMPORTED; its import library heads
#    the link line, so the library heads the import table and loads first)
#    and cannot load without it: sx_dru_impl_cuda.dll ships beside it.
#  - The Node.js addon in it imports N-API from "node.exe", delay-loaded
#    (/DELAYLOAD:node.exe); the hook in platform/node/sx_vesk_napi_windows.cpp
#    binds it to whatever executable hosts the addon.
#
# See README.md, "Windows", for the commands. The Linux test build checks
# these pieces cross-built with mingw-w64 under wine (tests/windows).
if(NOT WIN32)
  return()
endif()

include(${CMAKE_CURRENT_LIST_DIR}/windows_defs.cmake)
include(CheckLanguage)
check_language(CUDA)
if(NOT CMAKE_CUDA_COMPILER)
  message(FATAL_ERROR "The Windows build needs the CUDA toolkit: the engine imports its GPU back end "
                      "from sx_dru_impl_cuda.dll and does not load without it")
endif()
set(CMAKE_CUDA_ARCHITECTURES ${SX_CUDA_ARCHITECTURES})
enable_language(CUDA)
include(${CMAKE_CURRENT_LIST_DIR}/cuda_dialect.cmake)
find_package(CUDAToolkit REQUIRED)

# sx_dru_impl_cuda: the back end's sources with the engine's error stack
# and message helpers, which they push their messages through.
sx_write_cuda_def(${PROJECT_BINARY_DIR}/sx_dru_impl_cuda.def)
file(GLOB sx_cuda_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/dru/cuda/*.cu)
add_library(sx_dru_impl_cuda SHARED ${sx_cuda_sources} ${PROJECT_SOURCE_DIR}/src/base/error.cpp
            ${PROJECT_SOURCE_DIR}/src/base/memory.cpp ${PROJECT_BINARY_DIR}/sx_dru_impl_cuda.def)
set_target_properties(sx_dru_impl_cuda PROPERTIES
  CUDA_STANDARD 20 CUDA_STANDARD_REQUIRED ON CUDA_EXTENSIONS OFF
  CXX_STANDARD 20 CXX_STANDARD_REQUIRED ON CXX_EXTENSIONS OFF
  CUDA_RUNTIME_LIBRARY Static
  CUDA_ARCHITECTURES "${CMAKE_CUDA_ARCHITECTURES}")
target_include_directories(sx_dru_impl_cuda PRIVATE ${PROJECT_SOURCE_DIR}/include ${PROJECT_SOURCE_DIR}/src)
# SX_VESK_BUILDING: the sx_* names it shares with the engine are its own,
# not imports from sx_vesk.dll; only the .def's 51 names are exported.
target_compile_definitions(sx_dru_impl_cuda PRIVATE SX_VESK_BUILDING=1 SX_DRU_WITH_CUDA=1
                           SX_DRU_WITH_CUDA_OPERATORS=1)
# The standard preprocessor on both sides (__VA_OPT__ in the error macros).
target_compile_options(sx_dru_impl_cuda PRIVATE
  "$<$<COMPILE_LANGUAGE:CUDA>:--default-stream=legacy;-fmad=false;-Xcompiler=/Zc:preprocessor>"
  "$<$<COMPILE_LANGUAGE:CXX>:/Zc:preprocessor>")
target_link_libraries(sx_dru_impl_cuda PRIVATE CUDA::cudart_static Threads::Threads)

# The engine: slot 1 from the imports, sx_dru_impl_cuda's import library
# first on the link line.
target_compile_definitions(sx_vesk_objects PUBLIC SX_DRU_CUDA_IMPORTED=1)
target_compile_definitions(sx_vesk PRIVATE SX_DRU_CUDA_IMPORTED=1)
target_compile_definitions(sx_vesk_internal PUBLIC SX_DRU_CUDA_IMPORTED=1)
get_target_property(sx_engine_libraries sx_vesk LINK_LIBRARIES)
set_target_properties(sx_vesk PROPERTIES LINK_LIBRARIES "sx_dru_impl_cuda;${sx_engine_libraries}")
target_link_libraries(sx_vesk_internal PUBLIC sx_dru_impl_cuda)

# The addon's N-API, delay-loaded from "node.exe": an import library made
# from the generated .def by the librarian, and the compiler's delay-load
# helper.
if(NODE_API_INCLUDE_DIR)
  sx_write_napi_def(${PROJECT_BINARY_DIR}/node.def)
  set(sx_node_import ${PROJECT_BINARY_DIR}/node.lib)
  add_custom_command(OUTPUT ${sx_node_import}
    COMMAND ${CMAKE_AR} /nologo /def:${PROJECT_BINARY_DIR}/node.def /out:${sx_node_import} /machine:x64
    DEPENDS ${PROJECT_BINARY_DIR}/node.def VERBATIM)
  add_custom_target(sx_node_import_library DEPENDS ${sx_node_import})
  add_dependencies(sx_vesk sx_node_import_library)
  # Plain declarations, bound through the delay-load stubs.
  set_property(SOURCE ${SX_NODE_SOURCES} APPEND PROPERTY COMPILE_DEFINITIONS NAPI_EXTERN=)
  target_link_libraries(sx_vesk PRIVATE ${sx_node_import} delayimp)
  target_link_options(sx_vesk PRIVATE /DELAYLOAD:node.exe)
  # sx_vesk.node loads from its own folder: the back end goes beside it.
  add_custom_command(TARGET sx_vesk POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:sx_dru_impl_cuda> ${PROJECT_BINARY_DIR}/
    VERBATIM)
endif()

if(SX_INSTALL)
  # Beside sx_vesk.dll (bin) and beside sx_vesk.node (lib).
  install(TARGETS sx_dru_impl_cuda RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES $<TARGET_FILE:sx_dru_impl_cuda> DESTINATION ${CMAKE_INSTALL_LIBDIR})
endif()
