// Throughput of the Japanese analyser on the generated dictionary.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "analyzer/morph.h"
#include "modelwriter/analyzer.h"

namespace {

// A tagger over the generated dictionary and a text of at least `bytes`
// bytes; null (and the benchmark skipped) when the tagger cannot be built.
struct Setup {
  sx_model::Bytes data = sx_model::analyzer_data(sx_model::analyzer_ja_spec());
  std::unique_ptr<Morph::Tagger> tagger;
  std::string text;

  Setup(benchmark::State& state, size_t bytes) {
    const char* p = reinterpret_cast<const char*>(data.data().data());
    tagger.reset(Morph::create_tagger_from_data(&p, p + data.size()));
    if (!tagger) state.SkipWithError("no tagger");
    while (text.size() < bytes) text += "私は東京都の学校へ行く。パソコンを読む、";
  }
};

void BM_ParseToNodes(benchmark::State& state) {
  Setup s(state, static_cast<size_t>(state.range(0)));
  if (!s.tagger) return;
  for (auto _ : state) benchmark::DoNotOptimize(s.tagger->parse_to_nodes(s.text.c_str()));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * s.text.size()));
}
BENCHMARK(BM_ParseToNodes)->Arg(256)->Arg(4096);

// Analysis and the default text output.
void BM_ParseText(benchmark::State& state) {
  Setup s(state, static_cast<size_t>(state.range(0)));
  if (!s.tagger) return;
  for (auto _ : state) benchmark::DoNotOptimize(s.tagger->parse(s.text.c_str()));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * s.text.size()));
}
BENCHMARK(BM_ParseText)->Arg(256)->Arg(4096);

// All-paths analysis and the text of the ten best solutions.
void BM_NBestText(benchmark::State& state) {
  Setup s(state, static_cast<size_t>(state.range(0)));
  if (!s.tagger) return;
  for (auto _ : state) benchmark::DoNotOptimize(s.tagger->parse_n_best(10, s.text.c_str()));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * s.text.size()));
}
BENCHMARK(BM_NBestText)->Arg(256);

void BM_CreateTagger(benchmark::State& state) {
  const sx_model::Bytes data = sx_model::analyzer_data(sx_model::analyzer_ja_spec());
  for (auto _ : state) {
    const char* p = reinterpret_cast<const char*>(data.data().data());
    std::unique_ptr<Morph::Tagger> tagger(Morph::create_tagger_from_data(&p, p + data.size()));
    benchmark::DoNotOptimize(tagger.get());
  }
}
BENCHMARK(BM_CreateTagger);

}  // namespace

BENCHMARK_MAIN();
