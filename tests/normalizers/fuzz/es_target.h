// The Spanish input path of a generated Spanish model with noun-class lists
// (feminine, masculine, no gender) as a fuzz target: the libFuzzer program
// (es_normalizer_fuzz.cpp) and the bounded run of the test suite share it.
#pragma once

#include "normalizers/fuzz/normalizer_fuzz.h"

namespace sx_fuzz {

inline int spanish_normalizer(const uint8_t* data, size_t size) {
  static sx_vesk_t* engine = open_model(
      "es", {{{"CASA", "CASAS", "HORA"}, {"KILOGRAMO", "KILÓMETRO", "LIBRO"}, {"GENTE"}}});
  run_input(engine, data, size);
  return 0;
}

}  // namespace sx_fuzz
