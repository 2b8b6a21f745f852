// Arbitrary text through the Korean input path of a generated Korean model.
#include "normalizers/fuzz/normalizer_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static sx_vesk_t* engine = sx_fuzz::open_model("ko", {});
  sx_fuzz::run_input(engine, data, size);
  return 0;
}
