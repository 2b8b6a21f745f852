// Readings that a stream must keep in every cut: a text, the words one-shot
// synthesis hands the phonemiser for it, and the check that every usual cut
// of the text streamed hands on the same words.
#ifndef SX_TESTS_STREAM_CUT_READINGS_H
#define SX_TESTS_STREAM_CUT_READINGS_H

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "stream/stream_words.h"
#include "support/error_stack.h"
#include "support/generated_engine.h"
#include "sx_vesk.h"

namespace sx_test {

struct ExpectedReading {
  const char* text;
  // The words handed to the phonemiser, joined by spaces; NULL: whatever
  // one-shot synthesis hands on (the case tables hold the reading).
  const char* spoken;
};

struct LanguageReadings {
  const char* language;
  std::vector<ExpectedReading> readings;
};

// One-shot synthesis of the reading's text hands on its words, and so does
// every usual cut of it streamed (`byte_cuts` bounds the two-piece cuts as
// usual_cuts does); the first three cuts that read otherwise are reported.
inline void expect_read_in_every_cut(sx_vesk_t* engine, const sx_vesk_synthesize_params_t* params,
                                     const ExpectedReading& r, size_t byte_cuts = 0) {
  Words whole;
  ASSERT_TRUE(one_shot_words(engine, params, r.text, &whole))
      << r.text << ": " << ::testing::PrintToString(take_error_messages());
  const std::string spoken = r.spoken != nullptr ? r.spoken : joined(whole, " ");
  EXPECT_EQ(joined(whole, " "), spoken) << "one-shot " << r.text;
  int wrong = 0;
  for (const Cut& cut : usual_cuts(r.text, byte_cuts)) {
    int failed = 0;
    const Words streamed = streamed_words(engine, params, cut.pieces, &failed);
    EXPECT_EQ(failed, 0) << r.text << " (" << cut.name << ")";
    if (joined(streamed, " ") != spoken && ++wrong <= 3) {
      ADD_FAILURE() << "\"" << joined(cut.pieces, "\" + \"") << "\" (" << cut.name << ") reads "
                    << joined(streamed, " ");
    }
  }
  EXPECT_EQ(wrong, 0) << r.text << ": cuts read otherwise";
}

// The texts of a section of the language's case file, in file order: the
// rows after the line that begins with `section` up to the next line that
// begins with "# ----".
inline std::vector<std::string> case_file_section(const std::string& language, const std::string& section) {
  std::ifstream file(std::string(SX_TEST_SOURCE_DIR) + "/normalizers/cases/" + language + ".tsv");
  std::vector<std::string> texts;
  bool inside = false;
  for (std::string line; std::getline(file, line);) {
    if (line.rfind("# ----", 0) == 0) inside = line.rfind(section, 0) == 0;
    if (!inside || line.empty() || line[0] == '#') continue;
    // A backslash and an "n" in the file stand for a line feed. (Built up
    // rather than replaced in place: GCC 12 warns wrongly on
    // std::string::replace here.)
    const std::string row = line.substr(0, line.find('\t'));
    std::string text;
    for (size_t at = 0; at < row.size(); ++at) {
      if (row[at] == '\\' && at + 1 < row.size() && row[at + 1] == 'n') {
        text += '\n';
        ++at;
      } else {
        text += row[at];
      }
    }
    texts.push_back(text);
  }
  return texts;
}

// A test over a table of readings per language: an engine on the
// language's generated model for each row of the table.
class CutReadings : public ::testing::TestWithParam<LanguageReadings> {
 public:
  static std::string language_name(const ::testing::TestParamInfo<LanguageReadings>& info) {
    return info.param.language;
  }

 protected:
  void SetUp() override {
    engine_ = words_engine(GetParam().language);
    ASSERT_NE(engine_, nullptr) << ::testing::PrintToString(take_error_messages());
    ASSERT_EQ(sx_vesk_synthesize_params_init(&params_), SX_STATUS_SUCCESS);
    ASSERT_EQ(sx_vesk_synthesize_params_set_random_state(params_, 5), SX_STATUS_SUCCESS);
  }
  void TearDown() override {
    sx_vesk_synthesize_params_delete(params_);
    sx_vesk_delete(engine_);
  }

  sx_vesk_t* engine_ = nullptr;
  sx_vesk_synthesize_params_t* params_ = nullptr;
};

// The words engine of the language a test is run for, with parameters of a
// fixed random state: the fixture of the tests that draw their own texts.
class LanguageWords : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    engine_ = words_engine(GetParam());
    ASSERT_NE(engine_, nullptr) << ::testing::PrintToString(take_error_messages());
    ASSERT_EQ(sx_vesk_synthesize_params_init(&params_), SX_STATUS_SUCCESS);
    ASSERT_EQ(sx_vesk_synthesize_params_set_random_state(params_, 7), SX_STATUS_SUCCESS);
  }
  void TearDown() override {
    sx_vesk_synthesize_params_delete(params_);
    sx_vesk_delete(engine_);
  }

  sx_vesk_t* engine_ = nullptr;
  sx_vesk_synthesize_params_t* params_ = nullptr;
};

}  // namespace sx_test

#endif  // SX_TESTS_STREAM_CUT_READINGS_H
