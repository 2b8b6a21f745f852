/* Float-to-integer conversion with saturation. C and C++ leave the
 * conversion of NaN or of an out-of-range float undefined; this helper
 * defines it: the value is clamped to the target range and NaN gives 0.
 * The 16-bit form is sx_dru_f32_to_i16_sat (dru/fixed_point.h). */
#ifndef SX_BASE_NUMERIC_H
#define SX_BASE_NUMERIC_H

#include <stdint.h>

/* v >= 2^31 gives 2^31-1, v <= -2^31 gives -2^31, NaN gives 0, else v
 * truncated toward zero. */
static inline int32_t sx_f32_to_i32_sat(float v) {
  if (v != v) return 0;
  if (v >= 2147483648.0f) return INT32_MAX;
  if (v <= -2147483648.0f) return INT32_MIN;
  return (int32_t)v;
}

#endif /* SX_BASE_NUMERIC_H */
