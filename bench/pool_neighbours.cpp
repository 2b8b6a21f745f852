// Speed of the worker pool where the process shares its processors: the
// English "bench" model says a short text ("Hello you.") and a long one
// (156 characters) on "cpu:1", "cpu:2" and "cpu:8", with the process held
// to two processors (the first two it may run on: run it under
// `taskset -c A,B` to choose them). The `beside` benchmarks start two
// neighbours on the same two processors, threads that each spin 150 us and
// sleep 150 us, as other programs of a busy server wake and sleep; the
// `quiet` ones run alone. Each iteration is one round that times one call
// on every device, in an order that changes from round to round, so that
// the devices meet the same conditions. Counters, per device: the median and
// fastest call of the rounds in ms ("cpu2_med_ms", "cpu2_min_ms", ...), and
// "cpu2_vs_cpu1", the median of "cpu:2" over that of "cpu:1" (1 or less
// when the second thread does not slow the call down). "cpu:8" opens as
// many threads as the two processors allow.
//   taskset -c 6,7 bench_pool_neighbours
#include <benchmark/benchmark.h>
#include <sched.h>
#include <sys/prctl.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "support/generated_engine.h"
#include "sx_vesk.h"

namespace {

constexpr const char* kDevices[] = {"cpu:1", "cpu:2", "cpu:8"};
constexpr size_t kDeviceCount = sizeof kDevices / sizeof kDevices[0];
constexpr char kShort[] = "Hello you.";
constexpr char kLong[] =
    "The quick brown fox jumps over the lazy dog, then runs across the wide green field to meet its three "
    "friends beside the old stone bridge by the quiet river.";

// The orders of the rounds: each device comes first, second and last, and
// right after each other device, equally often (a call runs a little
// slower right after some calls than after others).
constexpr size_t kOrders[][kDeviceCount] = {{0, 1, 2}, {1, 2, 0}, {2, 0, 1}, {0, 2, 1}, {2, 1, 0}, {1, 0, 2}};
constexpr size_t kOrderCount = sizeof kOrders / sizeof kOrders[0];

bool two_processors = false;  // main() held the process to two processors

// Holds the calling thread (and so every thread it starts later) to the
// first two processors it may run on; false when it may run on fewer.
bool hold_to_two_processors() {
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) return false;
  cpu_set_t two;
  CPU_ZERO(&two);
  int held = 0;
  for (int cpu = 0; cpu < CPU_SETSIZE && held < 2; ++cpu) {
    if (!CPU_ISSET(cpu, &allowed)) continue;
    CPU_SET(cpu, &two);
    std::fprintf(stderr, "%sprocessor %d", held == 0 ? "bench_pool_neighbours: " : " and ", cpu);
    held += 1;
  }
  std::fprintf(stderr, "\n");
  return held == 2 && sched_setaffinity(0, sizeof two, &two) == 0;
}

double now_seconds() {
  struct timespec t = {};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

// Two threads that each spin 150 us and sleep 150 us until they are
// stopped, or for ten minutes at most.
class Neighbours {
 public:
  Neighbours() {
    for (int i = 0; i < 2; ++i) threads_.emplace_back([this] { wake_and_sleep(); });
  }
  ~Neighbours() {
    stop_.store(true);
    for (std::thread& t : threads_) t.join();
  }

 private:
  void wake_and_sleep() {
    prctl(PR_SET_TIMERSLACK, 1UL);  // sleeps of 150 us, not 200
    const double end = now_seconds() + 600;
    const struct timespec sleep = {0, 150000};
    while (!stop_.load(std::memory_order_relaxed) && now_seconds() < end) {
      const double spun = now_seconds() + 150e-6;
      while (now_seconds() < spun) {
      }
      clock_nanosleep(CLOCK_MONOTONIC, 0, &sleep, nullptr);
    }
  }
  std::atomic<bool> stop_{false};
  std::vector<std::thread> threads_;
};

// Seconds of one synthesis of `text`, or a negative value when it fails.
double timed_synthesis(sx_vesk_t* engine, const sx_vesk_synthesize_params_t* params, const char* text) {
  int32_t samples = 0, words = 0;
  int16_t* pcm = nullptr;
  sx_vesk_word_alignment_t** alignments = nullptr;
  const double start = now_seconds();
  const sx_status_t status = sx_vesk_synthesize(engine, text, params, &samples, &pcm, &words, &alignments);
  const double seconds = now_seconds() - start;
  sx_vesk_pcm_delete(pcm);
  sx_vesk_word_alignments_delete(words, alignments);
  return status == SX_STATUS_SUCCESS ? seconds : -1;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n == 0 ? 0 : n % 2 == 1 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

void BM_Pool(benchmark::State& state, const char* text, bool beside) {
  if (!two_processors) {
    state.SkipWithError("the process cannot be held to two processors");
    return;
  }
  sx_vesk_t* engines[kDeviceCount] = {};
  sx_vesk_synthesize_params_t* params = nullptr;
  bool ready = sx_vesk_synthesize_params_init(&params) == SX_STATUS_SUCCESS &&
               sx_vesk_synthesize_params_set_random_state(params, 42) == SX_STATUS_SUCCESS;
  for (size_t d = 0; d < kDeviceCount && ready; ++d) {
    engines[d] = sx_test::generated_engine("en", kDevices[d], sx_model::ModelSize::bench);
    // A first call, untimed: the engine's memory is then in place.
    ready = engines[d] != nullptr && timed_synthesis(engines[d], params, text) >= 0;
  }
  std::vector<double> seconds[kDeviceCount];
  if (!ready) {
    state.SkipWithError("cannot open the engines");
  } else {
    Neighbours* neighbours = beside ? new Neighbours() : nullptr;
    size_t round = 0;
    for (auto _ : state) {
      double total = 0;
      for (size_t k = 0; k < kDeviceCount; ++k) {
        const size_t d = kOrders[round % kOrderCount][k];
        const double s = timed_synthesis(engines[d], params, text);
        if (s < 0) {
          state.SkipWithError("synthesis failed");
          break;
        }
        seconds[d].push_back(s);
        total += s;
      }
      state.SetIterationTime(total);
      round += 1;
    }
    delete neighbours;
  }
  for (size_t d = 0; d < kDeviceCount; ++d) {
    const std::string name = std::string("cpu") + (kDevices[d] + 4);
    state.counters[name + "_med_ms"] = median(seconds[d]) * 1e3;
    state.counters[name + "_min_ms"] =
        seconds[d].empty() ? 0 : *std::min_element(seconds[d].begin(), seconds[d].end()) * 1e3;
    sx_vesk_delete(engines[d]);
  }
  const double one = median(seconds[0]);
  state.counters["cpu2_vs_cpu1"] = one > 0 ? median(seconds[1]) / one : 0;
  sx_vesk_synthesize_params_delete(params);
}

BENCHMARK_CAPTURE(BM_Pool, short_beside, kShort, true)->Iterations(150)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Pool, long_beside, kLong, true)->Iterations(30)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Pool, short_quiet, kShort, false)->Iterations(150)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Pool, long_quiet, kLong, false)->Iterations(30)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  two_processors = hold_to_two_processors();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
