// libFuzzer program of the Korean input path (the fuzz build makes it
// fuzz_ko_normalizer).
#include "normalizers/fuzz/ko_target.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return sx_fuzz::korean_normalizer(data, size);
}
