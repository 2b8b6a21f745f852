// The Japanese analyser's data: the analyser built from it and, when it
// builds, one parse.
#include <memory>

#include "analyzer/mecab.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const char* cursor = reinterpret_cast<const char*>(data);
  std::unique_ptr<MeCab::Tagger> tagger(MeCab::create_tagger_from_data(&cursor, cursor + size));
  if (tagger != nullptr) tagger->parse_to_nodes("東京へ行きました。カタカナとabc123");
  sx_fuzz::drop_messages();
  return 0;
}
