// ADD_I16, AVX2: the body of add_i16_body.h over this instruction set's vectors.
#include "dru/cpu/simd.h"

#include "dru/cpu/add_i16_body.h"
