// Every cut of every Japanese chat text, streamed and compared with one-shot
// synthesis: one call, two pieces at every byte, one to three characters a
// call and pieces of 1 to 6 bytes. The stream test takes a seeded sample of
// the byte cuts; this program takes them all, on demand:
//   bench_stream_japanese_cuts --benchmark_filter=BM_JapaneseCuts
// Each text whose cuts say otherwise than one-shot synthesis is printed with
// its first differing cut, and the run fails; "streams" counts the streams
// said, "differ" those that said otherwise.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "modelwriter/model.h"
#include "stream/japanese_texts.h"
#include "stream/stream_words.h"
#include "sx_vesk.h"

namespace {

void BM_JapaneseCuts(benchmark::State& state) {
  char path[] = "/tmp/sx_bench_ja_cuts_XXXXXX";
  const int fd = mkstemp(path);
  if (fd < 0) {
    state.SkipWithError("no temporary file");
    return;
  }
  const sx_model::Bytes bytes = sx_model::build_model(sx_model::make_spec("ja"));
  const bool written = write(fd, bytes.data().data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
  close(fd);
  sx_vesk_t* engine = nullptr;
  sx_vesk_synthesize_params_t* params = nullptr;
  if (!written || sx_vesk_init(path, "cpu:1", &engine) != SX_STATUS_SUCCESS ||
      sx_vesk_synthesize_params_init(&params) != SX_STATUS_SUCCESS) {
    unlink(path);
    sx_vesk_delete(engine);
    state.SkipWithError("no Japanese engine");
    return;
  }
  int64_t streams = 0, differ = 0;
  for (auto _ : state) {
    const std::vector<std::string>& texts = sx_test::japanese_texts();
    for (size_t i = 0; i < texts.size(); ++i) {
      sx_test::Words whole;
      if (!sx_test::one_shot_words(engine, params, texts[i], &whole)) {
        std::fprintf(stderr, "one-shot synthesis refuses \"%s\"\n", texts[i].c_str());
        ++differ;
        continue;
      }
      bool reported = false;
      for (const sx_test::Cut& cut : sx_test::japanese_cuts(texts[i], 0, static_cast<uint32_t>(i + 1))) {
        int failed = 0;
        const sx_test::Words streamed = sx_test::streamed_words(engine, params, cut.pieces, &failed);
        ++streams;
        if (streamed == whole && failed == 0) continue;
        ++differ;
        if (reported) continue;
        reported = true;
        std::fprintf(stderr, "\"%s\" (%s)\n  one-shot: %s\n  streamed: %s (%d calls failed)\n",
                     sx_test::joined(cut.pieces, "\" + \"").c_str(), cut.name.c_str(),
                     sx_test::joined(whole, " ").c_str(), sx_test::joined(streamed, " ").c_str(), failed);
      }
    }
  }
  state.counters["streams"] = static_cast<double>(streams);
  state.counters["differ"] = static_cast<double>(differ);
  if (differ > 0) state.SkipWithError("streams say otherwise than one-shot synthesis");
  sx_vesk_synthesize_params_delete(params);
  sx_vesk_delete(engine);
  unlink(path);
}
BENCHMARK(BM_JapaneseCuts)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
