// The CPU device's worker pool.
//
// A run is published in `unclaimed` (its task count, stored after the
// run's record) and announced by bumping `generation` (under `lock`, so
// that a sleeping worker cannot miss it). Every worker, and the calling
// thread, claims tasks by counting `unclaimed` down: a count above 0 is a
// claim on task `tasks - count` of the run in progress, and a run cannot
// end while one of its tasks is claimed and not finished, so its record
// stays valid from the claim to the task's end. A worker that comes late
// finds the count at or below 0 and touches nothing of the run; if a newer
// run has been published meanwhile, its claim is on that run, which is as
// good. Each finished task counts itself in `finished` (release); the
// caller returns once `finished` is the run's task count (acquire), so
// every task's writes are visible and no worker reads the run any more.
// The caller never waits for a worker that took no task.
//
// Waiting, on either side, spins for a while and then sleeps on a
// condition variable: a worker checks briefly for the next run
// (kWorkerSpin), the caller spins kCallerSpin for tasks that workers still
// run.
//
// Sharing a run costs the caller the wake of a sleeping worker (several
// microseconds where waking a thread on another processor is dear, as in a
// virtual machine) and, when other programs keep the worker's processor
// busy, the wait for a task that the worker took and was then made to
// pause. The caller weighs each shared run: what its tasks would have taken
// on the calling thread alone (its own time per task, times the run's
// tasks) against what the run took, publication included. The runs are
// judged in groups: after kWeighed runs, or at once when their gain falls
// below -kClearLoss (a worker held up while it held a task). Where a
// group's gain is not above zero, sharing does not pay: the operator calls
// that follow split their work for one thread (sx_dru_cpu_pool_shares), for
// a stretch kGrowth times as long as the last (1 call the first time,
// kMostAlone calls at most). Where it is above zero, sharing goes on and
// the length the next stretch grows from is halved, not forgotten: a
// worker that has slept through a stretch is often let run at once for a
// while, so a group that pays right after one says little about the rest.
// The first shared run after a stretch is not weighed: it pays for waking
// that worker. Splitting or not, the operators compute the same values.
//
// Workers are POSIX threads (the pthreads library on Windows) so that a
// thread that cannot be started is an error code, not an exception.
#include "dru/cpu/worker_pool.h"

#include <pthread.h>
#include <stdlib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <new>

#if defined(__x86_64__) || defined(__i386__) || defined(_M_X64)
#include <immintrin.h>
#endif

namespace {

// How long a worker waits for the next run before it sleeps: no more than
// one round of checks (64 pauses, a few microseconds). Measured on two
// processors shared with two neighbours that each spin 150 us and sleep
// 150 us (bench_pool_neighbours), a worker that spins takes processor time
// that the calling thread and the neighbours need: the median short text
// on "cpu:2" took 1.02 times as long as on "cpu:1" without the spin, 1.08
// to 1.14 times with 5 to 30 us of it and 1.3 to 1.4 times with 200 us.
// Alone on the two processors the spin made no difference beyond the
// noise of the runs (0.75 to 0.82 for 0 to 30 us).
constexpr auto kWorkerSpin = std::chrono::microseconds(0);
// How long the caller waits for tasks that workers still run before it
// sleeps: they are under way and mostly end within a task's time.
constexpr auto kCallerSpin = std::chrono::microseconds(200);

// The longest stretch of operator calls that run on the calling thread
// alone before runs are shared again to see whether sharing pays by now
// (about 14 short texts' calls, or 1.3 long ones'), how much longer each
// stretch is than the last, how many shared runs are weighed together and
// the loss, in microseconds, that judges a group at once. Measured beside
// the neighbours above, where the worker's processor has no time to spare,
// the median short text on "cpu:2" took 1.11 to 1.13 times as long as on
// "cpu:1" without stretches. With stretches doubling up to 4096 calls, 8
// runs weighed together and a group that paid ending the stretches, 1.01
// to 1.03: about 40 of a short text's 300 runs were still shared, mostly
// right after a stretch, where the worker came in time and the group paid,
// and while the stretches grew again from 1 call. With the constants
// below, about 3 (0.996 to 1.003 in 4 runs of 150 rounds), as close as
// "cpu:2" came when it never shared (1.003 to 1.009) and as "cpu:1" came
// to itself (0.996 to 1.003); the long text 0.98 to 1.02, shared or
// not. Alone on the two processors "cpu:2" keeps its lead (0.72 to 0.82
// of "cpu:1" on the short text, 0.61 to 0.67 on the long one). Weighing
// runs one by one (a running average) now and then let the stretches grow
// ever longer on quiet processors too; so did judging a group by how many
// of its runs the worker came in time for.
constexpr uint32_t kMostAlone = 65536;
constexpr uint32_t kGrowth = 4;
constexpr uint32_t kWeighed = 8;
constexpr double kClearLoss = 100;

// One spin-wait step: lets the other hyperthread of the core run.
inline void relax() {
#if defined(__x86_64__) || defined(__i386__) || defined(_M_X64)
  _mm_pause();
#endif
}

// Spins until ready() holds or `spin` has passed; true when it holds.
template <typename Ready>
bool spin_until(std::chrono::microseconds spin, Ready ready) {
  const auto deadline = std::chrono::steady_clock::now() + spin;
  for (;;) {
    for (int i = 0; i < 64; ++i) {
      if (ready()) return true;
      relax();
    }
    if (std::chrono::steady_clock::now() >= deadline) return ready();
  }
}

}  // namespace

struct sx_dru_cpu_pool_t {
  int32_t workers = 0;  // started and not yet joined
  pthread_t* handles = nullptr;
  std::mutex run_lock;              // one run at a time
  std::mutex lock;                  // guards sleeping on `wake` and `done`
  std::condition_variable wake;     // workers: a new run or the stop
  std::condition_variable done;     // the caller: the run's last task is done
  int32_t sleepers = 0;             // workers waiting on `wake` (under `lock`)
  std::atomic<bool> stop{false};    // set before the last generation bump
  // The run's record, written before its task count is published and read
  // only by a thread holding a claim on one of its tasks.
  sx_dru_cpu_task_fn task = nullptr;
  void* task_record = nullptr;
  size_t tasks = 0;
  // Whether sharing pays, kept by the caller (under run_lock but `alone`,
  // which sx_dru_cpu_pool_shares counts down).
  double gain = 0;          // the gain of the shared runs weighed so far, in us
  uint32_t weighed = 0;     // how many shared runs have been weighed so far
  uint32_t stretch = 0;     // length of the last stretch alone, halved by each group that paid
  bool waking = false;      // the next shared run follows a stretch alone: it is not weighed
  std::atomic<uint32_t> alone{0};  // operator calls still to run on the calling thread alone
  alignas(64) std::atomic<uint32_t> generation{0};
  alignas(64) std::atomic<int64_t> unclaimed{0};
  alignas(64) std::atomic<size_t> finished{0};
};

namespace {

// Claims and runs tasks of the run in progress until none is left
// unclaimed; returns how many it ran. `worker`: wakes the caller when its
// task was the run's last.
size_t take_tasks(sx_dru_cpu_pool_t* pool, bool worker) {
  for (size_t ran = 0;; ++ran) {
    const int64_t left = pool->unclaimed.fetch_sub(1, std::memory_order_acquire);
    if (left <= 0) return ran;
    const size_t tasks = pool->tasks;
    pool->task(pool->task_record, tasks - static_cast<size_t>(left));
    // From here on the run may end: nothing of it is read again.
    if (pool->finished.fetch_add(1, std::memory_order_release) + 1 == tasks && worker) {
      { const std::lock_guard<std::mutex> hold(pool->lock); }  // the caller waits or sees the count
      pool->done.notify_one();
    }
  }
}

// Announces a new generation (a run, or the stop) to the workers. The
// sleepers are woken after the lock is let go, so that they do not wake
// only to wait for it.
void publish(sx_dru_cpu_pool_t* pool) {
  bool sleeping = false;
  {
    const std::lock_guard<std::mutex> hold(pool->lock);
    pool->generation.fetch_add(1, std::memory_order_release);
    sleeping = pool->sleepers > 0;
  }
  if (sleeping) pool->wake.notify_all();
}

// Adds a shared run's gain to those weighed with it and judges the group
// after kWeighed runs, or at once on a clear loss: a stretch alone starts
// when the group's gain is not above zero; the next one is shortened when
// it is. `own`: the tasks the caller ran itself; the times are the run's
// start, the end of its publication, the end of the caller's own tasks and
// the run's end.
using Clock = std::chrono::steady_clock;
void weigh_run(sx_dru_cpu_pool_t* pool, size_t tasks, size_t own, Clock::time_point start,
               Clock::time_point published, Clock::time_point own_end, Clock::time_point end) {
  if (own == 0) return;  // the workers took every task: nothing to weigh by
  if (pool->waking) {
    pool->waking = false;
    return;
  }
  const double per_task = std::chrono::duration<double, std::micro>(own_end - published).count() / (double)own;
  pool->gain += per_task * (double)tasks - std::chrono::duration<double, std::micro>(end - start).count();
  pool->weighed += 1;
  if (pool->weighed < kWeighed && pool->gain >= -kClearLoss) return;
  if (pool->gain > 0) {
    pool->stretch /= 2;
  } else {
    pool->stretch = pool->stretch == 0 ? 1 : std::min(kMostAlone, kGrowth * pool->stretch);
    pool->alone.store(pool->stretch, std::memory_order_relaxed);
    pool->waking = true;
  }
  pool->gain = 0;
  pool->weighed = 0;
}

void* worker_main(void* argument) {
  auto* pool = static_cast<sx_dru_cpu_pool_t*>(argument);
  // Every worker is started before the first run is published: generation
  // 0 is the one it has seen, whenever it gets to run.
  uint32_t seen = 0;
  for (;;) {
    const auto moved = [&] { return pool->generation.load(std::memory_order_acquire) != seen; };
    if (!spin_until(kWorkerSpin, moved)) {
      std::unique_lock<std::mutex> hold(pool->lock);
      pool->sleepers += 1;
      pool->wake.wait(hold, moved);
      pool->sleepers -= 1;
    }
    // Runs published while this worker was away are over or in progress:
    // it claims whatever is left of the newest.
    seen = pool->generation.load(std::memory_order_acquire);
    if (pool->stop.load(std::memory_order_relaxed)) return nullptr;
    take_tasks(pool, true);
  }
}

// Stops and joins the started workers and frees the pool.
void stop_and_free(sx_dru_cpu_pool_t* pool) {
  if (pool->workers > 0) {
    pool->stop.store(true, std::memory_order_relaxed);
    publish(pool);
    for (int32_t i = 0; i < pool->workers; ++i) pthread_join(pool->handles[i], nullptr);
  }
  free(pool->handles);
  pool->~sx_dru_cpu_pool_t();
  free(pool);
}

}  // namespace

sx_dru_cpu_pool_t* sx_dru_cpu_pool_create(int32_t threads) {
  if (threads < 2) return nullptr;
  constexpr size_t kBytes = (sizeof(sx_dru_cpu_pool_t) + 63) / 64 * 64;
  void* memory = aligned_alloc(64, kBytes);
  if (memory == nullptr) return nullptr;
  auto* pool = new (memory) sx_dru_cpu_pool_t();
  pool->handles = static_cast<pthread_t*>(calloc((size_t)(threads - 1), sizeof(pthread_t)));
  if (pool->handles == nullptr) {
    stop_and_free(pool);
    return nullptr;
  }
  // A worker that cannot be started fails the pool here, where
  // pthread_create says so, whatever took the room for it.
  for (int32_t i = 0; i < threads - 1; ++i) {
    if (pthread_create(&pool->handles[i], nullptr, worker_main, pool) != 0) {
      stop_and_free(pool);
      return nullptr;
    }
    pool->workers = i + 1;
  }
  return pool;
}

void sx_dru_cpu_pool_run(sx_dru_cpu_pool_t* pool, sx_dru_cpu_task_fn task, void* task_record, size_t tasks) {
  if (tasks == 0) return;
  const std::lock_guard<std::mutex> turn(pool->run_lock);
  const Clock::time_point start = Clock::now();
  pool->task = task;
  pool->task_record = task_record;
  pool->tasks = tasks;
  pool->finished.store(0, std::memory_order_relaxed);
  pool->unclaimed.store(static_cast<int64_t>(tasks), std::memory_order_release);
  publish(pool);
  const Clock::time_point published = Clock::now();
  const size_t own = take_tasks(pool, false);
  const Clock::time_point own_end = Clock::now();
  const auto all_done = [&] { return pool->finished.load(std::memory_order_acquire) == tasks; };
  if (!spin_until(kCallerSpin, all_done)) {
    std::unique_lock<std::mutex> hold(pool->lock);
    pool->done.wait(hold, all_done);
  }
  weigh_run(pool, tasks, own, start, published, own_end, Clock::now());
}

bool sx_dru_cpu_pool_shares(sx_dru_cpu_pool_t* pool) {
  const uint32_t alone = pool->alone.load(std::memory_order_relaxed);
  if (alone == 0) return true;
  pool->alone.store(alone - 1, std::memory_order_relaxed);
  return false;
}

void sx_dru_cpu_pool_destroy(sx_dru_cpu_pool_t* pool) {
  if (pool == nullptr) return;
  { const std::lock_guard<std::mutex> turn(pool->run_lock); }  // no run in progress
  stop_and_free(pool);
}
