// LAYER_NORM_F32, SSE4.1: the body of layer_norm_f32_body.h over this instruction set's vectors.
#include "dru/cpu/simd.h"

#include "dru/cpu/layer_norm_f32_body.h"
