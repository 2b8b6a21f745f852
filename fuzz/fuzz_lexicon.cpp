// The lexicon block: word list, pronunciation sequences, value tree and word
// lists decoded from memory.
#include "fuzz_support.h"
#include "text/lexicon.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const char* const kListB[] = {"."};
  static const char* const kListC[] = {"'"};
  size_t cursor = 0;
  sx_lexicon_block_t block = {};
  if (sx_lexicon_block_decode(data, size, &cursor, kListC, 1, kListB, 1, &block) == SX_STATUS_SUCCESS) {
    sx_lexicon_block_free(&block);
  }
  sx_fuzz::drop_messages();
  return 0;
}
