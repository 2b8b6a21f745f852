# The Windows smoke tests: tests/windows/CMakeLists.txt cross-built with
# Debian's mingw-w64 as a project of its own, its programs run under wine.
# They cover the Windows-only pieces (the import of sx_dru_impl_cuda and the
# slot-1 registration, the UTF-8 open helper, the N-API registration with
# its delay-load hook), not the whole engine DLL. Where mingw-w64, wine or
# the N-API headers are missing (scripts/deps.sh installs them) one test
# says so and is skipped.
find_program(SX_MINGW_CXX NAMES x86_64-w64-mingw32-g++-posix x86_64-w64-mingw32-g++)
find_program(SX_MINGW_OBJDUMP NAMES x86_64-w64-mingw32-objdump)
find_program(SX_WINE NAMES wine64 wine PATHS /usr/lib/wine)
find_program(SX_WINESERVER NAMES wineserver64 wineserver PATHS /usr/lib/wine)

set(sx_windows_missing "")
foreach(tool SX_MINGW_CXX SX_MINGW_OBJDUMP SX_WINE SX_WINESERVER NODE_API_INCLUDE_DIR)
  if(NOT ${tool})
    list(APPEND sx_windows_missing ${tool})
  endif()
endforeach()
if(sx_windows_missing)
  message(STATUS "Windows smoke tests: skipped, missing ${sx_windows_missing}")
  add_test(NAME windows_smoke COMMAND ${CMAKE_COMMAND} -E echo
    "SKIPPED: the Windows smoke tests need mingw-w64, wine and the N-API headers; missing: ${sx_windows_missing} (scripts/deps.sh installs g++-mingw-w64-x86-64-posix, binutils-mingw-w64-x86-64 and wine64)")
  set_tests_properties(windows_smoke PROPERTIES SKIP_REGULAR_EXPRESSION "SKIPPED:")
  return()
endif()

include(ExternalProject)
set(sx_windows_build ${CMAKE_CURRENT_BINARY_DIR}/windows)
ExternalProject_Add(sx_windows_smoke
  SOURCE_DIR ${CMAKE_CURRENT_SOURCE_DIR}/windows
  BINARY_DIR ${sx_windows_build}
  CMAKE_ARGS -DCMAKE_TOOLCHAIN_FILE=${PROJECT_SOURCE_DIR}/cmake/mingw-w64.cmake -DCMAKE_BUILD_TYPE=Release
             -DNODE_API_INCLUDE_DIR=${NODE_API_INCLUDE_DIR}
  BUILD_ALWAYS ON
  INSTALL_COMMAND "")

set(sx_windows_bin ${sx_windows_build}/bin)
set(sx_windows_script ${CMAKE_CURRENT_SOURCE_DIR}/windows/run_wine.cmake)
# One wine prefix for the build tree, created by the first run (about 15 s
# once). windows_wine_start keeps the prefix's server up for the tests'
# duration, so that each program starts in a fraction of a second, and runs
# one program to its end before any test starts; windows_wine_stop stops
# the server after them. A failed test prints the program's
# output, wine's log and the server's (run_wine.cmake).
set(sx_windows_wine -DWINE=${SX_WINE} -DWINESERVER=${SX_WINESERVER}
    -DPREFIX=${CMAKE_CURRENT_BINARY_DIR}/windows-wine)

add_test(NAME windows_wine_start COMMAND ${CMAKE_COMMAND} ${sx_windows_wine} -DACTION=start -P ${sx_windows_script})
add_test(NAME windows_wine_stop COMMAND ${CMAKE_COMMAND} ${sx_windows_wine} -DACTION=stop -P ${sx_windows_script})
set_tests_properties(windows_wine_start PROPERTIES FIXTURES_SETUP windows_wine TIMEOUT 300)
set_tests_properties(windows_wine_stop PROPERTIES FIXTURES_CLEANUP windows_wine TIMEOUT 120)

# Runs a program of the smoke build under wine in a new directory
# (windows-run/<name>) and checks its outcome; see run_wine.cmake.
function(sx_windows_test name)
  cmake_parse_arguments(arg "" "PROGRAM;EXPECT;CHECK" "ARGS;COPY" ${ARGN})
  add_test(NAME windows_${name} COMMAND ${CMAKE_COMMAND} ${sx_windows_wine} -DACTION=run
    -DPROGRAM=${arg_PROGRAM} "-DARGS=${arg_ARGS}" "-DCOPY=${arg_COPY}" -DEXPECT=${arg_EXPECT} -DCHECK=${arg_CHECK}
    -DDIR=${CMAKE_CURRENT_BINARY_DIR}/windows-run/${name} -P ${sx_windows_script})
  set_tests_properties(windows_${name} PROPERTIES FIXTURES_REQUIRED windows_wine TIMEOUT 120)
endfunction()

# Both DLLs present: every slot reaches its import.
sx_windows_test(slots PROGRAM ${sx_windows_bin}/sx_standin_host.exe ARGS slots EXPECT success)
# Non-ASCII and invalid UTF-8 paths, checked again by name from this side.
sx_windows_test(paths PROGRAM ${sx_windows_bin}/sx_standin_host.exe ARGS paths EXPECT success CHECK paths)
# A host not named node.exe: the module registered at load through the hook.
sx_windows_test(registration PROGRAM ${sx_windows_bin}/sx_standin_host.exe ARGS registration EXPECT success)
# A plain C program: loads, runs, registers nothing.
sx_windows_test(plain_host PROGRAM ${sx_windows_bin}/plain_host.exe EXPECT success)
# A host lacking N-API functions the addon calls: no registration either.
sx_windows_test(partial_host PROGRAM ${sx_windows_bin}/partial_host.exe EXPECT success)
# Without sx_dru_impl_cuda.dll beside it the engine side does not load, so
# the host does not start.
sx_windows_test(missing_cuda_library PROGRAM sx_standin_host.exe ARGS slots EXPECT missing
  COPY "${sx_windows_bin}/sx_standin_host.exe;${sx_windows_bin}/sx_vesk_windows_smoke.dll")

add_test(NAME windows_import_table COMMAND ${CMAKE_COMMAND} -DOBJDUMP=${SX_MINGW_OBJDUMP}
  -DLIBRARY=${sx_windows_bin}/sx_vesk_windows_smoke.dll -DDEF=${sx_windows_build}/sx_dru_impl_cuda.def
  -P ${CMAKE_CURRENT_SOURCE_DIR}/windows/check_imports.cmake)
