// ADD_F32, SSE4.1: the body of add_f32_body.h over this instruction set's vectors.
#include "dru/cpu/simd.h"

#include "dru/cpu/add_f32_body.h"
