// A stream fed a chain of spaced terms and signs that never ends a clause
// (`1 - 1 - 1 …`), or a run of another shape that ends no phrase (`~1 ~1 …`,
// `1:1 1:1 …`, `$1,000–$2,000 …`), a byte a call: the search finds no phrase end in it, so
// the held text is handed on each time it would pass the model's character
// limit. Of the text handed on the stream keeps a few tokens of left
// context only, so a call's work is bounded by the text it holds and the
// work of the whole stream grows with its length alone.
//
// The work is counted, not timed: the library's allocations (every token
// tokenised, classified or copied takes some). Once the first hand-over has
// given the stream its left context, every stretch of the chain as long as
// the next costs as much; work that grows with everything fed so far costs
// more with each stretch.
#include <gtest/gtest.h>
#include <stdint.h>

#include <string.h>

#include <algorithm>
#include <string>

#include "base/memory.h"
#include "engine/stream.h"
#include "support/error_stack.h"
#include "support/generated_engine.h"
#include "sx_vesk.h"

namespace {

// A small limit makes many hand-overs in a short text.
constexpr int32_t kLimit = 64;

struct Row {
  const char* language;
  const char* term;  // the chain repeats it
};

// Chains the search never cuts (a chain of `+` or `×` it does cut), and
// runs of other shapes that end no phrase: "~" before numbers, colon
// pairs, ranges of amounts.
const Row kRows[] = {
    {"en", "1 - "}, {"en", "a - "}, {"it", "12 - "}, {"ko", "1 - "}, {"ja", "1 - "},
    {"en", "~1 "},  {"en", "1:1 "}, {"en", "$1,000–$2,000 "},       {"ko", "~1 "},
    {"ko", "1:1 "}, {"ja", "~1 "},  {"ja", "1:1 "},
};

// Speaks what the stream holds, closes it and deletes its engine.
void flush_and_close(sx_vesk_stream_t* stream, sx_vesk_t* engine, const std::string& name) {
  int32_t n = 0;
  int16_t* pcm = nullptr;
  EXPECT_EQ(sx_vesk_stream_flush(stream, &n, &pcm), SX_STATUS_SUCCESS) << name;
  sx_vesk_pcm_delete(pcm);
  sx_vesk_stream_close(stream);
  sx_test::take_error_messages();
  sx_vesk_delete(engine);
}

TEST(UnsettledChainWork, EachStretchCostsAlike) {
  sx_vesk_synthesize_params_t* params = nullptr;
  ASSERT_EQ(sx_vesk_synthesize_params_init(&params), SX_STATUS_SUCCESS);
  for (const Row& row : kRows) {
    // Tokens of one frame each: the audio's length only costs time here.
    sx_model::ModelSpec spec = sx_test::words_spec(row.language);
    spec.max_character_limit = kLimit;
    sx_vesk_t* engine = sx_test::generated_engine(spec);
    ASSERT_NE(engine, nullptr) << row.language << ": " << ::testing::PrintToString(sx_test::take_error_messages());
    const std::string name = std::string(row.language) + " \"" + row.term + "…\"";
    std::string text;
    while (text.size() < 16 * static_cast<size_t>(kLimit)) text += row.term;
    sx_vesk_stream_t* stream = nullptr;
    ASSERT_EQ(sx_vesk_stream_open(engine, params, &stream), SX_STATUS_SUCCESS) << name;
    // Armed past any count reached, the allocation hook counts and fails none.
    sx_vesk_test_fail_allocation(INT64_MAX);
    int failed = 0;
    int32_t most_tokens = 0, samples = 0;
    int64_t counted_at[17] = {};  // allocations before each stretch of kLimit bytes
    for (size_t at = 0; at < text.size(); ++at) {
      if (at % kLimit == 0) counted_at[at / kLimit] = sx_vesk_test_allocations();
      const char piece[2] = {text[at], '\0'};
      int32_t n = 0;
      int16_t* pcm = nullptr;
      if (sx_vesk_stream_synthesize(stream, piece, &n, &pcm) != SX_STATUS_SUCCESS) ++failed;
      sx_vesk_pcm_delete(pcm);
      samples += n;
      most_tokens = std::max(most_tokens, stream->chunker->pending_tokens->count);
    }
    counted_at[16] = sx_vesk_test_allocations();
    sx_vesk_test_fail_allocation(0);
    EXPECT_EQ(failed, 0) << name << ": " << ::testing::PrintToString(sx_test::take_error_messages());
    EXPECT_GT(samples, 0) << name << ": the held text is spoken as it passes the limit";
    // The held text and the left context: every held token has a byte at
    // least, the analyser's spaces between units aside.
    EXPECT_LE(most_tokens, 2 * kLimit + SX_VESK_STREAM_CONTEXT_TOKENS) << name;
    // Four stretches early on and the last four.
    const int64_t early = counted_at[8] - counted_at[4];
    const int64_t late = counted_at[16] - counted_at[12];
    ASSERT_GT(early, 0) << name;
    EXPECT_LT(static_cast<double>(late) / static_cast<double>(early), 1.25)
        << name << ": " << early << " allocations for bytes " << 4 * kLimit << "-" << 8 * kLimit << ", " << late
        << " for " << 12 * kLimit << "-" << 16 * kLimit;
    flush_and_close(stream, engine, name);
  }
  sx_vesk_synthesize_params_delete(params);
}

// A glued run of signed amounts with no space and no phrase end, up to the
// model's own character limit: the held text is one word of ever more
// pieces, and every call cuts and types it again, so a call's work is
// bounded by the limit only if it grows with the text held, not with its
// square (each piece of the word copying or comparing the whole word).
// Pieces of a few bytes keep the calls few; the work is counted as the
// library's allocations.
TEST(UnsettledChainWork, GluedRunCostsByTheHeldText) {
  constexpr size_t kPiece = 20;
  sx_vesk_synthesize_params_t* params = nullptr;
  ASSERT_EQ(sx_vesk_synthesize_params_init(&params), SX_STATUS_SUCCESS);
  for (const char* language : {"en", "ko", "ja"}) {
    sx_vesk_t* engine = sx_test::words_engine(language);
    ASSERT_NE(engine, nullptr) << language << ": " << ::testing::PrintToString(sx_test::take_error_messages());
    int32_t limit = 0;
    ASSERT_EQ(sx_vesk_max_character_limit(engine, &limit), SX_STATUS_SUCCESS);
    std::string text;
    while (text.size() + 9 < static_cast<size_t>(limit)) text += "-$1,500.5";
    sx_vesk_stream_t* stream = nullptr;
    ASSERT_EQ(sx_vesk_stream_open(engine, params, &stream), SX_STATUS_SUCCESS) << language;
    sx_vesk_test_fail_allocation(INT64_MAX);
    int failed = 0;
    int64_t half = 0, full = 0;  // allocations of five calls
    for (size_t at = 0; at < text.size(); at += kPiece) {
      const std::string piece = text.substr(at, kPiece);
      const int64_t before = sx_vesk_test_allocations();
      int32_t n = 0;
      int16_t* pcm = nullptr;
      if (sx_vesk_stream_synthesize(stream, piece.c_str(), &n, &pcm) != SX_STATUS_SUCCESS) ++failed;
      sx_vesk_pcm_delete(pcm);
      const int64_t work = sx_vesk_test_allocations() - before;
      const size_t held = at + piece.size();
      if (held > text.size() / 2 - 5 * kPiece && held <= text.size() / 2) half += work;
      if (held > text.size() - 5 * kPiece) full += work;
    }
    sx_vesk_test_fail_allocation(0);
    EXPECT_EQ(failed, 0) << language << ": " << ::testing::PrintToString(sx_test::take_error_messages());
    ASSERT_GT(half, 0) << language;
    // Twice the held text costs about twice as much (four times where each
    // piece works over the whole word).
    EXPECT_LT(static_cast<double>(full) / static_cast<double>(half), 3.0)
        << language << ": " << half << " allocations for five calls holding half a run, " << full
        << " for five holding all of it";
    flush_and_close(stream, engine, language);
  }
  sx_vesk_synthesize_params_delete(params);
}

// The same chains and runs, and their Korean and Japanese forms, held up
// to some hundreds of bytes with no phrase end, a byte a call. A call's
// work still grows with the text held (the held text is tokenised and typed
// again with each piece, and read once more after each new whole word),
// but a call reads it only a few times: each end the cut checks try reads
// the held text before it and after it, and those readings are kept from
// one call to the next, so the ends tried do not multiply the work.
// Counted against the allocations of speaking the same text in one call,
// which reads it once: some ten times as many a call where every end tried
// reads the text afresh.
TEST(UnsettledChainWork, CallsReadTheHeldTextAFewTimes) {
  const Row rows[] = {
      {"en", "~1 "},  {"en", "1:1 "}, {"en", "$1,000–$2,000 "}, {"en", "1 - "}, {"ko", "~1 "},
      {"ko", "1:1 "}, {"ko", "1 - "}, {"ko", "$1,000–$2,000 "}, {"ja", "~1 "}, {"ja", "1 - "},
      {"ja", "1:1 "}, {"ja", "$1,000–$2,000 "},
  };
  constexpr size_t kCalls = 30;  // the calls counted, a byte each
  constexpr size_t kPiece = 20;
  constexpr size_t kHeld = 480;  // bytes held at the counted calls, about
  sx_vesk_synthesize_params_t* params = nullptr;
  ASSERT_EQ(sx_vesk_synthesize_params_init(&params), SX_STATUS_SUCCESS);
  for (const Row& row : rows) {
    sx_model::ModelSpec spec = sx_test::words_spec(row.language);
    spec.max_character_limit = kHeld + 32;
    sx_vesk_t* engine = sx_test::generated_engine(spec);
    ASSERT_NE(engine, nullptr) << row.language << ": " << ::testing::PrintToString(sx_test::take_error_messages());
    const std::string name = std::string(row.language) + " \"" + row.term + "…\"";
    std::string text;  // whole terms
    while (text.size() + strlen(row.term) <= kHeld) text += row.term;
    sx_vesk_test_fail_allocation(INT64_MAX);
    int64_t before = sx_vesk_test_allocations();
    {
      int32_t n = 0, count = 0;
      int16_t* pcm = nullptr;
      sx_vesk_word_alignment_t** alignments = nullptr;
      ASSERT_EQ(sx_vesk_synthesize(engine, text.c_str(), params, &n, &pcm, &count, &alignments), SX_STATUS_SUCCESS)
          << name;
      sx_vesk_pcm_delete(pcm);
      sx_vesk_word_alignments_delete(count, alignments);
    }
    const int64_t once = sx_vesk_test_allocations() - before;
    sx_vesk_stream_t* stream = nullptr;
    ASSERT_EQ(sx_vesk_stream_open(engine, params, &stream), SX_STATUS_SUCCESS) << name;
    int failed = 0;
    // The text up to the counted calls in pieces of a few bytes (fewer
    // calls), then a byte a call.
    for (size_t at = 0, step = 0; at + kCalls < text.size(); at += step) {
      step = std::min<size_t>(kPiece, text.size() - kCalls - at);
      const std::string piece = text.substr(at, step);
      int32_t n = 0;
      int16_t* pcm = nullptr;
      if (sx_vesk_stream_synthesize(stream, piece.c_str(), &n, &pcm) != SX_STATUS_SUCCESS) ++failed;
      sx_vesk_pcm_delete(pcm);
    }
    before = sx_vesk_test_allocations();
    for (size_t at = text.size() - kCalls; at < text.size(); ++at) {
      const char piece[2] = {text[at], '\0'};
      int32_t n = 0;
      int16_t* pcm = nullptr;
      if (sx_vesk_stream_synthesize(stream, piece, &n, &pcm) != SX_STATUS_SUCCESS) ++failed;
      sx_vesk_pcm_delete(pcm);
    }
    const double per_call = static_cast<double>(sx_vesk_test_allocations() - before) / kCalls;
    sx_vesk_test_fail_allocation(0);
    EXPECT_EQ(failed, 0) << name << ": " << ::testing::PrintToString(sx_test::take_error_messages());
    EXPECT_LT(per_call, 3.0 * static_cast<double>(once))
        << name << ": " << per_call << " allocations a call holding " << text.size() << " bytes, " << once
        << " to speak them in one call";
    flush_and_close(stream, engine, name);
  }
  sx_vesk_synthesize_params_delete(params);
}

// The ids of held text handed on at the limit come to the id buffer in
// lumps larger than one trim of it takes where no sentence end or mark gives
// a cut: the buffer must still keep no more than its most and a lump, not
// grow with every lump (the forward pass reads all of it at every chunk).
TEST(UnsettledChainWork, IdBufferStaysBounded) {
  constexpr int32_t kLumpLimit = 700;  // a hand-over gives some 350 ids
  sx_vesk_t* engine = sx_test::generated_engine("en", "cpu:1", sx_model::ModelSize::tiny, kLumpLimit);
  ASSERT_NE(engine, nullptr) << ::testing::PrintToString(sx_test::take_error_messages());
  sx_vesk_synthesize_params_t* params = nullptr;
  ASSERT_EQ(sx_vesk_synthesize_params_init(&params), SX_STATUS_SUCCESS);
  sx_vesk_stream_t* stream = nullptr;
  ASSERT_EQ(sx_vesk_stream_open(engine, params, &stream), SX_STATUS_SUCCESS);
  const char* const piece = "1 - 1 - 1 - 1 - 1 - 1 - 1 - 1 - 1 - 1 - ";
  const int32_t calls = 12 * kLumpLimit / static_cast<int32_t>(strlen(piece));  // twelve hand-overs
  int32_t early = 0, late = 0;
  for (int32_t i = 0; i < calls; ++i) {
    int32_t n = 0;
    int16_t* pcm = nullptr;
    ASSERT_EQ(sx_vesk_stream_synthesize(stream, piece, &n, &pcm), SX_STATUS_SUCCESS) << i;
    sx_vesk_pcm_delete(pcm);
    const int32_t ids = stream->state->pending_ids->count;
    if (i >= calls / 3 && i < 2 * calls / 3) early = std::max(early, ids);
    if (i >= 2 * calls / 3) late = std::max(late, ids);
  }
  EXPECT_GT(early, 0);
  // The lumps differ a little as the pieces fall, and so do the highs.
  EXPECT_LT(late, early + early / 4) << "the id buffer grows with the text: " << early << " ids at the most in the "
                                     << "middle third, " << late << " in the last";
  int32_t n = 0;
  int16_t* pcm = nullptr;
  EXPECT_EQ(sx_vesk_stream_flush(stream, &n, &pcm), SX_STATUS_SUCCESS);
  sx_vesk_pcm_delete(pcm);
  sx_vesk_stream_close(stream);
  sx_vesk_synthesize_params_delete(params);
  sx_vesk_delete(engine);
}

}  // namespace
