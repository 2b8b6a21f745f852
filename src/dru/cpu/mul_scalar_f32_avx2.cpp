// MUL_SCALAR_F32, AVX2: the body of mul_scalar_f32_body.h over this instruction set's vectors.
#include "dru/cpu/simd.h"

#include "dru/cpu/mul_scalar_f32_body.h"
