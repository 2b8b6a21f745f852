// libFuzzer entry of the formats target (see targets.h).
#include "targets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  sx_fuzz::formats(data, size);
  return 0;
}
