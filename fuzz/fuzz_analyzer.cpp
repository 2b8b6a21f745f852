// The Japanese analyser's data: the analyser built from it and, when it
// builds, one parse.
#include <memory>

#include "analyzer/morph.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const char* cursor = reinterpret_cast<const char*>(data);
  std::unique_ptr<Morph::Tagger> tagger(Morph::create_tagger_from_data(&cursor, cursor + size));
  if (tagger != nullptr) tagger->parse_to_nodes("東京へ行きました。カタカナとabc123");
  sx_fuzz::drop_messages();
  return 0;
}
