// The English input path of a generated English model as a fuzz target: the
// libFuzzer program (en_normalizer_fuzz.cpp) and the bounded run of the test
// suite share it.
#pragma once

#include "normalizers/fuzz/normalizer_fuzz.h"

namespace sx_fuzz {

inline int english_normalizer(const uint8_t* data, size_t size) {
  static sx_vesk_t* engine = open_model("en", {});
  run_input(engine, data, size);
  return 0;
}

}  // namespace sx_fuzz
