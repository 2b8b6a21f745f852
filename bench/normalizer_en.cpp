// Speed of the English normaliser: classification and verbalisation of a
// tokenised paragraph that mixes words with numbers, money, dates, times,
// units, telephone numbers, abbreviations and web addresses.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "model/langinf.h"
#include "text/char_trie.h"
#include "text/language_tables.h"
#include "text/normalizers/en/en.h"
#include "text/tokenizer.h"

namespace {

// The trailing space keeps the last token of one copy apart from the first of the next when the
// text is repeated.
const char* kSentence =
    "On 5 January 2020 Dr. Smith paid $1,234.50 for 3.5 KM of cable at 10:30 pm, "
    "call 555-123-4567 or see www.example.com, e.g. the 21ST item (50% off, 3/4 done). ";

// The contexts point at the langinf and tokenizer members of the same object, so a copied or moved
// English would still refer to the old one; build it in place and keep it alive while they are
// used.
struct English {
  sx_vesk_langinf_t langinf{};
  sx_text_tokenizer_t tokenizer{};
  sx_text_char_trie_t* trie = nullptr;
  sx_text_classifier_context_t classifier{};
  sx_text_verbalizer_context_t verbalizer{};

  English() {
    // Three bytes, so that the terminating zero is copied as well.
    memcpy(langinf.code, "en", 3);
    tokenizer.language = SX_TEXT_LANGUAGE_EN;
    tokenizer.basic.language = SX_TEXT_LANGUAGE_EN;
    tokenizer.basic.langinf = &langinf;
    const sx_text_language_tables_t* tables = sx_text_language_tables(SX_TEXT_LANGUAGE_EN);
    sx_text_char_trie_create(tables->valid_characters.count, tables->valid_characters.entries,
                             tables->unit_abbreviations.entries, tables->unit_abbreviations.count,
                             &trie);
    classifier = {&langinf, SX_TEXT_LANGUAGE_EN, tables->rule_count, tables->rule_order,
                  &tokenizer, trie, nullptr};
    verbalizer = {tables->rule_count, tables->rule_order, nullptr};
  }
  // Only the trie was created for this object; the tables are looked up, not owned.
  ~English() { sx_text_char_trie_free(trie); }
};

void BM_NormalizeEnglish(benchmark::State& state) {
  English en;
  std::string text;
  for (int i = 0; i < state.range(0); ++i) text += kSentence;
  for (auto _ : state) {
    // Classification and verbalisation work on the list itself, so each pass needs a new one; the
    // time therefore includes tokenising and freeing.
    sx_text_token_list_t* list = nullptr;
    sx_text_tokenizer_tokenize(&en.tokenizer, text.c_str(), ' ', 1, 0, 0, 1, &list);
    for (sx_text_token_t* t = list->head; t != nullptr; t = t->next) {
      // Lone spaces must be marked as separators before the classifier gets the list.
      if (strcmp(t->text, " ") == 0) t->kind = SX_TEXT_TOKEN_KIND_SEPARATOR;
    }
    sx_norm_en_classify(&en.classifier, list, 0, true);
    sx_norm_en_verbalize(&en.verbalizer, list, 0);
    benchmark::DoNotOptimize(list->head);
    sx_text_token_list_free(list);
  }
  // Counting input bytes makes the runs with 1 and 16 copies comparable as throughput.
  state.SetBytesProcessed(state.iterations() * (int64_t)text.size());
}
BENCHMARK(BM_NormalizeEnglish)->Arg(1)->Arg(16);

}  // namespace

BENCHMARK_MAIN();
