# Checks that the shared library exports exactly the functions that the public
# header declares with SX_API and the names listed in ALSO, no more and no
# fewer.
#   cmake -DNM=nm -DLIBRARY=libsx_vesk.so -DHEADER=sx_vesk.h [-DALSO=name;...] -P exported_symbols.cmake
file(STRINGS ${HEADER} declarations REGEX "^SX_API ")
set(declared ${ALSO})
foreach(line IN LISTS declarations)
  if(NOT line MATCHES "([A-Za-z_][A-Za-z0-9_]*)\\(")
    message(FATAL_ERROR "no function name in: ${line}")
  endif()
  list(APPEND declared ${CMAKE_MATCH_1})
endforeach()

execute_process(COMMAND ${NM} -D --defined-only ${LIBRARY}
                OUTPUT_VARIABLE listing RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${NM} failed on ${LIBRARY}")
endif()
string(REPLACE "\n" ";" listing "${listing}")
set(exported "")
foreach(line IN LISTS listing)
  # "address type name[@version]"
  if(line MATCHES "^[0-9a-fA-F]* *[A-Za-z] ([^ @]+)")
    list(APPEND exported ${CMAKE_MATCH_1})
  endif()
endforeach()

list(SORT declared)
list(SORT exported)
set(missing ${declared})
list(REMOVE_ITEM missing ${exported})
set(extra ${exported})
list(REMOVE_ITEM extra ${declared})
if(missing OR extra)
  message(FATAL_ERROR "declared but not exported: ${missing}\nexported but not declared: ${extra}")
endif()
list(LENGTH declared count)
message(STATUS "${count} functions, exported as declared")
