// The production build's CUDA device against the toolkit's real runtime, on
// a machine without a GPU driver (as the CI machines are): "gpu" fails with
// 820 and the runtime's propagation entries, the hardware list shows the CPU
// alone, and the library depends on no shared CUDA runtime.
#include <gtest/gtest.h>
#include <stdio.h>

#include <string>
#include <vector>

#include "base/error.h"
#include "dru/dru.h"
#include "support/error_stack.h"
#include "sx_vesk.h"

using sx_test::message;
using sx_test::take_error_messages;

namespace {

const std::string kCommunicate = message(820, "Failed to communicate with device.");
const std::string kStep = message(300, "Sorvantix Error.");

class RealRuntime : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!SX_TEST_WITH_CUDA) GTEST_SKIP() << "built without a CUDA toolkit (no nvcc found at configure time)";
    sx_error_stack_begin_call();
    take_error_messages();
  }
};

// The hardware list, with the messages it left.
std::vector<std::string> hardware_lines(sx_status_t* status) {
  char** lines = nullptr;
  int32_t count = 0;
  *status = sx_vesk_list_hardware_devices(&lines, &count);
  std::vector<std::string> out(lines, lines + count);
  sx_vesk_free_hardware_devices(lines, count);
  return out;
}

TEST_F(RealRuntime, WithoutADriverGpuFailsAndTheListShowsTheCpu) {
  sx_status_t status;
  const std::vector<std::string> lines = hardware_lines(&status);
  const std::vector<std::string> messages = take_error_messages();
  for (const std::string& line : lines) {
    if (line.rfind("gpu:", 0) == 0) GTEST_SKIP() << "a CUDA driver and GPU are present: " << line;
  }
  EXPECT_EQ(status, SX_STATUS_SUCCESS);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].rfind("cpu:[0-", 0), 0u) << lines[0];
  EXPECT_EQ(messages, std::vector<std::string>{kCommunicate});

  for (const char* device : {"gpu", "gpu:0"}) {
    SCOPED_TRACE(device);
    sx_dru_context_t* context = nullptr;
    EXPECT_EQ(sx_dru_context_open(device, nullptr, &context), SX_STATUS_RUNTIME_ERROR);
    EXPECT_EQ(context, nullptr);
    EXPECT_EQ(take_error_messages(), (std::vector<std::string>{kCommunicate, kStep, kStep}));
  }
  // The CPU still works in the same process.
  sx_dru_context_t* context = nullptr;
  ASSERT_EQ(sx_dru_context_open("cpu:1", nullptr, &context), SX_STATUS_SUCCESS);
  sx_dru_context_release(context);
}

TEST_F(RealRuntime, TheLibraryNeedsNoSharedCudaRuntime) {
  FILE* pipe = popen("readelf -d '" SX_TEST_LIBRARY "'", "r");
  ASSERT_NE(pipe, nullptr);
  std::vector<std::string> needed;
  char line[512];
  while (fgets(line, sizeof line, pipe) != nullptr) {
    if (strstr(line, "(NEEDED)") != nullptr) needed.emplace_back(line);
  }
  ASSERT_EQ(pclose(pipe), 0) << "readelf failed";
  ASSERT_FALSE(needed.empty()) << "no NEEDED entries read";
  for (const std::string& entry : needed) {
    EXPECT_EQ(entry.find("cuda"), std::string::npos) << entry;
    EXPECT_EQ(entry.find("libnv"), std::string::npos) << entry;
  }
}

}  // namespace
