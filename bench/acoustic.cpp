// Speed of the acoustic network and vocoder: utterances of the "bench"
// preset of about 4, 12 and 20 seconds (40, 120 and 200 tokens) on one and
// two CPU threads. The counter "rtf" is the real-time factor: seconds of
// compute per second of audio; "faults" counts the minor page faults of one
// synthesis after a first synthesis of the same length (memory that stays
// gives a small constant). Built with -DSX_PROFILE=ON, each benchmark also
// prints its time per stage and per operator (with the multiply-adds per
// second of the convolutions and linear layers) to the standard error.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "acoustic/forward.h"
#include "acoustic/network.h"
#include "acoustic/params.h"
#include "acoustic/synthesis_state.h"
#include "dru/profile.h"
#include "modelwriter/acoustic.h"

namespace {

constexpr int32_t kModelIds = 80;

struct Loaded {
  sx_dru_context_t* context = nullptr;
  sx_vesk_acoustic_section_t section = {nullptr, nullptr};
  sx_vesk_synthesis_state_t* state = nullptr;
  sx_vesk_network_t* network = nullptr;

  explicit Loaded(const char* device) {
    if (sx_dru_context_open(device, "cpu", &context) != SX_STATUS_SUCCESS) return;
    const sx_model::Bytes bytes =
        sx_model::acoustic_section(sx_model::acoustic_preset(sx_model::ModelSize::bench, kModelIds, 1));
    FILE* file = std::tmpfile();
    if (file == nullptr) return;
    std::fwrite(bytes.data().data(), 1, bytes.size(), file);
    std::rewind(file);
    const sx_status_t read = sx_record_read(&sx_vesk_acoustic_params_descriptor, context, 0, file, &section);
    std::fclose(file);
    if (read != SX_STATUS_SUCCESS) return;
    const int32_t marks[1] = {1};
    if (sx_vesk_synthesis_state_create(context, section.params, marks, 1, marks, 1, -1, &state) != SX_STATUS_SUCCESS)
      return;
    sx_vesk_network_create(context, section.params, state, &network);
  }
  ~Loaded() {
    sx_vesk_network_delete(context, network);
    sx_vesk_synthesis_state_free(context, state);
    sx_vesk_acoustic_params_free(context, section.params);
    free(section.header);
    sx_dru_context_release(context);
  }
};

#if defined(SX_DRU_PROFILE)
// The calling thread's counters of `iterations` syntheses, per synthesis.
void print_profile(const char* name, int64_t iterations) {
  const sx_dru_profile_t* p = sx_dru_profile();
  const double per = iterations > 0 ? 1.0 / (double)iterations : 0.0;
  double total = 0;
  for (int32_t i = 0; i < p->stage_count; ++i) total += (double)p->stages[i].nanoseconds;
  std::fprintf(stderr, "\n%s, per synthesis:\n  %-30s %10s %7s %12s\n", name, "stage", "ms", "share", "G macs/s");
  for (int32_t i = 0; i < p->stage_count; ++i) {
    const sx_dru_profile_count_t& c = p->stages[i];
    std::fprintf(stderr, "  %-30s %10.2f %6.1f%% %12.1f\n", p->stage_names[i], c.nanoseconds * per * 1e-6,
                 total > 0 ? 100.0 * (double)c.nanoseconds / total : 0.0,
                 c.nanoseconds > 0 ? (double)c.macs / (double)c.nanoseconds : 0.0);
  }
  std::fprintf(stderr, "  %-30s %10s %10s %7s %12s\n", "operator", "calls", "ms", "share", "G macs/s");
  for (int op = 0; op < SX_DRU_OP_COUNT; ++op) {
    const sx_dru_profile_count_t& c = p->ops[op];
    if (c.calls == 0) continue;
    std::fprintf(stderr, "  %-30s %10.0f %10.2f %6.1f%% %12.1f\n", sx_dru_op_names[op], (double)c.calls * per,
                 c.nanoseconds * per * 1e-6, total > 0 ? 100.0 * (double)c.nanoseconds / total : 0.0,
                 c.nanoseconds > 0 ? (double)c.macs / (double)c.nanoseconds : 0.0);
  }
}
#endif

void BM_Synthesize(benchmark::State& state, const char* device) {
  Loaded model(device);
  sx_vesk_synthesize_params_t* params = nullptr;
  if (model.network == nullptr || sx_vesk_synthesize_params_init(&params) != SX_STATUS_SUCCESS) {
    state.SkipWithError("cannot build the network");
    return;
  }
  sx_vesk_synthesize_params_set_random_state(params, 42);
  std::vector<int32_t> ids(static_cast<size_t>(state.range(0)));
  for (size_t i = 0; i < ids.size(); ++i) ids[i] = static_cast<int32_t>((i * 7) % kModelIds);
  int64_t samples = 0, clipped = 0, peak = 0;
  auto synthesize = [&](int32_t** durations, int32_t* count, int16_t** pcm) {
    return sx_vesk_network_synthesize(model.context, model.network, params, static_cast<int32_t>(ids.size()),
                                      ids.data(), durations, count, pcm) == SX_STATUS_SUCCESS;
  };
  {
    // A first synthesis of this length: the network's memory is then in place.
    int32_t* durations = nullptr;
    int32_t count = 0;
    int16_t* pcm = nullptr;
    if (synthesize(&durations, &count, &pcm)) {
      sx_dru_free(model.context->kind, model.context->device, durations);
      free(pcm);
    }
  }
  struct rusage before = {}, after = {};
#if defined(SX_DRU_PROFILE)
  sx_dru_profile_reset();
#endif
  getrusage(RUSAGE_SELF, &before);
  for (auto _ : state) {
    int32_t* durations = nullptr;
    int32_t count = 0;
    int16_t* pcm = nullptr;
    if (!synthesize(&durations, &count, &pcm)) {
      state.SkipWithError("synthesis failed");
      break;
    }
    samples += count;
    for (int32_t i = 0; i < count; ++i) {
      clipped += (pcm[i] == 32767 || pcm[i] == -32768) ? 1 : 0;
      peak = std::max<int64_t>(peak, pcm[i] < 0 ? -static_cast<int64_t>(pcm[i]) : pcm[i]);
    }
    sx_dru_free(model.context->kind, model.context->device, durations);
    free(pcm);
  }
  getrusage(RUSAGE_SELF, &after);
#if defined(SX_DRU_PROFILE)
  print_profile((std::string(device) + ", " + std::to_string(ids.size()) + " tokens").c_str(),
                (int64_t)state.iterations());
#endif
  state.counters["faults"] = benchmark::Counter(static_cast<double>(after.ru_minflt - before.ru_minflt),
                                                benchmark::Counter::kAvgIterations);
  const double audio_seconds = static_cast<double>(samples) / model.section.params->sample_rate;
  // rtf: elapsed seconds over seconds of audio made.
  state.counters["audio_s"] = benchmark::Counter(audio_seconds, benchmark::Counter::kAvgIterations);
  state.counters["rtf"] = benchmark::Counter(audio_seconds,
                                             benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  // Share of samples at the 16-bit limits (generated weights should keep it small).
  state.counters["peak"] = static_cast<double>(peak);
  state.counters["clipped"] = samples > 0 ? static_cast<double>(clipped) / static_cast<double>(samples) : 0.0;
  sx_vesk_synthesize_params_delete(params);
}
BENCHMARK_CAPTURE(BM_Synthesize, cpu1, "cpu:1")->Arg(40)->Arg(120)->Arg(200)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Synthesize, cpu2, "cpu:2")->Arg(40)->Arg(120)->Arg(200)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
