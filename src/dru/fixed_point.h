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
 * constant-memory copies of the CUDA modules are initialised. */
#ifndef SX_DRU_FIXED_POINT_H
#define SX_DRU_FIXED_POINT_H

#include <stdint.h>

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

static inline int16_t sx_dru_sat16(int32_t v) {
  return (int16_t)(v > 32767 ? 32767 : v < -32768 ? -32768 : v);
}

static inline int32_t sx_dru_sat32(int64_t v) {
  return (int32_t)(v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : v);
}

/* Arithmetic right shift of a signed value, written so that it does not
 * depend on the compiler's choice for negative operands. */
static inline int32_t sx_dru_asr32(int32_t v, int shift) {
  return v >= 0 ? (v >> shift) : (int32_t)~(~(uint32_t)v >> shift);
}

static inline int64_t sx_dru_asr64(int64_t v, int shift) {
  return v >= 0 ? (v >> shift) : (int64_t)~(~(uint64_t)v >> shift);
}

/* Two's-complement 32-bit sum and product (the accumulators of the integer
 * operators wrap around by definition). */
static inline int32_t sx_dru_wrap_add(int32_t a, int32_t b) {
  return (int32_t)((uint32_t)a + (uint32_t)b);
}

static inline int32_t sx_dru_wrap_mul(int32_t a, int32_t b) {
  return (int32_t)((uint32_t)a * (uint32_t)b);
}

/* An f32 value already scaled to int16 units, saturated to
 * [-32768, 32767] and truncated toward zero; NaN gives 0. */
static inline int16_t sx_dru_f32_to_i16_sat(float v) {
  if (v != v) return 0;
  if (v >= 32767.0f) return 32767;
  if (v <= -32768.0f) return -32768;
  return (int16_t)v;
}

/* Real value to Q10: v = x * 1024 in f32, then saturated and truncated. */
static inline int16_t sx_dru_f32_to_q10(float x) {
  return sx_dru_f32_to_i16_sat(x * 1024.0f);
}

/* Q17 accumulator to Q10: sat16((acc + 64) >> 7). The rounding term is added
 * in 64 bits so that accumulators near the top saturate instead of wrapping. */
static inline int16_t sx_dru_q17_to_q10(int32_t acc) {
  int64_t v = sx_dru_asr64((int64_t)acc + 64, 7);
  return (int16_t)(v > 32767 ? 32767 : v < -32768 ? -32768 : v);
}

/* Table sigmoid of a Q10 value, Q15 result in [11, 32755]. */
static inline int16_t sx_dru_sigmoid_q15(int16_t q) {
  int32_t c = q < -8192 ? -8192 : q > 8128 ? 8128 : q;
  int32_t u = c & 0x3FFF;
  int32_t i = u >> 6;
  int32_t f = c & 63;
  int32_t v = (int32_t)SX_SIGMOID_TABLE[i] * (64 - f) + (int32_t)SX_SIGMOID_TABLE[i + 1] * f;
  return (int16_t)sx_dru_asr32(v, 6);
}

/* Table tanh of a Q10 value: 2 sigmoid(2x) - 1, Q15 result in
 * [-32746, 32742]. */
static inline int16_t sx_dru_tanh_q15(int16_t q) {
  int16_t s = sx_dru_sigmoid_q15(sx_dru_sat16(2 * (int32_t)q));
  return (int16_t)(2 * (int32_t)s - 32768);
}

/* The recurrent cell's new state from the old one c (Q10) and the gates
 * z = sigmoid (Q15) and g = tanh (Q15):
 * sat16(((c (32767 - z) + 2^14) >> 15) + ((z g + 2^19) >> 20)). */
static inline int16_t sx_dru_lstm_cell_q10(int16_t c, int16_t z, int16_t g) {
  const int32_t keep = sx_dru_asr32((int32_t)c * (32767 - z) + 16384, 15);
  const int32_t add = sx_dru_asr32((int32_t)z * g + 524288, 20);
  return sx_dru_sat16(keep + add);
}

/* The recurrent cell's output (Q10) from tanh of its state and the output
 * gate (both Q15): (tanh_c o + 2^19) >> 20, which always fits 16 bits. */
static inline int16_t sx_dru_lstm_hidden_q10(int16_t tanh_c, int16_t o) {
  return (int16_t)sx_dru_asr32((int32_t)tanh_c * o + 524288, 20);
}

/* Table tanh of `count` Q10 values into Q15, in three passes over the array
 * (doubling with saturation, table sigmoid, 2 s - 32768); source and
 * destination may be the same array. */
void sx_dru_tanh_q15_array(int32_t count, const int16_t* source, int16_t* destination);

/* e^(-l/1024) in Q31 for a distance l in [0, 16383]. */
static inline int32_t sx_dru_exp_q31(int32_t l) {
  int64_t p = (int64_t)SX_EXP_MSB_TABLE[l >> 7] * (int64_t)SX_EXP_LSB_TABLE[l & 127];
  return sx_dru_sat32(sx_dru_asr64(p + ((int64_t)1 << 30), 31));
}

/* The softmax's unnormalised weight of a logit e = x - max (at most 0):
 * e^(e/1024) in Q31, with 242 for every distance of 16383 or more. */
static inline int32_t sx_dru_softmax_exp_q31(int32_t e) {
  if (e < -32767) return 242;
  return sx_dru_exp_q31(-e < 16383 ? -e : 16383);
}

#ifdef __cplusplus
}
#endif

#endif /* SX_DRU_FIXED_POINT_H */
