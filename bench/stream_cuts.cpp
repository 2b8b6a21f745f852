// Every text of the stream tables (tests/stream/stream_texts.h) in every
// usual cut, and every Japanese chat text (tests/stream/japanese_texts.h) in
// every Japanese cut, two pieces at every byte included, streamed and
// compared with one-shot synthesis word by word and pause by pause: the
// whole cross product that the tests only sample. One benchmark per
// language, and stream_cuts/ja_chat for the chat texts; a cut that reads
// otherwise is printed, fails its benchmark and makes the program exit with
// status 1.
//   bench_stream_cuts [--benchmark_filter=stream_cuts/de]
#include <benchmark/benchmark.h>
#include <stdio.h>

#include <string>
#include <vector>

#include "stream/japanese_texts.h"
#include "stream/stream_texts.h"
#include "stream/stream_words.h"
#include "support/generated_engine.h"
#include "sx_vesk.h"

namespace {

bool any_differing = false;  // the exit status says whether a cut read otherwise

// The texts one benchmark streams and how it cuts each (the text and its
// place in the list).
struct CutTable {
  const char* language;
  const std::vector<std::string>* texts;
  std::vector<sx_test::Cut> (*cuts)(const std::string& text, size_t index);
};

void every_cut(benchmark::State& state, CutTable table) {
  sx_vesk_t* engine = sx_test::generated_engine(table.language);
  sx_vesk_synthesize_params_t* params = nullptr;
  if (engine == nullptr || sx_vesk_synthesize_params_init(&params) != SX_STATUS_SUCCESS ||
      sx_vesk_synthesize_params_set_random_state(params, 11) != SX_STATUS_SUCCESS) {
    state.SkipWithError("the engine cannot be made");
    sx_vesk_synthesize_params_delete(params);
    sx_vesk_delete(engine);
    return;
  }
  size_t cuts = 0, differing = 0;
  for (auto _ : state) {
    for (size_t index = 0; index < table.texts->size(); ++index) {
      const std::string& text = (*table.texts)[index];
      sx_test::Reading whole;
      if (!sx_test::one_shot_reading(engine, params, text, &whole)) {
        fprintf(stderr, "%s: one-shot synthesis refuses \"%s\"\n", table.language, text.c_str());
        ++differing;
        continue;
      }
      const std::vector<sx_test::Cut> all = table.cuts(text, index);
      cuts += all.size();
      for (const sx_test::Difference& d : sx_test::differences(engine, params, whole, all)) {
        fprintf(stderr, "%s\n", sx_test::describe(table.language, d, whole).c_str());
        ++differing;
      }
    }
  }
  state.counters["cuts"] = static_cast<double>(cuts);
  state.counters["differing"] = static_cast<double>(differing);
  if (differing != 0) {
    any_differing = true;
    state.SkipWithError("cuts read otherwise than one-shot synthesis");
  }
  sx_vesk_synthesize_params_delete(params);
  sx_vesk_delete(engine);
}

}  // namespace

int main(int argc, char** argv) {
  const auto usual = [](const std::string& text, size_t) { return sx_test::usual_cuts(text); };
  for (const sx_test::LanguageTexts& language : sx_test::stream_texts()) {
    benchmark::RegisterBenchmark((std::string("stream_cuts/") + language.language).c_str(), every_cut,
                                 CutTable{.language = language.language, .texts = &language.texts, .cuts = usual})
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
  }
  // The seed of a chat text's cuts is its place in the list, as in the test.
  const auto japanese = [](const std::string& text, size_t index) {
    return sx_test::japanese_cuts(text, 0, static_cast<uint32_t>(index + 1));
  };
  benchmark::RegisterBenchmark("stream_cuts/ja_chat", every_cut,
                               CutTable{.language = "ja", .texts = &sx_test::japanese_texts(), .cuts = japanese})
      ->Iterations(1)
      ->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return any_differing ? 1 : 0;
}
