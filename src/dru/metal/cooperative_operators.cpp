// The encode functions of the operators whose threads work together: the
// convolutions and linear layers (a SIMD group or a threadgroup row per
// output row, in tiles whose height adapts to the pipeline's thread limit),
// the row operators (a SIMD group or a threadgroup per row), attention
// (three kernels), and the two fixed-point operators with a thread per row
// or unit. Each binds as the operator's row of the binding table says:
// scalars from index 0, then the buffers at their offsets (the weights and
// bias of the linear layers from their buffers' start).
#include <math.h>

#include "base/error.h"
#include "dru/metal/metal_operators.h"
#include "dru/params.h"

namespace {

sx_dru_metal_device_t* as_device(void* device) { return static_cast<sx_dru_metal_device_t*>(device); }

sx_dru_metal_shape_t shape(sx_dru_metal_shape_kind_t kind, int64_t x, int64_t y = 1) {
  return {.kind = kind, .x = x, .y = y, .z = 1};
}

// The threads of a softmax threadgroup never exceed what its kernel's
// threadgroup arrays hold (Metal's own limit per threadgroup).
constexpr int64_t kSoftmaxThreads = 1024;

// Both linear layers: the kernel alone tells adding from writing.
sx_status_t encode_linear(void* device, void* op_state, const void* params) {
  const auto* p = static_cast<const sx_dru_linear_params_t*>(params);
  return sx_dru_metal_encode(as_device(device), sx_dru_metal_op_pipeline(op_state, 0),
                             {sx_dru_metal_i32(p->out_features), sx_dru_metal_i32(p->in_features)},
                             {{p->out, p->out_offset}, {p->input, p->input_offset}, {p->weights, 0}, {p->bias, 0}},
                             shape(SX_DRU_METAL_TILES, p->out_features, p->rows));
}

}  // namespace

// ---- Convolutions and linear layers: tiles of (w, h) -------------------------

sx_status_t sx_dru_metal_depthwise_conv1d_i8(void* device, void* op_state, const void* params) {
  const auto* p = static_cast<const sx_dru_depthwise_conv_params_t*>(params);
  const bool work = p->channels > 0 && p->taps > 0;
  return sx_dru_metal_encode(as_device(device), sx_dru_metal_op_pipeline(op_state, 0),
                             {sx_dru_metal_i32(p->rows), sx_dru_metal_i32(p->channels), sx_dru_metal_i32(p->taps)},
                             {{p->out, p->out_offset}, {p->weights, p->weights_offset}, {p->input, p->input_offset}},
                             shape(SX_DRU_METAL_TILES, work ? p->rows : 0));
}

sx_status_t sx_dru_metal_conv1d_i8(void* device, void* op_state, const void* params) {
  const auto* p = static_cast<const sx_dru_conv_params_t*>(params);
  return sx_dru_metal_encode(as_device(device), sx_dru_metal_op_pipeline(op_state, 0),
                             {sx_dru_metal_i32(p->rows), sx_dru_metal_i32(p->out_channels),
                              sx_dru_metal_i32(p->in_channels), sx_dru_metal_i32(p->taps)},
                             {{p->out, p->out_offset}, {p->weights, p->weights_offset}, {p->input, p->input_offset}},
                             shape(SX_DRU_METAL_TILES, p->rows, p->out_channels));
}

// Declines (3, nothing encoded) what the kernel's phase split cannot do:
// a stride below 1, a negative kernel, a kernel not a multiple of the
// stride. The tiles cover frames + kernel groups, more than the frames +
// kernel / stride - 1 that hold work.
sx_status_t sx_dru_metal_depthwise_conv_transpose1d_i8(void* device, void* op_state, const void* params) {
  const auto* p = static_cast<const sx_dru_conv_transpose_params_t*>(params);
  if (p->stride < 1 || p->kernel < 0 || p->kernel % p->stride != 0) return SX_STATUS_INVALID_ARGUMENT;
  const int32_t per_phase = p->kernel / p->stride;
  const bool work = p->frames > 0 && p->channels > 0 && per_phase > 0;
  return sx_dru_metal_encode(as_device(device), sx_dru_metal_op_pipeline(op_state, 0),
                             {sx_dru_metal_i32(p->frames), sx_dru_metal_i32(p->channels), sx_dru_metal_i32(per_phase),
                              sx_dru_metal_i32(p->stride)},
                             {{p->out, p->out_offset}, {p->weights, p->weights_offset}, {p->input, p->input_offset}},
                             shape(SX_DRU_METAL_TILES, work ? (int64_t)p->frames + p->kernel : 0));
}

sx_status_t sx_dru_metal_linear_add_i16(void* device, void* op_state, const void* params) {
  return encode_linear(device, op_state, params);
}

sx_status_t sx_dru_metal_linear_i16(void* device, void* op_state, const void* params) {
  return encode_linear(device, op_state, params);
}

// ---- Rows ------------------------------------------------------------------------

sx_status_t sx_dru_metal_layer_norm_f32(void* device, void* op_state, const void* params) {
  const auto* p = static_cast<const sx_dru_layer_norm_params_t*>(params);
  return sx_dru_metal_encode(as_device(device), sx_dru_metal_op_pipeline(op_state, 0),
                             {sx_dru_metal_i32(p->rows), sx_dru_metal_i32(p->cols), sx_dru_metal_f32(p->epsilon)},
                             {{p->out, p->out_offset}, {p->input, p->input_offset}, {p->gamma, p->gamma_offset},
                              {p->beta, p->beta_offset}},
                             shape(SX_DRU_METAL_SIMD_ROWS, p->cols > 0 ? p->rows : 0));
}

sx_status_t sx_dru_metal_row_sum_f32(void* device, void* op_state, const void* params) {
  const auto* p = static_cast<const sx_dru_rows_params_t*>(params);
  return sx_dru_metal_encode(as_device(device), sx_dru_metal_op_pipeline(op_state, 0),
                             {sx_dru_metal_i32(p->rows), sx_dru_metal_i32(p->cols)},
                             {{p->out, p->out_offset}, {p->a, p->a_offset}}, shape(SX_DRU_METAL_SIMD_ROWS, p->rows));
}

sx_status_t sx_dru_metal_softmax_i16(void* device, void* op_state, const void* params) {
  const auto* p = static_cast<const sx_dru_rows_params_t*>(params);
  const int64_t threads = p->cols < kSoftmaxThreads ? p->cols : kSoftmaxThreads;
  return sx_dru_metal_encode(as_device(device), sx_dru_metal_op_pipeline(op_state, 0), {sx_dru_metal_i32(p->cols)},
                             {{p->out, p->out_offset}, {p->a, p->a_offset}},
                             shape(SX_DRU_METAL_ROW_GROUPS, threads, p->rows));
}

sx_status_t sx_dru_metal_quantize_rows_i16(void* device, void* op_state, const void* params) {
  const auto* p = static_cast<const sx_dru_quantize_params_t*>(params);
  return sx_dru_metal_encode(as_device(device), sx_dru_metal_op_pipeline(op_state, 0),
                             {sx_dru_metal_i32(p->rows), sx_dru_metal_i32(p->cols)},
                             {{p->out, p->out_offset}, {p->scales, p->scales_offset}, {p->input, p->input_offset}},
                             shape(SX_DRU_METAL_THREADS, p->rows));
}

// The recurrent cell: out, the cell state (a) and the gates (b).
sx_status_t sx_dru_metal_lstm_i16(void* device, void* op_state, const void* params) {
  const auto* p = static_cast<const sx_dru_elementwise_params_t*>(params);
  return sx_dru_metal_encode(as_device(device), sx_dru_metal_op_pipeline(op_state, 0), {sx_dru_metal_i32(p->count)},
                             {{p->out, p->out_offset}, {p->a, p->a_offset}, {p->b, p->b_offset}},
                             shape(SX_DRU_METAL_THREADS, p->count));
}

// ---- Attention -------------------------------------------------------------------

// Scores, softmax and weighted sums: one SIMD group per query-key pair, per
// head and query row, per output element, in L L, L H and L H d
// threadgroups of (w, 1, 1). Nothing to attend to (no position, no head, a
// negative window, heads wider than the channels) encodes nothing, as the
// reference then writes nothing; counts beyond 32 bits run the reference.
sx_status_t sx_dru_metal_attention_f32(void* device, void* op_state, const void* params) {
  const auto* p = static_cast<const sx_dru_attention_params_t*>(params);
  if (sx_dru_metal_op_pipeline(op_state, 0) == nullptr) return SX_STATUS_INVALID_ARGUMENT;
  if (p->length <= 0 || p->heads < 1 || p->window < 0 || p->channels / p->heads < 1) return SX_STATUS_SUCCESS;
  const int64_t L = p->length, H = p->heads, d = p->channels / p->heads;
  const int64_t counts[3] = {L * L, L * H, L * H * d};
  for (int64_t count : counts) {
    if (count > (int64_t)UINT32_MAX) return SX_STATUS_INVALID_ARGUMENT;
  }
  // L, H, C, window, mask limit, d and 1/sqrt(d) at 0-6, the seven buffers
  // at 7-13, the same for the three kernels.
  const std::initializer_list<sx_dru_metal_scalar_t> scalars = {
      sx_dru_metal_i32(p->length), sx_dru_metal_i32(p->heads),      sx_dru_metal_i32(p->channels),
      sx_dru_metal_i32(p->window), sx_dru_metal_i32(p->mask_limit), sx_dru_metal_i32((int32_t)d),
      sx_dru_metal_f32(1.0f / sqrtf((float)d))};
  const std::initializer_list<sx_dru_metal_operand_t> buffers = {
      {p->out, p->out_offset},         {p->query, p->query_offset},         {p->key, p->key_offset},
      {p->value, p->value_offset},     {p->rel_key, p->rel_key_offset},     {p->rel_value, p->rel_value_offset},
      {p->scores, p->scores_offset}};
  for (int k = 0; k < 3; ++k) {
    const sx_status_t status =
        sx_dru_metal_encode(as_device(device), sx_dru_metal_op_pipeline(op_state, k), scalars, buffers,
                            {.kind = SX_DRU_METAL_SIMD_GROUPS, .x = counts[k], .y = 1, .z = 1});
    if (status != SX_STATUS_SUCCESS) {
      sx_error_push_at("", 0, &SX_ERR_DEVICE_LIST);  // 800, no text
      return status;
    }
  }
  return SX_STATUS_SUCCESS;
}
