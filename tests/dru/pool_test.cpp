#include <dirent.h>
#include <gtest/gtest.h>
#include <semaphore.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <set>
#include <string>
#include <thread>
#include <utility>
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
};

void count(void* record, size_t task) { (*static_cast<Counts*>(record)->runs)[task].fetch_add(1); }

// Counts one run of `tasks` tasks; true when each ran exactly once.
bool run_counted(sx_dru_cpu_device_t* device, size_t tasks) {
  std::vector<std::atomic<int>> runs(tasks);
  Counts record = {&runs};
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

// Time as the pool's clock tells it in the tests that weigh runs: each
// thread has its own, which its tasks move on by the time they are to have
// taken. A thread whose time is behind the start of the run (the calling
// thread) or behind the time at which the workers are to come (every other
// thread) reads that time instead, so that each run's times are those the
// test gives, whatever the machine's own timing. Each thread's processor
// time moves on only in its tasks, by as much as the test gives them.
struct VirtualClock {
  long caller = syscall(SYS_gettid);
  std::atomic<int64_t> start{0};
  std::atomic<int64_t> workers_come{0};
};
thread_local int64_t virtual_now = 0;
thread_local int64_t virtual_cpu = 0;

int64_t read_virtual(void* context) {
  auto* clock = static_cast<VirtualClock*>(context);
  const bool caller = syscall(SYS_gettid) == clock->caller;
  virtual_now = std::max(virtual_now, caller ? clock->start.load() : clock->workers_come.load());
  return virtual_now;
}

int64_t read_virtual_cpu(void*) { return virtual_cpu; }

constexpr int64_t kUs = 1000;  // nanoseconds
constexpr int64_t kMs = 1000 * kUs;

// One shared run as the clock tells it: each thread takes one task, the
// caller's takes `caller`, every worker's `worker`, and the workers come
// `late` after the run starts.
struct Shape {
  int64_t caller;
  int64_t worker;
  int64_t late;
};

struct Timed {
  VirtualClock* clock;
  Shape shape;
  int64_t caller_cpu;  // the processor time of the caller's task
  size_t tasks;
  std::atomic<size_t> started{0};
  std::atomic<bool> all_started{true};
};

// Waits until every task of the run has started, so that each thread takes
// one, then moves the thread's time on by its task's.
void timed_task(void* record, size_t) {
  auto* r = static_cast<Timed*>(record);
  r->started.fetch_add(1);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (r->started.load() < r->tasks) {
    if (std::chrono::steady_clock::now() > deadline) {
      r->all_started.store(false);
      break;
    }
    std::this_thread::yield();
  }
  const bool caller = syscall(SYS_gettid) == r->clock->caller;
  virtual_now += caller ? r->shape.caller : r->shape.worker;
  virtual_cpu += caller ? r->caller_cpu : r->shape.worker;
}

// A pool of `threads` whose runs take the times the tests give.
class VirtualPool {
 public:
  explicit VirtualPool(int32_t threads)
      : threads_(static_cast<size_t>(threads)),
        pool(sx_dru_cpu_pool_create_clocked(threads, read_virtual, read_virtual_cpu, &clock_)) {
    virtual_now = 0;  // the calling thread's, left by an earlier pool
    virtual_cpu = 0;
  }
  ~VirtualPool() { sx_dru_cpu_pool_destroy(pool); }
  VirtualPool(const VirtualPool&) = delete;
  VirtualPool& operator=(const VirtualPool&) = delete;

  // One run of `task_fn` over `work` in `shape`, a second after the last.
  void run(Shape shape, int64_t work = kCountWork, sx_dru_cpu_task_fn task_fn = timed_task) {
    const int64_t start = clock_.start.load() + 1000 * kMs;
    clock_.start.store(start);
    clock_.workers_come.store(start + shape.late);
    Timed record;
    record.clock = &clock_;
    record.shape = shape;
    record.caller_cpu = shape.caller;
    record.tasks = threads_;
    sx_dru_cpu_pool_run(pool, task_fn, &record, threads_, work);
    EXPECT_TRUE(record.all_started.load()) << "a worker did not come within 20 s";
  }
  // One operator call of runs of `timed_task` over `work`, as an operator
  // makes it: split over the threads in `shape` where the pool says so,
  // else on the calling thread alone, where it takes `alone`, `alone_cpu`
  // of it on its processor (all of it where negative). True when split.
  bool call(Shape shape, int64_t alone, int64_t work = kCountWork, sx_dru_cpu_task_fn task_fn = timed_task,
            int64_t alone_cpu = -1) {
    if (sx_dru_cpu_pool_shares(pool, task_fn, work)) {
      run(shape, work, task_fn);
      return true;
    }
    clock_.start.store(clock_.start.load() + 1000 * kMs);
    Timed record;
    record.clock = &clock_;
    record.shape = {alone, 0, 0};
    record.caller_cpu = alone_cpu < 0 ? alone : alone_cpu;
    record.tasks = 1;
    sx_dru_cpu_pool_run_alone(pool, task_fn, &record, 1, work);
    return false;
  }
  // How many operator calls in a row for runs of `task_fn` over `work`
  // are told to use one thread.
  int stretch_alone(int64_t work = kCountWork, sx_dru_cpu_task_fn task_fn = timed_task) {
    int alone = 0;
    while (alone < 1000000 && !sx_dru_cpu_pool_shares(pool, task_fn, work)) alone += 1;
    return alone;
  }

 private:
  VirtualClock clock_;
  size_t threads_;

 public:
  sx_dru_cpu_pool_t* pool;
};

// Alone on the calling thread, a run would have taken its tasks at the
// caller's own pace, with each thread's share of its processor; shared, it
// takes from its start until its last task ends. A kind of run goes on
// sharing where that is shorter, however busy the processors are: tasks
// that take twice or four times as long on half or a quarter of a processor
// still pay when split. A worker paused in its task by a neighbour that
// sharing woke, while the caller runs at full pace, makes the run longer
// and would not have held up the caller alone. A caller held up in its own
// task counts once on both sides: the run pays only as far as the workers
// shortened it.
TEST(Pool, SharesWhereARunTakesLessThanItWouldAlone) {
  const struct {
    const char* name;
    int32_t threads;
    Shape shape;
    bool shares;
  } cases[] = {
      {"quiet, 50 us tasks, worker 10 us late", 2, {50 * kUs, 50 * kUs, 10 * kUs}, true},
      {"quiet, 5 us tasks, worker 20 us late", 2, {5 * kUs, 5 * kUs, 20 * kUs}, false},
      {"quiet, 10 us tasks, workers 100 us late", 8, {10 * kUs, 10 * kUs, 100 * kUs}, false},
      {"half a processor each, 5 ms tasks take 10 ms", 2, {10 * kMs, 10 * kMs, 50 * kUs}, true},
      {"a quarter each, 1 ms tasks take 4 ms, workers 1 ms late", 8, {4 * kMs, 4 * kMs, 1 * kMs}, true},
      {"caller held up 20 ms, workers in time", 4, {20 * kMs + 10 * kUs, 10 * kUs, 20 * kUs}, true},
      {"caller held up 20 ms, worker after it", 2, {20 * kMs + 10 * kUs, 10 * kUs, 20 * kMs + 50 * kUs}, false},
      {"caller held up 20 ms, workers 1 ms later", 8, {20 * kMs, 100 * kUs, 21 * kMs}, false},
      // Two neighbours that spin and sleep beside two threads on two
      // processors: the worker is paused 150 us in its 50 us task, the
      // caller is not.
      {"worker paused by a neighbour, caller at full pace", 2, {50 * kUs, 200 * kUs, 10 * kUs}, false},
      {"workers paused by neighbours, caller at full pace", 4, {50 * kUs, 400 * kUs, 10 * kUs}, false},
      // The same neighbours, with the pauses shared by both threads.
      {"worker and caller both at half pace", 2, {100 * kUs, 100 * kUs, 10 * kUs}, true},
      // A loop that never sleeps held to each processor: 5 ms tasks take
      // 10 ms, and the worker waits for its processor's loop to let it run.
      {"a busy loop held to each processor", 2, {10 * kMs, 10 * kMs, 3 * kMs}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    VirtualPool virtual_pool(c.threads);
    ASSERT_NE(virtual_pool.pool, nullptr);
    for (int run = 0; run < 8; ++run) virtual_pool.run(c.shape);
    EXPECT_EQ(sx_dru_cpu_pool_shares(virtual_pool.pool, timed_task, kCountWork), c.shares);
  }
}

// Runs of every size, on threads with a whole, a half or a quarter of a
// processor and workers that come a fixed 40 us late: a kind goes on
// sharing exactly where the split runs end sooner than the same tasks
// would one after the other on the calling thread.
TEST(Pool, RunsOfEverySizeShareExactlyWhereTheyEndSooner) {
  constexpr int64_t kLate = 40 * kUs;
  for (int32_t threads : {2, 4, 8}) {
    for (int64_t share : {1, 2, 4}) {
      for (int64_t task = 1 * kUs; task <= 20 * kMs; task *= 3) {
        const int64_t took = task * share;  // on a share of a processor
        const int64_t alone = took * threads;
        const int64_t shared = kLate + took;
        if (alone == shared) continue;
        SCOPED_TRACE(std::to_string(threads) + " threads, 1/" + std::to_string(share) + " of a processor, " +
                     std::to_string(task) + " ns tasks");
        VirtualPool virtual_pool(threads);
        ASSERT_NE(virtual_pool.pool, nullptr);
        for (int run = 0; run < 8; ++run) virtual_pool.run({took, took, kLate});
        EXPECT_EQ(sx_dru_cpu_pool_shares(virtual_pool.pool, timed_task, kCountWork), shared < alone);
      }
    }
  }
}

// Operator calls that run alone when the pool says so time the kind's pace
// alone, which the shared runs are then weighed against: beside neighbours
// that sleep and wake, sharing slows both threads to half pace, where the
// calling thread alone would have kept its processor. A call alone now and
// then keeps that pace current, and costs too few calls to matter where
// sharing pays.
TEST(Pool, SharedRunsAreWeighedAgainstTheCallsAlone) {
  constexpr int kCalls = 1000;
  const struct {
    const char* name;
    int32_t threads;
    int64_t alone;
    Shape shape;
    bool shares;
  } cases[] = {
      {"neighbours that sleep and wake, both threads at half pace", 2, 100 * kUs, {100 * kUs, 100 * kUs, 10 * kUs}, false},
      {"the same, four threads", 4, 200 * kUs, {200 * kUs, 200 * kUs, 10 * kUs}, false},
      {"worker paused by a neighbour, caller at full pace", 2, 100 * kUs, {50 * kUs, 200 * kUs, 10 * kUs}, false},
      {"a busy loop held to each processor", 2, 20 * kMs, {10 * kMs, 10 * kMs, 3 * kMs}, true},
      {"quiet processors", 4, 200 * kUs, {50 * kUs, 50 * kUs, 10 * kUs}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    VirtualPool virtual_pool(c.threads);
    ASSERT_NE(virtual_pool.pool, nullptr);
    int shared = 0;
    for (int call = 0; call < kCalls; ++call) shared += virtual_pool.call(c.shape, c.alone);
    if (c.shares) {
      EXPECT_GE(shared, kCalls * 93 / 100);
    } else {
      EXPECT_LE(shared, kCalls / 10);
    }
  }
}

// Runs that end later than they would have alone, each by less than a
// clear loss and by a small part of their time.
constexpr Shape kSmallLoss = {1 * kMs, 1 * kMs, 1 * kMs + 5 * kUs};
// Runs that end sooner.
constexpr Shape kGain = {5 * kMs, 5 * kMs, 50 * kUs};

// Runs that do not pay: after 8 of them the operator calls split their work
// for one thread, for a stretch that grows fourfold up to 65536 calls. The
// first run after a stretch wakes the workers and is not weighed. Runs that
// pay leave the calls split for all threads.
TEST(Pool, RunsAloneWhileSharingDoesNotPay) {
  VirtualPool virtual_pool(2);
  ASSERT_NE(virtual_pool.pool, nullptr);
  std::vector<int> stretches, runs_before;
  int runs = 0;
  while (stretches.size() < 10 && runs < 100) {
    virtual_pool.run(kSmallLoss);
    runs += 1;
    if (const int alone = virtual_pool.stretch_alone(); alone > 0) {
      stretches.push_back(alone);
      runs_before.push_back(runs);
      runs = 0;
    }
  }
  EXPECT_EQ(stretches, (std::vector<int>{1, 4, 16, 64, 256, 1024, 4096, 16384, 65536, 65536}));
  EXPECT_EQ(runs_before, (std::vector<int>{8, 9, 9, 9, 9, 9, 9, 9, 9, 9}));
  // The waking run, then 8 that pay: sharing goes on.
  for (int run = 0; run < 9; ++run) virtual_pool.run(kGain);
  EXPECT_EQ(virtual_pool.stretch_alone(), 0);
  for (int run = 0; run < 16; ++run) virtual_pool.run(kGain);
  EXPECT_EQ(virtual_pool.stretch_alone(), 0);
}

// A run that ends 100 us or more later than it would have alone is a clear
// loss: it is judged at once, without the 7 runs that would make up its
// group.
TEST(Pool, AClearLossStartsAStretchAtOnce) {
  VirtualPool virtual_pool(2);
  ASSERT_NE(virtual_pool.pool, nullptr);
  std::vector<int> stretches;
  for (int run = 0; run < 3; ++run) {
    virtual_pool.run({10 * kUs, 10 * kUs, 120 * kUs});
    stretches.push_back(virtual_pool.stretch_alone());
  }
  // The second run wakes the worker after the first stretch: not weighed.
  EXPECT_EQ(stretches, (std::vector<int>{1, 0, 4}));
}

void other_task(void* record, size_t task) { timed_task(record, task); }

// A kind seen for the first time starts where the nearest kind of the same
// task with more work stands when that one runs alone: in a stretch as long
// as its last. A kind with more work, or of another task, learns for
// itself, and so does one below a kind that shares.
TEST(Pool, ANewKindStartsAloneWhereMoreWorkOfItsTaskDoesNotPay) {
  VirtualPool virtual_pool(2);
  ASSERT_NE(virtual_pool.pool, nullptr);
  sx_dru_cpu_pool_t* pool = virtual_pool.pool;
  constexpr int64_t kLarger = 8 * kCountWork;
  std::vector<int> stretches;
  for (int run = 0; run < 100 && stretches.size() < 3; ++run) {
    virtual_pool.run(kSmallLoss, kLarger);
    if (const int alone = virtual_pool.stretch_alone(kLarger); alone > 0) stretches.push_back(alone);
  }
  ASSERT_EQ(stretches, (std::vector<int>{1, 4, 16}));
  EXPECT_EQ(virtual_pool.stretch_alone(kCountWork), 16);
  EXPECT_TRUE(sx_dru_cpu_pool_shares(pool, timed_task, 64 * kLarger));
  EXPECT_TRUE(sx_dru_cpu_pool_shares(pool, other_task, kCountWork));

  // Where the kind with more work shares, one with less learns for itself.
  for (int run = 0; run < 8; ++run) virtual_pool.run(kGain, 64 * kLarger);
  EXPECT_TRUE(sx_dru_cpu_pool_shares(pool, timed_task, 16 * kLarger));
}

// Tasks of kinds of their own, alike but for their address: each stores
// its own number, so that the linker cannot fold them into one function.
// The calling thread and a worker run them at once, hence the atomic.
std::atomic<int> task_of_kind_seen{0};
template <int Kind>
void task_of_kind(void* record, size_t task) {
  task_of_kind_seen.store(Kind, std::memory_order_relaxed);
  timed_task(record, task);
}
template <int... Kinds>
constexpr std::array<sx_dru_cpu_task_fn, sizeof...(Kinds)> tasks_of_kinds(std::integer_sequence<int, Kinds...>) {
  return {task_of_kind<Kinds>...};
}

// Calls of kinds whose shared runs wait milliseconds for a worker (a
// processor held by a busy program), where the calling thread alone takes
// 20 to 100 us: every look at sharing loses milliseconds. The looks of one
// kind, and of many kinds together, cost at most about a sixty-fourth of
// what the calls take alone, and at most 40 ms more: the 20 ms of credit
// the pool starts with, and as much in looks under way when it ran out.
// Stretches that grow from one call spent twice the calls' time on looks.
TEST(Pool, LooksAtSharingThatLoseCostASixtyFourthOfTheCallsAlone) {
  constexpr auto kTasks = tasks_of_kinds(std::make_integer_sequence<int, 16>());
  const struct {
    const char* name;
    int32_t threads;
    size_t kinds;
    int64_t alone;
    Shape shape;
    int calls;  // of each kind
  } cases[] = {
      {"one kind, a wait of 5 ms", 2, 1, 20 * kUs, {10 * kUs, 10 * kUs, 5 * kMs}, 40000},
      {"sixteen kinds, a wait of 5 ms", 2, 16, 20 * kUs, {10 * kUs, 10 * kUs, 5 * kMs}, 3000},
      {"sixteen kinds, eight threads, a wait of 2 ms", 8, 16, 100 * kUs, {15 * kUs, 15 * kUs, 2 * kMs}, 2000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    VirtualPool virtual_pool(c.threads);
    ASSERT_NE(virtual_pool.pool, nullptr);
    double took = 0;
    const int64_t shared = std::max(c.shape.caller, c.shape.late + c.shape.worker);
    for (int call = 0; call < c.calls; ++call) {
      for (size_t kind = 0; kind < c.kinds; ++kind) {
        took += static_cast<double>(virtual_pool.call(c.shape, c.alone, kCountWork, kTasks[kind]) ? shared : c.alone);
      }
    }
    const double alone = static_cast<double>(c.alone) * c.calls * static_cast<double>(c.kinds);
    EXPECT_LE(took, alone * (1 + 1.0 / 64) + static_cast<double>(40 * kMs));
    EXPECT_GE(took, alone);
  }
}

// A look that lost an hour (the machine slept while a worker held its
// task) leaves the pool in debt for looks by no more than it may hold: the
// first calls of another kind run alone until their time earns that back,
// about 64000 calls of 20 us, and then look at sharing.
TEST(Pool, ALookThatLostAnHourDoesNotStopTheLooksForGood) {
  VirtualPool virtual_pool(2);
  ASSERT_NE(virtual_pool.pool, nullptr);
  constexpr int64_t kHour = 3600LL * 1000 * kMs;
  virtual_pool.run({10 * kUs, 10 * kUs, kHour});
  int alone = 0;
  while (alone < 200000 && !virtual_pool.call(kGain, 20 * kUs, kCountWork, other_task)) alone += 1;
  EXPECT_GT(alone, 50000);
  EXPECT_LT(alone, 70000);
}

// The runs of one task with work in one power of two are a kind, judged
// apart: while runs that do not pay put theirs in stretches alone, other
// kinds still share. A stretch ends after 65536 operator calls of any kind,
// however long it is in calls of its own.
TEST(Pool, EachKindOfRunIsJudgedApartAndStretchesEndAfterTheCallsOfAll) {
  VirtualPool virtual_pool(2);
  ASSERT_NE(virtual_pool.pool, nullptr);
  sx_dru_cpu_pool_t* pool = virtual_pool.pool;
  std::vector<int> stretches;
  for (int run = 0; run < 100 && stretches.size() < 3; ++run) {
    virtual_pool.run(kSmallLoss);
    if (run == 0) continue;
    // Work of the same power of two is the same kind; other work, or
    // another task, is not.
    EXPECT_TRUE(sx_dru_cpu_pool_shares(pool, timed_task, 2 * kCountWork));
    EXPECT_TRUE(sx_dru_cpu_pool_shares(pool, other_task, kCountWork));
    if (const int alone = virtual_pool.stretch_alone(kCountWork - 1); alone > 0) stretches.push_back(alone);
  }
  ASSERT_EQ(stretches, (std::vector<int>{1, 4, 16}));
  // The other kinds are weighed apart: runs that pay keep them sharing.
  for (int run = 0; run < 8; ++run) virtual_pool.run(kGain, kCountWork, other_task);
  EXPECT_TRUE(sx_dru_cpu_pool_shares(pool, other_task, kCountWork));
  // The next stretch, 64 calls of its kind, ends when all kinds have made
  // 65536 calls since it began.
  for (int run = 0; run < 9; ++run) virtual_pool.run(kSmallLoss);
  ASSERT_FALSE(sx_dru_cpu_pool_shares(pool, timed_task, kCountWork));
  // That call was the first of the 65536; 65534 of other kinds and one more
  // of its own still run alone.
  for (int call = 0; call < 65534; ++call) sx_dru_cpu_pool_shares(pool, other_task, kCountWork);
  EXPECT_FALSE(sx_dru_cpu_pool_shares(pool, timed_task, kCountWork));
  EXPECT_TRUE(sx_dru_cpu_pool_shares(pool, timed_task, kCountWork));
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

// Runs that gain a little each but now and then wait milliseconds for a
// worker that the system paused in its task: sharing pays only where those
// waits are rare enough. Judged group by group, the groups between two
// waits paid and kept the runs shared whatever the waits cost.
TEST(Pool, RareLongWaitsForAWorkerAreWeighedWithTheGains) {
  constexpr int kCalls = 3000;
  const struct {
    const char* name;
    int32_t threads;
    int64_t alone;
    Shape shape;
    uint32_t one_in;  // how many runs in a row share one that waits
    double most;      // the most the calls may take, against all of them alone
  } cases[] = {
      {"a wait of 3 ms in 25 runs", 2, 60 * kUs, {30 * kUs, 30 * kUs, 5 * kUs}, 25, 1.15},
      {"a wait of 3 ms in 400 runs", 2, 60 * kUs, {30 * kUs, 30 * kUs, 5 * kUs}, 400, 0.85},
      {"eight threads, a wait of 3 ms in 10 runs", 8, 200 * kUs, {25 * kUs, 25 * kUs, 50 * kUs}, 10, 1.10},
      {"eight threads, a wait of 3 ms in 60 runs", 8, 200 * kUs, {25 * kUs, 25 * kUs, 50 * kUs}, 60, 0.70},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    VirtualPool virtual_pool(c.threads);
    ASSERT_NE(virtual_pool.pool, nullptr);
    double took = 0;
    for (uint32_t call = 1; call <= kCalls; ++call) {
      // The waits fall on calls spread by a hash, the same on every run.
      Shape shape = c.shape;
      if ((call * 2654435761u >> 8) % c.one_in == 0) shape.worker = 3 * kMs;
      took += static_cast<double>(virtual_pool.call(shape, c.alone)
                                      ? std::max(shape.caller, shape.late + shape.worker)
                                      : c.alone);
    }
    EXPECT_LE(took, c.most * kCalls * static_cast<double>(c.alone));
  }
}

// Beside programs that never sleep, the calling thread runs at full pace
// for a while and then waits milliseconds for its processor, alone or not,
// while a worker woken onto the other processor runs at full pace: its
// calls alone run on the processor for a steady part of their time. Here
// one call in four waits 3 ms, whether it runs alone (1 ms on the
// processor) or split (the caller's half waits, and the run ends with it):
// on average the split calls take 0.76 of their time alone, however much
// longer the calls that waited are than those that did not. Weighed
// against the quickest of the calls alone or of the run's own threads,
// each split call that waited lost milliseconds and the kind stayed alone.
//
// Beside programs that sleep and wake, the calling thread alone runs at
// nearly full pace, held up 300 us by a neighbour in one call in four, and
// split, both threads are paused by them to half pace and the caller is
// held up as often: the split calls end no sooner, and the kind runs alone.
TEST(Pool, SharesBesideLoopsThatNeverSleepAndNotBesideNeighboursThatWake) {
  constexpr int kCalls = 4000;
  const struct {
    const char* name;
    int64_t alone;  // a call alone's processor time, and its time where it does not wait
    int64_t wait;   // how long one call in four waits, alone or in the caller's task
    Shape split;    // a split call's run where it does not wait
    double most;    // the most the calls may take, against all of them alone
  } cases[] = {
      {"beside loops that never sleep", 1 * kMs, 3 * kMs, {kMs / 2, kMs / 2, 100 * kUs}, 0.80},
      {"beside neighbours that sleep and wake", 2 * kMs, 300 * kUs, {2 * kMs, 2 * kMs, 50 * kUs}, 1.02},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    VirtualPool virtual_pool(2);
    ASSERT_NE(virtual_pool.pool, nullptr);
    double took = 0, alone = 0;
    for (uint32_t call = 1; call <= kCalls; ++call) {
      // The waits fall on calls spread by a hash, the same on every run.
      const int64_t wait = (call * 2654435761u >> 8) % 4 == 0 ? c.wait : 0;
      const Shape shape = {c.split.caller + wait, c.split.worker, c.split.late};
      const bool split = virtual_pool.call(shape, c.alone + wait, kCountWork, timed_task, c.alone);
      took += static_cast<double>(split ? std::max(shape.caller, shape.late + shape.worker) : c.alone + wait);
      alone += static_cast<double>(c.alone + wait);
    }
    EXPECT_LE(took, c.most * alone);
  }
}
