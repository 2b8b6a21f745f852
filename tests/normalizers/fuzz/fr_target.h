// The French input path of a generated French model with noun-class lists
// (feminine, masculine, no gender) as a fuzz target: the libFuzzer program
// (fr_normalizer_fuzz.cpp) and the bounded run of the test suite share it.
#pragma once

#include "normalizers/fuzz/normalizer_fuzz.h"

namespace sx_fuzz {

inline int french_normalizer(const uint8_t* data, size_t size) {
  static sx_vesk_t* engine = open_model(
      "fr", {{{"HEURE", "MAISON", "MAISONS"}, {"KILOGRAMME", "KILOMÈTRE", "LIVRE"}, {"GENS"}}});
  run_input(engine, data, size);
  return 0;
}

}  // namespace sx_fuzz
