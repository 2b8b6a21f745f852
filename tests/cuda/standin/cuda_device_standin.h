// The CUDA device-code names for kernels compiled by the host compiler:
// the GPU-thread emulator (tests/gpu_emulator) behind CUDA's built-in
// variables, barrier and warp shuffles, and the vector types with the
// device's alignment. Only what the back end's kernels use is here; a
// kernel that needs more (atomics, cooperative groups, inline PTX) needs
// the emulator taught it first.
#ifndef SX_TESTS_CUDA_STANDIN_CUDA_DEVICE_STANDIN_H
#define SX_TESTS_CUDA_STANDIN_CUDA_DEVICE_STANDIN_H

#include <math.h>

#include "gpu_emulator/device_maths.h"
#include "gpu_emulator/gpu_emulator.h"

// Block-shared storage: blocks run one at a time, so a function-local
// static serves the block that runs.
#define __shared__ static
#define __forceinline__ inline

#define threadIdx (::sx_gpu_emulator::current.thread)
#define blockIdx (::sx_gpu_emulator::current.block)
#define blockDim (::sx_gpu_emulator::current.block_dim)
#define gridDim (::sx_gpu_emulator::current.grid_dim)
static constexpr int warpSize = (int)::sx_gpu_emulator::kWarpSize;

inline void __syncthreads() { ::sx_gpu_emulator::barrier(); }

template <typename T>
T __shfl_sync(unsigned mask, T value, int source_lane, int width = 32) {
  const unsigned lane = ::sx_gpu_emulator::lane();
  const unsigned base = lane - lane % (unsigned)width;
  return ::sx_gpu_emulator::shuffle(mask, value, base + (unsigned)source_lane % (unsigned)width);
}

template <typename T>
T __shfl_xor_sync(unsigned mask, T value, int lane_mask, int width = 32) {
  const unsigned lane = ::sx_gpu_emulator::lane();
  const unsigned base = lane - lane % (unsigned)width;
  const unsigned source = lane ^ (unsigned)lane_mask;
  // A source beyond the lane's group of `width` lanes reads its own value.
  return ::sx_gpu_emulator::shuffle(mask, value, source - base < (unsigned)width ? source : lane);
}

template <typename T>
T __shfl_down_sync(unsigned mask, T value, unsigned delta, int width = 32) {
  const unsigned lane = ::sx_gpu_emulator::lane();
  const unsigned base = lane - lane % (unsigned)width;
  const unsigned source = lane + delta;
  return ::sx_gpu_emulator::shuffle(mask, value, source - base < (unsigned)width ? source : lane);
}

// The vector types, aligned as on the device, so that the launch check of
// pointer arguments reports a misaligned vector operand.
struct alignas(16) float4 {
  float x, y, z, w;
};
struct alignas(4) char4 {
  signed char x, y, z, w;
};

// The device's expf, within its documented error of the exact result
// rather than the host's (gpu_emulator/device_maths.h). A macro, since
// kernel code calls the C name that math.h has already declared.
#define expf(x) ::sx_gpu_emulator::cuda_expf(x)

#endif  // SX_TESTS_CUDA_STANDIN_CUDA_DEVICE_STANDIN_H
