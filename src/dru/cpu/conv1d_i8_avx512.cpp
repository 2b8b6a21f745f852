// CONV1D_I8, AVX-512 (F and BW): the body of conv1d_i8_body.h over 512-bit vectors.

// GCC 12's 512-bit shift intrinsics start from an "undefined" vector, which
// its uninitialised-use analysis reports once they are inlined into the
// fused store under the sanitizers' instrumentation. The warning is
// about the compiler's own header, so it is turned off for this file.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include "dru/cpu/simd.h"

#include "dru/cpu/conv1d_i8_body.h"
