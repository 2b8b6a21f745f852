// Speed of the text front end's per-character work: the input check, the
// basic tokeniser (with and without split-off symbols) and re-tokenising.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "text/check_input.h"
#include "text/tokenizer.h"

namespace {

// The braces hold the names of kNames, so the text gives the symbol list something to match. At
// one sentence against sixteen, only the repeat count of this text differs.
const char* kSentence =
    "On 12 March 2024, the U.S. team ran 5 km in 21 minutes, it's a record! "
    "Call {tomato|T AH M} at 555-0100 or write to team@example.com (50% off). ";

// Writable arrays, because the list takes char* entries and a string literal does not convert to
// that in C++. The count 3 is written out in kSymbols and again in BM_CheckInput, so a name added
// here must change both.
char kT[] = "T", kAH[] = "AH", kM[] = "M";
char* kNames[] = {kT, kAH, kM};
sx_string_list_t kSymbols = {3, kNames};

// Zeroes the caller's langinf and sets only its symbols, then builds the context on that pointer.
// The langinf must therefore outlive the context, which is why each benchmark declares it as a
// local beside it.
sx_text_basic_tokenizer_t context_for(sx_text_language_t language, sx_vesk_langinf_t* langinf) {
  memset(langinf, 0, sizeof(*langinf));
  langinf->symbols = &kSymbols;
  return sx_text_basic_tokenizer_t{language, langinf};
}

std::string paragraph(int sentences) {
  std::string text;
  for (int i = 0; i < sentences; ++i) text += kSentence;
  return text;
}

void BM_CheckInput(benchmark::State& state) {
  const std::string text = paragraph((int)state.range(0));
  for (auto _ : state) {
    char* cleaned = nullptr;
    sx_text_check_input(SX_TEXT_LANGUAGE_EN, kNames, 3, text.c_str(), 1, 1, &cleaned);
    benchmark::DoNotOptimize(cleaned);
    // The free is inside the timed loop: each pass makes a new result, and keeping them would grow
    // memory with the iteration count.
    free(cleaned);
  }
  state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)text.size());
}
BENCHMARK(BM_CheckInput)->Arg(1)->Arg(16);

void BM_Tokenize(benchmark::State& state) {
  sx_vesk_langinf_t langinf;
  const sx_text_basic_tokenizer_t context = context_for(SX_TEXT_LANGUAGE_EN, &langinf);
  const std::string text = paragraph((int)state.range(0));
  const int split_symbols = (int)state.range(1);
  for (auto _ : state) {
    sx_text_token_list_t* list = nullptr;
    sx_text_tokenize_basic(&context, text.c_str(), ' ', 1, 0, split_symbols, 1, &list);
    benchmark::DoNotOptimize(list);
    sx_text_token_list_free(list);
  }
  state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)text.size());
}
// The pairs are sentence count and split_symbols, so the last two runs differ in the flag alone.
BENCHMARK(BM_Tokenize)->Args({1, 0})->Args({16, 0})->Args({16, 1});

// Japanese symbol matching converts a short look-ahead from full width at
// every position; this keeps the cut linear in the text length.
void BM_TokenizeJapaneseCut(benchmark::State& state) {
  sx_vesk_langinf_t langinf;
  const sx_text_basic_tokenizer_t context = context_for(SX_TEXT_LANGUAGE_JA, &langinf);
  std::string text;
  for (int i = 0; i < state.range(0); ++i) {
    // Each repeat adds 18 bytes, so the arguments 16 and 256 give texts of 288 and 4608 bytes.
    // With a linear cut, both show about the same bytes per second.
    text += "\xE6\x9D\xB1\xE4\xBA\xAC\xEF\xBC\x95\xEF\xBD\x8B\xEF\xBD\x8D\xE3\x80\x81";
  }
  for (auto _ : state) {
    sx_text_token_list_t* list = nullptr;
    sx_text_tokenize_basic(&context, text.c_str(), ' ', 0, 0, 1, 0, &list);
    benchmark::DoNotOptimize(list);
    sx_text_token_list_free(list);
  }
  state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)text.size());
}
BENCHMARK(BM_TokenizeJapaneseCut)->Arg(16)->Arg(256);

void BM_Retokenize(benchmark::State& state) {
  sx_vesk_langinf_t langinf;
  const sx_text_basic_tokenizer_t context = context_for(SX_TEXT_LANGUAGE_EN, &langinf);
  const std::string text = paragraph((int)state.range(0));
  sx_text_token_list_t* list = nullptr;
  sx_text_tokenize_basic(&context, text.c_str(), ' ', 1, 0, 0, 1, &list);
  // Runs before the timed loop, so tokenising and these copies are not measured. Every token gets
  // a two-word text of its own on the heap, and the same list then feeds every iteration. A null
  // list skips the loop.
  for (sx_text_token_t* t = list != nullptr ? list->head : nullptr; t != nullptr; t = t->next) {
    t->normalized_text = strdup("TWENTY ONE");
  }
  for (auto _ : state) {
    sx_text_token_list_t* words = nullptr;
    sx_text_token_list_retokenize(&context, list, &words);
    benchmark::DoNotOptimize(words);
    sx_text_token_list_free(words);
  }
  sx_text_token_list_free(list);
}
BENCHMARK(BM_Retokenize)->Arg(1)->Arg(16);

}  // namespace

BENCHMARK_MAIN();
