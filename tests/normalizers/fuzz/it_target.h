// The Italian input path of a generated Italian model with noun-class lists
// (feminine, masculine, a third list) as a fuzz target: the libFuzzer
// program (it_normalizer_fuzz.cpp) and the bounded run of the test suite
// share it.
#pragma once

#include "normalizers/fuzz/normalizer_fuzz.h"

namespace sx_fuzz {

inline int italian_normalizer(const uint8_t* data, size_t size) {
  static sx_vesk_t* engine =
      open_model("it", {{{"CASA", "CASAS", "ORA"}, {"LIBRO", "STUDENTE", "ZAINO"}, {"GENTE"}}});
  run_input(engine, data, size);
  return 0;
}

}  // namespace sx_fuzz
