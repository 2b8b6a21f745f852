// LINEAR_ADD_I16 on the device (see linear_kernels.h): the layer result
// added to the output with saturation. taabe238 (vectors) for 1024 or more
// output features with in_features a multiple of 4 and the operands
// aligned for it, else taabe243.
#include "dru/cuda/linear_kernels.h"

extern "C" __global__ void taabe238(short* out, const short2x2* input, const char4* weights, const signed char* bias,
                                    int rows, int out_features, int vectors) {
  sx_cuda_linear_vector<true>(out, input, weights, bias, rows, out_features, vectors);
}

extern "C" __global__ void taabe243(short* out, const short* input, const signed char* weights, const signed char* bias,
                                    int rows, int out_features, int in_features) {
  sx_cuda_linear_scalar<true>(out, input, weights, bias, rows, out_features, in_features);
}

sx_status_t sx_dru_cuda_linear_add_i16(void* device, void* op_state, const void* params) {
  (void)op_state;
  SX_DRU_CUDA_ENTER(device);
  const auto* p = static_cast<const sx_dru_linear_params_t*>(params);
  short* out = sx_dru_cuda_at<short>(p->out, p->out_offset);
  const short* in = sx_dru_cuda_at<const short>(p->input, p->input_offset);
  const signed char* w = sx_dru_cuda_at<const signed char>(p->weights, 0);
  const signed char* bias = sx_dru_cuda_at<const signed char>(p->bias, 0);
  if (p->out_features >= 1024 && sx_dru_cuda_linear_vectors_fit(p)) {
    SX_DRU_CUDA_LAUNCH(taabe238, sx_dru_cuda_linear_grid(p), dim3(32, 16), out, reinterpret_cast<const short2x2*>(in),
                       reinterpret_cast<const char4*>(w), bias, p->rows, p->out_features, p->in_features / 4);
  } else {
    SX_DRU_CUDA_LAUNCH(taabe243, sx_dru_cuda_linear_grid(p), dim3(32, 16), out, in, w, bias, p->rows, p->out_features,
                       p->in_features);
  }
  return SX_STATUS_SUCCESS;
}
