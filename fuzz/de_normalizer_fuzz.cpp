// Arbitrary text through the German input path of a generated German model
// (with noun-class lists).
#include "normalizer_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static sx_vesk_t* engine = sx_fuzz::open_model("de", {{{"WOCHE"}, {"TAG"}, {"JAHR"}}});
  sx_fuzz::run_input(engine, data, size);
  return 0;
}
