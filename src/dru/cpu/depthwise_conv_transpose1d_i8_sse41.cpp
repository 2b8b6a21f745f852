// DEPTHWISE_CONV_TRANSPOSE1D_I8, SSE4.1: the body of depthwise_conv_transpose1d_i8_body.h over this instruction set's vectors.
#include "dru/cpu/simd.h"

#include "dru/cpu/depthwise_conv_transpose1d_i8_body.h"
