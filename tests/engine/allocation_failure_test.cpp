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

  // Open, two pieces, flush and close.
  const int64_t stream = fail_each_allocation(
      [&] {
        sx_vesk_stream_t* stream = nullptr;
        sx_status_t s = sx_vesk_stream_open(engine, params_, &stream);
        int32_t samples = 0;
        int16_t* pcm = nullptr;
        for (const char* piece : {"Hello world, how", " are you?"}) {
          if (s == SX_STATUS_SUCCESS) s = sx_vesk_stream_synthesize(stream, piece, &samples, &pcm);
          if (s == SX_STATUS_SUCCESS) sx_vesk_pcm_delete(pcm);
          else EXPECT_EQ(pcm, nullptr);
        }
        if (s == SX_STATUS_SUCCESS) s = sx_vesk_stream_flush(stream, &samples, &pcm);
        if (s == SX_STATUS_SUCCESS) sx_vesk_pcm_delete(pcm);
        sx_vesk_stream_close(stream);
        return s;
      },
      [&](sx_status_t s) {
        expect_out_of_memory(s);
        EXPECT_EQ(speak(engine, &status), alone);
      });
  EXPECT_GE(synthesis, 1);  // the scratch cache is warm: only the durations are new
  EXPECT_GE(stream, 1);
  sx_vesk_delete(engine);
}

}  // namespace
