// libFuzzer program of the English input path (the fuzz build makes it
// fuzz_en_normalizer).
#include "normalizers/fuzz/en_target.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return sx_fuzz::english_normalizer(data, size);
}
