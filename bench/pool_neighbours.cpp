// Speed of the worker pool where the process shares its processors: the
// English "bench" model says a short text ("Hello you.") and a long one
// (156 characters) on several CPU devices, one call on each device per
// round, in an order that changes from round to round (every order of the
// devices in turn, so that each comes right after each other one equally
// often and the devices meet the same conditions).
//
// On two processors (the first two the process may run on: run it under
// `taskset -c A,B` to choose them), "cpu:1", "cpu:2" and "cpu:8" (which
// opens as many threads as the two processors allow): the `beside`
// benchmarks start two neighbours on the same two processors, threads that
// each spin 150 us and sleep 150 us, as other programs of a busy server
// wake and sleep; the `quiet` ones run alone.
//
// On every processor the process may run on (P of them), "cpu:1", "cpu"
// (the default: half of them), "cpu:4" and "cpu:P": the `busy` benchmarks
// keep each processor busy with two neighbours held to it, one that spins
// all the time (a compiler) and one that spins 150 us and sleeps 150 us;
// the `unpinned` ones start P neighbours that spin all the time and P / 2
// that spin 150 us and sleep 150 us, which the system moves between the
// processors as it likes; the `shared` ones give each processor one
// neighbour held to it that spins all the time, so that every thread gets
// about half a processor; the `all_quiet` ones run alone. `taskset -c 4-7`
// makes P 4.
//
// Counters, per device: the median and fastest call of the rounds in ms
// ("cpu2_med_ms", "cpu2_min_ms", ...), and for each device but "cpu:1"
// its median over that of "cpu:1" ("cpu2_vs_cpu1", "cpu_vs_cpu1", ...: 1
// or less when the extra threads do not slow the call down).
//   taskset -c 6,7 bench_pool_neighbours --benchmark_filter='beside|/short_quiet|/long_quiet'
//   taskset -c 4-7 bench_pool_neighbours --benchmark_filter='busy|unpinned|shared|all_quiet'
//   bench_pool_neighbours --benchmark_filter=after_spell
//
// `two_shared` times the pool alone, without the engine: a pool of two
// threads on the first two processors, each with one neighbour held to it
// that spins all the time, runs calls of two tasks that each take 5 ms of
// processor time (about 10 ms of wall time at half a processor). Counters:
// the median call in ms ("call_ms") and the share of the calls that the
// pool split over both threads ("shared"): about 10 ms and 1 when the pool
// lets sharing halve the time, about 20 ms and 0 when it runs them alone.
//   taskset -c 6,7 bench_pool_neighbours --benchmark_filter=two_shared
#include <benchmark/benchmark.h>
#include <sched.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <numeric>
#include <string>
#include <thread>
#include <vector>

#include "dru/cpu/worker_pool.h"
#include "support/generated_engine.h"
#include "sx_vesk.h"

namespace {

constexpr char kShort[] = "Hello you.";
constexpr char kLong[] =
    "The quick brown fox jumps over the lazy dog, then runs across the wide green field to meet its three "
    "friends beside the old stone bridge by the quiet river.";

cpu_set_t allowed;      // the processors the process may run on, read by main()
std::vector<int> cpus;  // the same, in order

double now_seconds() {
  struct timespec t = {};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

// Holds the calling thread (and so every thread it starts later) to the
// first `count` processors it may run on; false when there are fewer.
bool hold_to(size_t count) {
  if (cpus.size() < count) return false;
  cpu_set_t some;
  CPU_ZERO(&some);
  for (size_t i = 0; i < count; ++i) CPU_SET(cpus[i], &some);
  return sched_setaffinity(0, sizeof some, &some) == 0;
}

// Neighbour threads until they are stopped, or for ten minutes at most:
// `waking` threads that each spin 150 us and sleep 150 us, and `steady`
// ones that spin all the time. Held to processor `cpu`, or, where it is
// negative, to the processors of the thread that starts them.
class Neighbours {
 public:
  void start(int waking, int steady, int cpu) {
    for (int i = 0; i < waking + steady; ++i) threads_.emplace_back([this, i, waking, cpu] { spin(cpu, i < waking); });
  }
  ~Neighbours() {
    stop_.store(true);
    for (std::thread& t : threads_) t.join();
  }

 private:
  void spin(int cpu, bool wakes) {
    if (cpu >= 0) {
      cpu_set_t one;
      CPU_ZERO(&one);
      CPU_SET(cpu, &one);
      sched_setaffinity(0, sizeof one, &one);
    }
    prctl(PR_SET_TIMERSLACK, 1UL);  // sleeps of 150 us, not 200
    const double end = now_seconds() + 600;
    const struct timespec sleep = {0, 150000};
    while (!stop_.load(std::memory_order_relaxed) && now_seconds() < end) {
      const double spun = now_seconds() + 150e-6;
      while (now_seconds() < spun) {
      }
      if (wakes) clock_nanosleep(CLOCK_MONOTONIC, 0, &sleep, nullptr);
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

enum class Load { quiet, beside, busy, unpinned, shared };

// The devices timed on `processors` processors, "cpu:1" first.
std::vector<std::string> devices_on(size_t processors) {
  if (processors == 2) return {"cpu:1", "cpu:2", "cpu:8"};
  std::vector<std::string> devices = {"cpu:1", "cpu", "cpu:4"};
  if (processors != 4) devices.push_back("cpu:" + std::to_string(processors));
  return devices;
}

// `processors`: 2, or 0 for every processor the process may run on.
void BM_Pool(benchmark::State& state, const char* text, size_t processors, Load load) {
  if (processors == 0) processors = cpus.size();
  if (!hold_to(processors)) {
    state.SkipWithError("the process cannot be held to the processors");
    return;
  }
  const std::vector<std::string> devices = devices_on(processors);
  const size_t count = devices.size();
  std::vector<std::vector<size_t>> orders;
  std::vector<size_t> order(count);
  std::iota(order.begin(), order.end(), 0);
  do {
    orders.push_back(order);
  } while (std::next_permutation(order.begin(), order.end()));

  std::vector<sx_vesk_t*> engines(count, nullptr);
  sx_vesk_synthesize_params_t* params = nullptr;
  bool ready = sx_vesk_synthesize_params_init(&params) == SX_STATUS_SUCCESS &&
               sx_vesk_synthesize_params_set_random_state(params, 42) == SX_STATUS_SUCCESS;
  for (size_t d = 0; d < count && ready; ++d) {
    engines[d] = sx_test::generated_engine("en", devices[d].c_str(), sx_model::ModelSize::bench);
    // A first call, untimed: the engine's memory is then in place.
    ready = engines[d] != nullptr && timed_synthesis(engines[d], params, text) >= 0;
  }
  std::vector<std::vector<double>> seconds(count);
  if (!ready) {
    state.SkipWithError("cannot open the engines");
  } else {
    auto* neighbours = new Neighbours();
    if (load == Load::beside) neighbours->start(2, 0, -1);
    for (size_t c = 0; load == Load::busy && c < processors; ++c) neighbours->start(1, 1, cpus[c]);
    for (size_t c = 0; load == Load::shared && c < processors; ++c) neighbours->start(0, 1, cpus[c]);
    if (load == Load::unpinned) neighbours->start(static_cast<int>(processors / 2), static_cast<int>(processors), -1);
    size_t round = 0;
    for (auto _ : state) {
      double total = 0;
      for (size_t d : orders[round % orders.size()]) {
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
  const double one = median(seconds[0]);
  for (size_t d = 0; d < count; ++d) {
    std::string name = devices[d];
    name.erase(std::remove(name.begin(), name.end(), ':'), name.end());
    state.counters[name + "_med_ms"] = median(seconds[d]) * 1e3;
    state.counters[name + "_min_ms"] =
        seconds[d].empty() ? 0 : *std::min_element(seconds[d].begin(), seconds[d].end()) * 1e3;
    if (d > 0) state.counters[name + "_vs_cpu1"] = one > 0 ? median(seconds[d]) / one : 0;
    sx_vesk_delete(engines[d]);
  }
  sx_vesk_synthesize_params_delete(params);
  sched_setaffinity(0, sizeof allowed, &allowed);
}

// How soon the pool shares again once a busy spell ends: on every
// processor the process may run on, "cpu:P" says the text over and over
// for ten seconds while every processor is busy as in the `busy`
// benchmarks (the pool then runs the kinds of run that do not pay on the
// calling thread alone, in ever longer stretches), then alone for five
// seconds. Counters: the median call in the first second after the spell
// over that of the last two ("first_second_vs_last": about 1 when the
// pool shares again within a second; alone, the calls after the spell are
// compared with calls close to them, which the machine's own drift from
// minute to minute affects less), and those medians in ms.
void BM_AfterBusySpell(benchmark::State& state, const char* text) {
  const std::string device = "cpu:" + std::to_string(cpus.size());
  sx_vesk_t* engine = sx_test::generated_engine("en", device.c_str(), sx_model::ModelSize::bench);
  sx_vesk_synthesize_params_t* params = nullptr;
  const bool ready = engine != nullptr && sx_vesk_synthesize_params_init(&params) == SX_STATUS_SUCCESS &&
                     sx_vesk_synthesize_params_set_random_state(params, 42) == SX_STATUS_SUCCESS &&
                     timed_synthesis(engine, params, text) >= 0;
  if (!ready) state.SkipWithError("cannot open the engine");
  std::vector<double> first, last;
  for (auto _ : state) {
    if (!ready) break;
    {
      Neighbours neighbours;
      for (int cpu : cpus) neighbours.start(1, 1, cpu);
      const double end = now_seconds() + 10;
      while (now_seconds() < end) timed_synthesis(engine, params, text);
    }
    first.clear();
    last.clear();
    double total = 0;
    const double start = now_seconds();
    for (double at = start; at < start + 5; at = now_seconds()) {
      const double s = timed_synthesis(engine, params, text);
      if (at < start + 1) first.push_back(s);
      if (at >= start + 3) last.push_back(s);
      total += s;
    }
    state.SetIterationTime(total);
  }
  state.counters["first_second_ms"] = median(first) * 1e3;
  state.counters["last_two_ms"] = median(last) * 1e3;
  state.counters["first_second_vs_last"] = median(last) > 0 ? median(first) / median(last) : 0;
  sx_vesk_synthesize_params_delete(params);
  sx_vesk_delete(engine);
}

// One call of `two_shared`: each task keeps its thread busy for 5 ms of
// processor time and notes the thread that ran it.
struct TwoTasks {
  long threads[2];
};

double thread_seconds() {
  struct timespec t = {};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

void busy_task(void* record, size_t task) {
  static_cast<TwoTasks*>(record)->threads[task] = syscall(SYS_gettid);
  const double end = thread_seconds() + 5e-3;
  while (thread_seconds() < end) {
  }
}

void BM_TwoShared(benchmark::State& state) {
  if (!hold_to(2)) {
    state.SkipWithError("the process cannot be held to two processors");
    return;
  }
  sx_dru_cpu_pool_t* pool = sx_dru_cpu_pool_create(2);
  if (pool == nullptr) {
    state.SkipWithError("cannot start the pool");
    return;
  }
  std::vector<double> calls;
  int shared = 0;
  {
    Neighbours neighbours;
    for (size_t c = 0; c < 2; ++c) neighbours.start(0, 1, cpus[c]);
    for (auto _ : state) {
      TwoTasks record = {{0, 0}};
      const double start = now_seconds();
      // As an operator does: the pool says whether to split the call.
      if (sx_dru_cpu_pool_shares(pool, busy_task, 2)) {
        sx_dru_cpu_pool_run(pool, busy_task, &record, 2, 2);
      } else {
        sx_dru_cpu_pool_run_alone(pool, busy_task, &record, 2, 2);
      }
      const double s = now_seconds() - start;
      calls.push_back(s);
      shared += record.threads[0] != record.threads[1];
      state.SetIterationTime(s);
    }
  }
  sx_dru_cpu_pool_destroy(pool);
  state.counters["call_ms"] = median(calls) * 1e3;
  state.counters["shared"] = calls.empty() ? 0 : static_cast<double>(shared) / static_cast<double>(calls.size());
  sched_setaffinity(0, sizeof allowed, &allowed);
}

BENCHMARK_CAPTURE(BM_Pool, short_beside, kShort, 2, Load::beside)
    ->Iterations(150)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Pool, long_beside, kLong, 2, Load::beside)
    ->Iterations(30)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Pool, short_quiet, kShort, 2, Load::quiet)
    ->Iterations(150)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Pool, long_quiet, kLong, 2, Load::quiet)
    ->Iterations(30)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Pool, short_busy, kShort, 0, Load::busy)
    ->Iterations(120)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Pool, long_busy, kLong, 0, Load::busy)
    ->Iterations(24)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Pool, short_unpinned, kShort, 0, Load::unpinned)
    ->Iterations(120)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Pool, long_unpinned, kLong, 0, Load::unpinned)
    ->Iterations(24)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Pool, short_shared, kShort, 0, Load::shared)
    ->Iterations(120)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Pool, long_shared, kLong, 0, Load::shared)
    ->Iterations(24)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Pool, short_all_quiet, kShort, 0, Load::quiet)
    ->Iterations(120)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Pool, long_all_quiet, kLong, 0, Load::quiet)
    ->Iterations(24)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TwoShared)->Name("BM_Pool/two_shared")->Iterations(150)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_AfterBusySpell, short_after_spell, kShort)
    ->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_AfterBusySpell, long_after_spell, kLong)
    ->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  CPU_ZERO(&allowed);
  if (sched_getaffinity(0, sizeof allowed, &allowed) == 0) {
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
      if (CPU_ISSET(cpu, &allowed)) cpus.push_back(cpu);
    }
  }
  std::fprintf(stderr, "bench_pool_neighbours: %zu processors, the first two %d and %d\n", cpus.size(),
               cpus.size() > 0 ? cpus[0] : -1, cpus.size() > 1 ? cpus[1] : -1);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
