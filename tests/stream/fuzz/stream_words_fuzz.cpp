// A stream hands the phonemiser the words and pauses one-shot synthesis
// hands it, and the network its ids, however the text is cut. The input chooses a language (first
// byte), a text of one to three of that language's stream texts (Japanese:
// of its chat texts, with no space between them; the second byte says how
// many, the next bytes which) and the bytes after which it is cut (each
// further byte picks one). A text that one-shot synthesis refuses is
// skipped; any other difference in the words, pauses or ids is a finding.
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "fuzz_support.h"
#include "stream/japanese_texts.h"
#include "stream/stream_texts.h"
#include "stream/stream_words.h"
#include "sx_vesk.h"

namespace {

// The engine of the language at `index` of the table, made on first use and
// kept for the process (NULL when it cannot be made).
sx_vesk_t* engine_of(size_t index, const char* language) {
  static sx_vesk_t* engines[16] = {};
  static bool tried[16] = {};
  if (index >= 16) return nullptr;
  if (!tried[index]) engines[index] = sx_fuzz::generated_engine(language);
  tried[index] = true;
  return engines[index];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<sx_test::LanguageTexts>& table = sx_test::stream_texts();
  if (size < 3 || size > 40) return 0;
  const size_t index = data[0] % table.size();
  const sx_test::LanguageTexts& language = table[index];
  sx_vesk_t* engine = engine_of(index, language.language);
  if (engine == nullptr || sx_fuzz::fixed_params() == nullptr) return 0;
  // Japanese texts come from the table of chat texts, strung together as
  // they are written, with no space between them.
  const bool japanese = std::string(language.language) == "ja";
  const std::vector<std::string>& texts = japanese ? sx_test::japanese_texts() : language.texts;
  const size_t count = 1 + data[1] % 3;
  if (size < 2 + count) return 0;
  std::string text;
  for (size_t i = 0; i < count; ++i) {
    if (i > 0 && !japanese) text += ' ';
    text += texts[data[2 + i] % texts.size()];
  }
  std::vector<bool> cut_after(text.size(), false);
  for (size_t i = 2 + count; i < size; ++i) cut_after[data[i] % text.size()] = true;
  sx_test::Reading whole;
  if (!sx_test::one_shot_reading(engine, sx_fuzz::fixed_params(), text, &whole)) {
    sx_fuzz::drop_messages();
    return 0;
  }
  std::vector<std::string> pieces;
  size_t from = 0;
  for (size_t at = 0; at < text.size(); ++at) {
    if (!cut_after[at] && at + 1 < text.size()) continue;
    pieces.push_back(text.substr(from, at + 1 - from));
    from = at + 1;
  }
  const std::vector<sx_test::Difference> found =
      sx_test::differences(engine, sx_fuzz::fixed_params(), whole, {{"fuzz cut", pieces}});
  sx_fuzz::drop_messages();
  if (!found.empty()) {
    fprintf(stderr, "%s\n", sx_test::describe(language.language, found[0], whole).c_str());
    abort();
  }
  return 0;
}
