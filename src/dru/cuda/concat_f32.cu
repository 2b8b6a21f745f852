// CONCAT_F32 on the device: out row i = row i of a, then row i of b (32-bit
// elements). One warp per row (blocks of 32 x 2), lanes across the row in
// steps of 32. A column count that is a multiple of 4 with all three
// operands 16-byte aligned goes as float4 (taabe156, cols / 4 vectors);
// otherwise element by element (taabe100).
#include "dru/cuda/operator_module.h"

extern "C" __global__ void taabe156(int rows, int vectors, float4* out, const float4* a, const float4* b) {
  const int64_t row = (int64_t)blockIdx.x * blockDim.y + threadIdx.y;
  if (row >= rows) return;
  for (int64_t j = threadIdx.x; j < vectors; j += 32) {
    out[row * 2 * vectors + j] = a[row * vectors + j];
    out[row * 2 * vectors + vectors + j] = b[row * vectors + j];
  }
}

extern "C" __global__ void taabe100(int rows, int cols, float* out, const float* a, const float* b) {
  const int64_t row = (int64_t)blockIdx.x * blockDim.y + threadIdx.y;
  if (row >= rows) return;
  for (int64_t j = threadIdx.x; j < cols; j += 32) {
    out[row * 2 * cols + j] = a[row * cols + j];
    out[row * 2 * cols + cols + j] = b[row * cols + j];
  }
}

sx_status_t sx_dru_cuda_concat_f32(void* device, void* op_state, const void* params) {
  (void)op_state;
  SX_DRU_CUDA_ENTER(device);
  const auto* p = static_cast<const sx_dru_broadcast_params_t*>(params);
  float* out = sx_dru_cuda_at<float>(p->out, p->out_offset);
  const float* a = sx_dru_cuda_at<const float>(p->a, p->a_offset);
  const float* b = sx_dru_cuda_at<const float>(p->b, p->b_offset);
  const dim3 grid(p->cols > 0 ? sx_dru_cuda_ceil(p->rows, 2) : 0), block(32, 2);
  if (p->cols % 4 == 0 && sx_dru_cuda_aligned(16, {out, a, b})) {
    SX_DRU_CUDA_LAUNCH(taabe156, grid, block, p->rows, p->cols / 4, reinterpret_cast<float4*>(out),
                       reinterpret_cast<const float4*>(a), reinterpret_cast<const float4*>(b));
  } else {
    SX_DRU_CUDA_LAUNCH(taabe100, grid, block, p->rows, p->cols, out, a, b);
  }
  return SX_STATUS_SUCCESS;
}
