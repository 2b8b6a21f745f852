# libFuzzer programs of the analyser's fuzz targets (tests/analyzer/fuzz).
# The sanitised test run covers the targets with a bounded smoke run
# (fuzz_smoke_test.cpp); these programs are for longer runs:
#   cmake --build <build> --target analyzer_fuzzers
#   <build>/fuzz/tests/formats_fuzz -max_total_time=600
# They need clang with libFuzzer (Debian: clang, libclang-rt-14-dev). The
# whole engine is built again with clang in <build>/fuzz, with coverage
# instrumentation and the sanitisers.
set(SX_ANALYZER_FUZZ_TARGETS analyzer_data_fuzz formats_fuzz model_file_fuzz)
if(SX_FUZZ)
  foreach(target IN LISTS SX_ANALYZER_FUZZ_TARGETS)
    add_executable(${target} EXCLUDE_FROM_ALL ${CMAKE_CURRENT_LIST_DIR}/fuzz/${target}.cpp)
    target_include_directories(${target} PRIVATE ${CMAKE_CURRENT_LIST_DIR}/..)
    target_link_libraries(${target} PRIVATE sx_vesk_modelwriter sx_vesk_internal)
    target_link_options(${target} PRIVATE -fsanitize=fuzzer)
  endforeach()
else()
  find_program(SX_CLANGXX clang++)
  find_program(SX_CLANG clang)
  if(SX_CLANGXX AND SX_CLANG)
    set(fuzz_dir ${CMAKE_BINARY_DIR}/fuzz)
    set(fuzz_flags "-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer -g -O1")
    add_custom_target(analyzer_fuzzers
      COMMAND ${CMAKE_COMMAND} -S ${CMAKE_SOURCE_DIR} -B ${fuzz_dir}
              -DCMAKE_C_COMPILER=${SX_CLANG} -DCMAKE_CXX_COMPILER=${SX_CLANGXX}
              -DCMAKE_BUILD_TYPE=Debug -DSX_BUILD_BENCH=OFF -DSX_FUZZ=ON
              "-DCMAKE_C_FLAGS=${fuzz_flags}" "-DCMAKE_CXX_FLAGS=${fuzz_flags}"
              "-DCMAKE_EXE_LINKER_FLAGS=-fsanitize=address,undefined"
              "-DCMAKE_SHARED_LINKER_FLAGS=-fsanitize=address,undefined"
      COMMAND ${CMAKE_COMMAND} --build ${fuzz_dir} --target ${SX_ANALYZER_FUZZ_TARGETS}
      COMMENT "Building the analyser's libFuzzer programs with clang in ${fuzz_dir}"
      VERBATIM)
  endif()
endif()
