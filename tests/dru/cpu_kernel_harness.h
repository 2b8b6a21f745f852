// Differential harness of the CPU kernels: every case runs one operator
// through the dispatch on a CPU context with a chosen thread count and
// instruction-set mask, and the same operator's reference on an identical
// copy of every buffer, and compares the copies afterwards (differential.h).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "dru/cpu/cpu_device.h"
#include "dru/differential.h"
#include "dru/dru.h"

namespace dru_test {

// Instruction-set levels a kernel test runs at; the mask narrows the
// processor's own features.
enum class IsaLevel { kGeneric, kSse41, kAvx2, kAvx512 };

inline uint32_t isa_mask(IsaLevel level) {
  switch (level) {
    case IsaLevel::kGeneric:
      return 0;
    case IsaLevel::kSse41:
      return SX_DRU_CPU_ISA_SSE41;
    case IsaLevel::kAvx2:
      return SX_DRU_CPU_ISA_SSE41 | SX_DRU_CPU_ISA_AVX2;
    case IsaLevel::kAvx512:
      return SX_DRU_CPU_ISA_SSE41 | SX_DRU_CPU_ISA_AVX2 | SX_DRU_CPU_ISA_AVX512BW;
  }
  return 0;
}

inline std::string isa_name(IsaLevel level) {
  switch (level) {
    case IsaLevel::kGeneric:
      return "Generic";
    case IsaLevel::kSse41:
      return "Sse41";
    case IsaLevel::kAvx2:
      return "Avx2";
    case IsaLevel::kAvx512:
      return "Avx512";
  }
  return "";
}

// True when this processor offers every feature of the level.
inline bool isa_supported(IsaLevel level) {
  return (sx_dru_cpu_detect_isa() & isa_mask(level)) == isa_mask(level);
}

// The test hook that forces a CPU context's instruction sets: the device's
// features narrowed to `mask` (never widened beyond what was detected).
inline void restrict_isa(sx_dru_context_t* context, uint32_t mask) {
  static_cast<sx_dru_cpu_device_t*>(context->device)->isa &= mask;
}

// Thread counts of every differential case: no pool, and two pools.
constexpr int32_t kThreadCounts[] = {1, 2, 3};

// A CPU context on "cpu:<threads>" at one instruction-set level.
class CpuContext {
 public:
  CpuContext(int32_t threads, IsaLevel level) {
    const std::string device = "cpu:" + std::to_string(threads);
    EXPECT_EQ(sx_dru_context_open(device.c_str(), nullptr, &context_), SX_STATUS_SUCCESS);
    if (context_ != nullptr) restrict_isa(context_, isa_mask(level));
  }
  ~CpuContext() { sx_dru_context_release(context_); }
  CpuContext(const CpuContext&) = delete;
  CpuContext& operator=(const CpuContext&) = delete;
  sx_dru_context_t* get() const { return context_; }

 private:
  sx_dru_context_t* context_ = nullptr;
};

// The CPU side of a differential case.
constexpr Side kCpu = kDevice;

// The cases of one kernel at one instruction-set level: for_each_context
// calls body(context, seed) for every thread count, with a seed per call
// that the failure message reports.
class KernelCases {
 public:
  explicit KernelCases(IsaLevel level) : level_(level) {}
  IsaLevel level() const { return level_; }

  template <typename F>
  void for_each_context(const std::string& what, F body) {
    for (int32_t threads : kThreadCounts) {
      CpuContext context(threads, level_);
      ASSERT_NE(context.get(), nullptr);
      const uint32_t seed = next_seed_++;
      SCOPED_TRACE(what + ", " + std::to_string(threads) + " threads, seed " + std::to_string(seed));
      body(context.get(), seed);
    }
  }

 private:
  IsaLevel level_;
  uint32_t next_seed_ = 20261214;
};

}  // namespace dru_test
