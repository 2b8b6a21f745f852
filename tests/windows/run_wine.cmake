# Runs the Windows smoke programs under wine (tests.cmake).
#   ACTION=start  create the prefix PREFIX if needed and keep its server up
#   ACTION=stop   stop that server
#   ACTION=run    run PROGRAM with ARGS in a new directory DIR (after copying
#                 COPY into it) and check the outcome, EXPECT:
#                   success  exit 0, the program's output ends "0 failed"
#                            or has no failure line
#                   missing  the loader refuses it for want of
#                            sx_dru_impl_cuda.dll: a failure, "started"
#                            never printed
#                 CHECK=paths also checks the file names left in DIR.
cmake_minimum_required(VERSION 3.20)

if(ACTION STREQUAL "start")
  file(MAKE_DIRECTORY ${PREFIX})
  # The server and the services wineboot starts outlive these commands:
  # their output goes to files, never to pipes this script would wait on.
  execute_process(COMMAND ${CMAKE_COMMAND} -E env WINEPREFIX=${PREFIX} ${WINESERVER} -p RESULT_VARIABLE rc
                  OUTPUT_FILE ${PREFIX}.log ERROR_FILE ${PREFIX}.log)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "wineserver -p failed: ${rc}")
  endif()
  if(NOT EXISTS ${PREFIX}/system.reg)
    message(STATUS "creating the wine prefix ${PREFIX}")
  endif()
  # Without .NET and the HTML engine: nothing here needs them, and wine
  # then never offers to install them.
  execute_process(COMMAND ${CMAKE_COMMAND} -E env WINEPREFIX=${PREFIX} WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml=
                          ${WINE} wineboot --init
                  RESULT_VARIABLE rc OUTPUT_FILE ${PREFIX}.boot.log ERROR_FILE ${PREFIX}.boot.log)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "wineboot failed: ${rc}")
  endif()
  return()
endif()

if(ACTION STREQUAL "stop")
  execute_process(COMMAND ${CMAKE_COMMAND} -E env WINEPREFIX=${PREFIX} ${WINESERVER} -k)
  return()
endif()

file(REMOVE_RECURSE ${DIR})
file(MAKE_DIRECTORY ${DIR})
foreach(file IN LISTS COPY)
  file(COPY ${file} DESTINATION ${DIR})
endforeach()
# The loader's own errors are kept: they tell why a program did not start.
execute_process(COMMAND ${CMAKE_COMMAND} -E env WINEPREFIX=${PREFIX} WINEDEBUG=-all,err+module
                        ${WINE} ${PROGRAM} ${ARGS}
                WORKING_DIRECTORY ${DIR} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
message("${out}${err}")

if(EXPECT STREQUAL "success")
  if(NOT rc EQUAL 0 OR out MATCHES "FAIL:")
    message(FATAL_ERROR "${PROGRAM} ${ARGS} failed (exit ${rc})")
  endif()
elseif(EXPECT STREQUAL "missing")
  if(rc EQUAL 0 OR out MATCHES "started")
    message(FATAL_ERROR "${PROGRAM} started without sx_dru_impl_cuda.dll (exit ${rc})")
  endif()
  if(NOT err MATCHES "sx_dru_impl_cuda\\.dll[^\n]*not found")
    message(FATAL_ERROR "${PROGRAM} failed, but not for want of sx_dru_impl_cuda.dll")
  endif()
else()
  message(FATAL_ERROR "unknown EXPECT '${EXPECT}'")
endif()

if(CHECK STREQUAL "paths")
  # Seen from Linux: the files carry their names in UTF-8, with nothing
  # made for the invalid paths (the last name is the replacement-character
  # file the test itself made).
  file(GLOB names RELATIVE ${DIR} ${DIR}/*)
  list(SORT names)
  set(expected "café_日本.sx" "café_日本.wav" "�(.sx")
  list(SORT expected)
  if(NOT names STREQUAL expected)
    message(FATAL_ERROR "files left: '${names}', expected '${expected}'")
  endif()
endif()
