// The GPU-thread emulator's scheduler (see gpu_emulator.h).
#include "gpu_emulator.h"

#include <stdlib.h>
#include <sys/mman.h>
#include <ucontext.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <numeric>
#include <random>

#if defined(__SANITIZE_ADDRESS__)
#define SX_EMULATOR_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SX_EMULATOR_ASAN 1
#endif
#endif

#if defined(SX_EMULATOR_ASAN)
#include <sanitizer/asan_interface.h>
#include <sanitizer/common_interface_defs.h>
#endif

namespace sx_gpu_emulator {

Coordinates current;

namespace {

constexpr size_t kStackBytes = 256 * 1024;
#if defined(SX_EMULATOR_ASAN)
// Length of the strip at the high end of a stack whose sanitizer shadow run() clears before reuse.
// Stacks grow downwards, so the frames a finished fiber left behind lie there.
constexpr size_t kUnpoisonBytes = 32 * 1024;
#endif

// barrier(), exchange() and gather() set the three waiting states just before they yield, and
// release() turns them back to kReady. kDone is set once by fiber_entry() and stays until run()
// rebuilds the fiber for the next block.
enum class State { kReady, kBarrier, kExchange, kGather, kDone };

struct Fiber {
  ucontext_t context;
  char* stack = nullptr;  // kStackBytes usable, a guard page below
  State state = State::kReady;
  Dim3 thread = {0, 0, 0};
  // The pending exchange or gather.
  uint64_t mask = 0;
  // Points at the array the kernel thread passed to gather(). release() writes into it while that
  // thread is parked, which works because gather() does not return before the thread is resumed.
  uint64_t* gathered = nullptr;
  uint64_t deposit = 0;
  unsigned source = 0;
  // For an exchange this is the word received, for a gather the mask of the lanes that took part.
  uint64_t result = 0;
  void* fake_stack = nullptr;  // the sanitizer's, while switched away
};

// One launch in progress on this host thread.
struct Launch {
  const std::function<void()>* body = nullptr;
  std::vector<Fiber> fibers;
  // Non-null only while a fiber executes. The scheduler clears it after each switch back, so a
  // synchronisation call made from outside a fiber is recognised.
  Fiber* running = nullptr;
  ucontext_t scheduler;
  // Bounds of the host stack that the scheduler runs on, as the sanitizer reports them on entry to
  // a fiber. They have to be handed back to it when switching the other way.
  const void* scheduler_bottom = nullptr;
  size_t scheduler_size = 0;
  unsigned warp_size = kWarpSize;
};

Launch* t_launch = nullptr;  // guarded by g_run_mutex, like `current`

std::mutex g_run_mutex;     // one launch at a time (block-shared statics)
std::mutex g_state_mutex;  // seed and faults
uint64_t g_seed = 0;
// False until seed() or set_seed() has fixed g_seed; from then on the environment and the clock
// are not consulted.
bool g_seeded = false;
std::vector<std::string> g_faults;

// Fiber stacks, kept for the next launch.
std::vector<char*> g_stacks;

void record_fault(const std::string& text) {
  std::lock_guard<std::mutex> lock(g_state_mutex);
  g_faults.push_back(text);
}

// Grows the pool on demand: with two stacks present, index 3 maps two more. The pointer returned
// lies just above the guard page, and stacks are never unmapped, so thread t of later blocks and
// launches gets the same one.
char* stack_at(size_t index) {
  while (g_stacks.size() <= index) {
    const size_t page = (size_t)sysconf(_SC_PAGESIZE);
    void* memory = mmap(nullptr, kStackBytes + page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED) abort();
    mprotect(memory, page, PROT_NONE);  // overflow faults instead of corrupting
    g_stacks.push_back(static_cast<char*>(memory) + page);
  }
  return g_stacks[index];
}

// Switches from the scheduler into `fiber` and back.
void resume(Launch& launch, Fiber& fiber) {
  // Both must be set before the switch: fiber_entry() finds its fiber through `running`, and
  // kernel code reads `current` as soon as it continues.
  launch.running = &fiber;
  current.thread = fiber.thread;
#if defined(SX_EMULATOR_ASAN)
  // Holds the scheduler's own fake stack while the fiber runs, and is given back to the sanitizer
  // after the return.
  void* fake = nullptr;
  __sanitizer_start_switch_fiber(&fake, fiber.stack, kStackBytes);
  swapcontext(&launch.scheduler, &fiber.context);
  __sanitizer_finish_switch_fiber(fake, nullptr, nullptr);
#else
  swapcontext(&launch.scheduler, &fiber.context);
#endif
  launch.running = nullptr;
}

// Switches from the running fiber back to the scheduler; `done` for the
// last switch of a finished thread.
void yield_to_scheduler(Launch& launch, Fiber& fiber, bool done) {
#if defined(SX_EMULATOR_ASAN)
  // A null first argument tells the sanitizer that this fiber will not continue, so it can destroy
  // the fiber's fake stack instead of keeping it.
  __sanitizer_start_switch_fiber(done ? nullptr : &fiber.fake_stack, launch.scheduler_bottom,
                                 launch.scheduler_size);
  swapcontext(&fiber.context, &launch.scheduler);
  // Reached only when the scheduler resumes this fiber, possibly many switches later. The
  // scheduler's stack bounds are taken afresh here for the next yield.
  __sanitizer_finish_switch_fiber(fiber.fake_stack, &launch.scheduler_bottom, &launch.scheduler_size);
#else
  (void)done;
  swapcontext(&fiber.context, &launch.scheduler);
#endif
}

void fiber_entry() {
  // makecontext() passes only int arguments portably, so the launch comes from t_launch and the
  // fiber from `running`, which run() and resume() set before the first switch.
  Launch& launch = *t_launch;
#if defined(SX_EMULATOR_ASAN)
  __sanitizer_finish_switch_fiber(nullptr, &launch.scheduler_bottom, &launch.scheduler_size);
#endif
  Fiber& fiber = *launch.running;
  (*launch.body)();
  // Has to precede the switch: the scheduler judges a thread by its state alone, and one still
  // marked kReady would be resumed into the abort() below.
  fiber.state = State::kDone;
  yield_to_scheduler(launch, fiber, true);
  abort();  // a finished fiber is never resumed
}

// Called from kernel code: the running fiber, or null outside a launch.
Fiber* running_fiber(const char* what) {
  if (t_launch == nullptr || t_launch->running == nullptr) {
    record_fault(std::string(what) + " outside an emulated launch");
    return nullptr;
  }
  return t_launch->running;
}

// x varies fastest. In a 4 x 2 x 3 block, thread (1, 1, 2) has index 1 + 4 * (1 + 2 * 2) = 21.
unsigned linear_index(const Dim3& thread, const Dim3& block) { return thread.x + block.x * (thread.y + block.y * thread.z); }

// Releases what can be released once no thread is ready: the exchanges of
// every warp whose live lanes are all waiting at one, else the barrier if
// every live thread waits there. Returns false when nothing could be.
bool release(Launch& launch, const Dim3& block) {
  const size_t count = launch.fibers.size();
  const size_t width = launch.warp_size;
  bool released = false;
  for (size_t first = 0; first < count; first += width) {
    // Cuts the last warp short: 40 threads at width 32 give lanes 0 to 31 and a partial warp of
    // threads 32 to 39.
    const size_t end = std::min(count, first + width);
    bool all_waiting = true, any_waiting = false, any_gather = false, any_exchange = false;
    for (size_t i = first; i < end; ++i) {
      const State s = launch.fibers[i].state;
      if (s == State::kExchange) any_exchange = true;
      if (s == State::kGather) any_gather = true;
      // A finished lane does not hold its warp back, but a ready lane or one at the barrier does.
      if (s != State::kExchange && s != State::kGather && s != State::kDone) all_waiting = false;
    }
    any_waiting = any_exchange || any_gather;
    if (!any_waiting || !all_waiting) continue;
    if (any_exchange && any_gather) record_fault("lanes of one warp wait at a shuffle and at a SIMD-group gather");
    // Bit k stands for lane k of this warp. A warp has at most 64 lanes, so the mask fits and the
    // shift stays in range.
    uint64_t taking_part = 0;
    for (size_t i = first; i < end; ++i) {
      if (launch.fibers[i].state == State::kGather) taking_part |= 1ull << (i - first);
    }
    for (size_t i = first; i < end; ++i) {
      Fiber& f = launch.fibers[i];
      if (f.state == State::kGather) {
        for (size_t j = first; j < end; ++j) {
          if (launch.fibers[j].state == State::kGather) f.gathered[j - first] = launch.fibers[j].deposit;
        }
        f.result = taking_part;
        continue;
      }
      if (f.state != State::kExchange) continue;
      const unsigned lane = (unsigned)(i - first);
      for (size_t j = first; j < end; ++j) {
        const unsigned other = (unsigned)(j - first);
        if ((f.mask >> other & 1u) == 0) continue;
        if (launch.fibers[j].state != State::kExchange) {
          record_fault("warp exchange names lane " + std::to_string(other) + ", which has finished");
        } else if (launch.fibers[j].mask != f.mask) {
          record_fault("warp exchange with different masks in lanes " + std::to_string(lane) + " and " +
                       std::to_string(other));
        }
      }
      // The fallback is the lane's own deposit. Results go to a separate field and deposits stay
      // untouched, so the order in which lanes are served does not matter.
      f.result = f.deposit;
      const size_t from = first + f.source;
      // The width test comes first because a shift by 64 or more is undefined; `from < end` covers
      // a partial warp. With mask 0xF and source 3, lane 1 receives lane 3's deposit.
      if (f.source < width && (f.mask >> f.source & 1u) != 0 && from < end &&
          launch.fibers[from].state == State::kExchange) {
        f.result = launch.fibers[from].deposit;
      }
    }
    // A separate pass, because the loop above still reads the states of all lanes: waking lane 0
    // early would make it look absent to lane 1.
    for (size_t i = first; i < end; ++i) {
      State& s = launch.fibers[i].state;
      if (s == State::kExchange || s == State::kGather) s = State::kReady;
    }
    released = true;
  }
  // Warps that were released run first, since their lanes may still be on the way to the barrier.
  if (released) return true;
  bool all_at_barrier = true, any = false;
  for (const Fiber& f : launch.fibers) {
    if (f.state == State::kBarrier) any = true;
    if (f.state != State::kBarrier && f.state != State::kDone) all_at_barrier = false;
  }
  (void)block;
  if (!any || !all_at_barrier) return false;
  for (Fiber& f : launch.fibers) {
    if (f.state == State::kBarrier) f.state = State::kReady;
  }
  return true;
}

// Runs one block to its end in rounds: collect the ready threads, resume them in random order up
// to their next synchronisation point, and call release() when none is ready. It returns at once
// if the block has no threads.
void run_block(Launch& launch, const Dim3& block, std::mt19937_64& random) {
  std::vector<size_t> order;
  for (;;) {
    order.clear();
    bool live = false;
    for (size_t i = 0; i < launch.fibers.size(); ++i) {
      if (launch.fibers[i].state == State::kReady) order.push_back(i);
      if (launch.fibers[i].state != State::kDone) live = true;
    }
    if (!live) return;
    if (order.empty()) {
      if (release(launch, block)) continue;
      // Everyone left is parked and nothing can be released. Waking all waiting threads lets the
      // launch come to an end instead of looping forever; a lane at an exchange then gets its own
      // deposit.
      record_fault("threads of a block wait at a barrier and at warp exchanges that can never all be reached");
      for (Fiber& f : launch.fibers) {
        if (f.state == State::kBarrier || f.state == State::kExchange || f.state == State::kGather) {
          f.result = f.deposit;
          f.state = State::kReady;
        }
      }
      continue;
    }
    std::shuffle(order.begin(), order.end(), random);
    // `order` was fixed before the round, so each listed thread runs exactly one stretch before
    // any of them runs a second.
    for (size_t i : order) resume(launch, launch.fibers[i]);
  }
}

// A fresh context on the fiber's stack that starts in fiber_entry. Kept
// out of the launch loop: getcontext returns twice as far as the compiler
// knows, which would put the loop's variables at risk.
__attribute__((noinline)) void prepare_context(Fiber& f) {
  // makecontext() requires a context that getcontext() has already filled in.
  getcontext(&f.context);
  f.context.uc_stack.ss_sp = f.stack;
  f.context.uc_stack.ss_size = kStackBytes;
  // With no successor context, returning from fiber_entry() would end the host thread, which is
  // why it finishes by switching away.
  f.context.uc_link = nullptr;
  makecontext(&f.context, fiber_entry, 0);
}

}  // namespace

void run(Dim3 grid, Dim3 block, const std::function<void()>& body, unsigned warp_size) {
  std::lock_guard<std::mutex> run_lock(g_run_mutex);
  // Lane masks have 64 bits and lane() divides by the width, so 0 becomes 1 and 100 becomes 64
  // after the fault is recorded.
  if (warp_size == 0 || warp_size > kMaxWarpSize) {
    record_fault("warp width " + std::to_string(warp_size) + " outside 1 to 64");
    warp_size = warp_size == 0 ? 1 : kMaxWarpSize;
  }
  std::mt19937_64 random(seed() ^ 0x9E3779B97F4A7C15ull);
  static uint64_t launches = 0;
  // Makes successive launches draw different orders from one seed: the first skips one number, the
  // 64th none. Reproducing an order therefore takes the same seed and the same launch count modulo
  // 64.
  random.discard(++launches % 64);

  // The cast makes the whole product size_t arithmetic. If a grid dimension is zero, block_order
  // is empty and the body never runs.
  const size_t threads = (size_t)block.x * block.y * block.z;
  const size_t blocks = (size_t)grid.x * grid.y * grid.z;
  std::vector<size_t> block_order(blocks);
  std::iota(block_order.begin(), block_order.end(), 0);
  std::shuffle(block_order.begin(), block_order.end(), random);

  Launch launch;
  launch.body = &body;
  launch.warp_size = warp_size;
  launch.fibers.resize(threads);
  Launch* outer = t_launch;
  t_launch = &launch;
  const Coordinates saved = current;
  current.block_dim = block;
  current.grid_dim = grid;
  for (size_t b : block_order) {
    // Inverse of the x-fastest numbering: in a 3 x 2 x 2 grid, b = 10 gives x = 10 % 3 = 1, y = 3
    // % 2 = 1 and z = 3 / 2 = 1.
    current.block = Dim3{(unsigned)(b % grid.x), (unsigned)(b / grid.x % grid.y), (unsigned)(b / grid.x / grid.y)};
    for (size_t t = 0; t < threads; ++t) {
      Fiber& f = launch.fibers[t];
      // Drops the previous block's state and pending exchange. The context is then built in place
      // in the vector, which is not resized again during the launch.
      f = Fiber{};
      f.thread = Dim3{(unsigned)(t % block.x), (unsigned)(t / block.x % block.y), (unsigned)(t / block.x / block.y)};
      f.stack = stack_at(t);
#if defined(SX_EMULATOR_ASAN)
      // A finished fiber never returned from its entry frame: clear what
      // the sanitizer may still have poisoned near the top of the stack.
      __asan_unpoison_memory_region(f.stack + kStackBytes - kUnpoisonBytes, kUnpoisonBytes);
#endif
      prepare_context(f);
    }
    run_block(launch, block, random);
  }
  current = saved;
  t_launch = outer;
}

void barrier() {
  Fiber* fiber = running_fiber("barrier");
  if (fiber == nullptr) return;
  // Set before yielding, because the scheduler learns what the thread waits for only from its
  // state.
  fiber->state = State::kBarrier;
  yield_to_scheduler(*t_launch, *fiber, false);
}

unsigned warp_size() { return t_launch != nullptr ? t_launch->warp_size : kWarpSize; }

// In an 8 x 8 x 1 block, thread (3, 4, 0) has index 35, which at width 32 is lane 3 of warp 1.
unsigned lane() { return linear_index(current.thread, current.block_dim) % warp_size(); }

// Parks the request in the fiber and yields; release() fills in the result once all live lanes of
// the warp wait. Outside a launch the caller gets its own bits back and a fault is recorded.
uint64_t exchange(uint64_t mask, uint64_t bits, unsigned source) {
  Fiber* fiber = running_fiber("warp exchange");
  if (fiber == nullptr) return bits;
  if ((mask >> lane() & 1u) == 0) record_fault("warp exchange by lane " + std::to_string(lane()) + " outside its mask");
  fiber->state = State::kExchange;
  fiber->mask = mask;
  fiber->deposit = bits;
  fiber->source = source;
  yield_to_scheduler(*t_launch, *fiber, false);
  return fiber->result;
}

uint64_t gather(uint64_t bits, uint64_t all[kMaxWarpSize]) {
  Fiber* fiber = running_fiber("SIMD-group gather");
  if (fiber == nullptr) {
    // Outside a launch the caller is treated as a warp of one lane: its deposit lands in slot 0
    // and the mask is 1.
    all[0] = bits;
    return 1;
  }
  fiber->state = State::kGather;
  fiber->deposit = bits;
  fiber->gathered = all;
  yield_to_scheduler(*t_launch, *fiber, false);
  return fiber->result;
}

// Fixed on first use and constant until set_seed(). The environment text is read as decimal, and
// text that does not start with a number gives 0. run() calls this while holding g_run_mutex, so
// code under g_state_mutex must not take that lock.
uint64_t seed() {
  std::lock_guard<std::mutex> lock(g_state_mutex);
  if (!g_seeded) {
    const char* text = getenv("SX_GPU_EMULATOR_SEED");
    g_seed = text != nullptr ? strtoull(text, nullptr, 10)
                             : (uint64_t)std::chrono::steady_clock::now().time_since_epoch().count() % 1000000007u;
    g_seeded = true;
  }
  return g_seed;
}

// Does not reset run()'s launch counter, so setting the same seed again need not repeat the
// earlier order.
void set_seed(uint64_t value) {
  std::lock_guard<std::mutex> lock(g_state_mutex);
  g_seed = value;
  g_seeded = true;
}

std::vector<std::string> faults() {
  std::lock_guard<std::mutex> lock(g_state_mutex);
  return g_faults;
}

void clear_faults() {
  std::lock_guard<std::mutex> lock(g_state_mutex);
  g_faults.clear();
}

}  // namespace sx_gpu_emulator
