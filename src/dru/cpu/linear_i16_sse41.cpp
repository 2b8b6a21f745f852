// LINEAR_I16 and LINEAR_ADD_I16, SSE4.1: the body of linear_i16_body.h over this instruction set's vectors.
#include "dru/cpu/simd.h"

#include "dru/cpu/linear_i16_body.h"
