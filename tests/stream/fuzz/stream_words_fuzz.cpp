// A stream hands the phonemiser the words one-shot synthesis hands it,
// however the text is cut. The input chooses a language (first byte), a
// text made of words of that language's stream texts (each following byte
// below 0xf0 picks a word) and where it is cut (each byte from 0xf0 on ends
// a piece after the text so far). A text that one-shot synthesis refuses is
// skipped; any other difference in the words is a finding.
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "fuzz_support.h"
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

// The words of a language's stream texts, each with the space after it.
std::vector<std::string> words_of(const sx_test::LanguageTexts& language) {
  std::vector<std::string> words;
  for (const std::string& text : language.texts) {
    size_t start = 0;
    for (size_t at = 0; at <= text.size(); ++at) {
      if (at == text.size() || text[at] == ' ') {
        if (at > start) words.push_back(text.substr(start, at - start) + " ");
        start = at + 1;
      }
    }
  }
  return words;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<sx_test::LanguageTexts>& table = sx_test::stream_texts();
  if (size < 2 || size > 40) return 0;
  const size_t index = data[0] % table.size();
  const sx_test::LanguageTexts& language = table[index];
  sx_vesk_t* engine = engine_of(index, language.language);
  if (engine == nullptr || sx_fuzz::fixed_params() == nullptr) return 0;
  const std::vector<std::string> words = words_of(language);
  std::string text;
  std::vector<size_t> cuts;
  for (size_t i = 1; i < size; ++i) {
    if (data[i] < 0xf0) {
      text += words[data[i] % words.size()];
    } else if (!text.empty()) {
      // A cut inside the last word, at its end or before its space.
      const size_t back = data[i] & 3;
      cuts.push_back(text.size() > back ? text.size() - back : text.size());
    }
  }
  if (text.empty()) return 0;
  sx_test::Words whole;
  if (!sx_test::one_shot_words(engine, sx_fuzz::fixed_params(), text, &whole)) {
    sx_fuzz::drop_messages();
    return 0;
  }
  std::vector<std::string> pieces;
  size_t from = 0;
  for (size_t cut : cuts) {
    if (cut <= from) continue;
    pieces.push_back(text.substr(from, cut - from));
    from = cut;
  }
  if (from < text.size()) pieces.push_back(text.substr(from));
  int failed = 0;
  const sx_test::Words streamed = sx_test::streamed_words(engine, sx_fuzz::fixed_params(), pieces, &failed);
  sx_fuzz::drop_messages();
  if (failed != 0 || streamed != whole) {
    fprintf(stderr, "%s \"%s\"\n  one-shot: %s\n  streamed: %s (%d calls failed)\n", language.language,
            sx_test::joined(pieces, "\" + \"").c_str(), sx_test::joined(whole, " ").c_str(),
            sx_test::joined(streamed, " ").c_str(), failed);
    abort();
  }
  return 0;
}
