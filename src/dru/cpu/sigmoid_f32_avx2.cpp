// SIGMOID_F32, AVX2: the body of sigmoid_f32_body.h over this instruction set's vectors.
#include "dru/cpu/simd.h"

#include "dru/cpu/sigmoid_f32_body.h"
