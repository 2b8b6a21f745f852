// The CPU device's worker pool.
//
// A run is published by bumping `generation` (under `lock`, so that a
// sleeping worker cannot miss it); every worker, and the calling thread,
// then takes task indices from `next` until none is left, and each worker
// counts itself out of `pending`. The caller returns once `pending` is 0,
// so no worker still reads the run's record and every task's writes are
// visible. Waiting, on either side, first spins for up to kSpin (operator
// calls of one synthesis follow each other closely), then sleeps on a
// condition variable.
//
// Workers are POSIX threads (the pthreads library on Windows) so that a
// thread that cannot be started is an error code, not an exception.
#include "dru/cpu/worker_pool.h"

#include <pthread.h>
#include <stdlib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <new>

#if defined(__x86_64__) || defined(__i386__) || defined(_M_X64)
#include <immintrin.h>
#endif

namespace {

constexpr auto kSpin = std::chrono::microseconds(200);

// One spin-wait step: lets the other hyperthread of the core run.
inline void relax() {
#if defined(__x86_64__) || defined(__i386__) || defined(_M_X64)
  _mm_pause();
#endif
}

// Spins until ready() holds or kSpin has passed; true when it holds.
template <typename Ready>
bool spin_until(Ready ready) {
  const auto deadline = std::chrono::steady_clock::now() + kSpin;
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
  std::condition_variable done;     // the caller: the last worker is out
  int32_t sleepers = 0;             // workers waiting on `wake` (under `lock`)
  bool stop = false;                // set before the last generation bump
  // The run's record, written before its generation is published.
  sx_dru_cpu_task_fn task = nullptr;
  void* task_record = nullptr;
  size_t tasks = 0;
  alignas(64) std::atomic<uint32_t> generation{0};
  alignas(64) std::atomic<size_t> next{0};
  alignas(64) std::atomic<int32_t> pending{0};
};

namespace {

// Takes and runs tasks of the current run until none is left.
void take_tasks(sx_dru_cpu_pool_t* pool) {
  for (;;) {
    const size_t i = pool->next.fetch_add(1, std::memory_order_relaxed);
    if (i >= pool->tasks) return;
    pool->task(pool->task_record, i);
  }
}

// Publishes a new generation (a run, or the stop) to the workers.
void publish(sx_dru_cpu_pool_t* pool) {
  const std::lock_guard<std::mutex> hold(pool->lock);
  pool->generation.fetch_add(1, std::memory_order_release);
  if (pool->sleepers > 0) pool->wake.notify_all();
}

void* worker_main(void* argument) {
  auto* pool = static_cast<sx_dru_cpu_pool_t*>(argument);
  // Every worker is started before the first run is published: generation
  // 0 is the one it has seen, whenever it gets to run.
  uint32_t seen = 0;
  for (;;) {
    const auto moved = [&] { return pool->generation.load(std::memory_order_acquire) != seen; };
    if (!spin_until(moved)) {
      std::unique_lock<std::mutex> hold(pool->lock);
      pool->sleepers += 1;
      pool->wake.wait(hold, moved);
      pool->sleepers -= 1;
    }
    // One generation at a time: the next is published only after this
    // worker has counted itself out of the current run.
    seen = pool->generation.load(std::memory_order_acquire);
    if (pool->stop) return nullptr;
    take_tasks(pool);
    if (pool->pending.fetch_sub(1, std::memory_order_acq_rel) == 1) {
      const std::lock_guard<std::mutex> hold(pool->lock);
      pool->done.notify_one();
    }
  }
}

// Stops and joins the started workers and frees the pool.
void stop_and_free(sx_dru_cpu_pool_t* pool) {
  if (pool->workers > 0) {
    pool->stop = true;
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
  const std::lock_guard<std::mutex> turn(pool->run_lock);
  pool->task = task;
  pool->task_record = task_record;
  pool->tasks = tasks;
  pool->next.store(0, std::memory_order_relaxed);
  pool->pending.store(pool->workers, std::memory_order_relaxed);
  publish(pool);
  take_tasks(pool);
  const auto finished = [&] { return pool->pending.load(std::memory_order_acquire) == 0; };
  if (!spin_until(finished)) {
    std::unique_lock<std::mutex> hold(pool->lock);
    pool->done.wait(hold, finished);
  }
}

void sx_dru_cpu_pool_destroy(sx_dru_cpu_pool_t* pool) {
  if (pool == nullptr) return;
  { const std::lock_guard<std::mutex> turn(pool->run_lock); }  // no run in progress
  stop_and_free(pool);
}
