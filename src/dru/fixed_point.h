/* Fixed-point formats shared by every operator implementation.
 *
 *   i8 weights       Q7   (w / 128); linear biases enter accumulators as Q17
 *   i16 activations  Q10  (x / 1024)
 *   i32 accumulators Q17
 *   i16 gate values  Q15 with full scale 32767
 *   i32 softmax      Q31 with full scale 2^31 - 1
 *
 * The three tables are the same bits on every device: their values are the
 * literal lists that tools/gen_dru_tables.py writes into
 * fixed_point_tables.inc, from which both these host tables and the
 * constant-memory copies of the CUDA modules are initialised. The
 * arithmetic itself (saturation, roundings, table interpolation, the
 * exponential product) is in arith.h, shared with device code; the
 * functions here bind it to the host tables. */
#ifndef SX_DRU_FIXED_POINT_H
#define SX_DRU_FIXED_POINT_H

#include <stdint.h>

#include "dru/arith.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Entry k < 128: round(32767 sigmoid(k/16)); k in 128..255:
 * round(32767 sigmoid((k-256)/16)); entry 256: 16384. */
extern const int16_t SX_SIGMOID_TABLE[257];
/* Entry k: round((2^31-1) e^(-k/8)). */
extern const int32_t SX_EXP_MSB_TABLE[128];
/* Entry k: round((2^31-1) e^(-k/1024)). */
extern const int32_t SX_EXP_LSB_TABLE[128];

/* The shared arithmetic, bound to the host tables. */
static inline int16_t sx_dru_sigmoid_q15(int16_t q) { return sx_dru_sigmoid_q15_with(SX_SIGMOID_TABLE, q); }
static inline int16_t sx_dru_tanh_q15(int16_t q) { return sx_dru_tanh_q15_with(SX_SIGMOID_TABLE, q); }

/* Table tanh of `count` Q10 values into Q15, in three passes over the array
 * (doubling with saturation, table sigmoid, 2 s - 32768); source and
 * destination may be the same array. */
void sx_dru_tanh_q15_array(int32_t count, const int16_t* source, int16_t* destination);

static inline int32_t sx_dru_exp_q31(int32_t l) { return sx_dru_exp_q31_with(SX_EXP_MSB_TABLE, SX_EXP_LSB_TABLE, l); }
static inline int32_t sx_dru_softmax_exp_q31(int32_t e) {
  return sx_dru_softmax_exp_q31_with(SX_EXP_MSB_TABLE, SX_EXP_LSB_TABLE, e);
}

#ifdef __cplusplus
}
#endif

#endif /* SX_DRU_FIXED_POINT_H */
