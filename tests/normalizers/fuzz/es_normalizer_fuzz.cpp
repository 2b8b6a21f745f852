// libFuzzer program of the Spanish input path (tests/fuzz builds it).
#include "normalizers/fuzz/es_target.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return sx_fuzz::spanish_normalizer(data, size);
}
