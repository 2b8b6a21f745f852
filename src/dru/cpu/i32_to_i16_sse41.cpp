// I32_TO_I16, SSE4.1: the body of i32_to_i16_body.h over this instruction set's vectors.
#include "dru/cpu/simd.h"

#include "dru/cpu/i32_to_i16_body.h"
