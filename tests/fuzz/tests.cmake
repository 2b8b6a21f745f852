# The shared fuzz build: one libFuzzer program per tests/<folder>/fuzz/*_fuzz.cpp
# (each defines LLVMFuzzerTestOneInput). The sanitised test run covers the
# targets with bounded smoke runs in the folders' own tests (for example
# tests/analyzer/fuzz_smoke_test.cpp); these programs are for longer runs:
#   CMAKE_BUILD_PARALLEL_LEVEL=3 cmake --build <build> --target fuzzers
#   <build>/fuzz/tests/formats_fuzz -max_total_time=600 <corpus folder>
# They need clang with libFuzzer (Debian: clang, libclang-rt-14-dev). The
# whole engine is built again with clang in <build>/fuzz, with coverage
# instrumentation and the sanitisers.
file(GLOB SX_FUZZ_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*/fuzz/*_fuzz.cpp)
set(SX_FUZZ_TARGETS "")
foreach(src IN LISTS SX_FUZZ_SOURCES)
  get_filename_component(name ${src} NAME_WE)
  list(APPEND SX_FUZZ_TARGETS ${name})
endforeach()

if(SX_FUZZ)
  foreach(src IN LISTS SX_FUZZ_SOURCES)
    get_filename_component(name ${src} NAME_WE)
    add_executable(${name} EXCLUDE_FROM_ALL ${src})
    sx_target_defaults(${name})
    target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(${name} PRIVATE sx_vesk_modelwriter sx_vesk_internal)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  endforeach()
else()
  find_program(SX_CLANGXX clang++)
  find_program(SX_CLANG clang)
  if(SX_CLANGXX AND SX_CLANG AND SX_FUZZ_TARGETS)
    set(fuzz_dir ${PROJECT_BINARY_DIR}/fuzz)
    set(fuzz_flags "-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer -g -O1")
    add_custom_target(fuzzers
      COMMAND ${CMAKE_COMMAND} -S ${PROJECT_SOURCE_DIR} -B ${fuzz_dir}
              -DCMAKE_C_COMPILER=${SX_CLANG} -DCMAKE_CXX_COMPILER=${SX_CLANGXX}
              -DCMAKE_BUILD_TYPE=Debug -DSX_BUILD_BENCH=OFF -DSX_FUZZ=ON
              "-DCMAKE_C_FLAGS=${fuzz_flags}" "-DCMAKE_CXX_FLAGS=${fuzz_flags}"
              "-DCMAKE_EXE_LINKER_FLAGS=-fsanitize=address,undefined"
              "-DCMAKE_SHARED_LINKER_FLAGS=-fsanitize=address,undefined"
      COMMAND ${CMAKE_COMMAND} --build ${fuzz_dir} --target ${SX_FUZZ_TARGETS}
      COMMENT "Building the libFuzzer programs with clang in ${fuzz_dir}"
      VERBATIM)
  endif()
endif()
