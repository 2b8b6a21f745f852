// LSTM_I16 and the table sigmoid, AVX2: the body of lstm_i16_body.h over this instruction set's vectors.
#include "dru/cpu/simd.h"

#include "dru/cpu/lstm_i16_body.h"
