// I32_TO_F32, SSE4.1: the body of i32_to_f32_body.h over this instruction set's vectors.
#include "dru/cpu/simd.h"

#include "dru/cpu/i32_to_f32_body.h"
