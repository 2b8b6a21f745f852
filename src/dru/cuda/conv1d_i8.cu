// CONV1D_I8 on the device: out[i][o] = sum over taps t and input channels c
// of w[o][t][c] * input[i + t][c], 32-bit sums that wrap around; the output
// is overwritten. Because the weights of an output channel are tap-major,
// the K = taps * in_channels products of output (i, o) pair weight v with
// input element i * in_channels + v.
//
// With in_channels a multiple of 4, the input 8-byte and the weights 4-byte
// aligned: taabe247 on vectors of four (input as short2x2, weights as
// char4), one 16 x 16 output tile per block of 16 threads, the tile's input
// rows and weight rows staged through shared memory 16 vectors at a time;
// thread t computes row t of the tile. Otherwise taabe97: blocks of
// 4 x 2 x 4 threads, 4 lanes per output (y across rows, z across output
// channels), reduced by warp shuffles.
#include "dru/cuda/operator_module.h"

extern "C" __global__ void taabe247(int rows, int out_channels, int vectors, int row_vectors, int* out,
                                    const short2x2* input, const char4* weights) {
  __shared__ short2x2 xs[16][16];
  __shared__ char4 ws[16][16];
  const int t = threadIdx.x;
  const int64_t i = (int64_t)blockIdx.x * 16 + t;
  const int64_t o0 = (int64_t)blockIdx.y * 16;
  const short2x2 zero_x = {0u, 0u};
  const char4 zero_w = {0, 0, 0, 0};
  uint32_t acc[16];
  for (int k = 0; k < 16; ++k) acc[k] = 0;
  for (int64_t v0 = 0; v0 < vectors; v0 += 16) {
    for (int j = 0; j < 16; ++j) {
      const int64_t v = v0 + j;
      xs[t][j] = i < rows && v < vectors ? input[i * row_vectors + v] : zero_x;
      ws[t][j] = o0 + t < out_channels && v < vectors ? weights[(o0 + t) * vectors + v] : zero_w;
    }
    __syncthreads();
    for (int k = 0; k < 16; ++k) {
      for (int j = 0; j < 16; ++j) acc[k] += sx_cuda_dot4(ws[k][j], xs[t][j]);
    }
    __syncthreads();
  }
  if (i >= rows) return;
  for (int k = 0; k < 16 && o0 + k < out_channels; ++k) out[i * out_channels + o0 + k] = (int32_t)acc[k];
}

extern "C" __global__ void taabe97(int rows, int in_channels, int out_channels, int taps, int* out,
                                   const signed char* weights, const short* input) {
  const int64_t i = (int64_t)blockIdx.x * blockDim.y + threadIdx.y;
  const int64_t o = (int64_t)blockIdx.y * blockDim.z + threadIdx.z;
  const bool mine = i < rows && o < out_channels;
  const int64_t products = (int64_t)taps * in_channels;
  uint32_t acc = 0;
  if (mine) {
    for (int64_t v = threadIdx.x; v < products; v += 4) {
      acc += (uint32_t)((int32_t)weights[o * products + v] * input[i * in_channels + v]);
    }
  }
  acc += __shfl_xor_sync(0xFFFFFFFFu, acc, 1);
  acc += __shfl_xor_sync(0xFFFFFFFFu, acc, 2);
  if (mine && threadIdx.x == 0) out[i * out_channels + o] = (int32_t)acc;
}

sx_status_t sx_dru_cuda_conv1d_i8(void* device, void* op_state, const void* params) {
  (void)op_state;
  SX_DRU_CUDA_ENTER(device);
  const auto* p = static_cast<const sx_dru_conv_params_t*>(params);
  int* out = sx_dru_cuda_at<int>(p->out, p->out_offset);
  const signed char* w = sx_dru_cuda_at<const signed char>(p->weights, p->weights_offset);
  const short* in = sx_dru_cuda_at<const short>(p->input, p->input_offset);
  if (p->in_channels % 4 == 0 && sx_dru_cuda_aligned(alignof(short2x2), {in}) &&
      sx_dru_cuda_aligned(alignof(char4), {w})) {
    const int row_vectors = p->in_channels / 4;
    SX_DRU_CUDA_LAUNCH(taabe247, dim3(sx_dru_cuda_ceil(p->rows, 16), sx_dru_cuda_ceil(p->out_channels, 16)), dim3(16),
                       p->rows, p->out_channels, p->taps * row_vectors, row_vectors, out,
                       reinterpret_cast<const short2x2*>(in), reinterpret_cast<const char4*>(w));
  } else {
    SX_DRU_CUDA_LAUNCH(taabe97, dim3(sx_dru_cuda_ceil(p->rows, 2), sx_dru_cuda_ceil(p->out_channels, 4)),
                       dim3(4, 2, 4), p->rows, p->in_channels, p->out_channels, p->taps, out, w, in);
  }
  return SX_STATUS_SUCCESS;
}
