// libFuzzer program of the Portuguese input path (the fuzz build makes it
// fuzz_pt_normalizer).
#include "normalizers/fuzz/pt_target.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return sx_fuzz::portuguese_normalizer(data, size);
}
