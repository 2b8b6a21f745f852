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
// virtual machine, up to a few hundred for seven of them) and, when other
// programs keep the processors busy, the wait for workers that the system
// lets run late. Whether that pays depends on the run's size: with 8
// threads on 8 quiet virtual processors the runs whose tasks took under
// 100 us in all lost 50 to 100 us each, the larger ones gained up to 30
// ms. So the pool judges each kind of run apart: the runs of one task
// function whose work (the operator's count of its steps) lies in one
// power of two. It keeps kKinds of them, each in the first free slot of
// kProbe from where its key's hash points; a kind that finds none free
// shares the first one with the kind there.
//
// The caller weighs each shared run: what running it alone would have
// cost on the same processors at that moment against what it took, from
// before its publication to the end of its last task. What it would have
// cost alone is, where the kind's operator calls have lately run alone,
// the pace they had, per step of their work, times the run's work: those
// calls are timed (sx_dru_cpu_pool_run_alone) through every stretch alone
// and in one call alone after every kPaidBetweenTimings groups that paid.
// Only that measure holds what sharing itself costs beside programs that
// sleep and wake: two threads woken onto processors that such programs
// would otherwise have had to themselves make them wait, and are paused
// by them in turn, each at half pace, where one thread alone would have
// run at nearly full pace while the other programs took the other
// processor. Nothing inside a shared run tells the two apart from
// processors each held by a program that never sleeps, where a thread
// alone runs at half pace too and sharing halves the time; the calls alone
// do: their processor time against their wall time (kHeldBack).
//
// Where programs that never sleep hold the calling thread back in its
// calls alone, it runs at full pace for a while and then waits
// milliseconds for its processor, alone or sharing: most calls take their
// work's time and a few take milliseconds more. What sharing gains is then
// the mean of those, and a run is weighed against the mean pace of the
// kind's calls alone, waits included, whatever its own threads took: one
// weighed against less (the pace of its own threads where they ran at full
// pace, one call's time) loses each wait of the caller that the calls
// alone have as well. A caller held up in its own task would have been
// held up alone too: that run is weighed with its group, not judged at
// once, and the balance is dropped at each of the kind's first
// kYoungTimings calls alone, too few to hold the waits that some of them
// meet. Elsewhere what follows holds.
//
// It is capped by the pace of the run's own threads: its tasks at the
// calling thread's pace (its tasks' wall time, from each claim to its end,
// per task, times the run's tasks: a run's tasks are alike in size), and
// at most the wall time the tasks took on their threads, summed, which is
// the estimate on its own where the workers took every task. A worker
// paused in its task while the calling thread runs at full pace thus
// counts against sharing, and a caller held up in its own task counts the
// hold-up once on both sides, so the run pays only as far as the workers
// shortened it, not once for each of its tasks. Workers that come late,
// and a caller that the system lets run late once it has slept for its
// workers' tasks, make the run longer and not its tasks. The tests give
// the pool a clock of their own (sx_dru_cpu_pool_create_clocked), and so
// the times their runs take.
//
// The runs of a kind are judged in groups: after kWeighed runs, or at once
// when their gain falls below -kClearLoss (workers that came long after
// the run began; where the thread is held back, only where the caller
// waited as long for them after its own task). Each group's gain is added
// to the kind's balance, in which the groups before weigh kKeep times less
// at each judgement: a run that waited milliseconds for a worker the
// system paused in its task weighs as much as the small gains of the many
// groups around it, which alone would each have been judged to pay. Where the balance is not above
// zero, sharing does not pay: that kind's operator calls that follow split
// their work for one thread (sx_dru_cpu_pool_shares), for a stretch
// kGrowth times as long as the last where the group itself lost (1 call
// the first time, kMostAlone calls at most), as long as the last where it
// paid, and at most until the operators have made kMostAlone calls of
// every kind since it began: however many kinds are in stretches when
// other programs let the processors go, they all share again within that
// many calls (about half a second of synthesis at one thread's speed).
// Where the balance is above zero, sharing goes on and the length the next
// stretch grows from is halved, not forgotten: a worker that has slept
// through a stretch is often let run at once for a while, so a group that
// pays right after one says little about the rest. The first shared run
// after a stretch is not weighed: it pays for waking that worker. The
// balance is dropped when the kind's calls alone are first timed: the
// groups before were weighed against the pace of the run's own threads
// only. Splitting or not, the operators compute the same values.
//
// A look at sharing (a kind's first group of runs, or the waking run and
// the group after a stretch) costs what it loses, and beside programs that
// keep every processor busy that is milliseconds (a woken worker waits for
// a processor) where the kind's calls alone take microseconds: a fresh
// process whose stretches grew from one call spent most of its first short
// texts looking. So the looks are paid from the pool's credit, which earns
// kLookShare of what the calls take alone (at most kLookCreditMost held)
// and pays what the runs of looks lose as they end; a stretch or a new kind
// that is to look while the credit is spent goes on alone until it is not.
// After kLostLooks looks of a kind in a row that lost, its stretch is at
// least long enough for the look to cost kLookShare of the time the
// stretch's calls take alone, by the pace of the runs weighed. And a kind
// seen for the first time starts where the nearest kind of the same task
// with more work stands, when that one does not share: less work gains
// less from the same wake.
//
// Workers are POSIX threads (the pthreads library on Windows) so that a
// thread that cannot be started is an error code, not an exception.
#include "dru/cpu/worker_pool.h"

#include <pthread.h>
#include <stdint.h>
#include <stdlib.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <cmath>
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

// The longest stretch of operator calls (of its kind, and of every kind)
// that run on the calling thread alone before runs are shared again to see
// whether sharing pays by now (about 14 short texts' calls, or 1.3 long
// ones'), how much longer each stretch is than the last, how many shared
// runs are weighed together and the loss, in microseconds, that judges a
// group at once. Measured beside two neighbours on two processors (each spins
// 150 us and sleeps 150 us, bench_pool_neighbours), where the worker's
// processor has no time to spare, the median short text on "cpu:2" took
// 1.11 to 1.13 times as long as on "cpu:1" without stretches. With
// stretches doubling up to 4096 calls, 8 runs weighed together and a group
// that paid ending the stretches, 1.01 to 1.03: about 40 of a short text's
// 300 runs were still shared, mostly right after a stretch, where the
// worker came in time and the group paid, and while the stretches grew
// again from 1 call. With stretches growing fourfold and halved by a
// group that paid, about 3, as close as "cpu:2" came when it never shared.
// Weighing runs one by one (a running average) now and then let the
// stretches grow ever longer on quiet processors too; so did judging a
// group by how many of its runs the worker came in time for.
//
// On 8 processors that each also ran a program that never sleeps and one
// that spins 150 us and sleeps 150 us, one verdict for every run, weighed
// by the caller's own time per task, had "cpu:8" take 1.37 times as long
// as "cpu:1" on the short text: most runs went unweighed (the workers took
// every task while the caller was still waking them), and a caller held up
// in its one task of eight counted the hold-up eight times, as a gain.
// With the processor time of every task and the kinds apart, 0.97 to 1.02
// for "cpu", "cpu:4" and "cpu:8", and the long text 0.42 to 0.84 (0.62 to
// 0.97 before), as the large runs still pay there. Alone on the 8
// processors, the short text 0.77 to 0.84 (0.88 to 1.19 before) and the
// long one 0.39 to 0.50 (0.46 to 0.51); alone on two, "cpu:2" 0.74 to 0.87
// on the short text and 0.68 to 0.75 on the long one, as before within the
// noise. With the processor time but one verdict for every run, the small
// runs' losses put the large ones in stretches too: the long text on
// "cpu:8" alone on the processors took 1.01 times as long as on "cpu:1".
constexpr uint32_t kMostAlone = 65536;
constexpr uint32_t kGrowth = 4;
constexpr uint32_t kWeighed = 8;
constexpr double kClearLoss = 100;
// How much a kind's balance keeps of the groups judged before, at each
// judgement. Simulated on the pool's own clock with runs that gain 20 us
// each on two threads and wait 3 ms for a worker once in 25 of them, the
// calls took 1.41 times as long as alone where each group was judged
// apart, 1.09 with the balance; once in 400, sharing still paid (0.82 of
// alone, 0.80 before).
constexpr double kKeep = 0.9;
// How much of the time the calls take alone looks at sharing that lose may
// cost. Simulated on the pool's own clock with sixteen kinds whose calls
// alone take 20 us and whose shared runs wait 5 ms for a worker, the calls
// took 2.08 times as long as alone with stretches that grew from one call,
// 1.09 with a credit of a sixteenth and 1.04 with a sixty-fourth. Beside a
// loop on every processor and waking neighbours, the looks of a fresh
// process's short texts still spent the credit of a sixteenth (about 3 ms
// a text), and the calling thread waited for its processor in more of
// them. A look that pays adds what it gained, so where processors come
// free the looks pay for the next at once.
constexpr double kLookShare = 1.0 / 64;
// How many looks of a kind in a row must lose before its stretch is set by
// what they cost: one or two may have met waits that are rare. Simulated
// with a wait of 3 ms in 400 runs that otherwise pay, two of them close
// together, the calls took 0.87 of their time alone where two looks that
// lost set the stretch, 0.82 where three must.
constexpr uint32_t kLostLooks = 3;
// The most the pool keeps in hand for looks, in nanoseconds: what it may
// spend at once where it has not looked for a while, and at its start.
constexpr int64_t kLookCreditMost = 20 * 1000 * 1000;
// How many powers of two of larger work a new kind looks through for the
// nearest kind of its task that has had a verdict.
constexpr int kLargerReach = 16;
// After how many groups that paid a kind's next call runs alone, to time
// its pace alone afresh; the runs alone weigh a quarter in that pace.
constexpr uint32_t kPaidBetweenTimings = 4;
constexpr double kAloneWeight = 0.25;
// Whether other programs hold the calling thread off its processor for a
// steady part of its time: its processor time over the wall time of its
// calls alone that took kHeldFrom or more, both summed with the older calls
// fading by kHeldWeight at each, below kHeldBack. Calls shorter than a
// slice of the system's scheduler mostly run through at full pace whatever
// the neighbours, and their processor time costs a system call: they are
// left out. Measured on two processors: beside two loops that never sleep
// and a neighbour that spins 150 us and sleeps 150 us, calls alone of 3 ms
// and more ran 0.51 to 0.57 of their time, of 1 to 3 ms 1.00; beside two
// such neighbours, 0.93 to 0.98 and 0.85 to 0.93 on a calm machine, and
// 0.56 to 0.78 over the calls of 2 ms and more where other programs kept
// the machine's load at 10 or more.
constexpr double kHeldBack = 0.75;
constexpr int64_t kHeldFrom = 2 * 1000 * 1000;
constexpr double kHeldWeight = 1.0 / 16;
// How many such calls must have been timed before the thread is taken to
// be held back: a few that a neighbour's wake held up say little. Beside
// two waking neighbours, where 4 were enough, 3 of 7 processes took their
// calls for held back in 15 to 62% of their shared runs.
constexpr uint32_t kHeldCalls = 16;
// Where the calling thread is held back, what a kind's calls alone take,
// waits for the processor included: their time over their work, both
// summed with the older calls fading by kMeanWeight at each one timed, as
// one call in a few waits milliseconds, and a pace over the last few calls
// swings with each wait. Simulated on the pool's own clock with calls of 1
// ms of which one in four waits 3 ms, alone or shared, the calls took
// 0.778 of their time alone where each call timed weighed a quarter, 0.770
// an eighth and 0.767 a thirty-second. And how many of those calls must be
// timed before the groups weighed against them are kept in the kind's
// balance: where only the first dropped it, the pace of that one call (1
// ms) made the groups after it lose, and the calls took 0.97 of their time
// alone over the first 1000 calls and 0.83 over 4000; dropping it until
// eight were timed, 0.77 over 1000.
constexpr double kMeanWeight = 1.0 / 32;
constexpr uint32_t kYoungTimings = 8;
// How many kinds of run the pool keeps apart, and how many slots a kind
// may look through for its own.
constexpr size_t kKinds = 512;
constexpr size_t kProbe = 8;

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

// Whether sharing pays for one kind of run, kept by the caller under
// run_lock, but `alone`, which sx_dru_cpu_pool_shares counts down. The key
// is written once, under run_lock, and read by sx_dru_cpu_pool_shares.
struct sx_dru_cpu_pool_kind_t {
  std::atomic<uint64_t> key{0};  // the kind's key (kind_key), 0 while the slot is free
  double gain = 0;       // the gain of the shared runs weighed so far, in us
  double balance = 0;    // the gains of the groups judged, the older ones fading, in us
  uint32_t weighed = 0;  // how many shared runs have been weighed so far
  uint32_t stretch = 0;  // length of the last stretch alone, halved by each judgement that shares
  bool waking = false;   // the next shared run follows a stretch alone: it is not weighed
  bool judged = false;   // whether the kind has had a verdict (or been given one at its first call)
  bool looking = true;   // the runs weighed so far look at sharing again: after a stretch, or the first
  uint32_t lost_looks = 0;  // looks in a row that lost
  uint32_t last_alone = 0;  // how many calls the last stretch was
  double waking_gain = 0;  // the gain of the run that woke the workers after the last stretch, in us
  double group_alone = 0;  // what the runs weighed so far would have taken alone, in us
  // What the kind's runs alone on the calling thread have lately taken per
  // step of work, in nanoseconds (0: none timed yet), and how many groups
  // have paid since the last call alone.
  double alone_pace = 0;
  uint32_t paid = 0;
  // The time and work of the kind's calls alone, the older fading by
  // kMeanWeight (0: none timed yet), and how many have been timed, up to
  // kYoungTimings.
  double mean_took = 0;
  double mean_work = 0;
  uint32_t timings = 0;
  std::atomic<uint32_t> alone{0};  // operator calls still to run on the calling thread alone
  std::atomic<bool> look_due{false};  // the stretch is to end with a look at sharing
  std::atomic<uint64_t> until{0};  // the pool's count of calls at which the stretch ends anyway
};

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
  // Whether sharing pays, for each kind of run, and how many operator calls
  // of any kind have asked (sx_dru_cpu_pool_shares).
  sx_dru_cpu_pool_kind_t kinds[kKinds];
  std::atomic<uint64_t> calls{0};
  // What the pool may still spend on looks at sharing that lose, in
  // nanoseconds: kLookShare of what its calls would take alone, less what
  // the looks lost. Written under run_lock.
  std::atomic<int64_t> look_credit{kLookCreditMost};
  // The key of the kind whose last operator call was told to run alone: its
  // next run on the calling thread is timed (sx_dru_cpu_pool_run_alone).
  std::atomic<uint64_t> timing{0};
  // The processor time and wall time of the calls alone that took kHeldFrom
  // or more, the older fading by kHeldWeight, in nanoseconds. Written and
  // read under run_lock.
  double held_cpu = 0;
  double held_wall = 0;
  uint32_t held_calls = 0;  // how many, up to kHeldCalls
  // The clock runs are weighed by, and that of the calling thread's
  // processor time (null: the thread is taken to run throughout).
  sx_dru_cpu_pool_clock_fn clock = nullptr;
  sx_dru_cpu_pool_clock_fn thread_clock = nullptr;
  void* clock_context = nullptr;
  alignas(64) std::atomic<uint32_t> generation{0};
  alignas(64) std::atomic<int64_t> unclaimed{0};
  alignas(64) std::atomic<size_t> finished{0};
  // The run's finished tasks: the time they took, summed over the threads
  // that ran them, and the latest end of one, in nanoseconds of the clock.
  // Each task's is counted before the task counts itself finished.
  alignas(64) std::atomic<int64_t> spent{0};
  std::atomic<int64_t> last_end{INT64_MIN};
};

namespace {

// The system's steady clock, in nanoseconds.
int64_t steady_ns(void*) {
  struct timespec now = {};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return (int64_t)now.tv_sec * 1000000000 + (int64_t)now.tv_nsec;
}

int64_t now_ns(const sx_dru_cpu_pool_t* pool) { return pool->clock(pool->clock_context); }

// The calling thread's processor time, in nanoseconds.
int64_t thread_cpu_ns(void*) {
  struct timespec now = {};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return (int64_t)now.tv_sec * 1000000000 + (int64_t)now.tv_nsec;
}

// Whether other programs hold the calling thread off its processor for a
// steady part of its calls alone (kHeldBack). Under run_lock.
bool held_back(const sx_dru_cpu_pool_t* pool) {
  return pool->held_calls >= kHeldCalls && pool->held_cpu < kHeldBack * pool->held_wall;
}

// Claims and runs tasks of the run in progress until none is left
// unclaimed, and counts the time they took in the run's `spent` and
// `last_end`. `worker`: wakes the caller when its task was the run's last.
// `own`, where given: the tasks the thread ran and the time they took on it.
struct OwnTasks {
  int64_t tasks = 0;
  int64_t spent = 0;
};
void take_tasks(sx_dru_cpu_pool_t* pool, bool worker, OwnTasks* own = nullptr) {
  for (;;) {
    const int64_t left = pool->unclaimed.fetch_sub(1, std::memory_order_acquire);
    if (left <= 0) return;
    // Each task is timed from its claim: the next claim may be on a newer
    // run, published after a pause that is no task's.
    const int64_t begin = now_ns(pool);
    const size_t tasks = pool->tasks;
    pool->task(pool->task_record, tasks - static_cast<size_t>(left));
    const int64_t end = now_ns(pool);
    if (own != nullptr) {
      own->tasks += 1;
      own->spent += end - begin;
    }
    pool->spent.fetch_add(end - begin, std::memory_order_relaxed);
    int64_t last = pool->last_end.load(std::memory_order_relaxed);
    while (last < end && !pool->last_end.compare_exchange_weak(last, end, std::memory_order_relaxed)) {
    }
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

// The power of two that `work` lies in: its bit length, 0 for 1 or less.
int work_size(int64_t work) { return work > 1 ? 64 - __builtin_clzll((unsigned long long)work) : 0; }

// The key of the runs of `task` whose work lies in the power of two `size`:
// a hash, never 0.
uint64_t size_key(sx_dru_cpu_task_fn task, int size) {
  uint64_t h = ((uint64_t)(uintptr_t)task ^ ((uint64_t)size << 56)) * 0x9E3779B97F4A7C15ull;
  h ^= h >> 29;
  h *= 0xBF58476D1CE4E5B9ull;
  h ^= h >> 32;
  return h == 0 ? 1 : h;
}

uint64_t kind_key(sx_dru_cpu_task_fn task, int64_t work) { return size_key(task, work_size(work)); }

// The slot of a kind: the one that holds its key, else the first of its
// slots when none is free, else, where `claim`, a free one it then holds,
// else null (no run of the kind has been weighed yet).
sx_dru_cpu_pool_kind_t* kind_of(sx_dru_cpu_pool_t* pool, uint64_t key, bool claim) {
  const size_t first = (size_t)(key % kKinds);
  for (size_t i = 0; i < kProbe; ++i) {
    sx_dru_cpu_pool_kind_t* kind = &pool->kinds[(first + i) % kKinds];
    const uint64_t held = kind->key.load(std::memory_order_acquire);
    if (held == key) return kind;
    if (held == 0) {
      if (!claim) return nullptr;
      kind->key.store(key, std::memory_order_release);
      return kind;
    }
  }
  return &pool->kinds[first];
}

// Adds `amount` nanoseconds to the pool's credit for looks at sharing, up
// to kLookCreditMost: kLookShare of the time calls took or would have taken
// alone, less what the runs of looks lost, as they end. The debt is held to
// as much: a run during which the machine slept for an hour would
// otherwise stop the looks for good.
void add_look_credit(sx_dru_cpu_pool_t* pool, int64_t amount) {
  const int64_t credit = pool->look_credit.load(std::memory_order_relaxed);
  const int64_t sum = amount < INT64_MIN / 2 ? -kLookCreditMost : credit + amount;
  pool->look_credit.store(std::clamp(sum, -kLookCreditMost, kLookCreditMost), std::memory_order_relaxed);
}

// Adds a shared run's gain to those of its kind weighed with it and judges
// the group after kWeighed runs, or at once on a clear loss that the
// calling thread waited as long for after its own tasks: a stretch alone
// starts when the group's gain is not above zero; the next one is
// shortened when it is. `alone`: what the run would have taken on the
// calling thread alone; `took`: the run's own time; `waited`: how long of
// it counts as waiting for the workers; in nanoseconds.
void weigh_run(sx_dru_cpu_pool_t* pool, sx_dru_cpu_pool_kind_t* kind, int64_t alone, int64_t took,
               int64_t waited) {
  add_look_credit(pool, static_cast<int64_t>(kLookShare * (double)std::max<int64_t>(alone, 0)));
  if (kind->looking) add_look_credit(pool, alone - took);
  if (kind->waking) {
    kind->waking = false;
    kind->waking_gain = 1e-3 * (double)(alone - took);
    return;
  }
  kind->gain += 1e-3 * (double)(alone - took);
  kind->group_alone += 1e-3 * (double)alone;
  kind->weighed += 1;
  if (kind->weighed < kWeighed && (kind->gain >= -kClearLoss || 1e-3 * (double)waited <= kClearLoss)) return;
  const uint64_t until = pool->calls.load(std::memory_order_relaxed) + kMostAlone;
  kind->balance = kKeep * kind->balance + kind->gain;
  kind->judged = true;
  if (kind->balance > 0) {
    kind->looking = false;
    kind->lost_looks = 0;
    kind->stretch /= 2;
    // One call alone now and then keeps the pace alone that the runs are
    // weighed against that of the moment.
    if (++kind->paid >= kPaidBetweenTimings) {
      kind->paid = 0;
      kind->until.store(until, std::memory_order_relaxed);
      kind->alone.store(1, std::memory_order_relaxed);
    }
  } else {
    if (kind->gain <= 0) {
      kind->stretch = kind->stretch == 0 ? 1 : std::min(kMostAlone, kGrowth * kind->stretch);
    } else {
      kind->stretch = std::max(1u, kind->stretch);
    }
    // After kLostLooks looks in a row at sharing that lost, this stretch
    // (not the length the next grows from) is at least long enough for the
    // look to cost no more than kLookShare of the time its calls take alone.
    // Fewer may have met waits that are rare.
    uint32_t alone_for = kind->stretch;
    const double cost = -(kind->gain + std::min(0.0, kind->waking_gain));
    if (kind->looking) kind->lost_looks = cost > 0 ? kind->lost_looks + 1 : 0;
    if (kind->looking && kind->lost_looks >= kLostLooks && kind->group_alone > 0) {
      const double cover = std::ceil(cost / (kLookShare * kind->group_alone / kind->weighed));
      alone_for = std::max(alone_for, (uint32_t)std::min<double>(kMostAlone, cover));
    }
    kind->looking = true;
    kind->last_alone = alone_for;
    kind->until.store(until, std::memory_order_relaxed);
    kind->alone.store(alone_for, std::memory_order_relaxed);
    kind->look_due.store(true, std::memory_order_relaxed);
    kind->waking = true;
    kind->paid = 0;
  }
  kind->gain = 0;
  kind->group_alone = 0;
  kind->waking_gain = 0;
  kind->weighed = 0;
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

// The first operator call of a kind of run that no run has been weighed
// for: where runs of the same task with more work have had a verdict and
// sharing does not pay for the nearest of them, it does not pay for less
// work either (a wake and workers that come late cost as much, and less
// time is split). The new kind then starts in a stretch alone as long as
// that one's last, and is returned. Else null: it shares until its own runs
// are judged.
sx_dru_cpu_pool_kind_t* first_of_kind(sx_dru_cpu_pool_t* pool, sx_dru_cpu_task_fn task, int64_t work,
                                      uint64_t call) {
  const int size = work_size(work);
  const std::lock_guard<std::mutex> turn(pool->run_lock);
  const sx_dru_cpu_pool_kind_t* larger = nullptr;
  for (int more = size + 1; more < std::min(64, size + kLargerReach + 1) && larger == nullptr; ++more) {
    const uint64_t key = size_key(task, more);
    const sx_dru_cpu_pool_kind_t* kind = kind_of(pool, key, false);
    if (kind != nullptr && kind->key.load(std::memory_order_acquire) == key && kind->judged) larger = kind;
  }
  if (larger == nullptr || larger->balance > 0) return nullptr;
  const uint64_t key = kind_key(task, work);
  sx_dru_cpu_pool_kind_t* kind = kind_of(pool, key, true);
  if (kind->key.load(std::memory_order_relaxed) != key || kind->judged) return kind;
  kind->judged = true;
  kind->waking = true;
  kind->stretch = std::max(1u, larger->stretch);
  kind->lost_looks = larger->lost_looks;
  kind->last_alone = std::max(kind->stretch, larger->last_alone);
  kind->until.store(call + kMostAlone, std::memory_order_relaxed);
  kind->alone.store(kind->last_alone, std::memory_order_relaxed);
  kind->look_due.store(true, std::memory_order_relaxed);
  return kind;
}

}  // namespace

sx_dru_cpu_pool_t* sx_dru_cpu_pool_create(int32_t threads) {
  return sx_dru_cpu_pool_create_clocked(threads, nullptr, nullptr, nullptr);
}

sx_dru_cpu_pool_t* sx_dru_cpu_pool_create_clocked(int32_t threads, sx_dru_cpu_pool_clock_fn clock,
                                                  sx_dru_cpu_pool_clock_fn thread_clock, void* clock_context) {
  if (threads < 2) return nullptr;
  constexpr size_t kBytes = (sizeof(sx_dru_cpu_pool_t) + 63) / 64 * 64;
  void* memory = aligned_alloc(64, kBytes);
  if (memory == nullptr) return nullptr;
  auto* pool = new (memory) sx_dru_cpu_pool_t();
  pool->clock = clock != nullptr ? clock : steady_ns;
  pool->thread_clock = clock != nullptr ? thread_clock : thread_cpu_ns;
  pool->clock_context = clock_context;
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

void sx_dru_cpu_pool_run(sx_dru_cpu_pool_t* pool, sx_dru_cpu_task_fn task, void* task_record, size_t tasks,
                         int64_t work) {
  if (tasks == 0) return;
  const std::lock_guard<std::mutex> turn(pool->run_lock);
  const int64_t start = now_ns(pool);
  pool->task = task;
  pool->task_record = task_record;
  pool->tasks = tasks;
  pool->finished.store(0, std::memory_order_relaxed);
  pool->spent.store(0, std::memory_order_relaxed);
  pool->last_end.store(INT64_MIN, std::memory_order_relaxed);
  pool->unclaimed.store(static_cast<int64_t>(tasks), std::memory_order_release);
  publish(pool);
  OwnTasks own;
  take_tasks(pool, false, &own);
  const int64_t own_done = now_ns(pool);
  const auto all_done = [&] { return pool->finished.load(std::memory_order_acquire) == tasks; };
  if (!spin_until(kCallerSpin, all_done)) {
    std::unique_lock<std::mutex> hold(pool->lock);
    pool->done.wait(hold, all_done);
  }
  // The run ends with its last task, which the caller saw end: on one
  // clock for every thread, no earlier than it ended.
  const int64_t end = std::max(now_ns(pool), pool->last_end.load(std::memory_order_relaxed));
  // Alone, the calling thread would have run the run's work at the pace
  // its runs alone of the kind have lately had, and at most at its own pace
  // in this run: the tasks' time on their threads, or its own per task
  // times the tasks where that is less. Where other programs hold it back
  // in its calls alone, at their mean pace, waits included, whatever the
  // run's own threads took, and a hold-up in its own task is weighed with
  // the run's group: it would have been held up alone as well.
  sx_dru_cpu_pool_kind_t* kind = kind_of(pool, kind_key(task, work), true);
  const int64_t steps = std::max<int64_t>(work, 1);
  int64_t alone = pool->spent.load(std::memory_order_relaxed);
  int64_t waited = end - start;
  if (held_back(pool) && kind->mean_work > 0) {
    alone = (int64_t)(kind->mean_took / kind->mean_work * (double)steps);
    waited = end - own_done;
  } else {
    if (own.tasks > 0) alone = std::min(alone, own.spent * static_cast<int64_t>(tasks) / own.tasks);
    if (kind->alone_pace > 0) alone = std::min(alone, (int64_t)(kind->alone_pace * (double)steps));
  }
  weigh_run(pool, kind, alone, end - start, waited);
}

void sx_dru_cpu_pool_run_alone(sx_dru_cpu_pool_t* pool, sx_dru_cpu_task_fn task, void* task_record, size_t tasks,
                               int64_t work) {
  const uint64_t timing = pool->timing.load(std::memory_order_relaxed);
  if (timing == 0 || timing != kind_key(task, work)) {
    for (size_t i = 0; i < tasks; ++i) task(task_record, i);
    return;
  }
  pool->timing.store(0, std::memory_order_relaxed);
  const std::lock_guard<std::mutex> turn(pool->run_lock);
  sx_dru_cpu_pool_kind_t* kind = kind_of(pool, timing, false);
  if (kind != nullptr && kind->key.load(std::memory_order_relaxed) != timing) kind = nullptr;
  const double steps = (double)std::max<int64_t>(work, 1);
  // The thread's processor time is read (a system call, about a
  // microsecond) only where the kind's call may take kHeldFrom by its pace,
  // or has no pace yet: a kind that has not shared yet makes many calls
  // that take microseconds.
  const bool held_timed = pool->thread_clock != nullptr && kind != nullptr &&
                          (kind->alone_pace == 0 || kind->alone_pace * steps * 2 >= (double)kHeldFrom);
  const int64_t cpu_start = held_timed ? pool->thread_clock(pool->clock_context) : 0;
  const int64_t start = now_ns(pool);
  for (size_t i = 0; i < tasks; ++i) task(task_record, i);
  const int64_t took = now_ns(pool) - start;
  if (took >= kHeldFrom && (held_timed || pool->thread_clock == nullptr)) {
    const int64_t cpu = held_timed ? pool->thread_clock(pool->clock_context) - cpu_start : took;
    pool->held_cpu = (1 - kHeldWeight) * pool->held_cpu + (double)cpu;
    pool->held_wall = (1 - kHeldWeight) * pool->held_wall + (double)took;
    pool->held_calls = std::min(kHeldCalls, pool->held_calls + 1);
  }
  add_look_credit(pool, static_cast<int64_t>(kLookShare * (double)took));
  if (kind == nullptr) return;
  const double pace = (double)took / steps;
  // The groups weighed before were weighed against the pace of the run's
  // own threads, or, where the thread is held back, against too few calls
  // alone to hold the waits that some of them meet.
  if (kind->timings == 0 || (kind->timings < kYoungTimings && held_back(pool))) kind->balance = 0;
  kind->timings = std::min(kYoungTimings, kind->timings + 1);
  kind->alone_pace = kind->alone_pace == 0 ? pace : kind->alone_pace + kAloneWeight * (pace - kind->alone_pace);
  kind->mean_took = (1 - kMeanWeight) * kind->mean_took + (double)took;
  kind->mean_work = (1 - kMeanWeight) * kind->mean_work + steps;
}

bool sx_dru_cpu_pool_shares(sx_dru_cpu_pool_t* pool, sx_dru_cpu_task_fn task, int64_t work) {
  const uint64_t call = pool->calls.load(std::memory_order_relaxed);
  pool->calls.store(call + 1, std::memory_order_relaxed);
  const uint64_t key = kind_key(task, work);
  sx_dru_cpu_pool_kind_t* kind = kind_of(pool, key, false);
  if (kind == nullptr && (kind = first_of_kind(pool, task, work, call)) == nullptr) {
    // No run of the kind has been weighed: its first runs look at sharing,
    // once the pool can afford a look.
    if (pool->look_credit.load(std::memory_order_relaxed) > 0) return true;
    pool->timing.store(key, std::memory_order_relaxed);
    return false;
  }
  const uint32_t alone = kind->alone.load(std::memory_order_relaxed);
  if (alone > 0 && call < kind->until.load(std::memory_order_relaxed)) {
    kind->alone.store(alone - 1, std::memory_order_relaxed);
    pool->timing.store(kind->key.load(std::memory_order_relaxed), std::memory_order_relaxed);
    return false;
  }
  // The stretch is over. Where it ends with a look at sharing, the kind
  // goes on alone until the pool can afford one.
  if (kind->look_due.load(std::memory_order_relaxed)) {
    if (pool->look_credit.load(std::memory_order_relaxed) <= 0) {
      pool->timing.store(kind->key.load(std::memory_order_relaxed), std::memory_order_relaxed);
      return false;
    }
    kind->look_due.store(false, std::memory_order_relaxed);
  }
  if (alone > 0) kind->alone.store(0, std::memory_order_relaxed);
  return true;
}

void sx_dru_cpu_pool_destroy(sx_dru_cpu_pool_t* pool) {
  if (pool == nullptr) return;
  { const std::lock_guard<std::mutex> turn(pool->run_lock); }  // no run in progress
  stop_and_free(pool);
}
