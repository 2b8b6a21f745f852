// The whole acoustic network on the CPU kernels: the tiny model (head width
// 3, so attention runs its exact generic kernels) gives the same durations
// and PCM on every thread count, at every instruction-set level, and as the
// references alone.
#include <gtest/gtest.h>

#include <string>

#include "dru/cpu/cpu_device.h"
#include "fixture.h"

using sx_acoustic_test::Context;
using sx_acoustic_test::Model;
using sx_acoustic_test::Result;
using sx_acoustic_test::synthesize;
using sx_acoustic_test::tiny;

namespace {

const std::vector<int32_t> kIds = {0, 3, 5, 7, 2, 11, 4, 6, 1, 9, 8, 10};

Result run(const char* device, uint32_t flags, uint32_t isa_mask) {
  Context context(device);
  context.get()->flags |= flags;
  static_cast<sx_dru_cpu_device_t*>(context.get()->device)->isa &= isa_mask;
  Model model(context.get(), tiny());
  return synthesize(context.get(), model, kIds);
}

TEST(AcousticCpuKernels, SameResultOnEveryThreadCountLevelAndAsTheReference) {
  const Result reference = run("cpu:1", SX_DRU_CONTEXT_FORCE_REFERENCE, ~0u);
  ASSERT_EQ(reference.status, SX_STATUS_SUCCESS);
  ASSERT_FALSE(reference.pcm.empty());
  const uint32_t levels[] = {0, SX_DRU_CPU_ISA_SSE41, SX_DRU_CPU_ISA_SSE41 | SX_DRU_CPU_ISA_AVX2, ~0u};
  for (const char* device : {"cpu:1", "cpu:2", "cpu:4"}) {
    for (uint32_t mask : levels) {
      SCOPED_TRACE(std::string(device) + ", instruction sets " + std::to_string(mask & 0x1F));
      const Result cpu = run(device, 0, mask);
      ASSERT_EQ(cpu.status, SX_STATUS_SUCCESS);
      EXPECT_EQ(cpu.durations, reference.durations);
      EXPECT_EQ(cpu.pcm, reference.pcm);
    }
  }
}

}  // namespace
