// F32_TO_I16, SSE4.1: the body of f32_to_i16_body.h over this instruction set's vectors.
#include "dru/cpu/simd.h"

#include "dru/cpu/f32_to_i16_body.h"
