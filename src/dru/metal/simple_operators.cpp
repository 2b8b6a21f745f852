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

}  // namespace

sx_status_t sx_dru_metal_add_f32(void* device, void* op_state, const void* params) {
  const auto* p = static_cast<const sx_dru_elementwise_params_t*>(params);
  return sx_dru_metal_encode(as_device(device), sx_dru_metal_op_pipeline(op_state, 0), {sx_dru_metal_i32(p->count)},
                             {{p->out, p->out_offset}, {p->a, p->a_offset}, {p->b, p->b_offset}}, threads(p->count));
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

// ---- Not yet written: the reference runs -------------------------------------

SX_DRU_METAL_PENDING(add_i16)
SX_DRU_METAL_PENDING(add_row_f32)
SX_DRU_METAL_PENDING(add_bias_i32)
SX_DRU_METAL_PENDING(add_scalar_f32)
SX_DRU_METAL_PENDING(concat_f32)
SX_DRU_METAL_PENDING(i32_to_f32)
SX_DRU_METAL_PENDING(i8_to_f32)
SX_DRU_METAL_PENDING(f32_to_i16)
SX_DRU_METAL_PENDING(i32_to_i16)
SX_DRU_METAL_PENDING(scalar_div_f32)
SX_DRU_METAL_PENDING(exp_f32)
SX_DRU_METAL_PENDING(reverse_rows)
SX_DRU_METAL_PENDING(gelu_f32)
SX_DRU_METAL_PENDING(gelu_i16)
SX_DRU_METAL_PENDING(mul_f32)
SX_DRU_METAL_PENDING(mul_row_f32)
SX_DRU_METAL_PENDING(mul_scalar_f32)
SX_DRU_METAL_PENDING(relu_f32)
SX_DRU_METAL_PENDING(sigmoid_f32)
SX_DRU_METAL_PENDING(sub_f32)
SX_DRU_METAL_PENDING(normalize_i16)
SX_DRU_METAL_PENDING(scalar_sub_f32)
SX_DRU_METAL_PENDING(tanh_f32)
SX_DRU_METAL_PENDING(transpose_i8)
