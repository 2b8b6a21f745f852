// libFuzzer entry of the model file target (see targets.h).
#include "targets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  sx_fuzz::model_file(data, size);
  return 0;
}
