// The whole model file through engine creation and, when it opens, one
// synthesis.
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const char* path = sx_fuzz::path_of_bytes(data, size);
  if (path == nullptr) return 0;
  sx_vesk_t* engine = nullptr;
  if (sx_vesk_init(path, "cpu:1", &engine) == SX_STATUS_SUCCESS) {
    sx_fuzz::speak(engine, "Hello world.");
    sx_vesk_delete(engine);
  }
  sx_fuzz::drop_messages();
  return 0;
}
