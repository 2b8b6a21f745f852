// SOFTMAX_I16, AVX2: the body of softmax_i16_body.h over this instruction set's vectors.
#include "dru/cpu/simd.h"

#include "dru/cpu/softmax_i16_body.h"
