// Throughput of the Japanese analyser on the generated dictionary.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "analyzer/mecab.h"
#include "modelwriter/analyzer.h"

namespace {

void BM_ParseToNodes(benchmark::State& state) {
  const sx_model::Bytes data = sx_model::analyzer_data(sx_model::analyzer_ja_spec());
  const char* p = reinterpret_cast<const char*>(data.data().data());
  std::unique_ptr<MeCab::Tagger> tagger(MeCab::create_tagger_from_data(&p, p + data.size()));
  if (!tagger) {
    state.SkipWithError("no tagger");
    return;
  }
  std::string text;
  while (text.size() < static_cast<size_t>(state.range(0))) text += "私は東京都の学校へ行く。パソコンを読む、";
  for (auto _ : state) benchmark::DoNotOptimize(tagger->parse_to_nodes(text.c_str()));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseToNodes)->Arg(256)->Arg(4096);

void BM_CreateTagger(benchmark::State& state) {
  const sx_model::Bytes data = sx_model::analyzer_data(sx_model::analyzer_ja_spec());
  for (auto _ : state) {
    const char* p = reinterpret_cast<const char*>(data.data().data());
    std::unique_ptr<MeCab::Tagger> tagger(MeCab::create_tagger_from_data(&p, p + data.size()));
    benchmark::DoNotOptimize(tagger.get());
  }
}
BENCHMARK(BM_CreateTagger);

}  // namespace

BENCHMARK_MAIN();
