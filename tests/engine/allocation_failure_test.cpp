// Every allocation the library makes on a path (its allocation path,
// base/memory.h: the engine, readers, text front end and compute context)
// is failed in turn:
// the path reports OUT_OF_MEMORY with "Failed to allocate, out of memory.",
// clears its outputs, leaves nothing allocated (the leak checker sees it)
// and leaves an engine that existed before it usable.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "base/memory.h"
#include "modelwriter/languages.h"
#include "modelwriter/model.h"
#include "support/error_stack.h"
#include "support/files.h"
#include "sx_vesk.h"

using sx_test::take_error_messages;

namespace {

bool mentions_out_of_memory(const std::vector<std::string>& messages) {
  for (const std::string& m : messages) {
    if (m.find("Failed to allocate, out of memory.") != std::string::npos) return true;
  }
  return false;
}

// Runs `path` with its n-th context allocation failing, n = 1, 2, ... until
// a run needs fewer allocations than n; `check` sees each failing run's
// status. Returns the number of allocations of the path.
int64_t fail_each_allocation(const std::function<sx_status_t()>& path,
                             const std::function<void(sx_status_t)>& check) {
  for (int64_t n = 1;; ++n) {
    SCOPED_TRACE("allocation " + std::to_string(n));
    sx_vesk_test_fail_allocation(n);
    const sx_status_t status = path();
    const bool reached = sx_vesk_test_allocations() >= n;
    sx_vesk_test_fail_allocation(0);
    if (!reached) {
      EXPECT_EQ(status, SX_STATUS_SUCCESS);
      return n - 1;
    }
    check(status);
    if (::testing::Test::HasFailure()) return n;
  }
}

class AllocationFailure : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    path_ = new std::string(sx_test::temp_path("allocation_english.sx"));
    sx_model::ModelSpec spec = sx_model::make_spec("en");
    ASSERT_TRUE(sx_model::write_file(*path_, sx_model::build_model(spec).data()));
  }
  static void TearDownTestSuite() {
    std::remove(path_->c_str());
    delete path_;
  }
  void SetUp() override {
    ASSERT_EQ(sx_vesk_synthesize_params_init(&params_), SX_STATUS_SUCCESS);
    ASSERT_EQ(sx_vesk_synthesize_params_set_random_state(params_, 5), SX_STATUS_SUCCESS);
  }
  void TearDown() override { sx_vesk_synthesize_params_delete(params_); }

  std::vector<int16_t> speak(sx_vesk_t* engine, sx_status_t* status) {
    int32_t samples = -1, count = -1;
    int16_t* pcm = reinterpret_cast<int16_t*>(1);
    sx_vesk_word_alignment_t** words = reinterpret_cast<sx_vesk_word_alignment_t**>(1);
    *status = sx_vesk_synthesize(engine, "Hello world, how are you?", params_, &samples, &pcm, &count, &words);
    std::vector<int16_t> heard;
    if (*status != SX_STATUS_SUCCESS) {
      EXPECT_EQ(samples, 0);
      EXPECT_EQ(pcm, nullptr);
      EXPECT_EQ(count, 0);
      EXPECT_EQ(words, nullptr);
      return heard;
    }
    heard.assign(pcm, pcm + samples);
    sx_vesk_pcm_delete(pcm);
    sx_vesk_word_alignments_delete(count, words);
    return heard;
  }

  static std::string* path_;
  sx_vesk_synthesize_params_t* params_ = nullptr;
};

std::string* AllocationFailure::path_ = nullptr;

void expect_out_of_memory(sx_status_t status) {
  EXPECT_EQ(status, SX_STATUS_OUT_OF_MEMORY);
  const std::vector<std::string> messages = take_error_messages();
  EXPECT_TRUE(mentions_out_of_memory(messages)) << ::testing::PrintToString(messages);
}

// Runs a stream (open, the pieces, a flush) and returns what it spoke. With
// `fail`, every call fails at its first allocation, is tried again failing
// at its second, and so on until it succeeds; `failures` counts the failed
// tries. A failed call changes nothing, so each try starts from the same
// stream, every failure point of every call is retried, and the stream is
// heard exactly as without failures.
std::vector<int16_t> stream_retried(sx_vesk_t* engine, const sx_vesk_synthesize_params_t* params,
                                    const std::vector<const char*>& pieces, bool fail, int64_t* failures) {
  std::vector<int16_t> heard;
  const auto until_done = [&](const std::function<sx_status_t()>& call) {
    for (int64_t n = 1;; ++n) {
      SCOPED_TRACE("allocation " + std::to_string(n));
      sx_vesk_test_fail_allocation(fail ? n : 0);
      const sx_status_t s = call();
      const bool reached = fail && sx_vesk_test_allocations() >= n;
      sx_vesk_test_fail_allocation(0);
      if (!reached) {
        EXPECT_EQ(s, SX_STATUS_SUCCESS);
        return s == SX_STATUS_SUCCESS;
      }
      expect_out_of_memory(s);
      if (s != SX_STATUS_OUT_OF_MEMORY) return false;
      ++*failures;
    }
  };
  const auto speak_piece = [&](sx_vesk_stream_t* stream, const char* piece) {
    return until_done([&] {
      int32_t samples = -1;
      int16_t* pcm = reinterpret_cast<int16_t*>(1);
      const sx_status_t s = piece != nullptr ? sx_vesk_stream_synthesize(stream, piece, &samples, &pcm)
                                             : sx_vesk_stream_flush(stream, &samples, &pcm);
      if (s == SX_STATUS_SUCCESS) {
        heard.insert(heard.end(), pcm, pcm + samples);
        sx_vesk_pcm_delete(pcm);
      } else {
        EXPECT_EQ(samples, 0);
        EXPECT_EQ(pcm, nullptr);
      }
      return s;
    });
  };
  sx_vesk_stream_t* stream = nullptr;
  if (!until_done([&] { return sx_vesk_stream_open(engine, params, &stream); })) return heard;
  bool done = true;
  for (const char* piece : pieces) {
    done = done && speak_piece(stream, piece);
  }
  if (done) speak_piece(stream, nullptr);
  sx_vesk_stream_close(stream);
  return heard;
}


TEST_F(AllocationFailure, EngineCreation) {
  const int64_t allocations = fail_each_allocation(
      [&] {
        sx_vesk_t* engine = reinterpret_cast<sx_vesk_t*>(1);
        const sx_status_t status = sx_vesk_init(path_->c_str(), "cpu:1", &engine);
        if (status == SX_STATUS_SUCCESS) sx_vesk_delete(engine);
        else EXPECT_EQ(engine, nullptr);
        return status;
      },
      expect_out_of_memory);
  EXPECT_GT(allocations, 10);
}

// The writer's model of every language with a front end, read back by
// engine creation: the record readers, the lexicon with its noun lists,
// the analyser data and the normaliser set-up of each.
TEST_F(AllocationFailure, EveryLanguageModelReadBack) {
  int languages = 0;
  for (const sx_model::LanguageData& language : sx_model::all_languages()) {
    if (language.code == "en") continue;  // EngineCreation
    const std::string path = sx_test::temp_path("allocation_" + language.code + ".sx");
    ASSERT_TRUE(sx_model::write_file(path, sx_model::build_model(sx_model::make_spec(language.code)).data()));
    sx_vesk_t* engine = nullptr;
    ASSERT_EQ(sx_vesk_init(path.c_str(), "cpu:1", &engine), SX_STATUS_SUCCESS)
        << language.code << ::testing::PrintToString(take_error_messages());
    sx_vesk_delete(engine);
    SCOPED_TRACE(language.code);
    ++languages;
    fail_each_allocation(
        [&] {
          sx_vesk_t* e = reinterpret_cast<sx_vesk_t*>(1);
          const sx_status_t status = sx_vesk_init(path.c_str(), "cpu:1", &e);
          if (status == SX_STATUS_SUCCESS) sx_vesk_delete(e);
          else EXPECT_EQ(e, nullptr);
          return status;
        },
        expect_out_of_memory);
    std::remove(path.c_str());
    if (HasFailure()) return;
  }
  EXPECT_EQ(languages, 7);  // every language but English, Japanese with its analyser
}

TEST_F(AllocationFailure, SynthesisAndStream) {
  sx_vesk_t* engine = nullptr;
  ASSERT_EQ(sx_vesk_init(path_->c_str(), "cpu:1", &engine), SX_STATUS_SUCCESS);
  sx_status_t status;
  const std::vector<int16_t> alone = speak(engine, &status);
  ASSERT_EQ(status, SX_STATUS_SUCCESS);

  const int64_t synthesis = fail_each_allocation(
      [&] {
        sx_status_t s;
        speak(engine, &s);
        return s;
      },
      [&](sx_status_t s) {
        expect_out_of_memory(s);
        EXPECT_EQ(speak(engine, &status), alone);  // the engine still works
      });

  // A stream whose calls are retried after every failure point (see
  // stream_retried), a forward pass in a piece and in the flush.
  const std::vector<const char*> pieces = {"Hello world, how are you today, my go",
                                           "od old friend, and how is your mother", " now"};
  int64_t stream_failures = 0;
  const std::vector<int16_t> clean = stream_retried(engine, params_, pieces, false, &stream_failures);
  ASSERT_FALSE(clean.empty());
  EXPECT_EQ(stream_retried(engine, params_, pieces, true, &stream_failures), clean);
  EXPECT_EQ(speak(engine, &status), alone);
  EXPECT_GE(synthesis, 1);  // the scratch cache is warm: only the durations are new
  EXPECT_GT(stream_failures, 100);
  sx_vesk_delete(engine);
}

// The same retried stream in Japanese, whose tokeniser holds text and its
// last words between calls.
TEST_F(AllocationFailure, JapaneseStreamRetried) {
  const std::string path = sx_test::temp_path("allocation_stream_ja.sx");
  ASSERT_TRUE(sx_model::write_file(path, sx_model::build_model(sx_model::make_spec("ja")).data()));
  sx_vesk_t* engine = nullptr;
  ASSERT_EQ(sx_vesk_init(path.c_str(), "cpu:1", &engine), SX_STATUS_SUCCESS);
  const std::vector<const char*> pieces = {"私は猫で", "す。東京都に行", "く。"};
  int64_t failures = 0;
  const std::vector<int16_t> clean = stream_retried(engine, params_, pieces, false, &failures);
  ASSERT_FALSE(clean.empty());
  EXPECT_EQ(stream_retried(engine, params_, pieces, true, &failures), clean);
  EXPECT_GT(failures, 100);
  sx_vesk_delete(engine);
  std::remove(path.c_str());
}

}  // namespace
