#include <dirent.h>
#include <gtest/gtest.h>
#include <semaphore.h>
#include <signal.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <set>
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
  sx_dru_cpu_run_tasks(device, tasks, visit, &record, (int64_t)n);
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

// The work the pool is told of for the runs of `count`: runs of one kind.
constexpr int64_t kCountWork = 1000;

struct Counts {
  std::vector<std::atomic<int>>* runs;  // per task: how often it ran
  std::vector<std::atomic<long>>* threads = nullptr;  // per task: the thread that ran it
  std::chrono::microseconds busy{0};  // how long each task keeps its thread busy
};

// Processor time of the calling thread, in microseconds.
int64_t thread_us() {
  struct timespec t = {};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return (int64_t)t.tv_sec * 1000000 + t.tv_nsec / 1000;
}

// Keeps the calling thread busy until it has had `busy` of processor time,
// however long other programs hold it up.
void keep_busy(std::chrono::microseconds busy) {
  const int64_t end = thread_us() + busy.count();
  while (thread_us() < end) {
  }
}

void count(void* record, size_t task) {
  auto* r = static_cast<Counts*>(record);
  (*r->runs)[task].fetch_add(1);
  if (r->threads != nullptr) (*r->threads)[task].store(syscall(SYS_gettid));
  keep_busy(r->busy);
}

// Counts one run of `tasks` tasks, each busy for `busy`; true when each ran
// exactly once.
bool run_counted(sx_dru_cpu_device_t* device, size_t tasks,
                 std::chrono::microseconds busy = std::chrono::microseconds(0)) {
  std::vector<std::atomic<int>> runs(tasks);
  Counts record = {&runs, nullptr, busy};
  sx_dru_cpu_run_tasks(device, tasks, count, &record, kCountWork);
  for (size_t t = 0; t < tasks; ++t) {
    if (runs[t].load() != 1) return false;
  }
  return true;
}

// Runs one after another, some right after the last (the workers still
// spinning), some after a pause in which they go to sleep: every run does
// each of its tasks exactly once and returns only when all are done.
TEST(Pool, EveryRunDoesEachTaskOnceWhetherWorkersSpinOrSleep) {
  for (int32_t threads : {2, 4}) {
    sx_dru_cpu_device_t* device = nullptr;
    ASSERT_EQ(sx_dru_cpu_device_create(threads, &device), SX_STATUS_SUCCESS);
    ASSERT_NE(device->pool, nullptr);
    for (int run = 0; run < 200; ++run) {
      ASSERT_TRUE(run_counted(device, static_cast<size_t>(run % 37) + 2)) << threads << " threads, run " << run;
      if (run % 20 == 19) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    sx_dru_cpu_device_destroy(device);
  }
}

// Ids of this process's threads.
std::set<long> thread_ids() {
  std::set<long> ids;
  DIR* dir = opendir("/proc/self/task");
  if (dir == nullptr) return ids;
  while (const dirent* entry = readdir(dir)) {
    if (entry->d_name[0] != '.') ids.insert(std::atol(entry->d_name));
  }
  closedir(dir);
  return ids;
}

// A thread sent SIGUSR1 stands still in this handler, as a worker that the
// system does not schedule, until `released` is posted.
sem_t parked, released;
void park(int) {
  sem_post(&parked);
  while (sem_wait(&released) != 0) {
  }
}

// A two-thread device whose one worker can be held still in `park`.
class HeldWorker {
 public:
  HeldWorker() {
    // A first pool lets the sanitizers start the threads of their own that
    // come with a process's first threads: the next pool's worker is then
    // the only new thread.
    EXPECT_EQ(sx_dru_cpu_device_create(2, &device), SX_STATUS_SUCCESS);
    sx_dru_cpu_device_destroy(device);
    device = nullptr;
    const std::set<long> before = thread_ids();
    EXPECT_EQ(sx_dru_cpu_device_create(2, &device), SX_STATUS_SUCCESS);
    for (long id : thread_ids()) {
      if (before.count(id) == 0) workers_.push_back(id);
    }
    EXPECT_EQ(workers_.size(), 1u);
    EXPECT_EQ(sem_init(&parked, 0, 0), 0);
    EXPECT_EQ(sem_init(&released, 0, 0), 0);
    struct sigaction action = {};
    action.sa_handler = park;
    sigemptyset(&action.sa_mask);
    EXPECT_EQ(sigaction(SIGUSR1, &action, &old_), 0);
  }
  ~HeldWorker() {
    sx_dru_cpu_device_destroy(device);
    sigaction(SIGUSR1, &old_, nullptr);
    sem_destroy(&parked);
    sem_destroy(&released);
  }
  bool ready() const { return device != nullptr && workers_.size() == 1; }
  // Holds the worker; asleep by now, it holds no lock of the pool.
  void hold() {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_EQ(syscall(SYS_tgkill, getpid(), workers_[0], SIGUSR1), 0);
    ASSERT_EQ(sem_wait(&parked), 0);
  }
  void release() { sem_post(&released); }
  long worker() const { return workers_[0]; }

  sx_dru_cpu_device_t* device = nullptr;

 private:
  std::vector<long> workers_;
  struct sigaction old_ = {};
};

// A run ends when its tasks are done: with its only worker held still, the
// calling thread does every task itself and does not wait for the worker.
// Released, the worker takes tasks of the runs that follow and none of the
// runs that ended without it.
TEST(Pool, RunsDoNotWaitForAWorkerThatTakesNoTask) {
  HeldWorker held;
  ASSERT_TRUE(held.ready());
  sx_dru_cpu_device_t* device = held.device;
  held.hold();

  std::atomic<bool> returned{false};
  bool all_once = true;
  std::thread caller([&] {
    for (int run = 0; run < 50; ++run) all_once = run_counted(device, static_cast<size_t>(run % 7) + 2) && all_once;
    returned.store(true);
  });
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!returned.load() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_TRUE(returned.load()) << "the runs waited for the held worker";
  held.release();
  caller.join();
  EXPECT_TRUE(all_once);
  for (int run = 0; run < 200; ++run) {
    ASSERT_TRUE(run_counted(device, static_cast<size_t>(run % 37) + 2)) << "run " << run;
    if (run % 20 == 19) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

// How many task formulas in a row for runs of `task` over `work` are told
// to use one thread.
int stretch_alone(const sx_dru_cpu_device_t* device, sx_dru_cpu_task_fn task = count, int64_t work = kCountWork) {
  int alone = 0;
  while (alone < 1000000 && sx_dru_cpu_parallel_threads(device, task, work) == 1) alone += 1;
  return alone;
}

// Runs that the worker cannot help with do not pay: after 8 such runs the
// operator calls split their work for one thread, for a stretch that grows
// fourfold up to 65536 calls. The first run after a stretch wakes the
// worker and is not weighed. Runs the worker shares (two tasks that keep a
// thread busy 20 ms) pay, and the calls after them split their work again.
TEST(Pool, RunsAloneWhileSharingDoesNotPay) {
  HeldWorker held;
  ASSERT_TRUE(held.ready());
  held.hold();
  // A group is judged after 8 weighed runs, or sooner where their losses
  // (the publication of each run) add up to a clear loss, as they can in a
  // slow build. Each stretch is followed by a waking run.
  std::vector<int> stretches, runs_before;
  int runs = 0;
  for (int run = 0; run < 200 && stretches.size() < 10; ++run) {
    ASSERT_TRUE(run_counted(held.device, 2));
    runs += 1;
    if (const int alone = stretch_alone(held.device); alone > 0) {
      stretches.push_back(alone);
      runs_before.push_back(runs);
      runs = 0;
    }
  }
  EXPECT_EQ(stretches, (std::vector<int>{1, 4, 16, 64, 256, 1024, 4096, 16384, 65536, 65536}));
  for (size_t i = 0; i < runs_before.size(); ++i) {
    EXPECT_LE(runs_before[i], i == 0 ? 8 : 9) << "stretch " << i;
    EXPECT_GE(runs_before[i], i == 0 ? 1 : 2) << "stretch " << i;
  }
  held.release();
  // Rounds of a waking run and 8 weighed ones, until one whose every run
  // the worker shared leaves the calls split for two threads. The worker
  // may come too late for some runs, on a busy machine often, and other
  // programs may slow its task down more than it saves: the round may then
  // end in a stretch again.
  bool paid = false;
  for (int round = 0; round < 20 && !paid; ++round) {
    stretch_alone(held.device);
    int shared = 0;
    for (int run = 0; run < 9; ++run) {
      std::vector<std::atomic<int>> runs(2);
      std::vector<std::atomic<long>> threads(2);
      Counts record = {&runs, &threads, std::chrono::milliseconds(20)};
      sx_dru_cpu_run_tasks(held.device, 2, count, &record, kCountWork);
      if (threads[0].load() == held.worker() || threads[1].load() == held.worker()) shared += 1;
    }
    paid = shared == 9 && sx_dru_cpu_parallel_threads(held.device, count, kCountWork) == 2;
  }
  EXPECT_TRUE(paid) << "no round of 20 that the worker shared left the calls split for two threads";
}

struct HeldUp {
  long caller;
  std::atomic<int> started{0};
};

// The caller's task waits until the other task has started; a task the
// worker runs pauses 50 ms, as a worker made to wait by other programs on
// its processor does.
void held_up_task(void* record, size_t) {
  auto* r = static_cast<HeldUp*>(record);
  r->started.fetch_add(1);
  if (syscall(SYS_gettid) != r->caller) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return;
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  while (r->started.load() < 2 && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
}

// A run that waits long for a held-up worker is a clear loss: it is judged
// at once, without the 7 runs that would make up its group.
TEST(Pool, AClearLossStartsAStretchAtOnce) {
  sx_dru_cpu_device_t* device = nullptr;
  ASSERT_EQ(sx_dru_cpu_device_create(2, &device), SX_STATUS_SUCCESS);
  std::vector<int> stretches;
  for (int run = 0; run < 3; ++run) {
    HeldUp record;
    record.caller = syscall(SYS_gettid);
    sx_dru_cpu_run_tasks(device, 2, held_up_task, &record, kCountWork);
    stretches.push_back(stretch_alone(device, held_up_task));
  }
  // The second run wakes the worker after the first stretch: not weighed.
  EXPECT_EQ(stretches, (std::vector<int>{1, 0, 4}));
  sx_dru_cpu_device_destroy(device);
}

// The runs of one task with work in one power of two are a kind, judged
// apart: while runs that the held worker cannot help with put theirs in
// stretches alone, other kinds still share. A stretch ends after 65536
// operator calls of any kind, however long it is in calls of its own.
TEST(Pool, EachKindOfRunIsJudgedApartAndStretchesEndAfterTheCallsOfAll) {
  HeldWorker held;
  ASSERT_TRUE(held.ready());
  held.hold();
  std::vector<int> stretches;
  for (int run = 0; run < 100 && stretches.size() < 3; ++run) {
    ASSERT_TRUE(run_counted(held.device, 2));
    if (run == 0) continue;
    // Work of the same power of two is the same kind; other work, or
    // another task, is not.
    EXPECT_EQ(sx_dru_cpu_parallel_threads(held.device, count, 2 * kCountWork), 2);
    EXPECT_EQ(sx_dru_cpu_parallel_threads(held.device, visit, kCountWork), 2);
    if (const int alone = stretch_alone(held.device, count, kCountWork - 1); alone > 0) stretches.push_back(alone);
  }
  ASSERT_EQ(stretches, (std::vector<int>{1, 4, 16}));
  // The next stretch, 64 calls of its kind, ends when all kinds have made
  // 65536 calls since it began.
  bool alone = false;
  for (int run = 0; run < 20 && !alone; ++run) {
    ASSERT_TRUE(run_counted(held.device, 2));
    alone = sx_dru_cpu_parallel_threads(held.device, count, kCountWork) == 1;
  }
  ASSERT_TRUE(alone);
  // That call was the first of the 65536; 65534 of other kinds and one more
  // of its own still run alone.
  for (int call = 0; call < 65534; ++call) sx_dru_cpu_parallel_threads(held.device, visit, kCountWork);
  EXPECT_EQ(sx_dru_cpu_parallel_threads(held.device, count, kCountWork), 1);
  EXPECT_EQ(sx_dru_cpu_parallel_threads(held.device, count, kCountWork), 2);
  held.release();
}

struct CallerHeldUp {
  long caller;
  std::atomic<bool> held{false};
};

// The caller's first task pauses 20 ms, as a calling thread that other
// programs (or its own workers, just woken) take the processor from; every
// other task keeps its thread busy 20 us, and the workers run them
// meanwhile.
void caller_held_up_task(void* record, size_t) {
  auto* r = static_cast<CallerHeldUp*>(record);
  if (syscall(SYS_gettid) == r->caller && !r->held.exchange(true)) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return;
  }
  keep_busy(std::chrono::microseconds(20));
}

// A run that took long because the calling thread was held up in one of
// its tasks is a clear loss: its tasks take a few hundred microseconds of
// processor time, and the run 20 ms. (Weighed by the caller's own time per
// task, the hold-up counted once for every task of the run, and the run
// looked like a large gain.)
TEST(Pool, ARunWhoseCallerIsHeldUpIsALoss) {
  for (int32_t threads : {2, 4}) {
    sx_dru_cpu_device_t* device = nullptr;
    ASSERT_EQ(sx_dru_cpu_device_create(threads, &device), SX_STATUS_SUCCESS);
    CallerHeldUp record;
    record.caller = syscall(SYS_gettid);
    sx_dru_cpu_run_tasks(device, 16, caller_held_up_task, &record, kCountWork);
    EXPECT_EQ(stretch_alone(device, caller_held_up_task), 1) << threads << " threads";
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
    EXPECT_EQ(sx_dru_cpu_parallel_threads(device, count, kCountWork), c.parallel) << c.threads;
    sx_dru_cpu_device_destroy(device);
  }
  sx_dru_cpu_device_destroy(nullptr);
}

}  // namespace
