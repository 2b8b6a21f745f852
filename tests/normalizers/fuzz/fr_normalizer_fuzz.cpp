// libFuzzer program of the French input path (tests/fuzz builds it).
#include "normalizers/fuzz/fr_target.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return sx_fuzz::french_normalizer(data, size);
}
