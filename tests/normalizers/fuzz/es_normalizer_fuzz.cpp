// Arbitrary text through the Spanish input path of a generated Spanish model
// (with noun-class lists: feminine, masculine, no gender).
#include "normalizers/fuzz/normalizer_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static sx_vesk_t* engine = sx_fuzz::open_model(
      "es", {{{"CASA", "CASAS", "HORA"}, {"KILOGRAMO", "KILÓMETRO", "LIBRO"}, {"GENTE"}}});
  sx_fuzz::run_input(engine, data, size);
  return 0;
}
