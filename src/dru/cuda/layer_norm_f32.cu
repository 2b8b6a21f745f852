// LAYER_NORM_F32 on the device: per row of n = cols values, with r = 1/n,
// mean = total r, var = (squares r - mean mean) + epsilon and
// out[j] = ((x[j] - mean) (1 / sqrt(var))) (1 + gamma[j] / 128) + beta[j] / 128.
// One warp per row (blocks of 32 x 2): each lane adds its share of the
// row's sum and sum of squares, shuffles combine them, then the lanes write
// the row in steps of 32. The sums are grouped differently from the
// reference's left-to-right order, so results agree within the shared
// tolerance rather than bit for bit. A row of no columns writes nothing.
//
// The kernel takes the row count as its last argument: a grid of
// ceil(rows / 2) blocks has a second warp past the last row when rows is
// odd, and that warp must know to stop.
#include "dru/cuda/operator_module.h"

extern "C" __global__ void taabe111(int cols, float* out, const float* input, const signed char* gamma,
                                    const signed char* beta, float epsilon, int rows) {
  const int64_t row = (int64_t)blockIdx.x * blockDim.y + threadIdx.y;
  if (row >= rows || cols <= 0) return;  // the same for every lane of the warp
  const float* x = input + row * cols;
  float* y = out + row * cols;
  float total = 0.0f;
  float squares = 0.0f;
  for (int64_t j = threadIdx.x; j < cols; j += 32) {
    total = total + x[j];
    squares = squares + x[j] * x[j];
  }
  total = sx_cuda_warp_sum_f32(total);
  squares = sx_cuda_warp_sum_f32(squares);
  const float r = 1.0f / (float)cols;
  const float mean = total * r;
  const float var = (squares * r - mean * mean) + epsilon;
  const float inv = 1.0f / sqrtf(var);
  for (int64_t j = threadIdx.x; j < cols; j += 32) {
    y[j] = ((x[j] - mean) * inv) * (1.0f + sx_dru_q7_to_f32(gamma[j])) + sx_dru_q7_to_f32(beta[j]);
  }
}

sx_status_t sx_dru_cuda_layer_norm_f32(void* device, void* op_state, const void* params) {
  (void)op_state;
  SX_DRU_CUDA_ENTER(device);
  const auto* p = static_cast<const sx_dru_layer_norm_params_t*>(params);
  SX_DRU_CUDA_LAUNCH(taabe111, dim3(sx_dru_cuda_ceil(p->rows, 2)), dim3(32, 2), p->cols,
                     sx_dru_cuda_at<float>(p->out, p->out_offset), sx_dru_cuda_at<const float>(p->input, p->input_offset),
                     sx_dru_cuda_at<const signed char>(p->gamma, p->gamma_offset),
                     sx_dru_cuda_at<const signed char>(p->beta, p->beta_offset), p->epsilon, p->rows);
  return SX_STATUS_SUCCESS;
}
