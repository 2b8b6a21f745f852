// QUANTIZE_ROWS_I16, SSE4.1: the body of quantize_rows_i16_body.h over this instruction set's vectors.
#include "dru/cpu/simd.h"

#include "dru/cpu/quantize_rows_i16_body.h"
