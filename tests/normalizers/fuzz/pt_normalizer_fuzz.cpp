// Arbitrary text through the Portuguese input path of a generated
// Portuguese model (with noun-class lists: feminine, masculine).
#include "normalizers/fuzz/normalizer_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static sx_vesk_t* engine = sx_fuzz::open_model("pt", {{{"CASA", "CASAS"}, {"LIVRO", "LIVROS"}, {}}});
  sx_fuzz::run_input(engine, data, size);
  return 0;
}
