// The encode functions of the one-kernel operators without shared state
// between threads (elementwise, broadcast, scalar, conversions,
// activations, row reversal, normalisation, transposition), and the two
// blit operators. Each binds as the operator's row of the binding table
// says: scalars from index 0, then the buffers at their offsets.
#include "dru/metal/metal_operators.h"

#include "dru/params.h"

namespace {

sx_dru_metal_device_t* as_device(void* device) { return static_cast<sx_dru_metal_device_t*>(device); }

sx_dru_metal_shape_t threads(int64_t x, int64_t y = 1) {
  return {.kind = SX_DRU_METAL_THREADS, .x = x, .y = y, .z = 1};
}

// The selectors of the two blit commands, registered once.
SEL copy_selector() {
  static const SEL s = sel_registerName("copyFromBuffer:sourceOffset:toBuffer:destinationOffset:size:");
  return s;
}

SEL fill_selector() {
  static const SEL s = sel_registerName("fillBuffer:range:value:");
  return s;
}

// Elementwise (n | out, a, b), threads (n).
sx_status_t encode_elementwise(void* device, void* op_state, const void* params) {
  const auto* p = static_cast<const sx_dru_elementwise_params_t*>(params);
  return sx_dru_metal_encode(as_device(device), sx_dru_metal_op_pipeline(op_state, 0), {sx_dru_metal_i32(p->count)},
                             {{p->out, p->out_offset}, {p->a, p->a_offset}, {p->b, p->b_offset}}, threads(p->count));
}

// Broadcast (r, c | out, a, b), threads (r, c).
sx_status_t encode_broadcast(void* device, void* op_state, const void* params) {
  const auto* p = static_cast<const sx_dru_broadcast_params_t*>(params);
  return sx_dru_metal_encode(as_device(device), sx_dru_metal_op_pipeline(op_state, 0),
                             {sx_dru_metal_i32(p->rows), sx_dru_metal_i32(p->cols)},
                             {{p->out, p->out_offset}, {p->a, p->a_offset}, {p->b, p->b_offset}},
                             threads(p->rows, p->cols));
}

// Scalar (n, scalar | out, a).
sx_status_t encode_scalar(void* device, void* op_state, const void* params) {
  const auto* p = static_cast<const sx_dru_scalar_params_t*>(params);
  return sx_dru_metal_encode(as_device(device), sx_dru_metal_op_pipeline(op_state, 0),
                             {sx_dru_metal_i32(p->count), sx_dru_metal_f32(p->scalar)},
                             {{p->out, p->out_offset}, {p->a, p->a_offset}}, threads(p->count));
}

// Unary (n | out, a).
sx_status_t encode_unary(void* device, void* op_state, const void* params) {
  const auto* p = static_cast<const sx_dru_unary_params_t*>(params);
  return sx_dru_metal_encode(as_device(device), sx_dru_metal_op_pipeline(op_state, 0), {sx_dru_metal_i32(p->count)},
                             {{p->out, p->out_offset}, {p->a, p->a_offset}}, threads(p->count));
}

}  // namespace

// ---- The record kinds' operators ----------------------------------------------

#define SX_DRU_METAL_BY_KIND(stem, kind)                                                   \
  sx_status_t sx_dru_metal_##stem(void* device, void* op_state, const void* params) { \
    return encode_##kind(device, op_state, params);                                    \
  }
SX_DRU_METAL_BY_KIND(add_f32, elementwise)
SX_DRU_METAL_BY_KIND(add_i16, elementwise)
SX_DRU_METAL_BY_KIND(mul_f32, elementwise)
SX_DRU_METAL_BY_KIND(sub_f32, elementwise)
SX_DRU_METAL_BY_KIND(add_row_f32, broadcast)
SX_DRU_METAL_BY_KIND(add_bias_i32, broadcast)
SX_DRU_METAL_BY_KIND(concat_f32, broadcast)
SX_DRU_METAL_BY_KIND(mul_row_f32, broadcast)
SX_DRU_METAL_BY_KIND(add_scalar_f32, scalar)
SX_DRU_METAL_BY_KIND(scalar_div_f32, scalar)
SX_DRU_METAL_BY_KIND(mul_scalar_f32, scalar)
SX_DRU_METAL_BY_KIND(scalar_sub_f32, scalar)
SX_DRU_METAL_BY_KIND(i32_to_f32, unary)
SX_DRU_METAL_BY_KIND(i8_to_f32, unary)
SX_DRU_METAL_BY_KIND(f32_to_i16, unary)
SX_DRU_METAL_BY_KIND(i32_to_i16, unary)
SX_DRU_METAL_BY_KIND(exp_f32, unary)
SX_DRU_METAL_BY_KIND(gelu_f32, unary)
SX_DRU_METAL_BY_KIND(gelu_i16, unary)
SX_DRU_METAL_BY_KIND(relu_f32, unary)
SX_DRU_METAL_BY_KIND(sigmoid_f32, unary)
SX_DRU_METAL_BY_KIND(tanh_f32, unary)
#undef SX_DRU_METAL_BY_KIND

// REVERSE_ROWS (r, c | out, a), threads (r, c).
sx_status_t sx_dru_metal_reverse_rows(void* device, void* op_state, const void* params) {
  const auto* p = static_cast<const sx_dru_rows_params_t*>(params);
  return sx_dru_metal_encode(as_device(device), sx_dru_metal_op_pipeline(op_state, 0),
                             {sx_dru_metal_i32(p->rows), sx_dru_metal_i32(p->cols)},
                             {{p->out, p->out_offset}, {p->a, p->a_offset}}, threads(p->rows, p->cols));
}

// NORMALIZE_I16 (r, features | out, input, shift, scale), threads
// (features, r); shift and scale have no offset and are bound at 0.
sx_status_t sx_dru_metal_normalize_i16(void* device, void* op_state, const void* params) {
  const auto* p = static_cast<const sx_dru_normalize_params_t*>(params);
  return sx_dru_metal_encode(as_device(device), sx_dru_metal_op_pipeline(op_state, 0),
                             {sx_dru_metal_i32(p->rows), sx_dru_metal_i32(p->features)},
                             {{p->out, p->out_offset}, {p->input, p->input_offset}, {p->shift, 0}, {p->scale, 0}},
                             threads(p->features, p->rows));
}

// TRANSPOSE_I8 (batch, r, c | out, input), one SIMD group per matrix and
// row: threads (w * batch, r).
sx_status_t sx_dru_metal_transpose_i8(void* device, void* op_state, const void* params) {
  const auto* p = static_cast<const sx_dru_transpose_params_t*>(params);
  return sx_dru_metal_encode(as_device(device), sx_dru_metal_op_pipeline(op_state, 0),
                             {sx_dru_metal_i32(p->batch), sx_dru_metal_i32(p->rows), sx_dru_metal_i32(p->cols)},
                             {{p->out, p->out_offset}, {p->input, p->input_offset}},
                             {.kind = SX_DRU_METAL_SIMD_ROWS, .x = p->batch, .y = p->rows, .z = 1});
}

// ---- Blits -----------------------------------------------------------------

sx_status_t sx_dru_metal_copy(void* device, void* op_state, const void* params) {
  (void)op_state;
  const auto* p = static_cast<const sx_dru_copy_params_t*>(params);
  if (p->length <= 0) return SX_STATUS_SUCCESS;
  sx_dru_metal_device_t* d = as_device(device);
  sx_dru_metal_begin_blit(d);
  sx_objc_send<void, id, sx_ns_uinteger_t, id, sx_ns_uinteger_t, sx_ns_uinteger_t>(
      sx_dru_metal_blit_encoder(d), copy_selector(), sx_dru_metal_buffer_object(p->src),
      (sx_ns_uinteger_t)p->src_offset, sx_dru_metal_buffer_object(p->dst), (sx_ns_uinteger_t)p->dst_offset,
      (sx_ns_uinteger_t)p->length);
  return sx_dru_metal_end_blit(d);
}

sx_status_t sx_dru_metal_zero(void* device, void* op_state, const void* params) {
  (void)op_state;
  const auto* p = static_cast<const sx_dru_zero_params_t*>(params);
  if (p->length <= 0) return SX_STATUS_SUCCESS;
  sx_dru_metal_device_t* d = as_device(device);
  sx_dru_metal_begin_blit(d);
  const sx_ns_range_t range = {.location = (sx_ns_uinteger_t)p->offset, .length = (sx_ns_uinteger_t)p->length};
  sx_objc_send<void, id, sx_ns_range_t, uint8_t>(sx_dru_metal_blit_encoder(d), fill_selector(),
                                                 sx_dru_metal_buffer_object(p->dst), range, 0);
  return sx_dru_metal_end_blit(d);
}
