// CONV1D_I8, AVX-512 (F and BW): the body of conv1d_i8_body.h over 512-bit vectors.
#include "dru/cpu/simd.h"

#include "dru/cpu/conv1d_i8_body.h"
