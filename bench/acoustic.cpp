// Speed of the acoustic network and vocoder: utterances of the "bench"
// preset of 4.0, 11.7 and 19.4 seconds (40, 120 and 200 tokens; the counter
// "audio_s") on one and two CPU threads, at the AVX2 level and at the best
// level this processor has ("best": AVX-512 where present). The counter "rtf" is the real-time
// factor: elapsed seconds per second of audio, "rtf_cpu" the same in
// processor time of the process (all its threads); "faults" counts the minor page faults of one
// synthesis after a first synthesis of the same length (memory that stays
// gives a small constant). Built with -DSX_PROFILE=ON, each benchmark also
// prints its time per stage and per operator (with the multiply-adds per
// second of the convolutions and linear layers) to the standard error.
// BM_Init and BM_InitFresh time sx_vesk_init of a whole "bench" model file,
// which stays in the page cache (BM_Init also with "best" and "cpu:8", whose
// worker pools are part of the opening); BM_MemoryAfterLongText measures what a
// long call leaves resident.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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

// A model file of the English "bench" preset in /tmp, removed with the
// holder.
class BenchModelFile {
 public:
  BenchModelFile() {
    char path[] = "/tmp/sx_bench_model_XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0) return;
    path_ = path;
    const sx_model::Bytes bytes = sx_model::build_model(sx_model::make_spec("en", sx_model::ModelSize::bench, 1));
    size_ = bytes.size();
    ok_ = write(fd, bytes.data().data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    close(fd);
  }
  ~BenchModelFile() {
    if (!path_.empty()) unlink(path_.c_str());
  }
  bool ok() const { return ok_; }
  const char* path() const { return path_.c_str(); }
  double megabytes() const { return static_cast<double>(size_) / 1e6; }

 private:
  std::string path_;
  size_t size_ = 0;
  bool ok_ = false;
};

double now_seconds() {
  struct timespec t = {};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

// Resident memory of this process in bytes.
double resident_bytes() {
  long pages = 0, resident = 0;
  FILE* f = std::fopen("/proc/self/statm", "r");
  if (f == nullptr) return 0;
  const int read = std::fscanf(f, "%ld %ld", &pages, &resident);
  std::fclose(f);
  return read == 2 ? static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) : 0;
}

// Seconds sx_vesk_init takes to open the model, or a negative value when
// it fails.
double timed_open(const char* path, const char* device) {
  sx_vesk_t* engine = nullptr;
  const double start = now_seconds();
  const sx_status_t status = sx_vesk_init(path, device, &engine);
  const double seconds = now_seconds() - start;
  sx_vesk_delete(engine);
  return status == SX_STATUS_SUCCESS ? seconds : -1;
}

// The child of BM_InitFresh: opens the model once and writes the seconds
// it took to the standard output.
constexpr char kOpenOnce[] = "--sx-open-once";

int open_once(const char* path, const char* device) {
  const double seconds = timed_open(path, device);
  if (seconds < 0) return 1;
  std::printf("%.9f\n", seconds);
  return 0;
}

// Runs this program as a child that opens the model once; the seconds it
// reports, or a negative value when it failed.
double open_in_child(const char* path, const char* device) {
  int out[2];
  if (pipe(out) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  char self[4096];
  const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
  pid_t child = -1;
  if (length > 0) {
    self[length] = '\0';
    char* argv[] = {self, const_cast<char*>(kOpenOnce), const_cast<char*>(path), const_cast<char*>(device), nullptr};
    if (posix_spawn(&child, self, &actions, nullptr, argv, environ) != 0) child = -1;
  }
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  char text[64] = {0};
  size_t used = 0;
  ssize_t got = 0;
  while (used < sizeof text - 1 && (got = read(out[0], text + used, sizeof text - 1 - used)) > 0) used += got;
  close(out[0]);
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return std::atof(text);
}

}  // namespace

// Opening the English "bench" model from a file on one and two threads:
// read, checks, weight packing and the engine's own set-up. BM_Init opens
// it again and again in this process; BM_InitFresh opens it once in a new
// process per iteration, as a program that speaks one text does (the file
// stays in the page cache). The time is that of sx_vesk_init alone; "min_ms"
// is the fastest iteration.
// `warm`: one untimed open first, so that only repeated opens are timed.
void time_opens(benchmark::State& state, const char* device, double (*open)(const char*, const char*), bool warm) {
  BenchModelFile model;
  if (!model.ok() || (warm && open(model.path(), device) < 0)) {
    state.SkipWithError("cannot open the model");
    return;
  }
  double fastest = 1e30;
  for (auto _ : state) {
    const double seconds = open(model.path(), device);
    if (seconds < 0) {
      state.SkipWithError("cannot open the model");
      break;
    }
    state.SetIterationTime(seconds);
    fastest = std::min(fastest, seconds);
  }
  state.counters["file_mb"] = model.megabytes();
  state.counters["min_ms"] = fastest * 1e3;
}

void BM_Init(benchmark::State& state, const char* device) { time_opens(state, device, timed_open, true); }
BENCHMARK_CAPTURE(BM_Init, cpu1, "cpu:1")->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK_CAPTURE(BM_Init, cpu2, "cpu:2")->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK_CAPTURE(BM_Init, best, "best")->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK_CAPTURE(BM_Init, cpu8, "cpu:8")->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_InitFresh(benchmark::State& state, const char* device) { time_opens(state, device, open_in_child, false); }
BENCHMARK_CAPTURE(BM_InitFresh, cpu1, "cpu:1")->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK_CAPTURE(BM_InitFresh, cpu2, "cpu:2")->Unit(benchmark::kMillisecond)->UseManualTime();

// Memory kept between calls: resident memory after opening the "bench"
// model on four threads, after a 1000-byte text (58.9 s of audio, the
// counter "audio_s"; its PCM freed) and after a following "Hi.", in MB.
// The growth past the opened engine ("kept_mb") must stay within the
// scratch cache's bound ("bound_mb"); "within_bound" is 1 when it does.
void BM_MemoryAfterLongText(benchmark::State& state) {
  BenchModelFile model;
  sx_vesk_t* engine = nullptr;
  sx_vesk_synthesize_params_t* params = nullptr;
  if (!model.ok() || sx_vesk_init(model.path(), "cpu:4", &engine) != SX_STATUS_SUCCESS ||
      sx_vesk_synthesize_params_init(&params) != SX_STATUS_SUCCESS) {
    sx_vesk_delete(engine);
    state.SkipWithError("cannot open the model");
    return;
  }
  std::string long_text;
  const std::string sentence = "The quick brown fox jumps over the lazy dog. ";
  while (long_text.size() + sentence.size() <= 1000) long_text += sentence;
  long_text.append(1000 - long_text.size(), ' ');
  long_text.back() = '.';
  int32_t rate = 1;
  sx_vesk_sample_rate(engine, &rate);
  double opened = 0, after_long = 0, after_short = 0, audio_seconds = 0;
  for (auto _ : state) {
    opened = resident_bytes();
    for (const char* text : {long_text.c_str(), "Hi."}) {
      int32_t samples = 0, words = 0;
      int16_t* pcm = nullptr;
      sx_vesk_word_alignment_t** alignments = nullptr;
      if (sx_vesk_synthesize(engine, text, params, &samples, &pcm, &words, &alignments) != SX_STATUS_SUCCESS) {
        state.SkipWithError("synthesis failed");
        break;
      }
      if (text == long_text.c_str()) audio_seconds = static_cast<double>(samples) / rate;
      sx_vesk_pcm_delete(pcm);
      sx_vesk_word_alignments_delete(words, alignments);
      (text == long_text.c_str() ? after_long : after_short) = resident_bytes();
    }
  }
  sx_vesk_synthesize_params_delete(params);
  sx_vesk_delete(engine);
  state.counters["open_mb"] = opened / 1e6;
  state.counters["long_mb"] = after_long / 1e6;
  state.counters["short_mb"] = after_short / 1e6;
  state.counters["kept_mb"] = (after_short - opened) / 1e6;
  state.counters["bound_mb"] = static_cast<double>(SX_DRU_SCRATCH_KEEP_BYTES) / 1e6;
  state.counters["within_bound"] = after_short - opened <= static_cast<double>(SX_DRU_SCRATCH_KEEP_BYTES) ? 1 : 0;
  state.counters["audio_s"] = audio_seconds;
}
BENCHMARK(BM_MemoryAfterLongText)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], kOpenOnce) == 0) return open_once(argv[2], argv[3]);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
