// The fixture of the Metal operator tests: a "gpu" context on the
// stand-in whose library kernels run at one SIMD width w and thread limit m
// (the test parameter), and the differential harness's cases on it.
#pragma once

#include <string>
#include <vector>

#include "dru/differential.h"
#include "dru/dru.h"
#include "metal_fixture.h"
#include "standin/metal_kernel.h"

namespace metal_test {

struct Limits {
  uint32_t w, m;
};

// Every SIMD width and thread limit appears; w = 64 with m = 512 leaves
// room for 8 rows of a tile only.
inline const Limits kLimits[] = {{8, 256}, {32, 512}, {32, 1024}, {64, 512}};

class MetalOperators : public MetalTest, public ::testing::WithParamInterface<Limits> {
 protected:
  void SetUp() override {
    MetalTest::SetUp();
    sx_metal_kernel::register_library_kernels(GetParam().w, GetParam().m);
    ASSERT_EQ(sx_dru_context_open("gpu", nullptr, &context_), SX_STATUS_SUCCESS);
  }
  void TearDown() override {
    sx_dru_context_release(context_);
    EXPECT_EQ(sx_test::take_error_messages(), std::vector<std::string>{});
    const std::vector<std::string> faults = sx_gpu_emulator::faults();
    EXPECT_TRUE(faults.empty()) << faults.front();
    sx_gpu_emulator::clear_faults();
    MetalTest::TearDown();
  }

  // Calls body(differential) with a fresh seed; failures name the case,
  // the limits and the seeds.
  template <typename F>
  void run_case(const std::string& what, F body) {
    const uint32_t seed = next_seed_++;
    SCOPED_TRACE(what + ", w " + std::to_string(GetParam().w) + ", m " + std::to_string(GetParam().m) + ", seed " +
                 std::to_string(seed) + ", emulator seed " + std::to_string(sx_gpu_emulator::seed()));
    dru_test::Differential d(context_, seed);
    body(d);
  }

  // Dispatches encoded since the last call.
  int dispatches() { return (int)shapes().size(); }

  // The shapes of the dispatches encoded since the last call.
  std::vector<sx_standin::DispatchShape> shapes() {
    const std::vector<sx_standin::DispatchShape>& all = sx_standin::metal_log().shapes;
    std::vector<sx_standin::DispatchShape> recent(all.begin() + (ptrdiff_t)seen_dispatches_, all.end());
    seen_dispatches_ = all.size();
    return recent;
  }

  sx_dru_context_t* context_ = nullptr;

 private:
  uint32_t next_seed_ = 20261214;
  size_t seen_dispatches_ = 0;
};

inline std::string limits_name(const ::testing::TestParamInfo<Limits>& info) {
  return "w" + std::to_string(info.param.w) + "m" + std::to_string(info.param.m);
}

}  // namespace metal_test
