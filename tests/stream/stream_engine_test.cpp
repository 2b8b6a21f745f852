#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <atomic>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "base/error.h"
#include "engine/engine.h"
#include "engine/stream.h"
#include "modelwriter/model.h"
#include "stream/stream_words.h"
#include "support/error_stack.h"
#include "support/files.h"
#include "sx_vesk.h"

using sx_test::message;
using sx_test::take_error_messages;

namespace {

struct Chunk {
  sx_status_t status;
  int32_t samples;
};

// An English engine on a generated model with one stream per test.
class Stream : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    sx_model::ModelSpec spec = sx_model::make_spec("en");
    spec.max_character_limit = 300;
    symbols_ = new std::vector<std::string>(spec.symbols());
    path_ = new std::string(sx_test::temp_path("stream_english.sx"));
    ASSERT_TRUE(sx_model::write_file(*path_, sx_model::build_model(spec).data()));
  }
  static void TearDownTestSuite() {
    std::remove(path_->c_str());
    delete path_;
    delete symbols_;
  }
  void SetUp() override {
    ASSERT_EQ(sx_vesk_init(path_->c_str(), "cpu:1", &engine_), SX_STATUS_SUCCESS);
    ASSERT_EQ(sx_vesk_synthesize_params_init(&params_), SX_STATUS_SUCCESS);
    ASSERT_EQ(sx_vesk_synthesize_params_set_random_state(params_, 7), SX_STATUS_SUCCESS);
    take_error_messages();
  }
  void TearDown() override {
    sx_vesk_synthesize_params_delete(params_);
    sx_vesk_delete(engine_);
  }

  Chunk say(sx_vesk_stream_t* stream, const char* text) {
    int32_t samples = -1;
    int16_t* pcm = nullptr;
    const sx_status_t status = sx_vesk_stream_synthesize(stream, text, &samples, &pcm);
    EXPECT_EQ(samples == 0, pcm == nullptr);
    sx_vesk_pcm_delete(pcm);
    return {status, samples};
  }
  Chunk flush(sx_vesk_stream_t* stream) {
    int32_t samples = -1;
    int16_t* pcm = nullptr;
    const sx_status_t status = sx_vesk_stream_flush(stream, &samples, &pcm);
    EXPECT_EQ(samples == 0, pcm == nullptr);
    sx_vesk_pcm_delete(pcm);
    return {status, samples};
  }
  int32_t one_shot_samples(const char* text) {
    int32_t samples = 0, count = 0;
    int16_t* pcm = nullptr;
    sx_vesk_word_alignment_t** words = nullptr;
    EXPECT_EQ(sx_vesk_synthesize(engine_, text, params_, &samples, &pcm, &count, &words), SX_STATUS_SUCCESS);
    sx_vesk_pcm_delete(pcm);
    sx_vesk_word_alignments_delete(count, words);
    return samples;
  }

  static std::string* path_;
  static std::vector<std::string>* symbols_;
  sx_vesk_t* engine_ = nullptr;
  sx_vesk_synthesize_params_t* params_ = nullptr;
};

std::string* Stream::path_ = nullptr;
std::vector<std::string>* Stream::symbols_ = nullptr;

TEST_F(Stream, OneStreamPerEngineAndNoOneShotWhileOpen) {
  sx_vesk_stream_t* stream = nullptr;
  ASSERT_EQ(sx_vesk_stream_open(engine_, params_, &stream), SX_STATUS_SUCCESS);
  sx_vesk_stream_t* second = reinterpret_cast<sx_vesk_stream_t*>(1);
  EXPECT_EQ(sx_vesk_stream_open(engine_, params_, &second), SX_STATUS_INVALID_STATE);
  EXPECT_EQ(second, nullptr);
  EXPECT_EQ(take_error_messages(), std::vector<std::string>{message(545, "An VeskStream object is currently open.")});
  const Chunk nothing = flush(stream);  // nothing pending yet
  EXPECT_EQ(nothing.status, SX_STATUS_SUCCESS);
  EXPECT_EQ(nothing.samples, 0);
  int32_t samples = 0, count = 0;
  int16_t* pcm = nullptr;
  sx_vesk_word_alignment_t** words = nullptr;
  EXPECT_EQ(sx_vesk_synthesize(engine_, "hello", params_, &samples, &pcm, &count, &words), SX_STATUS_INVALID_STATE);
  sx_vesk_stream_close(stream);
  EXPECT_GT(one_shot_samples("hello"), 0);

  // Argument checks.
  sx_error_stack_begin_call();
  EXPECT_EQ(sx_vesk_stream_open(engine_, params_, nullptr), SX_STATUS_INVALID_ARGUMENT);
  EXPECT_EQ(sx_vesk_stream_open(nullptr, params_, &stream), SX_STATUS_INVALID_ARGUMENT);
  EXPECT_EQ(sx_vesk_stream_open(engine_, nullptr, &stream), SX_STATUS_INVALID_ARGUMENT);
  EXPECT_EQ(sx_vesk_stream_synthesize(nullptr, "a", &samples, &pcm), SX_STATUS_INVALID_ARGUMENT);
  EXPECT_EQ(sx_vesk_stream_flush(nullptr, &samples, &pcm), SX_STATUS_INVALID_ARGUMENT);
  sx_vesk_stream_close(nullptr);
}

TEST_F(Stream, WordByWordThenFlush) {
  sx_vesk_stream_t* stream = nullptr;
  ASSERT_EQ(sx_vesk_stream_open(engine_, params_, &stream), SX_STATUS_SUCCESS);
  // A single word is not a phrase yet.
  Chunk first = say(stream, "hello");
  EXPECT_EQ(first.status, SX_STATUS_SUCCESS);
  EXPECT_EQ(first.samples, 0);
  int64_t total = 0;
  int chunks_with_audio = 0;
  const char* words[] = {" there", " my", " good", " old", " friend", " how", " are", " you", " doing", " today",
                         " said", " the", " man", " to", " the", " woman", " in", " the", " long", " hall"};
  for (const char* word : words) {
    const Chunk c = say(stream, word);
    ASSERT_EQ(c.status, SX_STATUS_SUCCESS) << word;
    total += c.samples;
    chunks_with_audio += c.samples > 0;
  }
  EXPECT_GT(chunks_with_audio, 0);  // phrases were spoken before the flush
  const Chunk rest = flush(stream);
  EXPECT_EQ(rest.status, SX_STATUS_SUCCESS);
  EXPECT_GT(rest.samples, 0);
  total += rest.samples;
  // The audio is as long as the durations of the voiced tokens say.
  EXPECT_EQ(total, stream->voiced_frames * 256);
  // A flush with nothing pending gives no audio; the stream stays open.
  const Chunk empty = flush(stream);
  EXPECT_EQ(empty.status, SX_STATUS_SUCCESS);
  EXPECT_EQ(empty.samples, 0);
  EXPECT_EQ(say(stream, "again and again ").status, SX_STATUS_SUCCESS);
  EXPECT_GT(flush(stream).samples, 0);
  sx_vesk_stream_close(stream);
}

TEST_F(Stream, CustomPronunciationAcrossCallsAndItsErrors) {
  ASSERT_GE(symbols_->size(), 2u);
  const std::string a = (*symbols_)[0], b = (*symbols_)[1];
  sx_vesk_stream_t* stream = nullptr;
  ASSERT_EQ(sx_vesk_stream_open(engine_, params_, &stream), SX_STATUS_SUCCESS);
  EXPECT_EQ(say(stream, "we say {tom|").status, SX_STATUS_SUCCESS);
  EXPECT_EQ(say(stream, (a + " " + b + "} now").c_str()).status, SX_STATUS_SUCCESS);
  const Chunk spoken = flush(stream);
  EXPECT_EQ(spoken.status, SX_STATUS_SUCCESS);
  EXPECT_GT(spoken.samples, 0);
  take_error_messages();

  // A fragment longer than 256 bytes is refused.
  EXPECT_EQ(say(stream, std::string("{").append(130, 'a').c_str()).status, SX_STATUS_SUCCESS);
  EXPECT_EQ(say(stream, std::string(130, 'b').c_str()).status, SX_STATUS_INVALID_ARGUMENT);
  std::vector<std::string> messages = take_error_messages();
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ(messages[0], message(544, "Custom pronunciation formatting is invalid."));
  // "{" inside an open group, and a stray "}".
  EXPECT_EQ(say(stream, "{a{").status, SX_STATUS_INVALID_ARGUMENT);
  EXPECT_EQ(say(stream, "x } y").status, SX_STATUS_INVALID_ARGUMENT);
  sx_vesk_stream_close(stream);
}

// The stream keeps a custom pronunciation whose word is a dash: it adds
// its sound, and alone it is spoken.
TEST_F(Stream, CustomPronunciationOfADashIsSpoken) {
  auto spoken = [&](const char* text) {
    sx_vesk_stream_t* stream = nullptr;
    EXPECT_EQ(sx_vesk_stream_open(engine_, params_, &stream), SX_STATUS_SUCCESS);
    const Chunk said = say(stream, text);
    EXPECT_EQ(said.status, SX_STATUS_SUCCESS) << text << ::testing::PrintToString(take_error_messages());
    const Chunk rest = flush(stream);
    EXPECT_EQ(rest.status, SX_STATUS_SUCCESS) << text;
    const int64_t voiced = stream->voiced_frames;
    sx_vesk_stream_close(stream);
    return voiced;
  };
  EXPECT_GT(spoken("{-|HH}"), 0);
  EXPECT_GT(spoken("hello {-|M AY N AH S} world"), spoken("hello world"));
}

// Held text that the next piece would take past the limit is spoken as it
// stands, and the piece is taken: no call fails for what the stream holds.
// A piece over the limit by itself fails and changes nothing.
TEST_F(Stream, HeldTextPastTheLimitIsSpokenAndThePieceTaken) {
  sx_vesk_stream_t* stream = nullptr;
  ASSERT_EQ(sx_vesk_stream_open(engine_, params_, &stream), SX_STATUS_SUCCESS);
  const std::string long_word(200, 'a');
  EXPECT_EQ(say(stream, long_word.c_str()).status, SX_STATUS_SUCCESS);
  // Held without a phrase end: 200 + 200 bytes pass the limit of 300.
  sx_test::WordRecorder words;
  EXPECT_EQ(say(stream, std::string(" ").append(199, 'b').c_str()).status, SX_STATUS_SUCCESS);
  EXPECT_EQ(words.take_all(), sx_test::Words{std::string(200, 'A')});
  EXPECT_EQ(take_error_messages(), std::vector<std::string>{});
  EXPECT_EQ(say(stream, std::string(301, 'c').c_str()).status, SX_STATUS_INVALID_ARGUMENT);
  EXPECT_EQ(take_error_messages(), std::vector<std::string>{message(541, "Maximum character limit of `300` exceeded.")});
  EXPECT_EQ(say(stream, " d").status, SX_STATUS_SUCCESS);
  EXPECT_EQ(flush(stream).status, SX_STATUS_SUCCESS);
  EXPECT_EQ(words.take_all(), (sx_test::Words{std::string(199, 'B'), "D"}));
  sx_vesk_stream_close(stream);
}

// A call that fails on text the stream cannot speak leaves the stream as
// before it, less that text: the failed piece is not kept, its error is on
// the stack, and the calls after it and the flush speak the rest of the
// reply. (Today the quote and bracket closing "$ 5" are refused, one-shot
// too; once they are read, no call fails and the reply is spoken whole.)
TEST_F(Stream, AFailedCallLeavesTheRestOfTheReplySpoken) {
  const std::vector<std::string> rest = {"THEN", "WE", "WALKED", "HOME", "."};
  for (const bool flush_at_once : {false, true}) {
    sx_vesk_stream_t* stream = nullptr;
    ASSERT_EQ(sx_vesk_stream_open(engine_, params_, &stream), SX_STATUS_SUCCESS);
    sx_test::WordRecorder words;
    int failed = 0;
    for (const char* piece : {"We ", "paid ", "(“$ ", "5”) ", "for ", "tea. "}) {
      if (say(stream, piece).status != SX_STATUS_SUCCESS) {
        ++failed;
        EXPECT_FALSE(take_error_messages().empty()) << piece;
      }
    }
    // The text held at a flush that cannot be spoken is dropped with its
    // message; the flush speaks the rest.
    if (flush_at_once) {
      EXPECT_EQ(flush(stream).status, SX_STATUS_SUCCESS);
    }
    take_error_messages();
    for (const char* piece : {"Then ", "we ", "walked ", "home."}) EXPECT_EQ(say(stream, piece).status, SX_STATUS_SUCCESS);
    EXPECT_EQ(flush(stream).status, SX_STATUS_SUCCESS);
    EXPECT_LE(failed, 1);
    const sx_test::Words all = words.take_all();
    ASSERT_GE(all.size(), rest.size());
    EXPECT_EQ(sx_test::Words(all.end() - static_cast<std::ptrdiff_t>(rest.size()), all.end()), rest)
        << sx_test::joined(all, " ");
    sx_vesk_stream_close(stream);
  }
}

TEST_F(Stream, MemoryStaysBoundedOnALongStream) {
  sx_vesk_stream_t* stream = nullptr;
  ASSERT_EQ(sx_vesk_stream_open(engine_, params_, &stream), SX_STATUS_SUCCESS);
  int32_t most_tokens = 0, most_ids = 0;
  for (int i = 0; i < 300; ++i) {
    ASSERT_EQ(say(stream, i % 10 == 9 ? "the end! " : "a long walk ").status, SX_STATUS_SUCCESS) << i;
    const sx_vesk_text_chunker_t* chunker = stream->chunker;
    most_tokens = std::max(most_tokens, chunker->pending_tokens->count + chunker->normalized_tokens->count);
    most_ids = std::max(most_ids, stream->state->pending_ids->count);
  }
  EXPECT_LE(most_tokens, 4 * SX_VESK_STREAM_CONTEXT_TOKENS);
  EXPECT_LE(most_ids, stream->state->window->keep_max_ids + 100);
  EXPECT_LE(stream->state->pending_ids->rows, 1);
  EXPECT_EQ(flush(stream).status, SX_STATUS_SUCCESS);
  sx_vesk_stream_close(stream);
}

TEST_F(Stream, DeletingTheEngineClosesItsStream) {
  sx_vesk_stream_t* stream = nullptr;
  ASSERT_EQ(sx_vesk_stream_open(engine_, params_, &stream), SX_STATUS_SUCCESS);
  EXPECT_EQ(say(stream, "some words {to").status, SX_STATUS_SUCCESS);
  sx_vesk_delete(engine_);  // the sanitizers see any leak
  engine_ = nullptr;
}

// Streams from eight threads on one engine: a call while another thread is
// inside one fails at once with INVALID_STATE (entry 900, or 545 when
// another thread's stream is open) and changes nothing, so a thread that
// retries those calls hears exactly what the same sequence gives alone.
TEST_F(Stream, ConcurrentCallersAreRefusedNotMixed) {
  const auto sequence = [&](bool retry) {
    const auto again = [&](sx_status_t status) {
      if (!retry || status != SX_STATUS_INVALID_STATE) return false;
      const std::vector<std::string> messages = take_error_messages();
      EXPECT_TRUE(messages == std::vector<std::string>{message(900, "Engine is in use by another thread.")} ||
                  messages == std::vector<std::string>{message(545, "An VeskStream object is currently open.")});
      std::this_thread::yield();
      return true;
    };
    sx_vesk_stream_t* stream = nullptr;
    sx_status_t status;
    while (again(status = sx_vesk_stream_open(engine_, params_, &stream))) {
    }
    std::vector<int16_t> heard;
    if (status != SX_STATUS_SUCCESS) {
      ADD_FAILURE() << "open: " << status;
      return heard;
    }
    for (const char* piece : {"hello there my", " good old friend,", " how are you", " today"}) {
      int32_t samples = 0;
      int16_t* pcm = nullptr;
      while (again(status = sx_vesk_stream_synthesize(stream, piece, &samples, &pcm))) {
      }
      EXPECT_EQ(status, SX_STATUS_SUCCESS);
      heard.insert(heard.end(), pcm, pcm + samples);
      sx_vesk_pcm_delete(pcm);
    }
    int32_t samples = 0;
    int16_t* pcm = nullptr;
    while (again(status = sx_vesk_stream_flush(stream, &samples, &pcm))) {
    }
    EXPECT_EQ(status, SX_STATUS_SUCCESS);
    heard.insert(heard.end(), pcm, pcm + samples);
    sx_vesk_pcm_delete(pcm);
    sx_vesk_stream_close(stream);
    return heard;
  };
  const std::vector<int16_t> alone = sequence(false);
  ASSERT_FALSE(alone.empty());
  std::atomic<int> ready{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&] {
      ready.fetch_add(1);
      while (ready.load() < 8) std::this_thread::yield();
      for (int i = 0; i < 2; ++i) EXPECT_EQ(sequence(true), alone);
    });
  }
  for (std::thread& t : threads) t.join();
}

}  // namespace
