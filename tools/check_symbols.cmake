# Checks that the internal archives define no global name outside the
# project's own: a program that links them (a test, a tool, a fuzzer, an
# embedding project) must not meet one of its own names there. A file-local
# function is `static` or sits in an anonymous namespace outside any
# `extern "C"` block (inside one it keeps external C linkage).
#   cmake -DNM=<nm> -DARCHIVES=<lib1.a>,<lib2.a> -P tools/check_symbols.cmake
#
# Allowed, for every global defined symbol (nm -g --defined-only):
#  - C names starting with `sx_` or `SX_`: the functions and the constant
#    tables the tree's headers declare;
#  - C++ names whose outermost scope is the project's: a function or variable
#    named sx_..., a namespace named sx_... (sx_model, the model writer's, and
#    the library's sx_dru_cpu, sx_vesk_acoustic, ...) or Morph (the
#    analyser's), with their vtables, type information, guard variables,
#    thread-local wrappers and function-local statics;
#  - what nvcc makes of the CUDA sources: each kernel (a __global__ function
#    has to stay external, since the device image names it) and its host
#    stub, and the file-unique namespace nvcc gives an anonymous namespace;
#  - weak definitions the compiler emits in every object that uses them and
#    the linker folds into one: instantiations and inline functions of the
#    standard library (std::, with its abbreviations St, Sa, Sb, Ss, Si, So,
#    Sd), the DW.ref.* references of exception tables and clang's
#    __clang_call_terminate. A strong definition of these is still refused;
#  - AddressSanitizer's indicator of a global variable, __odr_asan.<name>,
#    judged by <name>.
cmake_minimum_required(VERSION 3.20)
if(NOT NM OR NOT ARCHIVES)
  message(FATAL_ERROR "pass -DNM=<nm program> -DARCHIVES=<archive>,<archive>...")
endif()
string(REPLACE "," ";" ARCHIVES "${ARCHIVES}")

set(project_cxx "^_Z(T[VISHW]|GV)?Z?N?K?(5Morph|[0-9]+sx_)")
set(std_cxx "^_Z(T[VIS]|GV)?Z?N?K?S[tabsiod]")
set(nvcc_cxx "^_Z(N[0-9]+_GLOBAL__N__|[0-9]+__device_stub__)")

set(bad "")
set(count 0)
foreach(archive IN LISTS ARCHIVES)
  execute_process(COMMAND ${NM} -g --defined-only -P ${archive}
                  OUTPUT_VARIABLE listing RESULT_VARIABLE failed ERROR_VARIABLE errors)
  if(failed)
    message(FATAL_ERROR "${NM} failed on ${archive}: ${errors}")
  endif()
  # One line per symbol ("name type [value size]"), after a line naming the
  # archive member ("archive[member]:" from GNU nm, "member:" from llvm-nm).
  string(REPLACE ";" "\\;" listing "${listing}")
  string(REPLACE "\n" ";" lines "${listing}")
  # The kernels, by their host stubs: __device_stub__Z<length><name>...
  set(kernels "")
  foreach(line IN LISTS lines)
    if(line MATCHES "__device_stub__Z([0-9]+)(.*)$")
      string(SUBSTRING "${CMAKE_MATCH_2}" 0 ${CMAKE_MATCH_1} kernel)
      list(APPEND kernels "${kernel}")
    endif()
  endforeach()
  set(member "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^(.*\\[.*\\]|[^ ]+):$")
      set(member "${CMAKE_MATCH_1}")
      if(NOT member MATCHES "\\[")
        set(member "${archive}[${member}]")
      endif()
      continue()
    endif()
    if(NOT line MATCHES "^([^ ]+) ([A-Za-z])")
      continue()
    endif()
    set(name "${CMAKE_MATCH_1}")
    set(type "${CMAKE_MATCH_2}")
    math(EXPR count "${count} + 1")
    # AddressSanitizer's one-definition indicator of a global variable
    # (__odr_asan.<name>, GCC) is judged by the variable's name.
    if(name MATCHES "^__odr_asan\\.(.+)$")
      set(name "${CMAKE_MATCH_1}")
    endif()
    if(name MATCHES "^(sx_|SX_)" OR name MATCHES "${project_cxx}" OR name MATCHES "${nvcc_cxx}")
      continue()
    endif()
    if(name MATCHES "^_Z([0-9]+)(.*)$")  # a C++ kernel
      string(SUBSTRING "${CMAKE_MATCH_2}" 0 ${CMAKE_MATCH_1} cxx_name)
      if(cxx_name IN_LIST kernels)
        continue()
      endif()
    elseif(name IN_LIST kernels)  # an extern "C" kernel
      continue()
    endif()
    if(type MATCHES "^[WVu]$" AND (name MATCHES "${std_cxx}" OR name MATCHES "^DW\\.ref\\."
                                   OR name STREQUAL "__clang_call_terminate"))
      continue()
    endif()
    list(APPEND bad "${member}: ${type} ${name}")
  endforeach()
endforeach()
if(bad)
  list(LENGTH bad n)
  string(REPLACE ";" "\n  " bad "${bad}")
  message(FATAL_ERROR "${n} global symbols outside the project's names (make them static, or put them "
                      "in an anonymous namespace outside extern \"C\"):\n  ${bad}")
endif()
message(STATUS "${count} global symbols checked")
