// The forward pass: the prior's generator, durations under the speech rate,
// sample counts, determinism across calls, seeds and thread counts, and
// stream chunks.
#include <gtest/gtest.h>

#include <cmath>
#include <ctime>
#include <utility>
#include <vector>

#include "fixture.h"
#include "support/error_stack.h"

using sx_acoustic_test::Context;
using sx_acoustic_test::Model;
using sx_acoustic_test::synthesize;
using sx_acoustic_test::tiny;

namespace {

const std::vector<int32_t> kIds = {0, 3, 5, 7, 2, 11, 4, 6, 1, 9};

TEST(AcousticRng, Pcg32AndPolarDeviates) {
  struct Case {
    int64_t seed;
    uint32_t outputs[4];
    float deviates[4];
  } cases[] = {
      {0, {0x0, 0x602bf3fd, 0xe823a24e, 0x7a7ecbd9}, {0.9040705561637878f, -0.04778831824660301f, 0.4193836450576782f, 1.9475767612457275f}},
      {42, {0x0, 0x75830bbd, 0x0e6dfdb2, 0xce19afdf}, {0.8537760376930237f, 0.4940168857574463f, -1.0157431364059448f, -1.092978835105896f}},
  };
  for (const Case& c : cases) {
    sx_vesk_acoustic_rng_t rng;
    sx_vesk_acoustic_rng_seed(&rng, c.seed);
    for (uint32_t expected : c.outputs) EXPECT_EQ(sx_vesk_acoustic_rng_next32(&rng), expected) << c.seed;
    sx_vesk_acoustic_rng_seed(&rng, c.seed);
    for (float expected : c.deviates) EXPECT_FLOAT_EQ(sx_vesk_acoustic_rng_normal(&rng), expected) << c.seed;
  }
}

TEST(AcousticDurations, RoundingUnderTheRate) {
  const struct {
    float sum, rate;
    int32_t frames;
  } cases[] = {{0.4f, 1.0f, 1}, {2.5f, 1.0f, 3}, {2.6f, 1.3f, 2}, {4.0f, 0.7f, 6}, {4.0f, 1.3f, 3},
               {2.5f, 1.3f, 2}, {0.0f, 1.0f, 1}, {std::nanf(""), 1.0f, 1}, {1.0e30f, 0.7f, INT32_MAX}};
  for (const auto& c : cases) EXPECT_EQ(sx_vesk_acoustic_duration_frames(c.sum, c.rate), c.frames) << c.sum << " " << c.rate;
}

TEST(AcousticState, WindowFromTheTree) {
  Context context;
  Model model(context.get(), tiny());
  const sx_vesk_synthesis_window_t* w = model.state()->window;
  EXPECT_EQ(w->token_lookahead, 2);
  EXPECT_EQ(w->duration_context, 2);
  EXPECT_EQ(w->prior_overlap, 10);
  EXPECT_EQ(w->vocoder_context, 4);
  EXPECT_EQ(w->extra_symbol_id, -1);
  EXPECT_EQ(w->sentence_end_count, 2);
  EXPECT_EQ(w->phrase_mark_count, 1);
  EXPECT_EQ(w->first_chunk_min_ids, 30);
  EXPECT_EQ(w->keep_max_ids, 400);
  EXPECT_EQ(model.state()->prior_width, 4);
  EXPECT_EQ(model.state()->one_shot, 1);
  EXPECT_EQ(model.state()->first_chunk, 1);
  EXPECT_EQ(model.state()->pending_ids->row_length, 2000);

  sx_model::AcousticDesc bench = sx_model::acoustic_preset(sx_model::ModelSize::bench, 20, 1);
  sx_acoustic_test::Section section(context.get(), sx_model::acoustic_section(bench).data());
  ASSERT_EQ(section.status(), SX_STATUS_SUCCESS);
  EXPECT_EQ(sx_vesk_synthesis_vocoder_context(section.params()), 9);
  EXPECT_EQ(sx_vesk_synthesis_token_lookahead(section.params()), 12);
  EXPECT_EQ(sx_vesk_synthesis_duration_context(section.params()), 2);

  const char* const* end = nullptr;
  const char* const* phrase = nullptr;
  int32_t end_count = 0, phrase_count = 0;
  ASSERT_EQ(sx_vesk_synthesis_marks(0, &end, &end_count, &phrase, &phrase_count), SX_STATUS_SUCCESS);
  EXPECT_EQ(end_count, 2);
  EXPECT_EQ(phrase_count, 2);
  ASSERT_EQ(sx_vesk_synthesis_marks(6, &end, &end_count, &phrase, &phrase_count), SX_STATUS_SUCCESS);
  EXPECT_EQ(end_count, 3);
  EXPECT_EQ(phrase_count, 1);
  EXPECT_EQ(sx_vesk_synthesis_marks(8, &end, &end_count, &phrase, &phrase_count), SX_STATUS_INVALID_ARGUMENT);
}

// With the duration projection fixed, every token's sigmoid sum is known and
// the durations follow max(1, roundf(sum / rate)); the sample count is 256
// times their sum.
TEST(AcousticForward, FixedDurationsUnderTheRate) {
  const struct {
    std::vector<float> shift;
    float rate;
    int32_t frames;
  } cases[] = {
      {{20, 20, 20, 20}, 0.7f, 6}, {{20, 20, 20, 20}, 1.3f, 3}, {{20, 20, 20, 20}, 1.0f, 4},
      {{20, 20, 0, -20}, 1.0f, 3}, {{20, 20, 0, -20}, 1.3f, 2}, {{-20, -20, -20, -20}, 1.0f, 1},
  };
  Context context;
  for (const auto& c : cases) {
    auto desc = tiny();
    sx_model::acoustic_fix_durations(desc, c.shift);
    Model model(context.get(), desc);
    const auto result = synthesize(context.get(), model, kIds, c.rate);
    ASSERT_EQ(result.status, SX_STATUS_SUCCESS);
    ASSERT_EQ(result.durations.size(), kIds.size());
    for (int32_t d : result.durations) EXPECT_EQ(d, c.frames) << c.rate;
    EXPECT_EQ(result.pcm.size(), kIds.size() * 256 * c.frames);
  }
}

TEST(AcousticForward, SampleCountFollowsTheDurations) {
  Context context;
  Model model(context.get(), tiny());
  for (size_t n : {1u, 3u, 10u}) {
    const std::vector<int32_t> ids(kIds.begin(), kIds.begin() + static_cast<long>(n));
    const auto result = synthesize(context.get(), model, ids);
    ASSERT_EQ(result.status, SX_STATUS_SUCCESS);
    ASSERT_EQ(result.durations.size(), n);
    int64_t frames = 0;
    for (int32_t d : result.durations) {
      EXPECT_GE(d, 1);
      frames += d;
    }
    EXPECT_EQ(static_cast<int64_t>(result.pcm.size()), 256 * frames);
    EXPECT_EQ(result.pcm.front(), 0);  // the fade starts at 0
  }
}

TEST(AcousticForward, SameSeedSamePcmAlsoAfterAnotherRequest) {
  Context context;
  Model model(context.get(), tiny());
  const auto first = synthesize(context.get(), model, kIds, 1.0f, 42);
  const auto other = synthesize(context.get(), model, {1, 2, 3}, 1.1f, 7);
  const auto again = synthesize(context.get(), model, kIds, 1.0f, 42);
  ASSERT_EQ(first.status, SX_STATUS_SUCCESS);
  EXPECT_EQ(first.pcm, again.pcm);
  EXPECT_EQ(first.durations, again.durations);
  const auto seed0 = synthesize(context.get(), model, kIds, 1.0f, 0);
  ASSERT_EQ(seed0.status, SX_STATUS_SUCCESS);
  EXPECT_NE(seed0.pcm, first.pcm);
  bool audible = false;
  for (int16_t v : first.pcm) audible = audible || v != 0;
  EXPECT_TRUE(audible);
}

TEST(AcousticForward, ThreadCountDoesNotChangeThePcm) {
  Context one("cpu:1"), four("cpu:4");
  Model a(one.get(), tiny()), b(four.get(), tiny());
  const auto ra = synthesize(one.get(), a, kIds);
  const auto rb = synthesize(four.get(), b, kIds);
  ASSERT_EQ(ra.status, SX_STATUS_SUCCESS);
  EXPECT_EQ(ra.pcm, rb.pcm);
}

TEST(AcousticForward, ClockSeed) {
  Context context;
  Model model(context.get(), tiny());
  for (int attempt = 0; attempt < 3; ++attempt) {
    const time_t before = time(nullptr);
    const auto clock = synthesize(context.get(), model, kIds, 1.0f, -1);
    const time_t after = time(nullptr);
    if (before != after) continue;
    const auto seeded = synthesize(context.get(), model, kIds, 1.0f, static_cast<int64_t>(before));
    EXPECT_EQ(clock.pcm, seeded.pcm);
    return;
  }
}

TEST(AcousticForward, IdsOutsideTheEmbeddingAreRefused) {
  Context context;
  Model model(context.get(), tiny());
  for (int32_t bad : {-1, sx_acoustic_test::kModelIds}) {
    sx_test::take_error_messages();
    const auto result = synthesize(context.get(), model, {1, bad, 2});
    EXPECT_EQ(result.status, SX_STATUS_INVALID_ARGUMENT);
    EXPECT_TRUE(result.pcm.empty());
    EXPECT_EQ(sx_test::take_error_messages(), std::vector<std::string>{sx_test::message(101, "Argument `ids` is invalid.")});
  }
}

// The attention scores grow with the square of the token count: 16385
// tokens make 2 x 16385 x 16385 x 4 bytes in the tiny model's two heads,
// past 2^31. The pass refuses them with entry 200 before it takes a buffer
// (the 32-bit size never wraps to a small one).
TEST(AcousticForward, TokenCountBeyondTheBufferSizesIsRefused) {
  Context context;
  Model model(context.get(), tiny());
  sx_test::take_error_messages();
  auto cache = [&] {
    std::vector<std::pair<sx_dru_buffer_t, int32_t>> slots;
    for (const sx_dru_cache_slot_t& slot : context.get()->cache) slots.emplace_back(slot.buffer, slot.age);
    return slots;
  };
  const auto before = cache();
  const auto result = synthesize(context.get(), model, std::vector<int32_t>(16385, 1));
  EXPECT_EQ(result.status, SX_STATUS_OUT_OF_MEMORY);
  EXPECT_TRUE(result.pcm.empty());
  EXPECT_EQ(sx_test::take_error_messages(),
            std::vector<std::string>{sx_test::message(200, "Failed to allocate, out of memory.")});
  EXPECT_EQ(cache(), before);  // no scratch buffer was taken
}

// A stream chunk that is both first and last voices every token like a
// one-shot pass; a stream's later chunks start where the earlier ones ended.
TEST(AcousticForward, StreamChunks) {
  Context context;
  auto desc = tiny();
  sx_model::acoustic_fix_durations(desc, {20, 20, 20, 0});  // 3.5 -> 4 frames a token
  Model model(context.get(), desc);
  std::vector<int32_t> ids;
  for (int i = 0; i < 40; ++i) ids.push_back((i * 5) % sx_acoustic_test::kModelIds);
  const auto one_shot = synthesize(context.get(), model, ids);
  ASSERT_EQ(one_shot.status, SX_STATUS_SUCCESS);

  sx_vesk_synthesis_state_t* state = model.state();
  state->one_shot = 0;
  state->first_chunk = 1;
  state->last_chunk = 1;
  const auto whole = synthesize(context.get(), model, ids);
  ASSERT_EQ(whole.status, SX_STATUS_SUCCESS);
  EXPECT_EQ(whole.pcm, one_shot.pcm);

  // Three chunks over 20, 30 and 40 ids: T = 2 and d = 2, so the first
  // voices tokens [0, 16), the second [16, 26), the last [26, 40); with 4
  // frames a token, O = 10 and R = 4 the kept samples add up to the whole.
  ASSERT_EQ(sx_vesk_synthesis_state_clear_contexts(context.get(), state), SX_STATUS_SUCCESS);
  state->first_chunk = 1;
  state->last_chunk = 0;
  state->token_limit = 0;
  const std::vector<int32_t> part1(ids.begin(), ids.begin() + 20), part2(ids.begin(), ids.begin() + 30);
  const auto c1 = synthesize(context.get(), model, part1, 1.0f, 42, 18);
  ASSERT_EQ(c1.status, SX_STATUS_SUCCESS);
  EXPECT_EQ(state->token_limit, 18);
  EXPECT_EQ(state->token_count, 16);
  EXPECT_EQ(state->first_chunk, 0);
  // First chunk: 16 tokens x 4 frames, less O = 10 held back, less R = 4 trimmed.
  EXPECT_EQ(c1.pcm.size(), size_t(256 * (64 - 10 - 4)));
  const auto c2 = synthesize(context.get(), model, part2, 1.0f, 42, 28 - 14);
  ASSERT_EQ(c2.status, SX_STATUS_SUCCESS);
  EXPECT_EQ(state->dur_start, 14);
  EXPECT_EQ(state->mean_start, 16);
  EXPECT_EQ(state->dur_skip, 2);
  EXPECT_EQ(state->token_limit, 28);
  EXPECT_EQ(state->token_count, 26);
  // Middle chunk: tokens [16, 26) = 40 frames; the 2 x O prior frames added
  // in front are taken off again, and of the 2R context frames in front and
  // the R trimmed at each end the count stays 40.
  EXPECT_EQ(c2.pcm.size(), size_t(256 * 40));
  state->last_chunk = 1;
  const auto c3 = synthesize(context.get(), model, ids, 1.0f, 42, 40 - 24);
  ASSERT_EQ(c3.status, SX_STATUS_SUCCESS);
  // Last chunk: tokens [26, 40) = 56 frames, plus the O frames the first
  // chunk held back and the R the middle chunk trimmed at its end.
  EXPECT_EQ(c3.pcm.size(), size_t(256 * (56 + 10 + 4)));
  EXPECT_EQ(c1.pcm.size() + c2.pcm.size() + c3.pcm.size(), one_shot.pcm.size());
}

}  // namespace

namespace {

// A first chunk too short to leave any audio once its contexts are held back
// is "not enough yet": no samples, no durations, and the stream's state as
// it was, so that the next call starts the stream again.
TEST(AcousticForward, ShortFirstChunkIsNotEnoughYet) {
  Context context;
  auto desc = tiny();
  sx_model::acoustic_fix_durations(desc, {-20, -20, -20, -20});  // one frame a token
  Model model(context.get(), desc);
  sx_vesk_synthesis_state_t* state = model.state();
  state->one_shot = 0;
  for (size_t n : {3u, 12u}) {  // no token to voice; 8 frames, fewer than O + R + 1
    std::vector<int32_t> ids(n, 1);
    const auto result = synthesize(context.get(), model, ids);
    EXPECT_EQ(result.status, SX_STATUS_SUCCESS) << n;
    EXPECT_TRUE(result.pcm.empty()) << n;
    EXPECT_TRUE(result.durations.empty()) << n;
    EXPECT_EQ(state->first_chunk, 1);
    EXPECT_EQ(state->token_limit, 0);
    EXPECT_EQ(state->token_count, 0);
  }
  // 20 ids voice 16 frames, of which 16 - O - R are kept.
  const auto enough = synthesize(context.get(), model, std::vector<int32_t>(20, 1), 1.0f, 42, 18);
  EXPECT_EQ(enough.status, SX_STATUS_SUCCESS);
  EXPECT_EQ(enough.pcm.size(), size_t(256 * (16 - 10 - 4)));
  EXPECT_EQ(state->first_chunk, 0);
}

}  // namespace
