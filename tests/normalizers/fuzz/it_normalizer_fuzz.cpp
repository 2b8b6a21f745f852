// Arbitrary text through the Italian input path of a generated Italian
// model (with noun-class lists: feminine, masculine, a third list).
#include "normalizers/fuzz/normalizer_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static sx_vesk_t* engine = sx_fuzz::open_model(
      "it", {{{"CASA", "CASAS", "ORA"}, {"LIBRO", "STUDENTE", "ZAINO"}, {"GENTE"}}});
  sx_fuzz::run_input(engine, data, size);
  return 0;
}
