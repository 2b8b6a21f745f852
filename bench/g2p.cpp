// Speed of the grapheme-to-phoneme network: one word's prediction and the
// words of a long sentence with the "bench" preset on one, two and four CPU
// threads, and the beam search alone.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "modelwriter/g2p.h"
#include "modelwriter/langinf.h"
#include "modelwriter/model.h"
#include "modelwriter/random.h"
#include "phonemizer/g2p.h"
#include "phonemizer/g2p_search.h"

namespace {

// A holder of the bench preset for English on `device`; NULL on failure.
sx_vesk_g2p_t* load_holder(const char* device, sx_dru_context_t** context) {
  // Both callers start with a null context and release it whether or not a holder comes back, so
  // the early returns here leave an opened context to them.
  if (sx_dru_context_open(device, "cpu:2", context) != SX_STATUS_SUCCESS) return nullptr;
  const sx_model::ModelSpec spec = sx_model::make_spec("en", sx_model::ModelSize::bench, 1);
  sx_model::Bytes bytes;
  sx_model::write_g2p_model(spec, bytes);
  // The language record goes directly behind the network's bytes, since the loader below is handed
  // a single stream for both.
  bytes.append(sx_model::langinf_record(spec.sub_langinf));
  FILE* file = std::tmpfile();
  if (file == nullptr) return nullptr;
  std::fwrite(bytes.data().data(), 1, bytes.size(), file);
  // Writing leaves the position at the end of the file; without this step back the loader would
  // start there and find nothing to read.
  std::rewind(file);
  sx_vesk_g2p_t* g2p = nullptr;
  sx_vesk_g2p_load(*context, file, nullptr, &g2p);
  // Closing a tmpfile also deletes it, so nothing may read from the stream after the load.
  std::fclose(file);
  return g2p;
}

void BM_Predict(benchmark::State& state, const char* device) {
  sx_dru_context_t* context = nullptr;
  sx_vesk_g2p_t* g2p = load_holder(device, &context);
  sx_dru_context_release(context);  // the holder keeps its own reference
  if (g2p == nullptr) {
    state.SkipWithError("cannot build the network");
    return;
  }
  // The argument is a prefix length: 4 gives "pron" and 13 the whole word, so the two runs show
  // how the cost changes with the number of letters.
  const std::string word = std::string("pronunciation").substr(0, static_cast<size_t>(state.range(0)));
  for (auto _ : state) {
    int32_t count = 0;
    int32_t* ids = nullptr;
    if (sx_vesk_g2p_predict(g2p, word.c_str(), &count, &ids) != SX_STATUS_SUCCESS) {
      state.SkipWithError("prediction failed");
      // SkipWithError only marks the run as failed; the break leaves the loop, and the holder is
      // still freed below.
      break;
    }
    free(ids);
  }
  state.SetItemsProcessed(state.iterations());
  sx_vesk_g2p_free(g2p);
}
BENCHMARK_CAPTURE(BM_Predict, cpu1, "cpu:1")->Arg(4)->Arg(13)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Predict, cpu2, "cpu:2")->Arg(4)->Arg(13)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Predict, cpu4, "cpu:4")->Arg(4)->Arg(13)->Unit(benchmark::kMicrosecond);

// Every word of a long sentence, one prediction each.
void BM_Sentence(benchmark::State& state, const char* device) {
  // One iteration predicts all 23 words, so the reported time is that of the sentence; "the"
  // occurs twice and is predicted twice.
  static const char* const kWords[] = {"although", "the", "committee", "had", "already", "published", "its",
                                       "preliminary", "recommendations", "several", "independent", "researchers",
                                       "questioned", "whether", "the", "underlying", "measurements", "were",
                                       "sufficiently", "representative", "of", "ordinary", "households"};
  sx_dru_context_t* context = nullptr;
  sx_vesk_g2p_t* g2p = load_holder(device, &context);
  sx_dru_context_release(context);
  if (g2p == nullptr) {
    state.SkipWithError("cannot build the network");
    return;
  }
  for (auto _ : state) {
    for (const char* word : kWords) {
      int32_t count = 0;
      int32_t* ids = nullptr;
      if (sx_vesk_g2p_predict(g2p, word, &count, &ids) != SX_STATUS_SUCCESS) {
        state.SkipWithError("prediction failed");
        break;
      }
      free(ids);
    }
  }
  sx_vesk_g2p_free(g2p);
}
// Google Benchmark goes by the CPU time of the main thread unless told otherwise, which misses
// work done on other threads; UseRealTime makes wall time the measure.
BENCHMARK_CAPTURE(BM_Sentence, cpu1, "cpu:1")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Sentence, cpu2, "cpu:2")->Unit(benchmark::kMillisecond)->UseRealTime();

// The search over a table of rows x 48 classes of random log probabilities.
void BM_BeamDecode(benchmark::State& state) {
  const int32_t rows = static_cast<int32_t>(state.range(0));
  const int32_t classes = 48;
  sx_model::SplitMix64 random(3);
  // One row after another, 48 values each: 12 rows make 576 values and 48 rows 2304. The fixed
  // seed fills the table alike in every run.
  std::vector<int16_t> lp(static_cast<size_t>(rows) * classes);
  for (int16_t& v : lp) v = static_cast<int16_t>(random.between(-3000, 0));
  for (auto _ : state) {
    int32_t* labels = nullptr;
    int32_t count = 0;
    sx_vesk_g2p_beam_decode(lp.data(), rows, classes, nullptr, &labels, &count);
    benchmark::DoNotOptimize(labels);
    free(labels);
  }
}
BENCHMARK(BM_BeamDecode)->Arg(12)->Arg(48);

}  // namespace

BENCHMARK_MAIN();
