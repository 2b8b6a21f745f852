/*
 * Checks the library calls that need no engine: the version and sample rate constants, and the
 * list of hardware devices with its release and its errors for null arguments.
 */
#include <gtest/gtest.h>

#include <string>

#include "base/error.h"
#include "support/error_stack.h"
#include "sx_vesk.h"

using sx_test::message;
using sx_test::take_error_messages;

namespace {

TEST(Info, Constants) {
  EXPECT_STREQ(sx_vesk_version(), "2.0.0");
  // The header's numbers, its string and the library agree.
  const std::string numbers = std::to_string(SX_VESK_VERSION_MAJOR) + "." + std::to_string(SX_VESK_VERSION_MINOR) +
                              "." + std::to_string(SX_VESK_VERSION_PATCH);
  EXPECT_EQ(numbers, SX_VESK_VERSION_STRING);
  EXPECT_STREQ(sx_vesk_version(), SX_VESK_VERSION_STRING);
  EXPECT_EQ(sx_sample_rate(), 16000);
}

TEST(Info, HardwareDevices) {
  char** devices = nullptr;
  // Starting at -1 means a call that leaves the count unset fails the check below.
  int32_t count = -1;
  ASSERT_EQ(sx_vesk_list_hardware_devices(&devices, &count), SX_STATUS_SUCCESS);
  // This machine has a CPU and may have no GPU.
  ASSERT_GE(count, 1);
  // A search from the end limited to position 0 matches just a prefix, so the first device has to
  // be the CPU.
  EXPECT_EQ(std::string(devices[0]).rfind("cpu:[0-", 0), 0u) << devices[0];
  EXPECT_NE(std::string(devices[0]).find(" - CPU ("), std::string::npos) << devices[0];
  sx_vesk_free_hardware_devices(devices, count);
  // A null list is accepted even with a count that is not zero.
  sx_vesk_free_hardware_devices(nullptr, 3);

  sx_error_stack_begin_call();
  // Taking the messages here drops leftovers, so the final comparison sees just those of the two
  // failing calls, in call order.
  take_error_messages();
  sx_error_stack_begin_call();
  EXPECT_EQ(sx_vesk_list_hardware_devices(nullptr, &count), SX_STATUS_INVALID_ARGUMENT);
  EXPECT_EQ(sx_vesk_list_hardware_devices(&devices, nullptr), SX_STATUS_INVALID_ARGUMENT);
  EXPECT_EQ(take_error_messages(),
            (std::vector<std::string>{message(100, "Argument `hardware_devices` is NULL."),
                                      message(100, "Argument `num_hardware_devices` is NULL.")}));
}

}  // namespace
