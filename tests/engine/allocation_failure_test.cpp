// Every allocation the library makes on a path is failed in turn: those of
// its allocation path (base/memory.h: the engine, readers, text front end and
// compute context) and every C++ `new` (the test programs' allocation
// functions, support/operator_new.cpp: the analyser, the phonemiser's lists,
// the stream's text). The path reports OUT_OF_MEMORY with "Failed to
// allocate, out of memory.", clears its outputs, leaves nothing allocated
// (the leak checker sees it) and leaves an engine that existed before it
// usable, giving the clean result when tried again.
//
// While a failure is armed only library calls run: the test's own strings and
// vectors are made before arming and after disarming, so no failure lands in
// the test.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>
#include <utility>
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

void expect_out_of_memory(sx_status_t status) {
  EXPECT_EQ(status, SX_STATUS_OUT_OF_MEMORY);
  const std::vector<std::string> messages = take_error_messages();
  EXPECT_TRUE(mentions_out_of_memory(messages)) << ::testing::PrintToString(messages);
}

// Runs `armed` (library calls only) with its n-th allocation failing, n = 1,
// 2, ... until a run needs fewer allocations than n. After each run, with
// nothing failing any more, `after` sees its status and whether the failure
// was reached (it frees what a successful run handed out). Returns the number
// of allocations of the path.
int64_t fail_each_allocation(const std::function<sx_status_t()>& armed,
                             const std::function<void(sx_status_t, bool)>& after) {
  for (int64_t n = 1;; ++n) {
    SCOPED_TRACE("allocation " + std::to_string(n));
    sx_vesk_test_fail_allocation(n);
    const sx_status_t status = armed();
    const bool reached = sx_vesk_test_allocations() >= n;
    sx_vesk_test_fail_allocation(0);
    after(status, reached);
    if (!reached) {
      EXPECT_EQ(status, SX_STATUS_SUCCESS);
      return n - 1;
    }
    if (::testing::Test::HasFailure()) return n;
  }
}

// Engine creation from `path` with each allocation failing in turn; returns
// the number of allocations.
int64_t fail_each_creation_allocation(const std::string& path) {
  sx_vesk_t* engine = nullptr;
  return fail_each_allocation(
      [&] {
        engine = reinterpret_cast<sx_vesk_t*>(1);
        return sx_vesk_init(path.c_str(), "cpu:1", &engine);
      },
      [&](sx_status_t status, bool failed) {
        if (status == SX_STATUS_SUCCESS) {
          sx_vesk_delete(engine);
        } else {
          EXPECT_EQ(engine, nullptr);
        }
        if (failed) expect_out_of_memory(status);
      });
}

// The outputs of one sx_vesk_synthesize, set to values it must overwrite.
struct Spoken {
  int32_t samples = -1;
  int16_t* pcm = reinterpret_cast<int16_t*>(1);
  int32_t count = -1;
  sx_vesk_word_alignment_t** words = reinterpret_cast<sx_vesk_word_alignment_t**>(1);
};

sx_status_t synthesize(sx_vesk_t* engine, const char* text, const sx_vesk_synthesize_params_t* params,
                       Spoken* out) {
  *out = Spoken();
  return sx_vesk_synthesize(engine, text, params, &out->samples, &out->pcm, &out->count, &out->words);
}

// The samples of a synthesis, its outputs freed; a failed one must have
// cleared them.
std::vector<int16_t> take_samples(sx_status_t status, const Spoken& out) {
  std::vector<int16_t> heard;
  if (status != SX_STATUS_SUCCESS) {
    EXPECT_EQ(out.samples, 0);
    EXPECT_EQ(out.pcm, nullptr);
    EXPECT_EQ(out.count, 0);
    EXPECT_EQ(out.words, nullptr);
    return heard;
  }
  heard.assign(out.pcm, out.pcm + out.samples);
  sx_vesk_pcm_delete(out.pcm);
  sx_vesk_word_alignments_delete(out.count, out.words);
  return heard;
}

std::vector<int16_t> speak(sx_vesk_t* engine, const char* text, const sx_vesk_synthesize_params_t* params) {
  Spoken out;
  const sx_status_t status = synthesize(engine, text, params, &out);
  EXPECT_EQ(status, SX_STATUS_SUCCESS) << text << ::testing::PrintToString(take_error_messages());
  return take_samples(status, out);
}

// Each allocation of one synthesis of `text` fails in turn on a warm engine:
// out of memory with the outputs cleared, and the engine then speaks the text
// as before. Returns the number of allocations.
int64_t fail_each_synthesis_allocation(sx_vesk_t* engine, const char* text,
                                       const sx_vesk_synthesize_params_t* params) {
  const std::vector<int16_t> clean = speak(engine, text, params);
  EXPECT_FALSE(clean.empty()) << text;
  Spoken out;
  return fail_each_allocation([&] { return synthesize(engine, text, params, &out); },
                              [&](sx_status_t status, bool failed) {
                                take_samples(status, out);
                                if (!failed) return;
                                expect_out_of_memory(status);
                                EXPECT_EQ(speak(engine, text, params), clean);
                              });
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

  static std::string* path_;
  sx_vesk_synthesize_params_t* params_ = nullptr;
};

std::string* AllocationFailure::path_ = nullptr;

// Runs a stream (open, the pieces, a flush) and returns what it spoke. With
// `fail`, every call fails at its first allocation, is tried again failing
// at its second, and so on until it succeeds; `failures` counts the failed
// tries. A failed call changes nothing, so each try starts from the same
// stream, every failure point of every call is retried, and the stream is
// heard exactly as without failures.
std::vector<int16_t> stream_retried(sx_vesk_t* engine, const sx_vesk_synthesize_params_t* params,
                                    const std::vector<const char*>& pieces, bool fail, int64_t* failures) {
  std::vector<int16_t> heard;
  // `call` is armed (library calls only); `after` sees its status once
  // nothing fails any more.
  const auto until_done = [&](const std::function<sx_status_t()>& call,
                              const std::function<void(sx_status_t)>& after) {
    for (int64_t n = 1;; ++n) {
      SCOPED_TRACE("allocation " + std::to_string(n));
      sx_vesk_test_fail_allocation(fail ? n : 0);
      const sx_status_t s = call();
      const bool reached = fail && sx_vesk_test_allocations() >= n;
      sx_vesk_test_fail_allocation(0);
      after(s);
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
    int32_t samples = -1;
    int16_t* pcm = nullptr;
    return until_done(
        [&] {
          samples = -1;
          pcm = reinterpret_cast<int16_t*>(1);
          return piece != nullptr ? sx_vesk_stream_synthesize(stream, piece, &samples, &pcm)
                                  : sx_vesk_stream_flush(stream, &samples, &pcm);
        },
        [&](sx_status_t s) {
          if (s == SX_STATUS_SUCCESS) {
            heard.insert(heard.end(), pcm, pcm + samples);
            sx_vesk_pcm_delete(pcm);
          } else {
            EXPECT_EQ(samples, 0);
            EXPECT_EQ(pcm, nullptr);
          }
        });
  };
  sx_vesk_stream_t* stream = nullptr;
  if (!until_done([&] { return sx_vesk_stream_open(engine, params, &stream); },
                  [&](sx_status_t s) {
                    if (s != SX_STATUS_SUCCESS) {
                      EXPECT_EQ(stream, nullptr);
                    }
                  })) {
    return heard;
  }
  bool done = true;
  for (const char* piece : pieces) {
    done = done && speak_piece(stream, piece);
  }
  if (done) speak_piece(stream, nullptr);
  sx_vesk_stream_close(stream);
  return heard;
}

TEST_F(AllocationFailure, EngineCreation) {
  EXPECT_GT(fail_each_creation_allocation(*path_), 10);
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
    fail_each_creation_allocation(path);
    std::remove(path.c_str());
    if (HasFailure()) return;
  }
  EXPECT_EQ(languages, 7);  // every language but English, Japanese with its analyser
}

// One synthesis in every language, of a text that reaches the lexicon, the
// network, a number, an acronym spelled out and a custom pronunciation (made
// of the language's first two phonemes).
TEST_F(AllocationFailure, SynthesisInEveryLanguage) {
  const std::vector<std::pair<std::string, std::string>> texts = {
      {"en", "A TV 4"},  {"de", "Das TV 4"}, {"es", "Es TV 4"},  {"fr", "Un TV 4"},
      {"it", "Un TV 4"}, {"pt", "Um TV 4"},  {"ja", "猫はTV4"}, {"ko", "안녕 TV 4"}};
  int languages = 0;
  for (const sx_model::LanguageData& language : sx_model::all_languages()) {
    SCOPED_TRACE(language.code);
    std::string text;
    for (const auto& [code, words] : texts) {
      if (code == language.code) text = words;
    }
    ASSERT_FALSE(text.empty());
    text += " {x|" + language.phonemes[0] + " " + language.phonemes[1] + "}.";
    const std::string path = sx_test::temp_path("allocation_synthesis_" + language.code + ".sx");
    ASSERT_TRUE(sx_model::write_file(path, sx_model::build_model(sx_model::make_spec(language.code)).data()));
    sx_vesk_t* engine = nullptr;
    ASSERT_EQ(sx_vesk_init(path.c_str(), "cpu:1", &engine), SX_STATUS_SUCCESS);
    EXPECT_GT(fail_each_synthesis_allocation(engine, text.c_str(), params_), 100);
    sx_vesk_delete(engine);
    std::remove(path.c_str());
    ++languages;
    if (HasFailure()) return;
  }
  EXPECT_EQ(languages, 8);
}

// The first synthesis of a fresh Japanese engine, when the analyser makes
// its lattice and the caches fill: a new engine for every failure point.
TEST_F(AllocationFailure, FirstJapaneseSynthesis) {
  const std::string path = sx_test::temp_path("allocation_first_ja.sx");
  ASSERT_TRUE(sx_model::write_file(path, sx_model::build_model(sx_model::make_spec("ja")).data()));
  const auto open = [&] {
    sx_vesk_t* engine = nullptr;
    EXPECT_EQ(sx_vesk_init(path.c_str(), "cpu:1", &engine), SX_STATUS_SUCCESS);
    return engine;
  };
  const char* const text = "猫。";
  sx_vesk_t* engine = open();
  ASSERT_NE(engine, nullptr);
  const std::vector<int16_t> clean = speak(engine, text, params_);
  ASSERT_FALSE(clean.empty());
  sx_vesk_delete(engine);
  engine = open();
  Spoken out;
  const int64_t allocations = fail_each_allocation(
      [&] { return synthesize(engine, text, params_, &out); },
      [&](sx_status_t status, bool failed) {
        const std::vector<int16_t> heard = take_samples(status, out);
        if (failed) {
          expect_out_of_memory(status);
          EXPECT_EQ(speak(engine, text, params_), clean);
        } else {
          EXPECT_EQ(heard, clean);
        }
        sx_vesk_delete(engine);
        engine = open();
      });
  EXPECT_GT(allocations, 100);
  sx_vesk_delete(engine);
  std::remove(path.c_str());
}

TEST_F(AllocationFailure, Stream) {
  sx_vesk_t* engine = nullptr;
  ASSERT_EQ(sx_vesk_init(path_->c_str(), "cpu:1", &engine), SX_STATUS_SUCCESS);
  const char* const text = "Hello world, how are you?";
  const std::vector<int16_t> alone = speak(engine, text, params_);

  // A stream whose calls are retried after every failure point (see
  // stream_retried), a forward pass in a piece and in the flush.
  const std::vector<const char*> pieces = {"Hello world, how are you today, my go",
                                           "od old friend, and how is your mother", " now"};
  int64_t stream_failures = 0;
  const std::vector<int16_t> clean = stream_retried(engine, params_, pieces, false, &stream_failures);
  ASSERT_FALSE(clean.empty());
  EXPECT_EQ(stream_retried(engine, params_, pieces, true, &stream_failures), clean);
  EXPECT_EQ(speak(engine, text, params_), alone);
  EXPECT_GT(stream_failures, 100);
  sx_vesk_delete(engine);
}

// The same retried stream in Japanese, whose tokeniser holds the text no
// phrase has taken and the last phrase's text between calls.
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

// A dash set apart by spaces that is dropped leaves its written text with
// the space before it (a range joined across them covers it): each
// allocation of that fails with the call, one-shot and in a retried stream,
// in English and through the Japanese analysis.
TEST_F(AllocationFailure, DroppedSpacedDash) {
  const struct {
    const char* language;
    const char* text;
    std::vector<const char*> pieces;
  } cases[] = {
      {"en", "It takes 10 - 20 minutes.", {"It takes 10 -", " 20 minutes."}},
      {"ja", "9:00 - 18:00です。", {"9:00 -", " 18:00です。"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language);
    const std::string path = sx_test::temp_path(std::string("allocation_dash_") + c.language + ".sx");
    ASSERT_TRUE(sx_model::write_file(path, sx_model::build_model(sx_model::make_spec(c.language)).data()));
    sx_vesk_t* engine = nullptr;
    ASSERT_EQ(sx_vesk_init(path.c_str(), "cpu:1", &engine), SX_STATUS_SUCCESS);
    EXPECT_GT(fail_each_synthesis_allocation(engine, c.text, params_), 10);
    int64_t failures = 0;
    const std::vector<int16_t> clean = stream_retried(engine, params_, c.pieces, false, &failures);
    ASSERT_FALSE(clean.empty());
    EXPECT_EQ(stream_retried(engine, params_, c.pieces, true, &failures), clean);
    sx_vesk_delete(engine);
    std::remove(path.c_str());
  }
}

// A WAV written over an existing file: each failure leaves the old file as
// it was and nothing beside it; the retry writes the clean file.
TEST_F(AllocationFailure, WavWrite) {
  sx_vesk_t* engine = nullptr;
  ASSERT_EQ(sx_vesk_init(path_->c_str(), "cpu:1", &engine), SX_STATUS_SUCCESS);
  const std::string directory = sx_test::temp_path("allocation_wav");
  const std::string clean_path = directory + "/clean.wav";
  const std::string path = directory + "/speech.wav";
  ASSERT_EQ(mkdir(directory.c_str(), 0700), 0);
  const char* const text = "Hello world.";
  int32_t count = -1;
  sx_vesk_word_alignment_t** words = nullptr;
  ASSERT_EQ(sx_vesk_synthesize_to_file(engine, text, params_, clean_path.c_str(), &count, &words),
            SX_STATUS_SUCCESS);
  sx_vesk_word_alignments_delete(count, words);
  const std::vector<uint8_t> clean = sx_test::read_bytes(clean_path);
  ASSERT_GT(clean.size(), 44u);
  std::remove(clean_path.c_str());
  const std::vector<uint8_t> old = {'o', 'l', 'd'};
  FILE* file = std::fopen(path.c_str(), "wb");
  ASSERT_NE(file, nullptr);
  ASSERT_EQ(std::fwrite(old.data(), 1, old.size(), file), old.size());
  ASSERT_EQ(std::fclose(file), 0);
  const std::vector<std::string> names = sx_test::files_in(directory);

  const int64_t allocations = fail_each_allocation(
      [&] {
        count = -1;
        words = reinterpret_cast<sx_vesk_word_alignment_t**>(1);
        return sx_vesk_synthesize_to_file(engine, text, params_, path.c_str(), &count, &words);
      },
      [&](sx_status_t status, bool failed) {
        if (status == SX_STATUS_SUCCESS) {
          sx_vesk_word_alignments_delete(count, words);
        } else {
          EXPECT_EQ(count, 0);
          EXPECT_EQ(words, nullptr);
        }
        if (!failed) return;
        expect_out_of_memory(status);
        EXPECT_EQ(sx_test::read_bytes(path), old);
        EXPECT_EQ(sx_test::files_in(directory), names);
      });
  EXPECT_GT(allocations, 10);
  EXPECT_EQ(sx_test::read_bytes(path), clean);
  std::remove(path.c_str());
  rmdir(directory.c_str());
  sx_vesk_delete(engine);
}

}  // namespace
