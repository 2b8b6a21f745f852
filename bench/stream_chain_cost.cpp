// A stream fed a chain of spaced signs that never settles (`1 - 1 - 1 …`,
// no clause end) a byte a call: the held text is bounded, so each call's
// work is too, and the time per byte stays flat as the text grows. One
// benchmark per chain and length; the "per byte" figure of the longest text
// against the shortest shows growth (a stream whose cost grows with its
// length alone keeps it flat; with the square of it, it grows as the text).
//   bench_stream_chain_cost [--benchmark_filter=chain/en_minus]
#include <benchmark/benchmark.h>

#include <string>

#include "support/generated_engine.h"
#include "sx_vesk.h"

namespace {

struct Chain {
  const char* name;
  const char* language;
  const char* term;  // the chain repeats it
};

// The search never cuts the chains of spaced minus signs; those of `+` and
// `×` it does, and they stand beside them as the figure of a settling text.
const Chain kChains[] = {
    {"en_minus", "en", "1 - "},      {"en_plus", "en", "1 + "},   {"en_letters", "en", "a - "},
    {"de_times", "de", "x × "},      {"it_minus", "it", "12 - "}, {"ko_minus", "ko", "1 - "},
    {"ja_minus", "ja", "1 - "},
};

void chain_cost(benchmark::State& state, Chain chain) {
  sx_vesk_t* engine = sx_test::generated_engine(chain.language);
  sx_vesk_synthesize_params_t* params = nullptr;
  if (engine == nullptr || sx_vesk_synthesize_params_init(&params) != SX_STATUS_SUCCESS) {
    state.SkipWithError("the engine or its parameters cannot be made");
    sx_vesk_delete(engine);
    return;
  }
  std::string text;
  while (text.size() < static_cast<size_t>(state.range(0))) text += chain.term;
  int failed = 0;
  for (auto _ : state) {
    sx_vesk_stream_t* stream = nullptr;
    if (sx_vesk_stream_open(engine, params, &stream) != SX_STATUS_SUCCESS) {
      state.SkipWithError("the stream cannot be opened");
      break;
    }
    for (size_t at = 0; at < text.size();) {
      size_t n = 1;
      while (at + n < text.size() && (static_cast<unsigned char>(text[at + n]) & 0xC0) == 0x80) ++n;
      const std::string piece = text.substr(at, n);
      at += n;
      int32_t samples = 0;
      int16_t* pcm = nullptr;
      if (sx_vesk_stream_synthesize(stream, piece.c_str(), &samples, &pcm) != SX_STATUS_SUCCESS) ++failed;
      sx_vesk_pcm_delete(pcm);
    }
    int32_t samples = 0;
    int16_t* pcm = nullptr;
    if (sx_vesk_stream_flush(stream, &samples, &pcm) != SX_STATUS_SUCCESS) ++failed;
    sx_vesk_pcm_delete(pcm);
    sx_vesk_stream_close(stream);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
  // Seconds of processor time per byte fed (shown with an SI prefix).
  state.counters["per_byte"] =
      benchmark::Counter(static_cast<double>(text.size()) * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  if (failed != 0) state.SkipWithError("a stream call failed");
  sx_vesk_synthesize_params_delete(params);
  sx_vesk_delete(engine);
}

}  // namespace

int main(int argc, char** argv) {
  for (const Chain& chain : kChains) {
    benchmark::RegisterBenchmark((std::string("chain/") + chain.name).c_str(), chain_cost, chain)
        ->Arg(1000)
        ->Arg(2000)
        ->Arg(4000)
        ->Arg(8000)
        ->Iterations(1)
        ->MeasureProcessCPUTime()
        ->Unit(benchmark::kMillisecond);
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
