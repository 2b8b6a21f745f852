// Speed of the acoustic network and vocoder: utterances of the "bench"
// preset of about 4, 12 and 20 seconds (40, 120 and 200 tokens) on one and
// two CPU threads, at the AVX2 level and at the best level this processor
// has ("best": AVX-512 where present). The counter "rtf" is the real-time
// factor: elapsed seconds per second of audio, "rtf_cpu" the same in
// processor time of the process (all its threads); "faults" counts the minor page faults of one
// synthesis after a first synthesis of the same length (memory that stays
// gives a small constant). Built with -DSX_PROFILE=ON, each benchmark also
// prints its time per stage and per operator (with the multiply-adds per
// second of the convolutions and linear layers) to the standard error.
// BM_Init times sx_vesk_init (and sx_vesk_delete) of a whole "bench" model
// file, which stays in the page cache between iterations.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "acoustic/forward.h"
#include "acoustic/network.h"
#include "acoustic/params.h"
#include "acoustic/synthesis_state.h"
#include "dru/cpu/cpu_device.h"
#include "dru/profile.h"
#include "modelwriter/acoustic.h"
#include "modelwriter/model.h"
#include "sx_vesk.h"

namespace {

constexpr int32_t kModelIds = 80;

struct Loaded {
  sx_dru_context_t* context = nullptr;
  sx_vesk_acoustic_section_t section = {nullptr, nullptr};
  sx_vesk_synthesis_state_t* state = nullptr;
  sx_vesk_network_t* network = nullptr;

  // `isa` narrows the instruction sets the CPU kernels may use.
  Loaded(const char* device, uint32_t isa) {
    if (sx_dru_context_open(device, "cpu", &context) != SX_STATUS_SUCCESS) return;
    static_cast<sx_dru_cpu_device_t*>(context->device)->isa &= isa;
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

// FNV-1a of the samples: equal across thread counts, and across levels from
// AVX2 up.
uint32_t pcm_hash(const int16_t* pcm, int32_t count) {
  uint32_t h = 2166136261u;
  const auto* bytes = reinterpret_cast<const uint8_t*>(pcm);
  for (size_t i = 0; i < static_cast<size_t>(count) * 2; ++i) h = (h ^ bytes[i]) * 16777619u;
  return h;
}

double process_seconds() {
  struct rusage u = {};
  getrusage(RUSAGE_SELF, &u);
  return (double)(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + 1e-6 * (double)(u.ru_utime.tv_usec + u.ru_stime.tv_usec);
}

void BM_Synthesize(benchmark::State& state, const char* device, uint32_t isa) {
  Loaded model(device, isa);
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
      std::fprintf(stderr, "%s, instruction sets %x, %zu tokens: pcm %08x (%d samples)\n", device,
                   sx_dru_cpu_detect_isa() & isa, ids.size(), pcm_hash(pcm, count), count);
      sx_dru_free(model.context->kind, model.context->device, durations);
      free(pcm);
    }
  }
  struct rusage before = {}, after = {};
#if defined(SX_DRU_PROFILE)
  sx_dru_profile_reset();
#endif
  getrusage(RUSAGE_SELF, &before);
  const double cpu_before = process_seconds();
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
  const double cpu_seconds = process_seconds() - cpu_before;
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
  state.counters["rtf_cpu"] = audio_seconds > 0 ? cpu_seconds / audio_seconds : 0.0;
  // Share of samples at the 16-bit limits (generated weights should keep it small).
  state.counters["peak"] = static_cast<double>(peak);
  state.counters["clipped"] = samples > 0 ? static_cast<double>(clipped) / static_cast<double>(samples) : 0.0;
  sx_vesk_synthesize_params_delete(params);
}
constexpr uint32_t kAvx2 = SX_DRU_CPU_ISA_SSE41 | SX_DRU_CPU_ISA_AVX | SX_DRU_CPU_ISA_AVX2;
BENCHMARK_CAPTURE(BM_Synthesize, cpu1_avx2, "cpu:1", kAvx2)->Arg(40)->Arg(120)->Arg(200)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Synthesize, cpu2_avx2, "cpu:2", kAvx2)->Arg(40)->Arg(120)->Arg(200)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Synthesize, cpu1_best, "cpu:1", ~0u)->Arg(40)->Arg(120)->Arg(200)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Synthesize, cpu2_best, "cpu:2", ~0u)->Arg(40)->Arg(120)->Arg(200)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

// Opening the English "bench" model from a file on one and two threads:
// read, checks, weight packing and the engine's own set-up.
void BM_Init(benchmark::State& state, const char* device) {
  char path[] = "/tmp/sx_bench_model_XXXXXX";
  const int fd = mkstemp(path);
  if (fd < 0) {
    state.SkipWithError("cannot create a temporary file");
    return;
  }
  const sx_model::Bytes bytes = sx_model::build_model(sx_model::make_spec("en", sx_model::ModelSize::bench, 1));
  const bool written = write(fd, bytes.data().data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
  close(fd);
  for (auto _ : state) {
    sx_vesk_t* engine = nullptr;
    if (!written || sx_vesk_init(path, device, &engine) != SX_STATUS_SUCCESS) {
      state.SkipWithError("cannot open the model");
      break;
    }
    sx_vesk_delete(engine);
  }
  state.counters["file_mb"] = static_cast<double>(bytes.size()) / 1e6;
  unlink(path);
}
BENCHMARK_CAPTURE(BM_Init, cpu1, "cpu:1")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Init, cpu2, "cpu:2")->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
