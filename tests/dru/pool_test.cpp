#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "dru/cpu/cpu_device.h"

namespace {

struct Record {
  size_t tasks;
  size_t n;
  std::vector<int>* hits;    // how often each item was visited
  std::vector<int>* owner;   // the task that visited it
};

void visit(void* record, size_t task) {
  auto* r = static_cast<Record*>(record);
  size_t begin, end;
  sx_dru_task_range(task, r->tasks, r->n, &begin, &end);
  for (size_t i = begin; i < end; ++i) {
    (*r->hits)[i] += 1;
    (*r->owner)[i] = static_cast<int>(task);
  }
}

// Runs `tasks` tasks over n items on a device with `threads` threads.
std::vector<int> run(int32_t threads, size_t tasks, size_t n) {
  sx_dru_cpu_device_t* device = nullptr;
  EXPECT_EQ(sx_dru_cpu_device_create(threads, &device), SX_STATUS_SUCCESS);
  EXPECT_EQ(device->pool != nullptr, threads > 1);
  std::vector<int> hits(n, 0), owner(n, -1);
  Record record = {tasks, n, &hits, &owner};
  sx_dru_cpu_run_tasks(device, tasks, visit, &record);
  sx_dru_cpu_device_destroy(device);
  for (size_t i = 0; i < n; ++i) EXPECT_EQ(hits[i], 1) << "item " << i;
  return owner;
}

TEST(Pool, RangesCoverEveryItemOnceWhateverTheThreads) {
  const struct {
    size_t tasks;
    size_t n;
  } cases[] = {{1, 10}, {3, 10}, {4, 3}, {7, 1000}, {16, 16}, {64, 100003}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.tasks) + " tasks, " + std::to_string(c.n) + " items");
    const std::vector<int> one = run(1, c.tasks, c.n);
    EXPECT_EQ(run(2, c.tasks, c.n), one);
    EXPECT_EQ(run(4, c.tasks, c.n), one);
    EXPECT_EQ(run(-3, c.tasks, c.n), one);
    // Tasks are contiguous and differ in size by at most one.
    std::vector<size_t> sizes(c.tasks, 0);
    for (size_t i = 0; i < c.n; ++i) {
      sizes[one[i]] += 1;
      if (i > 0) {
        EXPECT_GE(one[i], one[i - 1]);
      }
    }
    const auto [lo, hi] = std::minmax_element(sizes.begin(), sizes.end());
    EXPECT_LE(*hi - *lo, 1u);
  }
}

struct Counts {
  std::vector<std::atomic<int>>* runs;  // per task: how often it ran
};

void count(void* record, size_t task) { (*static_cast<Counts*>(record)->runs)[task].fetch_add(1); }

// Runs one after another, some right after the last (the workers still
// spinning), some after a pause in which they go to sleep: every run does
// each of its tasks exactly once and returns only when all are done.
TEST(Pool, EveryRunDoesEachTaskOnceWhetherWorkersSpinOrSleep) {
  for (int32_t threads : {2, 4}) {
    sx_dru_cpu_device_t* device = nullptr;
    ASSERT_EQ(sx_dru_cpu_device_create(threads, &device), SX_STATUS_SUCCESS);
    ASSERT_NE(device->pool, nullptr);
    for (int run = 0; run < 200; ++run) {
      const size_t tasks = static_cast<size_t>(run % 37) + 2;
      std::vector<std::atomic<int>> runs(tasks);
      Counts record = {&runs};
      sx_dru_cpu_run_tasks(device, tasks, count, &record);
      for (size_t t = 0; t < tasks; ++t) ASSERT_EQ(runs[t].load(), 1) << threads << " threads, run " << run;
      if (run % 20 == 19) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    sx_dru_cpu_device_destroy(device);
  }
}

// A pool stopped before its workers have run at all, or while they sleep,
// stops at once.
TEST(Pool, StopsWhateverItsWorkersAreDoing) {
  for (int i = 0; i < 20; ++i) {
    sx_dru_cpu_device_t* device = nullptr;
    ASSERT_EQ(sx_dru_cpu_device_create(4, &device), SX_STATUS_SUCCESS);
    if (i % 2 == 1) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    sx_dru_cpu_device_destroy(device);
  }
}

TEST(Pool, ParallelThreadsOnlyWithAPool) {
  const struct {
    int32_t threads;
    int64_t parallel;
  } cases[] = {{1, 1}, {-3, 1}, {2, 2}, {4, 4}};
  for (const auto& c : cases) {
    sx_dru_cpu_device_t* device = nullptr;
    ASSERT_EQ(sx_dru_cpu_device_create(c.threads, &device), SX_STATUS_SUCCESS);
    EXPECT_EQ(sx_dru_cpu_parallel_threads(device), c.parallel) << c.threads;
    sx_dru_cpu_device_destroy(device);
  }
  sx_dru_cpu_device_destroy(nullptr);
}

}  // namespace
