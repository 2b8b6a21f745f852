// The maths functions of GPU device code as the emulator runs them. A GPU's
// exponential is not the host's: CUDA documents expf within 2 units in the
// last place (ulps) of the exact result, and Metal's exp without fast math
// within 4. The stand-ins return the host's result moved by up to that
// bound, by an amount fixed by the argument's bits (so a run is repeatable),
// so that a test comparing such results bit for bit with the reference fails
// here as it would on hardware, and the tolerance the tests use is shown to
// be enough. Square root and division are correctly rounded on both devices
// (CUDA's defaults, Metal without fast math) and stay the host's.
#pragma once

#include <math.h>
#include <stdint.h>
#include <string.h>

namespace sx_gpu_emulator {

constexpr int kCudaExpUlps = 2;
constexpr int kMetalExpUlps = 4;

// `exact` moved by between -max_ulps and +max_ulps steps to the next float,
// chosen by a hash of `arg`'s bits. Zero, infinities and NaN stay as they
// are, and so does a result whose move would leave the finite range.
inline float within_ulps(float exact, float arg, int max_ulps) {
  if (exact == 0.0f || !isfinite(exact)) return exact;
  uint32_t bits;
  memcpy(&bits, &arg, sizeof bits);
  uint32_t h = bits * 0x9E3779B1u;
  h ^= h >> 15;
  h *= 0x85EBCA77u;
  h ^= h >> 13;
  const int step = (int)(h % (uint32_t)(2 * max_ulps + 1)) - max_ulps;
  float out = exact;
  for (int i = 0; i < (step < 0 ? -step : step); ++i) out = nextafterf(out, step > 0 ? INFINITY : -INFINITY);
  return isfinite(out) && (out > 0.0f) == (exact > 0.0f) ? out : exact;
}

inline float cuda_expf(float x) { return within_ulps(::expf(x), x, kCudaExpUlps); }
inline float metal_exp(float x) { return within_ulps(::expf(x), x, kMetalExpUlps); }

}  // namespace sx_gpu_emulator
