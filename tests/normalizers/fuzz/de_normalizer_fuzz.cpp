// libFuzzer program of the German input path (the fuzz build makes it
// fuzz_de_normalizer).
#include "normalizers/fuzz/de_target.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return sx_fuzz::german_normalizer(data, size);
}
