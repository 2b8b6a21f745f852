// The Portuguese input path of a generated Portuguese model with noun-class
// lists (feminine, masculine) as a fuzz target: the libFuzzer program
// (pt_normalizer_fuzz.cpp) and the bounded run of the test suite share it.
#pragma once

#include "normalizers/fuzz/normalizer_fuzz.h"

namespace sx_fuzz {

inline int portuguese_normalizer(const uint8_t* data, size_t size) {
  static sx_vesk_t* engine = open_model("pt", {{{"CASA", "CASAS"}, {"LIVRO", "LIVROS"}, {}}});
  run_input(engine, data, size);
  return 0;
}

}  // namespace sx_fuzz
