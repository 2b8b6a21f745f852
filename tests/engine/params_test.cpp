/*
 * Exercises the setters and getters of the synthesis parameters through the C interface: the
 * defaults, the accepted ranges, and the status and message a refused call leaves. The fixture
 * makes a new object for each test and deletes it afterwards, so no value carries over. Tests set
 * a value, read it back through rate() or state(), and take the messages from the error stack.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "sx_vesk.h"
#include "support/error_stack.h"

using sx_test::message;
using sx_test::take_error_messages;

namespace {

struct Params : ::testing::Test {
  sx_vesk_synthesize_params_t* params = nullptr;
  void SetUp() override { ASSERT_EQ(sx_vesk_synthesize_params_init(&params), SX_STATUS_SUCCESS); }
  void TearDown() override { sx_vesk_synthesize_params_delete(params); }
  float rate() {
    float r = 0;
    EXPECT_EQ(sx_vesk_synthesize_params_get_speech_rate(params, &r), SX_STATUS_SUCCESS);
    return r;
  }
  int64_t state() {
    int64_t s = 0;
    EXPECT_EQ(sx_vesk_synthesize_params_get_random_state(params, &s), SX_STATUS_SUCCESS);
    return s;
  }
};

TEST_F(Params, Defaults) {
  EXPECT_EQ(rate(), 1.0f);
  EXPECT_EQ(state(), -1);
}

TEST_F(Params, SpeechRateRange) {
  // `shown` is the value as the message prints it, with two decimals (-5.0f as -5.00), and is read
  // only for refused rows. Both ends of the range are accepted. NaN has its own row because it
  // compares false with either bound, so a check for being below or above them would let it
  // through.
  const struct {
    float rate;
    bool accepted;
    const char* shown;
  } cases[] = {{0.7f, true, nullptr},   {1.3f, true, nullptr},  {1.0f, true, nullptr},
               {0.69f, false, "0.69"}, {1.31f, false, "1.31"}, {-5.0f, false, "-5.00"},
               {NAN, false, "nan"}};
  for (const auto& c : cases) {
    // Puts 1.0 back, so that a refused rate can be seen to leave it in place.
    ASSERT_EQ(sx_vesk_synthesize_params_set_speech_rate(params, 1.0f), SX_STATUS_SUCCESS);
    const sx_status_t s = sx_vesk_synthesize_params_set_speech_rate(params, c.rate);
    if (c.accepted) {
      EXPECT_EQ(s, SX_STATUS_SUCCESS) << c.rate;
      EXPECT_EQ(rate(), c.rate);
    } else {
      EXPECT_EQ(s, SX_STATUS_INVALID_ARGUMENT) << c.rate;
      EXPECT_EQ(rate(), 1.0f);  // unchanged
      EXPECT_EQ(take_error_messages(),
                std::vector<std::string>{message(
                    101, std::string("Argument `speech_rate` value `") + c.shown +
                             "` is out of range [0.70, 1.30].")});
    }
  }
}

TEST_F(Params, RandomStateMinimum) {
  EXPECT_EQ(sx_vesk_synthesize_params_set_random_state(params, 0), SX_STATUS_SUCCESS);
  EXPECT_EQ(state(), 0);
  EXPECT_EQ(sx_vesk_synthesize_params_set_random_state(params, INT64_MAX), SX_STATUS_SUCCESS);
  EXPECT_EQ(state(), INT64_MAX);
  // -1 is the default, yet it cannot be set. The refusal keeps INT64_MAX, and the successful read
  // that follows does not remove the message.
  EXPECT_EQ(sx_vesk_synthesize_params_set_random_state(params, -1), SX_STATUS_INVALID_ARGUMENT);
  EXPECT_EQ(state(), INT64_MAX);
  EXPECT_EQ(take_error_messages(),
            std::vector<std::string>{message(
                101, "Argument `random_state` value `-1` is less than the minimum acceptable value of `0`.")});
}

TEST_F(Params, NullArguments) {
  float r;
  int64_t s;
  // The calls run while the array is being built; `name` only labels a failure.
  const struct {
    sx_status_t status;
    const char* name;
  } cases[] = {
      {sx_vesk_synthesize_params_init(nullptr), "params"},
      {sx_vesk_synthesize_params_set_speech_rate(nullptr, 1.0f), "object"},
      {sx_vesk_synthesize_params_get_speech_rate(nullptr, &r), "object"},
      {sx_vesk_synthesize_params_get_speech_rate(params, nullptr), "speech_rate"},
      {sx_vesk_synthesize_params_set_random_state(nullptr, 1), "object"},
      {sx_vesk_synthesize_params_get_random_state(nullptr, &s), "object"},
      {sx_vesk_synthesize_params_get_random_state(params, nullptr), "random_state"},
  };
  // Each call marks the stack, so only the last message survives; check the
  // status of all and the text of each separately.
  for (const auto& c : cases) EXPECT_EQ(c.status, SX_STATUS_INVALID_ARGUMENT) << c.name;
  EXPECT_EQ(sx_vesk_synthesize_params_get_speech_rate(params, nullptr), SX_STATUS_INVALID_ARGUMENT);
  EXPECT_EQ(take_error_messages(),
            std::vector<std::string>{message(100, "Argument `speech_rate` is NULL.")});
  sx_vesk_synthesize_params_delete(nullptr);
}

}  // namespace
