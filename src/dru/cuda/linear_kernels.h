// The kernels of the two linear layers (LINEAR_I16 and LINEAR_ADD_I16),
// included by their two modules with kAdd naming the variant:
//   acc = bias[o] * 1024 + sum over c of w[o][c] * input[r][c] (wrapping),
//   layer = (acc + 64) >> 7 with the rounding term wrapping too,
//   out[r][o] = sat16(layer), or sat16(out[r][o] + layer) when adding.
// One warp per output feature, 16 features per block (blocks of 32 x 16),
// one block row per input row; lanes stride over the input features and
// the warp's partial sums are combined by shuffles. The vector form reads
// the input as short2x2 and the weights as char4 (in_features / 4 vectors
// per row).
#ifndef SX_DRU_CUDA_LINEAR_KERNELS_H
#define SX_DRU_CUDA_LINEAR_KERNELS_H

#include "dru/cuda/operator_module.h"

// Lane 0's final step for output (row, o) of a warp sum.
template <bool kAdd>
__device__ __forceinline__ void sx_cuda_linear_store(short* out, const signed char* bias, int64_t row, int64_t o,
                                                     int out_features, uint32_t sum) {
  const int32_t acc = (int32_t)(sum + (uint32_t)((int32_t)bias[o] * 1024));
  const int32_t layer = sx_dru_linear_q17_round(acc);
  short* y = out + row * out_features + o;
  *y = kAdd ? sx_dru_sat16((int32_t)*y + layer) : sx_dru_sat16(layer);
}

template <bool kAdd>
__device__ __forceinline__ void sx_cuda_linear_scalar(short* out, const short* input, const signed char* weights,
                                                      const signed char* bias, int rows, int out_features,
                                                      int in_features) {
  const int64_t o = (int64_t)blockIdx.x * blockDim.y + threadIdx.y;
  const int64_t row = blockIdx.y;
  const bool mine = o < out_features && row < rows;
  uint32_t sum = 0;
  if (mine) {
    for (int64_t c = threadIdx.x; c < in_features; c += 32) {
      sum += (uint32_t)((int32_t)weights[o * in_features + c] * input[row * in_features + c]);
    }
  }
  sum = sx_cuda_warp_sum_u32(sum);
  if (mine && threadIdx.x == 0) sx_cuda_linear_store<kAdd>(out, bias, row, o, out_features, sum);
}

template <bool kAdd>
__device__ __forceinline__ void sx_cuda_linear_vector(short* out, const short2x2* input, const char4* weights,
                                                      const signed char* bias, int rows, int out_features,
                                                      int vectors) {
  const int64_t o = (int64_t)blockIdx.x * blockDim.y + threadIdx.y;
  const int64_t row = blockIdx.y;
  const bool mine = o < out_features && row < rows;
  uint32_t sum = 0;
  if (mine) {
    for (int64_t v = threadIdx.x; v < vectors; v += 32) sum += sx_cuda_dot4(weights[o * vectors + v], input[row * vectors + v]);
  }
  sum = sx_cuda_warp_sum_u32(sum);
  if (mine && threadIdx.x == 0) sx_cuda_linear_store<kAdd>(out, bias, row, o, out_features, sum);
}

// The wrapper's launch shape: ceil(out_features / 16) x rows blocks.
inline dim3 sx_dru_cuda_linear_grid(const sx_dru_linear_params_t* p) {
  return dim3(sx_dru_cuda_ceil(p->out_features, 16), p->rows > 0 ? (unsigned)p->rows : 0u);
}

// The vector kernel needs the input 8-byte and the weights 4-byte aligned
// (their rows are then aligned too).
inline bool sx_dru_cuda_linear_vectors_fit(const sx_dru_linear_params_t* p) {
  return p->in_features % 4 == 0 &&
         sx_dru_cuda_aligned(alignof(short2x2), {sx_dru_cuda_at<const short>(p->input, p->input_offset)}) &&
         sx_dru_cuda_aligned(alignof(char4), {sx_dru_cuda_at<const signed char>(p->weights, 0)});
}

#endif  // SX_DRU_CUDA_LINEAR_KERNELS_H
