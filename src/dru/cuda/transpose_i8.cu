// TRANSPOSE_I8 on the device: out[b][j][k] = input[b][k][j] for every
// matrix b of rows x cols. Blocks of 32 x 2 x 2 threads: y across matrices,
// z across rows, x across columns in steps of 32.
#include "dru/cuda/operator_module.h"

extern "C" __global__ void taabe18(int batch, int rows, int cols, signed char* out, const signed char* input) {
  const int64_t b = (int64_t)blockIdx.x * blockDim.y + threadIdx.y;
  const int64_t k = (int64_t)blockIdx.y * blockDim.z + threadIdx.z;
  if (b >= batch || k >= rows) return;
  const int64_t matrix = b * rows * cols;
  for (int64_t j = threadIdx.x; j < cols; j += 32) out[matrix + j * rows + k] = input[matrix + k * cols + j];
}

sx_status_t sx_dru_cuda_transpose_i8(void* device, void* op_state, const void* params) {
  (void)op_state;
  SX_DRU_CUDA_ENTER(device);
  const auto* p = static_cast<const sx_dru_transpose_params_t*>(params);
  const dim3 grid(p->cols > 0 ? sx_dru_cuda_ceil(p->batch, 2) : 0, sx_dru_cuda_ceil(p->rows, 2));
  SX_DRU_CUDA_LAUNCH(taabe18, grid, dim3(32, 2, 2), p->batch, p->rows, p->cols,
                     sx_dru_cuda_at<signed char>(p->out, p->out_offset),
                     sx_dru_cuda_at<const signed char>(p->input, p->input_offset));
  return SX_STATUS_SUCCESS;
}
