// The GPU listing on the stand-in runtime, on its own and in the engine's
// hardware list.
#include <optional>

#include "cuda_test_support.h"
#include "sx_vesk.h"

namespace cuda_test {
namespace {

using Listing = StandinTest;

struct Fault {
  Call call;
  int nth;
};

TEST_F(Listing, Cases) {
  const struct {
    const char* name;
    int devices;
    std::optional<Fault> fault;
    int host_allocation;  // the nth host allocation fails; 0: none
    sx_status_t status;
    std::vector<std::string> lines;
    std::vector<std::string> messages;
  } cases[] = {
      {"count unreadable", 1, Fault{Call::kGetDeviceCount, 1}, 0, SX_STATUS_SUCCESS, {}, {kCommunicate}},
      // No device: an empty list, without any allocation (one would fail).
      {"no device", 0, {}, 1, SX_STATUS_SUCCESS, {}, {}},
      {"three devices", 3, {}, 0, SX_STATUS_SUCCESS, {"gpu:0 - GPU 0", "gpu:1 - GPU 1", "gpu:2 - GPU 2"}, {}},
      {"properties of device 1", 3, Fault{Call::kGetDeviceProperties, 2}, 0, SX_STATUS_RUNTIME_ERROR, {},
       {kCommunicate}},
      {"the array", 3, {}, 1, SX_STATUS_OUT_OF_MEMORY, {}, {kNoMemory}},
      {"the second line", 3, {}, 3, SX_STATUS_OUT_OF_MEMORY, {}, {kNoMemory}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    sx_cuda_standin::reset(devices(c.devices));
    if (c.fault) sx_cuda_standin::fail(c.fault->call, c.fault->nth, cudaErrorInsufficientDriver);
    char* sentinel[1] = {};
    char** strings = sentinel;  // overwritten in every case
    int32_t count = -1;
    sx_cuda_standin::fail_host_allocation(c.host_allocation);
    EXPECT_EQ(sx_dru_cuda_list_devices(&strings, &count), c.status);
    sx_cuda_standin::fail_host_allocation(0);
    EXPECT_EQ(take_error_messages(), c.messages);
    expect_errors_read(sx_cuda_standin::calls());
    ASSERT_EQ(count, (int32_t)c.lines.size());
    if (c.lines.empty()) {
      EXPECT_EQ(strings, nullptr);
    }
    std::vector<std::string> lines(strings, strings + count);
    EXPECT_EQ(lines, c.lines);
    sx_dru_cuda_free_device_list(strings, count);
  }
  sx_dru_cuda_free_device_list(nullptr, 3);
}

TEST_F(Listing, TheHardwareListAddsTheGpusAfterTheCpu) {
  sx_cuda_standin::reset(devices(2));
  char** lines = nullptr;
  int32_t count = 0;
  ASSERT_EQ(sx_vesk_list_hardware_devices(&lines, &count), SX_STATUS_SUCCESS);
  ASSERT_EQ(count, 3);
  EXPECT_EQ(std::string(lines[0]).rfind("cpu:[0-", 0), 0u) << lines[0];
  EXPECT_STREQ(lines[1], "gpu:0 - GPU 0");
  EXPECT_STREQ(lines[2], "gpu:1 - GPU 1");
  sx_vesk_free_hardware_devices(lines, count);

  // Without a usable driver: the CPU alone, with 820 left on the stack.
  sx_cuda_standin::fail(Call::kGetDeviceCount, 1, cudaErrorInsufficientDriver);
  ASSERT_EQ(sx_vesk_list_hardware_devices(&lines, &count), SX_STATUS_SUCCESS);
  ASSERT_EQ(count, 1);
  EXPECT_EQ(std::string(lines[0]).rfind("cpu:[0-", 0), 0u) << lines[0];
  sx_vesk_free_hardware_devices(lines, count);
  EXPECT_EQ(take_error_messages(), std::vector<std::string>{kCommunicate});

  // A failing GPU listing ends the whole call.
  sx_cuda_standin::fail(Call::kGetDeviceProperties, 1, cudaErrorInsufficientDriver);
  EXPECT_EQ(sx_vesk_list_hardware_devices(&lines, &count), SX_STATUS_RUNTIME_ERROR);
  EXPECT_EQ(take_error_messages(), (std::vector<std::string>{kCommunicate, message(800, "Sorvantix Error.")}));
}

}  // namespace
}  // namespace cuda_test
