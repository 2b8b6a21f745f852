// ADD_F32, AVX2: the body of add_f32_body.h over this instruction set's vectors.
#include "dru/cpu/simd.h"

#include "dru/cpu/add_f32_body.h"
