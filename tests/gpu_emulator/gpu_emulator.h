// The GPU-thread emulator: runs a GPU back end's real kernel code on the
// host, for tests. It knows nothing of any one GPU API; a back end's device
// stand-in header maps its names onto it (tests/cuda/standin/
// cuda_device_standin.h does so for CUDA: threadIdx, __syncthreads,
// __shfl_xor_sync, ...), and its launch path calls run().
//
// Model:
// - Each thread of a block is a fiber (ucontext) with its own stack. A
//   thread runs without interruption from one synchronisation point to the
//   next: a block-wide barrier() or a warp exchange (shuffle). Those are the
//   lockstep points; the scheduler resumes a thread only there.
// - Blocks run one at a time, so storage that the kernel code declares as
//   block-shared can be a function-local static. Launches are serialised by
//   a process-wide lock for the same reason.
// - The scheduler sets `current` (thread, block, block size, grid size)
//   before each resume; the kernel reads its coordinates from there.
// - The warp width is 32 unless the launch names another (1 to 64, for
//   back ends whose SIMD groups have the pipeline's width): lanes are
//   numbered by the linear thread index x + y bx + z bx by within the
//   block, warp k holds lanes kW to kW + W - 1 for width W. The last warp
//   of a block whose size is not a multiple of W is partial.
// - Stress: within a block the threads between two synchronisation points,
//   and the blocks of a grid, run in a random order drawn from a seed, so a
//   missing barrier or a dependence on block order gives a wrong result.
//   The seed comes from SX_GPU_EMULATOR_SEED, or from the clock; seed()
//   tells it, and tests print it in their failure messages.
// - Misuse the emulator sees (a barrier or exchange that can never be
//   released, an exchange naming a lane that has left or is elsewhere, a
//   synchronisation call outside a launch) is recorded in faults() and the
//   launch carries on as well as it can.
//
// Under AddressSanitizer the stack switches are announced to the sanitizer;
// ucontext fibers need ASAN_OPTIONS detect_stack_use_after_return=0 (the
// default), which the test programs that link the emulator also set.
#ifndef SX_TESTS_GPU_EMULATOR_GPU_EMULATOR_H
#define SX_TESTS_GPU_EMULATOR_GPU_EMULATOR_H

#include <stdint.h>
#include <string.h>

#include <functional>
#include <string>
#include <type_traits>
#include <vector>

namespace sx_gpu_emulator {

constexpr unsigned kWarpSize = 32;
constexpr unsigned kMaxWarpSize = 64;

struct Dim3 {
  unsigned x, y, z;
};

// The running thread's coordinates, set before each resume. One launch
// runs at a time in the process (run() holds a lock), so this is a plain
// global rather than a per-host-thread one: fibers switch stacks under the
// compiler's feet, and thread-local addresses computed before a switch are
// not to be relied on in sanitised builds.
struct Coordinates {
  Dim3 thread;
  Dim3 block;
  Dim3 block_dim;
  Dim3 grid_dim;
};
extern Coordinates current;

// Runs body() once for every thread of `grid` x `block`, as fibers, on the
// calling host thread, in warps of `warp_size` lanes; returns when every
// thread has finished.
void run(Dim3 grid, Dim3 block, const std::function<void()>& body, unsigned warp_size = kWarpSize);

// Block-wide barrier: returns when every thread of the block that has not
// finished has reached a barrier.
void barrier();

// The running thread's lane within its warp, and the launch's warp width.
unsigned lane();
unsigned warp_size();

// Warp exchange: every lane of `mask` (lanes of this warp) deposits `bits`
// and receives the deposit of lane `source`; a source outside the warp or
// not in the mask gives the lane its own deposit. All lanes in the mask
// must take part.
uint64_t exchange(uint64_t mask, uint64_t bits, unsigned source);

// SIMD-group gather: every lane of the warp that has not finished deposits
// `bits` and receives, in all[k], the deposit of lane k (lanes that took no
// part keep what all[] held); returns the mask of the lanes that took part.
// Unlike exchange() it names no lanes: it is the primitive of SIMD-group
// functions defined over the active lanes (sums, maxima, shuffles).
uint64_t gather(uint64_t bits, uint64_t all[kMaxWarpSize]);

template <typename T>
T shuffle(uint32_t mask, T value, unsigned source) {
  static_assert(sizeof(T) <= sizeof(uint64_t) && std::is_trivially_copyable<T>::value, "exchange of a word");
  uint64_t bits = 0;
  memcpy(&bits, &value, sizeof(T));
  bits = exchange(mask, bits, source);
  T out;
  memcpy(&out, &bits, sizeof(T));
  return out;
}

// The seed of the random orders; set_seed fixes it for the following
// launches.
uint64_t seed();
void set_seed(uint64_t seed);

// Recorded misuse, oldest first; clear_faults() empties the record.
std::vector<std::string> faults();
void clear_faults();

}  // namespace sx_gpu_emulator

#endif  // SX_TESTS_GPU_EMULATOR_GPU_EMULATOR_H
