// The fixture of the CUDA device tests on the stand-in runtime.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/error.h"
#include "cuda_standin.h"
#include "dru/cuda/cuda_device.h"
#include "support/error_stack.h"

namespace cuda_test {

using sx_cuda_standin::Call;
using sx_cuda_standin::DeviceConfig;
using sx_test::message;
using sx_test::take_error_messages;

inline const std::string kCommunicate = message(820, "Failed to communicate with device.");
inline const std::string kNoMemory = message(200, "Failed to allocate, out of memory.");
inline const std::string kStep = message(300, "Sorvantix Error.");

// `count` devices named "GPU 0", "GPU 1", ...
inline std::vector<DeviceConfig> devices(int count) {
  std::vector<DeviceConfig> out(count);
  for (int i = 0; i < count; ++i) out[i].name = "GPU " + std::to_string(i);
  return out;
}

// Every test starts on one stand-in device with the GPU-thread emulator
// running its kernels and an empty error stack, and ends with no misuse
// reported (by the stand-in or the emulator) and nothing left alive in the
// stand-in.
class StandinTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sx_cuda_standin::use_emulator();
    sx_gpu_emulator::clear_faults();
    sx_cuda_standin::reset(devices(1));
    sx_error_stack_begin_call();
    take_error_messages();
  }
  void TearDown() override {
    EXPECT_EQ(sx_cuda_standin::faults().size(), expected_faults_)
        << testing::PrintToString(sx_cuda_standin::faults());
    EXPECT_EQ(sx_gpu_emulator::faults(), std::vector<std::string>{}) << "emulator seed " << sx_gpu_emulator::seed();
    EXPECT_EQ(sx_cuda_standin::live_objects(), 0);
    sx_cuda_standin::fail_host_allocation(0);
    sx_cuda_standin::reset();
  }

  // Opens device `index` and fails the test if that does not work.
  sx_dru_cuda_device_t* open(int32_t index = 0) {
    void* device = nullptr;
    EXPECT_EQ(sx_dru_cuda_device_create(index, &device), SX_STATUS_SUCCESS) << testing::PrintToString(take_error_messages());
    return static_cast<sx_dru_cuda_device_t*>(device);
  }

  size_t expected_faults_ = 0;  // misuse a test provokes on purpose
};

// Every failed runtime call in `calls` is followed at once by
// cudaGetLastError (which is how its error is read and cleared).
inline void expect_errors_read(const std::vector<sx_cuda_standin::LoggedCall>& calls) {
  for (size_t i = 0; i < calls.size(); ++i) {
    if (calls[i].result == cudaSuccess || calls[i].call == Call::kGetLastError) continue;
    ASSERT_LT(i + 1, calls.size()) << sx_cuda_standin::call_name(calls[i].call) << " failed last";
    EXPECT_EQ(calls[i + 1].call, Call::kGetLastError) << "after " << sx_cuda_standin::call_name(calls[i].call);
  }
}

}  // namespace cuda_test
