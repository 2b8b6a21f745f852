// Output stage against a double-precision model written from its definition
// (inverse real DFT, windowed overlap-add, window-power normalisation, the
// 4-band filter, gain and fades), plus hand-checked small cases.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <random>
#include <vector>

#include "acoustic/istft.h"
#include "output_stage_model.h"

namespace {

using sx_acoustic_test::model_pcm;

struct Istft {
  sx_vesk_vocoder_istft_t* state = nullptr;
  explicit Istft(float gain) { EXPECT_EQ(sx_vesk_vocoder_istft_create(gain, &state), SX_STATUS_SUCCESS); }
  ~Istft() { sx_vesk_vocoder_istft_delete(state); }
  std::vector<int16_t> run(const std::vector<float>& input, int frames, sx_dru_context_t* context = nullptr) {
    std::vector<int16_t> out(16 * frames, 12345);
    EXPECT_EQ(sx_vesk_vocoder_istft_run(state, frames, input.data(), out.data(), context), SX_STATUS_SUCCESS);
    // The filter input stays for the next run, up to its keep size.
    if (64 * static_cast<int64_t>(frames) <= SX_VESK_VOCODER_FILTER_KEEP_BYTES) {
      EXPECT_GE(state->filter_rows, 4 * frames);
    }
    return out;
  }
};

// Every frame carries the same values: log-magnitude `a` in every bin, phase phi + 0.9 m in bin m.
std::vector<float> constant_frames(int frames, float a, float phi) {
  std::vector<float> in(72 * frames);
  for (int i = 0; i < frames; ++i)
    for (int b = 0; b < 4; ++b)
      for (int m = 0; m < 9; ++m) {
        in[72 * i + 18 * b + m] = a;
        in[72 * i + 18 * b + 9 + m] = phi + 0.9f * m;
      }
  return in;
}

TEST(Istft, StateConstants) {
  Istft s(0.25f);
  EXPECT_EQ(s.state->trim, 6);
  EXPECT_EQ(s.state->frame_samples, 16);
  EXPECT_EQ(s.state->hop, 4);
  EXPECT_EQ(s.state->fft_size, 16);
  EXPECT_EQ(s.state->bands, 4);
  EXPECT_EQ(s.state->output_gain, 0.25f);
  const float hann[9] = {0.0f, 0.0380602f, 0.1464466f, 0.3086583f, 0.5f, 0.6913417f, 0.8535534f, 0.9619398f, 1.0f};
  for (int n = 0; n < 9; ++n) EXPECT_NEAR(s.state->window[n], hann[n], 1e-7) << n;
  for (int n = 9; n < 16; ++n) EXPECT_EQ(s.state->window[n], s.state->window[16 - n]) << n;
  const int widths[4] = {16, 16, 16, 18};
  const sx_vesk_vocoder_work_buffer_t* buffers[4] = {s.state->overlap_sum, s.state->frame, s.state->window_sum,
                                                    s.state->bins};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(buffers[i]->width, widths[i]);
    EXPECT_EQ(buffers[i]->rows, 0);
  }
  EXPECT_EQ(s.state->filter_rows, 0);
}

TEST(Istft, MatchesDoubleModelOnRandomSpectra) {
  std::mt19937 gen(7);
  std::uniform_real_distribution<float> mag(-3.0f, 2.5f), phase(-3.2f, 3.2f);
  Istft s(0.5f);
  for (int frames : {1, 5, 16, 48, 64}) {
    std::vector<float> in(72 * frames);
    for (int i = 0; i < frames; ++i)
      for (int b = 0; b < 4; ++b)
        for (int m = 0; m < 9; ++m) {
          in[72 * i + 18 * b + m] = mag(gen);
          in[72 * i + 18 * b + 9 + m] = phase(gen);
        }
    const auto pcm = s.run(in, frames);
    const auto expected = model_pcm(in, frames, 0.5);
    ASSERT_EQ(pcm.size(), size_t(16 * frames));
    for (int l = 0; l < 16 * frames; ++l) ASSERT_NEAR(pcm[l], expected[l], 2.0) << "frames " << frames << " l " << l;
    EXPECT_EQ(pcm[0], 0);
    if (16 * frames > 256) {
      EXPECT_EQ(pcm.back(), 0);
    }
  }
}

TEST(Istft, SingleFrameLiesInFadeIn) {
  Istft s(1.0f);
  const auto in = constant_frames(1, 1.0f, 0.3f);
  const auto pcm = s.run(in, 1);
  const auto expected = model_pcm(in, 1, 1.0);
  ASSERT_EQ(pcm.size(), 16u);
  for (int l = 0; l < 16; ++l) EXPECT_NEAR(pcm[l], expected[l], 2.0) << l;
  EXPECT_EQ(pcm[0], 0);
}

TEST(Istft, MagnitudeLimitSaturationAndGain) {
  const int frames = 48;
  // A log-magnitude of 10 is limited to 100, like log(100) itself.
  {
    Istft s(0.1f);
    const auto big = s.run(constant_frames(frames, 10.0f, 0.7f), frames);
    const auto limit = s.run(constant_frames(frames, std::log(100.0f), 0.7f), frames);
    for (int l = 0; l < 16 * frames; ++l) ASSERT_NEAR(big[l], limit[l], 1) << l;
  }
  // At full gain the same spectrum clips to the 16-bit limits.
  {
    Istft s(1.0f);
    const auto pcm = s.run(constant_frames(frames, 4.0f, 0.0f), frames);
    const auto expected = model_pcm(constant_frames(frames, 4.0f, 0.0f), frames, 1.0);
    bool clipped_high = false, clipped_low = false;
    for (int l = 0; l < 16 * frames; ++l) {
      if (expected[l] >= 32767) {
        EXPECT_EQ(pcm[l], 32767) << l;
        clipped_high = true;
      }
      if (expected[l] <= -32768) {
        EXPECT_EQ(pcm[l], -32768) << l;
        clipped_low = true;
      }
    }
    EXPECT_TRUE(clipped_high);
    EXPECT_TRUE(clipped_low);
  }
  // Gain 0.5 halves every sample before the truncation toward zero.
  {
    const auto in = constant_frames(frames, 0.5f, 1.1f);
    Istft full(1.0f), half(0.5f);
    const auto a = full.run(in, frames);
    const auto b = half.run(in, frames);
    for (int l = 0; l < 16 * frames; ++l) ASSERT_NEAR(b[l], a[l] / 2.0, 1.0) << l;
  }
}

TEST(Istft, NanInputGivesZeroNotUndefined) {
  const int frames = 20;
  auto in = constant_frames(frames, 0.0f, 0.0f);
  for (float& v : in) v = std::nanf("");
  Istft s(0.5f);
  const auto pcm = s.run(in, frames);
  for (int16_t v : pcm) ASSERT_EQ(v, 0);
}

// Kept memory: a shorter run after a longer one reuses the filter input, and
// the result of a run does not depend on what ran before.
TEST(Istft, RunsReuseTheirMemory) {
  std::mt19937 gen(3);
  std::uniform_real_distribution<float> value(-2.0f, 2.0f);
  std::vector<float> in(72 * 40);
  for (float& v : in) v = value(gen);
  Istft fresh(0.5f), used(0.5f);
  const auto first = fresh.run(in, 17);
  used.run(in, 40);
  const int32_t* kept = used.state->filter_input;
  EXPECT_EQ(used.run(in, 17), first);
  EXPECT_EQ(used.state->filter_input, kept);
}

// A run longer than the keep size gives its filter input back at its end;
// the next run makes a new one and its samples are unchanged.
TEST(Istft, LongRunDoesNotKeepItsFilterInput) {
  const int long_frames = static_cast<int>(SX_VESK_VOCODER_FILTER_KEEP_BYTES / 64) + 1;
  const std::vector<float> in = constant_frames(long_frames, 0.3f, 0.1f);
  Istft fresh(0.5f), used(0.5f);
  const auto first = fresh.run(in, 300);
  used.run(in, long_frames);
  EXPECT_EQ(used.state->filter_input, nullptr);
  EXPECT_EQ(used.state->filter_rows, 0);
  EXPECT_EQ(used.run(in, 300), first);
  EXPECT_NE(used.state->filter_input, nullptr);
}

// Shared out over threads (runs of 256 frames or more; the shares meet
// inside the overlap-add and the filter's reach), the samples are those of
// one run on the calling thread.
TEST(Istft, SameSamplesOnEveryThreadCount) {
  std::mt19937 gen(11);
  std::uniform_real_distribution<float> value(-3.0f, 3.0f);
  const int frames = 3 * 256 + 37;
  std::vector<float> in(72 * frames);
  for (float& v : in) v = value(gen);
  Istft s(0.7f);
  const auto alone = s.run(in, frames);
  for (const char* device : {"cpu:2", "cpu:3"}) {
    SCOPED_TRACE(device);
    sx_dru_context_t* context = nullptr;
    ASSERT_EQ(sx_dru_context_open(device, nullptr, &context), SX_STATUS_SUCCESS);
    EXPECT_EQ(s.run(in, frames, context), alone);
    sx_dru_context_release(context);
  }
}

TEST(Istft, ZeroFramesWritesNothing) {
  Istft s(0.5f);
  int16_t sentinel = 7;
  EXPECT_EQ(sx_vesk_vocoder_istft_run(s.state, 0, nullptr, &sentinel, nullptr), SX_STATUS_SUCCESS);
  EXPECT_EQ(sentinel, 7);
}

}  // namespace
