/* The scalar arithmetic of the operators, shared by every implementation:
 * the reference operators and CPU kernels (host compiler), the CUDA kernels
 * (nvcc, host and device), and the GPU back ends' kernels compiled for the
 * host by the test build's GPU-thread emulator. Because each of them calls
 * these same functions, their fixed-point results agree by construction.
 *
 * Everything here is a static inline function of plain C types, marked
 * SX_HD: `__host__ __device__` under nvcc, nothing for any other compiler.
 * The functions that read a fixed-point table take it as an argument, so
 * that host code passes the host tables (fixed_point.h binds them) and
 * device code passes its module's constant-memory copies (under the Metal
 * compiler the table pointers are in the constant address space,
 * SX_TABLE_SPACE). The header is also Metal shading language: it uses no
 * C library header there, and no limit macro. No function
 * depends on the compiler's choices: right shifts of negative values go
 * through sx_dru_asr32/64, wrapping sums through unsigned arithmetic, and
 * every float-to-integer conversion through sx_dru_f32_to_i16_sat, which is
 * defined for NaN and out-of-range values.
 *
 * Float operations are written one at a time in the order the operators
 * define; builds compile them without contraction into fused multiply-adds
 * (-ffp-contract=off, nvcc -fmad=false) and without fast math.
 *
 * Formats (see fixed_point.h): i8 weights Q7, i16 activations Q10, i32
 * accumulators Q17, gate values Q15 (full scale 32767), softmax weights
 * Q31. */
#ifndef SX_DRU_ARITH_H
#define SX_DRU_ARITH_H

#if !defined(__METAL_VERSION__)
#include <stdint.h>
#endif

#if defined(__CUDACC__)
#define SX_HD __host__ __device__
#else
#define SX_HD
#endif

/* The address space of the fixed-point tables in device code. */
#if defined(__METAL_VERSION__)
#define SX_TABLE_SPACE constant
#else
#define SX_TABLE_SPACE
#endif

#define SX_DRU_I32_MAX ((int32_t)2147483647)
#define SX_DRU_I32_MIN (-SX_DRU_I32_MAX - 1)

/* ------------------------------------------------------------------------
 * Saturation, shifts and wrapping sums */

static inline SX_HD int16_t sx_dru_sat16(int32_t v) {
  return (int16_t)(v > 32767 ? 32767 : v < -32768 ? -32768 : v);
}

static inline SX_HD int32_t sx_dru_sat32(int64_t v) {
  return (int32_t)(v > SX_DRU_I32_MAX ? SX_DRU_I32_MAX : v < SX_DRU_I32_MIN ? SX_DRU_I32_MIN : v);
}

/* Arithmetic right shift of a signed value, written so that it does not
 * depend on the compiler's choice for negative operands. */
static inline SX_HD int32_t sx_dru_asr32(int32_t v, int shift) {
  return v >= 0 ? (v >> shift) : (int32_t)~(~(uint32_t)v >> shift);
}

static inline SX_HD int64_t sx_dru_asr64(int64_t v, int shift) {
  return v >= 0 ? (v >> shift) : (int64_t)~(~(uint64_t)v >> shift);
}

/* Two's-complement 32-bit sum and product (the accumulators of the integer
 * operators wrap around by definition; signed overflow is undefined on
 * every compiler, so the arithmetic is unsigned). */
static inline SX_HD int32_t sx_dru_wrap_add(int32_t a, int32_t b) {
  return (int32_t)((uint32_t)a + (uint32_t)b);
}

static inline SX_HD int32_t sx_dru_wrap_mul(int32_t a, int32_t b) {
  return (int32_t)((uint32_t)a * (uint32_t)b);
}

/* ------------------------------------------------------------------------
 * Conversions and Q-format roundings */

/* An f32 value already scaled to int16 units, saturated to
 * [-32768, 32767] and truncated toward zero; NaN gives 0. */
static inline SX_HD int16_t sx_dru_f32_to_i16_sat(float v) {
  if (v != v) return 0;
  if (v >= 32767.0f) return 32767;
  if (v <= -32768.0f) return -32768;
  return (int16_t)v;
}

/* Real value to Q10: v = x * 1024 in f32, then saturated and truncated. */
static inline SX_HD int16_t sx_dru_f32_to_q10(float x) { return sx_dru_f32_to_i16_sat(x * 1024.0f); }

/* Q7 weight to real: w / 128. */
static inline SX_HD float sx_dru_q7_to_f32(int8_t w) { return (float)w * 0.0078125f; }

/* Q17 accumulator to Q10: sat16((acc + 64) >> 7). The rounding term is added
 * in 64 bits so that accumulators near the top saturate instead of wrapping. */
static inline SX_HD int16_t sx_dru_q17_to_q10(int32_t acc) {
  const int64_t v = sx_dru_asr64((int64_t)acc + 64, 7);
  return (int16_t)(v > 32767 ? 32767 : v < -32768 ? -32768 : v);
}

/* The linear layers' value of a Q17 accumulator (bias included): the
 * rounding term wraps with the sum, (acc + 64) >> 7, not yet saturated. */
static inline SX_HD int32_t sx_dru_linear_q17_round(int32_t acc) {
  return sx_dru_asr32(sx_dru_wrap_add(acc, 64), 7);
}

/* ------------------------------------------------------------------------
 * Table non-linearities; `table` is SX_SIGMOID_TABLE (257 entries, Q15) */

/* Table sigmoid of a Q10 value by linear interpolation between entries
 * 1/16 apart, Q15 result in [11, 32755]. */
static inline SX_HD int16_t sx_dru_sigmoid_q15_with(SX_TABLE_SPACE const int16_t* table, int16_t q) {
  const int32_t c = q < -8192 ? -8192 : q > 8128 ? 8128 : q;
  const int32_t i = (c & 0x3FFF) >> 6;
  const int32_t f = c & 63;
  const int32_t v = (int32_t)table[i] * (64 - f) + (int32_t)table[i + 1] * f;
  return (int16_t)sx_dru_asr32(v, 6);
}

/* Table tanh of a Q10 value: 2 sigmoid(2x) - 1, Q15 result in
 * [-32746, 32742]. */
static inline SX_HD int16_t sx_dru_tanh_q15_with(SX_TABLE_SPACE const int16_t* table, int16_t q) {
  const int16_t s = sx_dru_sigmoid_q15_with(table, sx_dru_sat16(2 * (int32_t)q));
  return (int16_t)(2 * (int32_t)s - 32768);
}

/* Table sigmoid of an f32 value already scaled to Q10 units (c = x * 1024),
 * as f32: s / 32767. The saturated ends are the table's values at the clamp
 * ends, 32755/32767 and 11/32767; NaN reads as 0. */
static inline SX_HD float sx_dru_sigmoid_units_f32_with(SX_TABLE_SPACE const int16_t* table, float c) {
  if (c >= 32767.0f) return 0.9996337890625f;
  if (c <= -32768.0f) return 0.00033570360392332077f;
  return (float)sx_dru_sigmoid_q15_with(table, sx_dru_f32_to_i16_sat(c)) / 32767.0f;
}

/* SIGMOID_F32 of one value. */
static inline SX_HD float sx_dru_sigmoid_f32_with(SX_TABLE_SPACE const int16_t* table, float x) {
  return sx_dru_sigmoid_units_f32_with(table, x * 1024.0f);
}

/* TANH_F32 of one value; the saturated ends are the table's values at the
 * clamp ends, 32742/32767 and -32746/32767. */
static inline SX_HD float sx_dru_tanh_f32_with(SX_TABLE_SPACE const int16_t* table, float x) {
  const float c = x * 1024.0f;
  if (c >= 32767.0f) return 0.999237060546875f;
  if (c <= -32768.0f) return -0.999359130859375f;
  return (float)sx_dru_tanh_q15_with(table, sx_dru_f32_to_i16_sat(c)) / 32767.0f;
}

/* GELU_F32 of one value: x * sigmoid(1.702 x), the argument formed as
 * (x * 1.702) * 1024. */
static inline SX_HD float sx_dru_gelu_f32_with(SX_TABLE_SPACE const int16_t* table, float x) {
  return x * sx_dru_sigmoid_units_f32_with(table, (x * 1.702f) * 1024.0f);
}

/* GELU_I16 of one Q10 value: y = sat16((x * 1743 + 512) >> 10) is 1.702 x,
 * s its table sigmoid, out = min((x * s + 16384) >> 15, 32767). */
static inline SX_HD int16_t sx_dru_gelu_i16_with(SX_TABLE_SPACE const int16_t* table, int16_t x) {
  const int16_t y = sx_dru_sat16(sx_dru_asr32((int32_t)x * 1743 + 512, 10));
  const int32_t s = sx_dru_sigmoid_q15_with(table, y);
  const int32_t v = sx_dru_asr32((int32_t)x * s + 16384, 15);
  return (int16_t)(v < 32767 ? v : 32767);
}

/* ------------------------------------------------------------------------
 * The recurrent cell */

/* The new cell state from the old one c (Q10) and the gates z = sigmoid
 * (Q15) and g = tanh (Q15):
 * sat16(((c (32767 - z) + 2^14) >> 15) + ((z g + 2^19) >> 20)). */
static inline SX_HD int16_t sx_dru_lstm_cell_q10(int16_t c, int16_t z, int16_t g) {
  const int32_t keep = sx_dru_asr32((int32_t)c * (32767 - z) + 16384, 15);
  const int32_t add = sx_dru_asr32((int32_t)z * g + 524288, 20);
  return sx_dru_sat16(keep + add);
}

/* The cell's output (Q10) from tanh of its state and the output gate (both
 * Q15): (tanh_c o + 2^19) >> 20, which always fits 16 bits. */
static inline SX_HD int16_t sx_dru_lstm_hidden_q10(int16_t tanh_c, int16_t o) {
  return (int16_t)sx_dru_asr32((int32_t)tanh_c * o + 524288, 20);
}

/* ------------------------------------------------------------------------
 * The exponential tables (SX_EXP_MSB_TABLE, SX_EXP_LSB_TABLE: 128 entries
 * each, Q31) */

/* e^(-l/1024) in Q31 for a distance l in [0, 16383]: the product of the
 * coarse and the fine entry, rounded. */
static inline SX_HD int32_t sx_dru_exp_q31_with(SX_TABLE_SPACE const int32_t* msb, SX_TABLE_SPACE const int32_t* lsb,
                                                int32_t l) {
  const int64_t p = (int64_t)msb[l >> 7] * (int64_t)lsb[l & 127];
  return sx_dru_sat32(sx_dru_asr64(p + ((int64_t)1 << 30), 31));
}

/* The softmax's unnormalised weight of a logit e = x - max (at most 0):
 * e^(e/1024) in Q31, with 242 for every distance of 16383 or more. */
static inline SX_HD int32_t sx_dru_softmax_exp_q31_with(SX_TABLE_SPACE const int32_t* msb,
                                                        SX_TABLE_SPACE const int32_t* lsb, int32_t e) {
  if (e < -32767) return 242;
  return sx_dru_exp_q31_with(msb, lsb, -e < 16383 ? -e : 16383);
}

/* The softmax's normaliser for a row whose weights sum to `sum` (> 0):
 * 2^62 / sum, clamped to 32 bits. */
static inline SX_HD int64_t sx_dru_softmax_scale_q31(int64_t sum) {
  const int64_t k = ((int64_t)1 << 62) / sum;
  return k > SX_DRU_I32_MAX ? SX_DRU_I32_MAX : k;
}

/* A weight p (Q31) times the normaliser k, back to Q31 with rounding. */
static inline SX_HD int32_t sx_dru_softmax_out_q31(int32_t p, int64_t k) {
  return sx_dru_sat32(sx_dru_asr64((int64_t)p * k + ((int64_t)1 << 30), 31));
}

#endif /* SX_DRU_ARITH_H */
