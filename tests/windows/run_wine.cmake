# Runs the Windows smoke programs under wine (tests.cmake).
#   ACTION=start  create the prefix PREFIX if needed, keep its server up
#                 and run one program in it to its end
#   ACTION=stop   stop that server and wait for it to end
#   ACTION=run    run PROGRAM with ARGS in a new directory DIR (after copying
#                 COPY into it) and check the outcome, EXPECT:
#                   success  exit 0, the program's output ends "0 failed"
#                            or has no failure line
#                   missing  the loader refuses it for want of
#                            sx_dru_impl_cuda.dll: a failure, "started"
#                            never printed
#                 CHECK=paths also checks the file names left in DIR.
#                 The program's output and wine's own messages (its error
#                 channels, the loader's included) are kept in DIR.out and
#                 DIR.wine.log and printed in full when the check fails.
cmake_minimum_required(VERSION 3.20)

# The last lines of a log file, for a failure report.
function(tail_of file lines out)
  set(text "(no ${file})")
  if(EXISTS ${file})
    file(STRINGS ${file} all)
    list(LENGTH all count)
    set(first 0)
    if(count GREATER lines)
      math(EXPR first "${count} - ${lines}")
    endif()
    list(SUBLIST all ${first} -1 kept)
    list(JOIN kept "\n" text)
  endif()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

if(ACTION STREQUAL "start")
  file(MAKE_DIRECTORY ${PREFIX})
  # The server and the services wineboot starts outlive these commands:
  # their output goes to files, never to pipes this script would wait on.
  execute_process(COMMAND ${CMAKE_COMMAND} -E env WINEPREFIX=${PREFIX} ${WINESERVER} -p RESULT_VARIABLE rc
                  OUTPUT_FILE ${PREFIX}.log ERROR_FILE ${PREFIX}.log)
  if(NOT rc EQUAL 0)
    tail_of(${PREFIX}.log 40 server)
    message(FATAL_ERROR "wineserver -p failed: ${rc}\n${server}")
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
    tail_of(${PREFIX}.boot.log 40 boot)
    message(FATAL_ERROR "wineboot failed: ${rc}\n${boot}")
  endif()
  # One program run to its end before any test starts: the prefix, its
  # server and the services every program needs are then up and answer,
  # and a prefix that cannot run a program fails here, with wine's log,
  # instead of in whichever test comes first.
  execute_process(COMMAND ${CMAKE_COMMAND} -E env WINEPREFIX=${PREFIX} WINEDEBUG=fixme-all
                          ${WINE} cmd.exe /c echo ready
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 120)
  if(NOT rc EQUAL 0 OR NOT out MATCHES "ready")
    tail_of(${PREFIX}.log 20 server)
    tail_of(${PREFIX}.boot.log 20 boot)
    message(FATAL_ERROR "wine cannot run a program in ${PREFIX} (exit ${rc})\n"
      "--- output:\n${out}\n--- wine log:\n${err}\n--- wineboot log:\n${boot}\n--- server log:\n${server}")
  endif()
  return()
endif()

if(ACTION STREQUAL "stop")
  execute_process(COMMAND ${CMAKE_COMMAND} -E env WINEPREFIX=${PREFIX} ${WINESERVER} -k)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env WINEPREFIX=${PREFIX} ${WINESERVER} -w)
  return()
endif()

file(REMOVE_RECURSE ${DIR})
file(MAKE_DIRECTORY ${DIR})
foreach(file IN LISTS COPY)
  file(COPY ${file} DESTINATION ${DIR})
endforeach()
# Wine's error channels stay on (the loader's errors tell why a program did
# not start; any other error tells what went wrong around it); its notes
# on unimplemented functions are left out.
execute_process(COMMAND ${CMAKE_COMMAND} -E env WINEPREFIX=${PREFIX} WINEDEBUG=fixme-all
                        ${WINE} ${PROGRAM} ${ARGS}
                WORKING_DIRECTORY ${DIR} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
file(WRITE ${DIR}.out "${out}")
file(WRITE ${DIR}.wine.log "${err}")
message("${out}")

# Stops the test with `reason`, the program's output and wine's messages.
function(fail reason)
  set(shown_out "${out}")
  if(shown_out STREQUAL "")
    set(shown_out "(nothing)")
    if(NOT rc EQUAL 0)
      set(shown_out "(nothing: the program did not reach its first line, or its output was lost)")
    endif()
  endif()
  set(shown_err "${err}")
  if(shown_err STREQUAL "")
    set(shown_err "(nothing)")
  endif()
  tail_of(${PREFIX}.log 20 server)
  message(FATAL_ERROR "${reason}\n"
    "command: wine ${PROGRAM} ${ARGS} (in ${DIR}, WINEPREFIX=${PREFIX}), exit ${rc}\n"
    "--- program output:\n${shown_out}\n"
    "--- wine log:\n${shown_err}\n"
    "--- wine server log (${PREFIX}.log):\n${server}")
endfunction()

if(EXPECT STREQUAL "success")
  if(NOT rc EQUAL 0 OR out MATCHES "FAIL:")
    fail("${PROGRAM} ${ARGS} failed (exit ${rc})")
  endif()
elseif(EXPECT STREQUAL "missing")
  if(rc EQUAL 0 OR out MATCHES "started")
    fail("${PROGRAM} started without sx_dru_impl_cuda.dll (exit ${rc})")
  endif()
  if(NOT err MATCHES "sx_dru_impl_cuda\\.dll[^\n]*not found")
    fail("${PROGRAM} failed, but not for want of sx_dru_impl_cuda.dll")
  endif()
else()
  fail("unknown EXPECT '${EXPECT}'")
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
    fail("files left: '${names}', expected '${expected}'")
  endif()
endif()
