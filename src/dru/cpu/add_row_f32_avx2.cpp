// ADD_ROW_F32, AVX2: the body of add_row_f32_body.h over this instruction set's vectors.
#include "dru/cpu/simd.h"

#include "dru/cpu/add_row_f32_body.h"
