// NORMALIZE_I16, SSE4.1: the body of normalize_i16_body.h over this instruction set's vectors.
#include "dru/cpu/simd.h"

#include "dru/cpu/normalize_i16_body.h"
