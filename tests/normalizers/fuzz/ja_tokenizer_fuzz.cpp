// libFuzzer entry of the Japanese tokeniser target (see ja_tokenizer_target.h).
#include "ja_tokenizer_target.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  sx_fuzz::ja_tokenize(data, size);
  return 0;
}
