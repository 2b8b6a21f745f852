// libFuzzer entry of the analyzer data target (see targets.h).
#include "targets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  sx_fuzz::analyzer_data(data, size);
  return 0;
}
