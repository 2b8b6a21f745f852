// libFuzzer program of the German input path (tests/fuzz builds it).
#include "normalizers/fuzz/de_target.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return sx_fuzz::german_normalizer(data, size);
}
