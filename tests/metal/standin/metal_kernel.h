// The C++ side of the Metal kernel prelude (src/dru/metal/kernel_prelude.h):
// what a kernel source compiled for the host needs from the stand-in.
//
// - Arguments: SX_SCALAR and SX_BUFFER become Scalar<T, index> and
//   Buffer<T, index>, read from the encoder's bound arguments when the
//   command runs; the kernel's parameters must list them in index order
//   from 0 (checked when the kernel is compiled), scalars bound by setBytes
//   with exactly sizeof(T) bytes and buffers by setBuffer (checked when it
//   runs).
// - Library: SX_LIBRARY_FUNCTION enrolls the kernel under its name, with
//   the element alignment of each buffer argument; register_library_kernels
//   makes every enrolled kernel a stand-in kernel with a chosen execution
//   width and thread limit.
// - Positions: the stand-in runs each threadgroup as one emulator block in
//   SIMD groups of the pipeline's width and publishes the threadgroup's
//   place in the grid here; the position functions combine it with the
//   emulator's coordinates of the running thread.
#pragma once

#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include <string>
#include <utility>
#include <vector>

#include "gpu_emulator/gpu_emulator.h"
#include "standin/metal.h"

namespace sx_metal_kernel {

struct uint3 {
  uint32_t x, y, z;
};

// The running threadgroup, set by the stand-in before it runs the block.
struct Threadgroup {
  uint3 group;   // threadgroup_position_in_grid
  uint3 origin;  // grid position of its first thread
  uint3 groups;  // threadgroups_per_grid
};
extern Threadgroup g_threadgroup;

// [[noreturn]] on a broken argument contract (the stand-in's failure).
[[noreturn]] void fail(const char* what, int index);

template <typename T, int I>
class Scalar {
 public:
  static constexpr int kIndex = I;
  static constexpr bool kBuffer = false;
  static constexpr uint32_t kAlignment = 0;
  explicit Scalar(const sx_standin::KernelArgument& a) {
    if (a.is_buffer || a.bytes.size() != sizeof(T)) fail("a scalar bound by setBytes of its size", I);
    memcpy(&value_, a.bytes.data(), sizeof(T));
  }
  operator T() const { return value_; }

 private:
  T value_;
};

template <typename T, int I>
class Buffer {
 public:
  static constexpr int kIndex = I;
  static constexpr bool kBuffer = true;
  static constexpr uint32_t kAlignment = alignof(T);
  explicit Buffer(const sx_standin::KernelArgument& a) {
    if (!a.is_buffer || a.data == nullptr) fail("a buffer bound by setBuffer", I);
    data_ = reinterpret_cast<T*>(a.data);
  }
  operator T*() const { return data_; }
  T& operator[](int64_t i) const { return data_[i]; }

 private:
  T* data_;
};

template <typename... P, size_t... I>
void call(void (*kernel)(P...), const std::vector<sx_standin::KernelArgument>& args, std::index_sequence<I...>) {
  static_assert(((P::kIndex == (int)I) && ...), "kernel arguments are listed in index order from 0");
  kernel(P(args[I])...);
}

template <typename... P>
void call(void (*kernel)(P...), const std::vector<sx_standin::KernelArgument>& args) {
  call(kernel, args, std::index_sequence_for<P...>{});
}

template <typename... P>
std::vector<uint32_t> alignments(void (*)(P...)) {
  return {P::kAlignment...};
}

void enroll_function(const char* name, sx_standin::KernelFn run, std::vector<uint32_t> alignments);

template <auto kernel>
bool enroll(const char* name) {
  enroll_function(
      name, [](const std::vector<sx_standin::KernelArgument>& args, const sx_standin::ThreadPosition&) {
        call(kernel, args);
      },
      alignments(kernel));
  return true;
}

// Registers every enrolled kernel with the stand-in, with execution width
// w and at most m threads per threadgroup; returns their names.
std::vector<std::string> register_library_kernels(uint32_t w, uint32_t m);

// ---- Positions of the running thread ------------------------------------

inline uint3 thread_in_threadgroup() {
  const auto& t = sx_gpu_emulator::current.thread;
  return {t.x, t.y, t.z};
}
inline uint3 threads_per_threadgroup() {
  const auto& b = sx_gpu_emulator::current.block_dim;
  return {b.x, b.y, b.z};
}
inline uint3 threadgroup_in_grid() { return g_threadgroup.group; }
inline uint3 threadgroups_per_grid() { return g_threadgroup.groups; }
inline uint3 thread_in_grid() {
  const auto& t = sx_gpu_emulator::current.thread;
  return {g_threadgroup.origin.x + t.x, g_threadgroup.origin.y + t.y, g_threadgroup.origin.z + t.z};
}
inline uint32_t thread_index_in_threadgroup() {
  const auto& t = sx_gpu_emulator::current.thread;
  const auto& b = sx_gpu_emulator::current.block_dim;
  return t.x + b.x * (t.y + b.y * t.z);
}
inline uint32_t simd_width() { return sx_gpu_emulator::warp_size(); }
inline uint32_t simd_lane() { return sx_gpu_emulator::lane(); }
inline uint32_t simd_group() { return thread_index_in_threadgroup() / simd_width(); }

inline void barrier() { sx_gpu_emulator::barrier(); }

// ---- SIMD-group functions -----------------------------------------------

// The value of lane `lane` of the SIMD group; a lane that is not active
// (returned, or beyond a partial group) reads its own value.
template <typename T>
T simd_read(T v, uint32_t lane) {
  static_assert(sizeof(T) <= 8, "a SIMD-group value fits 64 bits");
  uint64_t bits = 0, all[sx_gpu_emulator::kMaxWarpSize];
  memcpy(&bits, &v, sizeof(T));
  const uint64_t active = sx_gpu_emulator::gather(bits, all);
  if (lane >= sx_gpu_emulator::kMaxWarpSize || (active >> lane & 1u) == 0) return v;
  T out;
  memcpy(&out, &all[lane], sizeof(T));
  return out;
}

// The active lanes' values combined in lane order.
template <typename T, typename F>
T simd_reduce(T v, F combine) {
  static_assert(sizeof(T) <= 8, "a SIMD-group value fits 64 bits");
  uint64_t bits = 0, all[sx_gpu_emulator::kMaxWarpSize];
  memcpy(&bits, &v, sizeof(T));
  const uint64_t active = sx_gpu_emulator::gather(bits, all);
  bool first = true;
  T total = v;
  for (uint32_t lane = 0; lane < sx_gpu_emulator::kMaxWarpSize; ++lane) {
    if ((active >> lane & 1u) == 0) continue;
    T x;
    memcpy(&x, &all[lane], sizeof(T));
    total = first ? x : combine(total, x);
    first = false;
  }
  return total;
}

}  // namespace sx_metal_kernel
