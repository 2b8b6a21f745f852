// The layers in the form the forward pass chains them: on a shared
// OpRunner, so that a whole pass stops at its first failing step.
#pragma once

#include "acoustic/network.h"
#include "acoustic/op_runner.h"

namespace sx_vesk_acoustic {

void layer_norm(OpRunner& ops, const sx_vesk_acoustic_norm_t* norm, int64_t rows, sx_dru_buffer_t input,
                sx_dru_buffer_t output);
void conv_forward(OpRunner& ops, const sx_vesk_acoustic_conv_t* conv, int64_t rows, sx_dru_buffer_t input,
                  sx_dru_buffer_t output, int64_t input_offset);
void upsample_forward(OpRunner& ops, const sx_vesk_vocoder_upsample_t* block, int64_t frames, sx_dru_buffer_t input,
                      sx_dru_buffer_t output);
void resstack_forward(OpRunner& ops, const sx_vesk_vocoder_resstack_t* stack, int64_t frames, sx_dru_buffer_t input,
                      sx_dru_buffer_t h);
void flow_reverse(OpRunner& ops, const sx_vesk_acoustic_flow_t* flow, int64_t frames, sx_dru_buffer_t input,
                  sx_dru_buffer_t output);

}  // namespace sx_vesk_acoustic
