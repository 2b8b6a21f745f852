// ADD_BIAS_I32, SSE4.1: the body of add_bias_i32_body.h over this instruction set's vectors.
#include "dru/cpu/simd.h"

#include "dru/cpu/add_bias_i32_body.h"
