// NORMALIZE_I16, AVX2: the body of normalize_i16_body.h over this instruction set's vectors.
#include "dru/cpu/simd.h"

#include "dru/cpu/normalize_i16_body.h"
