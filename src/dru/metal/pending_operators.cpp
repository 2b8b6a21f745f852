// Metal operators whose kernels are not written yet: each declines, so the
// reference runs on the shared buffers. An operator leaves this list when
// its kernel (src/dru/metal/<stem>.metal) and encode function land.
#include "dru/metal/metal_operators.h"

SX_DRU_METAL_PENDING(attention_f32)
SX_DRU_METAL_PENDING(depthwise_conv1d_i8)
SX_DRU_METAL_PENDING(conv1d_i8)
SX_DRU_METAL_PENDING(depthwise_conv_transpose1d_i8)
SX_DRU_METAL_PENDING(linear_add_i16)
SX_DRU_METAL_PENDING(linear_i16)
SX_DRU_METAL_PENDING(layer_norm_f32)
SX_DRU_METAL_PENDING(lstm_i16)
SX_DRU_METAL_PENDING(quantize_rows_i16)
SX_DRU_METAL_PENDING(softmax_i16)
SX_DRU_METAL_PENDING(row_sum_f32)

void sx_dru_metal_attention_f32_set_arguments(sx_dru_metal_device_t* device, const void* params) {
  (void)device, (void)params;
}
