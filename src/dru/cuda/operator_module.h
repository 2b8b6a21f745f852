// What every operator module (src/dru/cuda/<stem>.cu) includes once: the
// module's constant tables, the shared arithmetic, the device helpers of
// the kernels and the host helpers of the wrappers.
//
// Kernels are plain CUDA C++ that the GPU-thread emulator of the test build
// also runs: thread and block indices and sizes, fixed-size __shared__
// arrays, __syncthreads, the _sync warp shuffles over full warps, 32- and
// 64-bit integer arithmetic, the IEEE float functions (expf, sqrtf,
// division; never the fast intrinsics) and the functions of dru/arith.h.
// Every kernel checks its indices against the sizes it is given, so grids
// may be rounded up; every lane of a warp reaches the warp's shuffles.
#ifndef SX_DRU_CUDA_OPERATOR_MODULE_H
#define SX_DRU_CUDA_OPERATOR_MODULE_H

#include <stdint.h>

#include <initializer_list>

#include "dru/arith.h"
#include "dru/cuda/cuda_internal.h"
#include "dru/cuda/module_tables.h"

// Four int16 values read as two 32-bit words of two lanes each (lanes 0
// and 1 in `lo`, low half first). Aligned to its size, so a vector load is
// one 8-byte access.
struct alignas(8) short2x2 {
  unsigned int lo;
  unsigned int hi;
};

// ---------------------------------------------------------------------------
// Device helpers

// Lane k (0 or 1) of a word of two int16 values.
__device__ __forceinline__ int32_t sx_cuda_half(unsigned int word, int k) {
  return (int32_t)(int16_t)(uint16_t)(k == 0 ? word & 0xFFFFu : word >> 16);
}

// The thread's index in a one-dimensional launch, in 64 bits so that the
// rounded-up grid of a count near 2^31 cannot wrap.
__device__ __forceinline__ int64_t sx_cuda_flat_index() {
  return (int64_t)blockIdx.x * blockDim.x + threadIdx.x;
}

// Dot product of four int8 weights and four int16 values, wrapping.
__device__ __forceinline__ uint32_t sx_cuda_dot4(char4 w, short2x2 x) {
  return (uint32_t)((int32_t)w.x * sx_cuda_half(x.lo, 0)) + (uint32_t)((int32_t)w.y * sx_cuda_half(x.lo, 1)) +
         (uint32_t)((int32_t)w.z * sx_cuda_half(x.hi, 0)) + (uint32_t)((int32_t)w.w * sx_cuda_half(x.hi, 1));
}

// Warp-wide reductions over all 32 lanes; every lane gets the result.
__device__ __forceinline__ uint32_t sx_cuda_warp_sum_u32(uint32_t v) {
  for (int step = 16; step > 0; step >>= 1) v += __shfl_xor_sync(0xFFFFFFFFu, v, step);
  return v;
}

__device__ __forceinline__ float sx_cuda_warp_sum_f32(float v) {
  for (int step = 16; step > 0; step >>= 1) v = v + __shfl_xor_sync(0xFFFFFFFFu, v, step);
  return v;
}

// ---------------------------------------------------------------------------
// Host helpers of the wrappers

// Threads per block of the one-dimensional kernels.
constexpr int kSxCudaBlock = 256;

// The device address of an operand: the buffer's device pointer plus a byte
// offset.
template <typename T>
inline T* sx_dru_cuda_at(sx_dru_buffer_t buffer, int32_t offset) {
  auto* record = reinterpret_cast<sx_dru_cuda_buffer_t*>(buffer);
  return reinterpret_cast<T*>(static_cast<char*>(record->device_memory) + offset);
}

// ceil(n / per) for a size n (0 for n <= 0).
inline unsigned sx_dru_cuda_ceil(int64_t n, int64_t per) { return n > 0 ? (unsigned)((n + per - 1) / per) : 0u; }

// True when every address is a multiple of `alignment` (vector kernels
// are used only then).
inline bool sx_dru_cuda_aligned(size_t alignment, std::initializer_list<const void*> addresses) {
  for (const void* address : addresses) {
    if (reinterpret_cast<uintptr_t>(address) % alignment != 0) return false;
  }
  return true;
}

inline bool sx_dru_cuda_empty(const dim3& grid, const dim3& block) {
  return grid.x == 0 || grid.y == 0 || grid.z == 0 || block.x == 0 || block.y == 0 || block.z == 0;
}

// The runtime's verdict on the last launch: 0, or 828 and status 7.
inline sx_status_t sx_dru_cuda_check_launch() {
  if (cudaGetLastError() == cudaSuccess) return SX_STATUS_SUCCESS;
  SX_CUDA_PUSH(SX_ERR_GPU_KERNEL);
  return SX_STATUS_RUNTIME_ERROR;
}

// The first step of every wrapper: the device current on this thread and
// no pending failure; returns the failure's status otherwise.
#define SX_DRU_CUDA_ENTER(device)                                                                   \
  do {                                                                                              \
    const sx_status_t sx_enter_ = sx_dru_cuda_device_enter(static_cast<sx_dru_cuda_device_t*>(device)); \
    if (sx_enter_ != SX_STATUS_SUCCESS) return sx_enter_;                                           \
  } while (0)

// The one launch of the wrappers: on stream 0, no dynamic shared memory,
// then the runtime's verdict; the wrapper returns 7 (828) on failure. A grid
// or block with a zero dimension (nothing to do) launches nothing.
#define SX_DRU_CUDA_LAUNCH(kernel, grid, block, ...)                              \
  do {                                                                            \
    const dim3 sx_grid_ = (grid), sx_block_ = (block);                            \
    if (!sx_dru_cuda_empty(sx_grid_, sx_block_)) {                                \
      SX_LAUNCH(kernel, sx_grid_, sx_block_, __VA_ARGS__);                        \
      const sx_status_t sx_launched_ = sx_dru_cuda_check_launch();                \
      if (sx_launched_ != SX_STATUS_SUCCESS) return sx_launched_;                 \
    }                                                                             \
  } while (0)

#endif  // SX_DRU_CUDA_OPERATOR_MODULE_H
