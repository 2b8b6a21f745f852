// libFuzzer program of the Italian input path (the fuzz build makes it
// fuzz_it_normalizer).
#include "normalizers/fuzz/it_target.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return sx_fuzz::italian_normalizer(data, size);
}
