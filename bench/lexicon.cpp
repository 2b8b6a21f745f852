// Speed of the lexicon block: decoding a block of N words (what engine
// construction pays once), and phonemising a run of lexicon words, some of
// them chosen by the value tree.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "model/langinf.h"
#include "modelwriter/langinf.h"
#include "modelwriter/lexicon.h"
#include "phonemizer/phonemizer.h"
#include "text/lexicon.h"
#include "text/strings.h"
#include "text/token.h"

namespace {

// Holds the lower-case form of every letter in kSyllables, because the phonemes below are those
// letters; a syllable with a new letter needs its symbol here too.
const std::vector<std::string> kSymbols = {".", "a", "b", "d", "e", "i", "k", "l", "m", "n", "o", "s", "t", "u"};

// Word i spelled in base 13 over consonant-vowel syllables, with one or two
// pronunciations; every 50th word gets a context rule.
sx_model::Lexicon synthetic_lexicon(int words) {
  static const char* const kSyllables[] = {"BA", "DE", "KI", "LO", "MU", "NA", "SE", "TI",
                                           "BO", "DU", "KA", "LE", "MI"};
  sx_model::Lexicon lex;
  // The context rules below name "*", which no entry spells, so it joins the word list as an extra
  // word.
  lex.extra_words = {"*"};
  for (int i = 0; i < words; ++i) {
    std::string word;
    std::vector<std::string> phonemes;
    // Adding 13 gives every word at least two syllables, and the lowest digit comes first. For i =
    // 0, v is 13 and then 1, which gives "BA" and "DE": the word "BADE" with the phonemes b a d e.
    // Different i give different words.
    for (int v = i + 13; v > 0; v /= 13) {
      const std::string syllable = kSyllables[v % 13];
      word += syllable;
      phonemes.push_back(std::string(1, static_cast<char>(syllable[0] - 'A' + 'a')));
      phonemes.push_back(std::string(1, static_cast<char>(syllable[1] - 'A' + 'a')));
    }
    lex.entries.push_back({word, phonemes});
    // Even words get a second entry that ends in i: "BADE" is also b a d i. The list thus holds
    // three entries for every two words, 30000 for 20000 words.
    if (i % 2 == 0) {
      phonemes.back() = std::string(1, 'i');
      lex.entries.push_back({word, phonemes});
    }
    // Multiples of 50 are even, so a word with a rule also has two entries to choose between.
    if (i % 50 == 0) lex.context_rules.push_back({word, 0, {{"*", 1, {}}}});
  }
  return lex;
}

void BM_DecodeBlock(benchmark::State& state) {
  const sx_model::Lexicon lex = synthetic_lexicon(static_cast<int>(state.range(0)));
  const std::vector<uint8_t> bytes = sx_model::encode_lexicon_block(lex, kSymbols).data();
  for (auto _ : state) {
    // Each pass starts with an empty block and the cursor at 0, so it decodes the same bytes from
    // the start; freeing the block is part of the measured time.
    sx_lexicon_block_t block{};
    size_t cursor = 0;
    if (sx_lexicon_block_decode(bytes.data(), bytes.size(), &cursor, nullptr, 0, nullptr, 0, &block) !=
        SX_STATUS_SUCCESS) {
      state.SkipWithError("decoding failed");
      break;
    }
    sx_lexicon_block_free(&block);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_DecodeBlock)->Arg(1000)->Arg(50000)->Unit(benchmark::kMicrosecond);

void BM_PhonemizeWords(benchmark::State& state) {
  const sx_model::Lexicon lex = synthetic_lexicon(20000);
  const std::vector<uint8_t> bytes = sx_model::encode_lexicon_block(lex, kSymbols).data();
  sx_lexicon_block_t block{};
  size_t cursor = 0;
  sx_lexicon_block_decode(bytes.data(), bytes.size(), &cursor, nullptr, 0, nullptr, 0, &block);
  sx_model::LangInf record;
  record.code = "en";
  // This is the list the block was encoded with; the two must agree for the block's phonemes to
  // mean the same symbols here.
  record.symbols = kSymbols;
  const sx_model::Bytes body = sx_model::langinf_body(record);
  void* langinf = nullptr;
  size_t consumed = 0;
  sx_vesk_langinf_deserialize(nullptr, nullptr, body.data().data(), body.size(), &langinf, &consumed);
  sx_vesk_model_header_t header{{0, 1, 1, 1}, 1};
  sx_phonemizer_t* ph = nullptr;
  if (sx_phonemizer_create(&header, static_cast<sx_vesk_langinf_t*>(langinf), nullptr, block.word_list,
                           block.sequences, block.value_tree, &ph) != SX_STATUS_SUCCESS) {
    state.SkipWithError("no phonemiser");
    return;
  }
  std::vector<sx_text_token_t*> tokens;
  for (int i = 0; i < state.range(0); ++i) {
    // calloc leaves the fields not set below at zero or null. Each token gets its own copies of
    // the strings, because the tokens are freed one by one at the end.
    auto* t = static_cast<sx_text_token_t*>(calloc(1, sizeof(sx_text_token_t)));
    // A stride of 37 spreads the picks over the entries: token 1 takes entry 37, the second
    // pronunciation of word 24. With 100 tokens, numbers 0, 73 and 75 land on words that have a
    // context rule.
    const std::string& word = lex.entries[static_cast<size_t>(i * 37) % lex.entries.size()].word;
    t->text = sx_text_strdup(word.c_str());
    t->source_text = sx_text_source_create(word.c_str(), word.size());
    t->normalized_text = sx_text_strdup(word.c_str());
    tokens.push_back(t);
  }
  for (auto _ : state) {
    int32_t count = 0;
    int32_t* ids = nullptr;
    int32_t* counts = nullptr;
    if (sx_phonemizer_phonemize_words(ph, static_cast<int32_t>(tokens.size()), tokens.data(), 0, nullptr, 1, 1, 1,
                                      &count, &ids, &counts) != SX_STATUS_SUCCESS) {
      state.SkipWithError("phonemising failed");
      break;
    }
    free(ids);
    free(counts);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  for (sx_text_token_t* t : tokens) sx_text_token_free(t);
  // The phonemiser was given the language record and parts of the block, so it goes first and they
  // follow.
  sx_phonemizer_free(ph);
  sx_vesk_langinf_free(static_cast<sx_vesk_langinf_t*>(langinf));
  sx_lexicon_block_free(&block);
}
BENCHMARK(BM_PhonemizeWords)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
