// SOFTMAX_I16 on the device: per row of Q10 logits, Q31 probabilities:
// p[t] = e^((x[t] - max) / 1024) from the exponential tables, k = 2^62 /
// sum(p) clamped to 32 bits, out[t] = sat32((p[t] k + 2^30) >> 31). The
// maximum and the 64-bit sum are exact in any order, so the results are
// the reference's bit for bit. One block per row: taabe27 with one thread
// per column for rows of 32 to 1024 columns, taabe24 with 1024 threads
// striding over shorter and longer rows. Block-wide maximum and sum: each
// warp reduces by shuffles (a partial last warp over its own lanes), the
// warps' results meet in shared memory. A row of no columns writes nothing.
#include "dru/cuda/operator_module.h"

namespace {

// Lane 0 of each warp gets the warp's combination of v; `lanes` is the
// number of threads the warp has.
template <typename T, typename Combine>
__device__ __forceinline__ T sx_cuda_warp_reduce(T v, unsigned lanes, Combine combine) {
  const unsigned mask = lanes >= 32 ? 0xFFFFFFFFu : (1u << lanes) - 1u;
  const unsigned lane = threadIdx.x % 32;
  for (unsigned step = 16; step > 0; step >>= 1) {
    const T other = __shfl_down_sync(mask, v, step);
    if (lane + step < lanes) v = combine(v, other);
  }
  return v;
}

struct Max {
  __device__ int32_t operator()(int32_t a, int32_t b) const { return a > b ? a : b; }
};
struct Sum {
  __device__ int64_t operator()(int64_t a, int64_t b) const { return a + b; }
};

// The block-wide combination of every thread's v, for every thread.
template <typename T, typename Combine>
__device__ __forceinline__ T sx_cuda_block_reduce(T v, T* warp_results, Combine combine) {
  const unsigned warp = threadIdx.x / 32;
  const unsigned warps = (blockDim.x + 31) / 32;
  const unsigned lanes = blockDim.x - warp * 32 < 32 ? blockDim.x - warp * 32 : 32;
  v = sx_cuda_warp_reduce(v, lanes, combine);
  if (threadIdx.x % 32 == 0) warp_results[warp] = v;
  __syncthreads();
  T all = warp_results[0];
  for (unsigned w = 1; w < warps; ++w) all = combine(all, warp_results[w]);
  __syncthreads();  // warp_results is reused by the next reduction
  return all;
}

__device__ __forceinline__ void sx_cuda_softmax_row(int cols, int* out, const short* a) {
  __shared__ int32_t maxima[32];
  __shared__ int64_t sums[32];
  if (cols <= 0) return;  // the same for the whole block
  const short* x = a + (int64_t)blockIdx.x * cols;
  int* y = out + (int64_t)blockIdx.x * cols;
  int32_t mx = -32768;
  for (int64_t t = threadIdx.x; t < cols; t += blockDim.x) mx = x[t] > mx ? x[t] : mx;
  mx = sx_cuda_block_reduce(mx, maxima, Max());
  int64_t sum = 0;
  for (int64_t t = threadIdx.x; t < cols; t += blockDim.x) {
    sum += sx_dru_softmax_exp_q31_with(SX_EXP_MSB_TABLE, SX_EXP_LSB_TABLE, x[t] - mx);
  }
  sum = sx_cuda_block_reduce(sum, sums, Sum());
  const int64_t k = sx_dru_softmax_scale_q31(sum);
  for (int64_t t = threadIdx.x; t < cols; t += blockDim.x) {
    y[t] = sx_dru_softmax_out_q31(sx_dru_softmax_exp_q31_with(SX_EXP_MSB_TABLE, SX_EXP_LSB_TABLE, x[t] - mx), k);
  }
}

}  // namespace

extern "C" __global__ void taabe27(int cols, int* out, const short* a) { sx_cuda_softmax_row(cols, out, a); }

extern "C" __global__ void taabe24(int cols, int* out, const short* a) { sx_cuda_softmax_row(cols, out, a); }

sx_status_t sx_dru_cuda_softmax_i16(void* device, void* op_state, const void* params) {
  (void)op_state;
  SX_DRU_CUDA_ENTER(device);
  const auto* p = static_cast<const sx_dru_rows_params_t*>(params);
  int* out = sx_dru_cuda_at<int>(p->out, p->out_offset);
  const short* a = sx_dru_cuda_at<const short>(p->a, p->a_offset);
  const dim3 grid(p->rows > 0 ? (unsigned)p->rows : 0u);
  if (p->cols >= 32 && p->cols <= 1024) {
    SX_DRU_CUDA_LAUNCH(taabe27, grid, dim3((unsigned)p->cols), p->cols, out, a);
  } else {
    SX_DRU_CUDA_LAUNCH(taabe24, grid, dim3(1024), p->cols, out, a);
  }
  return SX_STATUS_SUCCESS;
}
