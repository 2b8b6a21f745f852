// libFuzzer program of the French input path (the fuzz build makes it
// fuzz_fr_normalizer).
#include "normalizers/fuzz/fr_target.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return sx_fuzz::french_normalizer(data, size);
}
