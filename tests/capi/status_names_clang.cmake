# Builds tests/capi/status_names.c against the error stack's own sources
# with clang and its undefined-behaviour sanitizer (whose enum check the GCC
# build lacks), then runs it; a report of the sanitizer fails the run.
#   cmake -DCLANG=... -DCLANGXX=... -DROOT=<source dir> -DWORK=<dir> -P status_names_clang.cmake
set(flags -fsanitize=undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer -O1
          -I${ROOT}/include -I${ROOT}/src)
file(MAKE_DIRECTORY ${WORK})
foreach(source base/error.cpp base/memory.cpp)
  get_filename_component(stem ${source} NAME_WE)
  execute_process(COMMAND ${CLANGXX} -std=c++20 ${flags} -c ${ROOT}/src/${source} -o ${WORK}/${stem}.o
                  RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "clang++ cannot build ${source}")
  endif()
endforeach()
execute_process(COMMAND ${CLANG} -std=c11 ${flags} -c ${ROOT}/tests/capi/status_names.c -o ${WORK}/status_names.o
                RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "clang cannot build status_names.c")
endif()
execute_process(COMMAND ${CLANGXX} -fsanitize=undefined ${WORK}/status_names.o ${WORK}/error.o ${WORK}/memory.o
                        -lpthread -o ${WORK}/status_names
                RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "clang++ cannot link status_names")
endif()
execute_process(COMMAND ${WORK}/status_names RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "status_names failed under clang's sanitizer: ${failed}")
endif()
