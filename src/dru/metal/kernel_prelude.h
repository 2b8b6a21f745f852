/* The prelude of the Metal kernel sources (src/dru/metal/<stem>.metal).
 *
 * A kernel source is written in a restricted style that is both Metal
 * shading language and C++: the Metal compiler builds it into the engine's
 * kernel library, and the Linux test build compiles it as C++ and runs it
 * on the GPU-thread emulator behind the stand-in Metal device. It uses only
 * what this prelude names:
 *
 * - Kernels and their arguments, in argument-index order from 0, scalars
 *   first (bound by setBytes, 4 bytes each), then buffers:
 *     SX_KERNEL(taabe147)(SX_SCALAR(int, n, 0), SX_BUFFER(float, out, 1),
 *                         SX_BUFFER(const float, a, 2) SX_THREAD_POSITIONS) {
 *       ...
 *     }
 *     SX_LIBRARY_FUNCTION(taabe147)
 *   Every buffer is in the device address space (Metal restricts the
 *   offsets of constant-space buffers, and the operators bind at any
 *   offset). SX_THREAD_POSITIONS comes last, with no comma before it.
 *   SX_LIBRARY_FUNCTION after the body puts the kernel into the test
 *   build's library; the Metal compiler exports every kernel by itself.
 * - Positions, all taken from the dispatch (never from a constant):
 *   sx_thread_in_grid, sx_threadgroup_in_grid, sx_thread_in_threadgroup,
 *   sx_threads_per_threadgroup (the size of this threadgroup: an edge
 *   threadgroup of a grid dispatch may be smaller), sx_threadgroups_per_grid
 *   (uint3 each), sx_thread_index_in_threadgroup, sx_simd_lane,
 *   sx_simd_group and sx_simd_width (uint; the SIMD width is the
 *   pipeline's execution width w, 8 to 64 on the test build).
 * - Address spaces: SX_DEVICE (buffer pointers inside a kernel),
 *   SX_CONSTANT (program-scope tables), SX_THREADGROUP (threadgroup
 *   arrays of fixed size, declared in the kernel body).
 * - threadgroup_barrier(mem_flags::mem_threadgroup) (or mem_device, or
 *   mem_none); the SIMD-group functions simd_sum, simd_max, simd_min,
 *   simd_broadcast, simd_shuffle, simd_shuffle_xor, simd_shuffle_down over
 *   the active lanes of the SIMD group (every lane that has not returned
 *   must reach the call).
 * - Types: int8_t to int64_t, uint8_t to uint64_t, uint, ushort, uchar,
 *   float; vectors uint2, uint3, int2, int4, float2, float4, char4,
 *   short2, short4 (fields x, y, z, w).
 * - Functions: min, max, clamp, abs, fabs, exp, sqrt, isnan, as_type
 *   (and IEEE division; the library is built with fast math off), and everything of dru/arith.h (the shared
 *   fixed-point arithmetic; its tables come from dru/metal/kernel_tables.h
 *   in constant address space).
 * - 64-bit integer arithmetic; no recursion, no function pointers, no
 *   dynamic allocation, no static variables other than threadgroup arrays.
 *
 * On the test build a threadgroup runs as one block of the emulator, in
 * SIMD groups of w lanes: threadgroup arrays are function-local statics
 * (threadgroups run one after another), and a missing barrier or a SIMD
 * function that not every active lane reaches shows up as a wrong result
 * or an emulator fault. */
#ifndef SX_DRU_METAL_KERNEL_PRELUDE_H
#define SX_DRU_METAL_KERNEL_PRELUDE_H

#if defined(__METAL_VERSION__)

#include <metal_stdlib>
using namespace metal;

#include "dru/arith.h"

#define SX_DEVICE device
#define SX_CONSTANT constant
#define SX_THREADGROUP threadgroup

#define SX_KERNEL(name) kernel void name
#define SX_SCALAR(type, name, index) constant type& name [[buffer(index)]]
#define SX_BUFFER(type, name, index) device type* name [[buffer(index)]]
#define SX_THREAD_POSITIONS                                                                            \
  , uint3 sx_thread_in_grid [[thread_position_in_grid]],                                               \
      uint3 sx_threadgroup_in_grid [[threadgroup_position_in_grid]],                                   \
      uint3 sx_thread_in_threadgroup [[thread_position_in_threadgroup]],                               \
      uint3 sx_threads_per_threadgroup [[threads_per_threadgroup]],                                    \
      uint3 sx_threadgroups_per_grid [[threadgroups_per_grid]],                                        \
      uint sx_thread_index_in_threadgroup [[thread_index_in_threadgroup]],                             \
      uint sx_simd_lane [[thread_index_in_simdgroup]], uint sx_simd_group [[simdgroup_index_in_threadgroup]], \
      uint sx_simd_width [[threads_per_simdgroup]]
#define SX_LIBRARY_FUNCTION(name)

#else /* C++ on the GPU-thread emulator (test build) */

#include <math.h>
#include <stdint.h>
#include <string.h>

#include <type_traits>

#include "dru/arith.h"
#include "gpu_emulator/device_maths.h"
#include "standin/metal_kernel.h"

typedef unsigned int uint;
typedef unsigned short ushort;
typedef unsigned char uchar;

#define SX_DEVICE
#define SX_CONSTANT const
#define SX_THREADGROUP static

#define SX_KERNEL(name) static void name
#define SX_SCALAR(type, name, index) ::sx_metal_kernel::Scalar<type, index> name
#define SX_BUFFER(type, name, index) ::sx_metal_kernel::Buffer<type, index> name
#define SX_THREAD_POSITIONS
#define SX_LIBRARY_FUNCTION(name) \
  static const bool sx_library_function_##name = ::sx_metal_kernel::enroll<&name>(#name);

#define sx_thread_in_grid (::sx_metal_kernel::thread_in_grid())
#define sx_threadgroup_in_grid (::sx_metal_kernel::threadgroup_in_grid())
#define sx_thread_in_threadgroup (::sx_metal_kernel::thread_in_threadgroup())
#define sx_threads_per_threadgroup (::sx_metal_kernel::threads_per_threadgroup())
#define sx_threadgroups_per_grid (::sx_metal_kernel::threadgroups_per_grid())
#define sx_thread_index_in_threadgroup (::sx_metal_kernel::thread_index_in_threadgroup())
#define sx_simd_lane (::sx_metal_kernel::simd_lane())
#define sx_simd_group (::sx_metal_kernel::simd_group())
#define sx_simd_width (::sx_metal_kernel::simd_width())

namespace sx_metal_names {

struct alignas(8) uint2 { uint x, y; };
struct alignas(8) int2 { int x, y; };
struct alignas(16) int4 { int x, y, z, w; };
struct alignas(8) float2 { float x, y; };
struct alignas(16) float4 { float x, y, z, w; };
struct alignas(4) char4 { int8_t x, y, z, w; };
struct alignas(4) short2 { int16_t x, y; };
struct alignas(8) short4 { int16_t x, y, z, w; };
using uint3 = ::sx_metal_kernel::uint3;

enum class mem_flags { mem_none = 0, mem_device = 1, mem_threadgroup = 2 };

inline void threadgroup_barrier(mem_flags) { ::sx_metal_kernel::barrier(); }

template <typename T> inline T min(T a, T b) { return b < a ? b : a; }
template <typename T> inline T max(T a, T b) { return a < b ? b : a; }
template <typename T> inline T clamp(T v, T lo, T hi) { return min(max(v, lo), hi); }
template <typename T> inline T abs(T v) { return v < 0 ? -v : v; }
// fabs, sqrt and isnan are math.h's float overloads; exp is the device's,
// within its documented error of the exact result rather than the host's
// (a macro, since math.h has declared the name already).
#define exp(x) ::sx_gpu_emulator::metal_exp(x)

template <typename To, typename From>
inline To as_type(From v) {
  static_assert(sizeof(To) == sizeof(From), "as_type between types of one size");
  To out;
  memcpy(&out, &v, sizeof(To));
  return out;
}

// The SIMD-group functions over the active lanes.
template <typename T>
inline T simd_broadcast(T v, ushort lane) { return ::sx_metal_kernel::simd_read(v, lane); }
template <typename T>
inline T simd_shuffle(T v, ushort lane) { return ::sx_metal_kernel::simd_read(v, lane); }
template <typename T>
inline T simd_shuffle_xor(T v, ushort mask) {
  return ::sx_metal_kernel::simd_read(v, ::sx_metal_kernel::simd_lane() ^ mask);
}
template <typename T>
inline T simd_shuffle_down(T v, ushort delta) {
  return ::sx_metal_kernel::simd_read(v, ::sx_metal_kernel::simd_lane() + delta);
}
template <typename T>
inline T simd_sum(T v) {
  return ::sx_metal_kernel::simd_reduce(v, [](T a, T b) { return a + b; });
}
template <typename T>
inline T simd_max(T v) {
  return ::sx_metal_kernel::simd_reduce(v, [](T a, T b) { return max(a, b); });
}
template <typename T>
inline T simd_min(T v) {
  return ::sx_metal_kernel::simd_reduce(v, [](T a, T b) { return min(a, b); });
}

}  // namespace sx_metal_names

using namespace sx_metal_names;

#endif

#endif /* SX_DRU_METAL_KERNEL_PRELUDE_H */
