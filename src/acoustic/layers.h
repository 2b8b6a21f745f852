/* The five layers of the acoustic network as operator sequences on the
 * compute context: layer norm, the quantised 1-D convolution, the vocoder's
 * upsampling block and residual stack, and the reversed coupling flow.
 *
 * Activations are f32 matrices, one row per frame (per token in the
 * encoder). Input and output are device buffers; the layer norm may run in
 * place, the others need distinct buffers. Each layer returns the first
 * failing operator's status, or 1 when a work buffer cannot be had; none
 * records a message. Work buffers come from the context's scratch cache and
 * all go back to it before the layer returns. */
#ifndef SX_ACOUSTIC_LAYERS_H
#define SX_ACOUSTIC_LAYERS_H

#include <stdint.h>

#include "acoustic/network.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The Q10-input, int8-weight accumulator scale: 2^-17. */
#define SX_VESK_Q10_Q7_SCALE 7.62939453125e-06f

sx_status_t sx_vesk_acoustic_layer_norm_forward(sx_dru_context_t* context, const sx_vesk_acoustic_norm_t* norm,
                                                int32_t rows, sx_dru_buffer_t input, sx_dru_buffer_t output);

/* `rows` output rows from the input starting at byte `input_offset`. */
sx_status_t sx_vesk_acoustic_conv_forward(sx_dru_context_t* context, const sx_vesk_acoustic_conv_t* conv,
                                          int32_t rows, sx_dru_buffer_t input, sx_dru_buffer_t output,
                                          int32_t input_offset);

/* `frames` input frames give (frames - 1) x stride + kernel - 2 x padding
 * output frames. */
sx_status_t sx_vesk_vocoder_upsample_forward(sx_dru_context_t* context, const sx_vesk_vocoder_upsample_t* block,
                                             int32_t frames, sx_dru_buffer_t input, sx_dru_buffer_t output);

sx_status_t sx_vesk_vocoder_resstack_forward(sx_dru_context_t* context, const sx_vesk_vocoder_resstack_t* stack,
                                             int32_t frames, sx_dru_buffer_t input, sx_dru_buffer_t output);

sx_status_t sx_vesk_acoustic_flow_reverse(sx_dru_context_t* context, const sx_vesk_acoustic_flow_t* flow,
                                          int32_t frames, sx_dru_buffer_t input, sx_dru_buffer_t output);

/* Output frames of an upsampling block for `frames` input frames. */
int64_t sx_vesk_vocoder_upsample_frames(const sx_vesk_vocoder_upsample_t* block, int64_t frames);

#ifdef __cplusplus
}
#endif

#endif /* SX_ACOUSTIC_LAYERS_H */
