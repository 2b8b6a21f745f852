// libFuzzer program of the Japanese input path: the analyser's tokeniser,
// the classifier and the verbaliser (the fuzz build makes it
// fuzz_ja_normalizer).
#include "normalizers/fuzz/ja_target.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return sx_fuzz::japanese_normalizer(data, size);
}
