// A plain number reads as itself whatever sign or mark is glued to it: after
// + − ± ~ ≈ > < ≥ ≤, inside brackets and quotes, before a glued "+", "-ish"
// or ",", the words of the text are the sign's or the mark's words and the
// number's own words read alone, whole and in order. Numbers are drawn,
// seeded, as each language writes them (whole, with its decimal and group
// marks, a percentage, a unit, a scale letter); each is put in every
// context, and the words must be those the context reads around a plain
// reference number of the same shape, with the reference's words replaced
// by the number's own. One-shot through the normaliser; streamed, a
// smaller draw, in the usual cuts against one-shot synthesis. Beside it, the case file's rows of such signs
// with their neighbours, the telephone numbers a "+" begins among them,
// streamed.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "normalizers/normalizer_harness.h"
#include "stream/cut_readings.h"
#include "stream/drawn_words.h"
#include "stream/stream_words.h"
#include "sx_vesk.h"

namespace {

using sx_test::grouped;
using sx_test::joined_words;
using sx_test::split_words;

struct LanguageNumbers {
  const char* language;
  const char* group;    // the thousands mark
  const char* decimal;  // the decimal mark
  const char* percent;  // the percent sign as written after the digits
  const char* unit;     // a unit as written after the digits
  // The largest grouped number drawn: a "+" before a number written with
  // two groups set apart by spaces (+12 345 678) has a telephone number's
  // shape, so a language that groups with spaces draws one group at most.
  uint32_t most_grouped;
  std::vector<const char*> contexts;  // "{}" marks the number
};

std::vector<const char*> shared_contexts() {
  return {"+{}", "−{}", "±{}", "~{}", "≈{}", ">{}", "<{}", "≥{}", "≤{}",
          "({})", "[{}]", "\"{}\"", "(+{})", "\"+{}\"", "{}+", "{},"};
}

std::vector<LanguageNumbers> languages() {
  std::vector<LanguageNumbers> out = {
      {"en", ",", ".", "%", " km", 9999999, shared_contexts()},
      {"de", ".", ",", " %", " km", 9999999, shared_contexts()},
      {"fr", " ", ",", " %", " km", 999999, shared_contexts()},
      {"es", ".", ",", " %", " km", 9999999, shared_contexts()},
      {"it", ".", ",", " %", " km", 9999999, shared_contexts()},
      {"pt", ".", ",", "%", " km", 9999999, shared_contexts()},
      {"ko", ",", ".", "%", "km", 9999999, shared_contexts()},
      {"ja", ",", ".", "%", "km", 9999999, shared_contexts()},
  };
  out[0].contexts.push_back("{}-ish");
  out[0].contexts.push_back("It rose {} today.");
  out[1].contexts.push_back("Es stieg {} heute.");
  return out;
}

// One drawn number: the number and what is written after it (a percent
// sign, a unit, a scale letter, or nothing).
struct Number {
  std::string digits;
  std::string after;
  std::string text() const { return digits + after; }
  std::string reference() const { return "10" + after; }
};

// Whole numbers stay below 1000: a four-digit one may read as a year,
// which the words around it decide.
Number draw_number(const LanguageNumbers& l, std::mt19937& rng) {
  Number n;
  const int kind = static_cast<int>(rng() % 4);
  if (kind == 0) {
    n.digits = std::to_string(rng() % 1000);
  } else if (kind == 1) {
    n.digits = grouped(1000 + rng() % (l.most_grouped - 999), l.group);
  } else {
    n.digits = std::to_string(rng() % 1000) + l.decimal + std::to_string(1 + rng() % 99);
  }
  const int after = static_cast<int>(rng() % 4);
  if (after == 1) n.after = l.percent;
  if (after == 2) n.after = l.unit;
  // A scale letter glued after a number of its own (50k, 2.5M); a number
  // written in groups takes none.
  if (after == 3 && kind != 1 && n.digits != "0") n.after = rng() % 2 == 0 ? "k" : "M";
  return n;
}

std::string put(const std::string& context, const std::string& number) {
  std::string out = context;
  out.replace(out.find("{}"), 2, number);
  return out;
}

// Forms that join a sign's word to the words beside it as the language
// writes them: Italian DEL elides before a vowel and is DI before a scale
// (PIÙ DELL'OTTO, PIÙ DI TRE MILIONI), Japanese glues its minus to the
// number (マイナスジュー). The words are compared with these undone.
std::string undone(const std::string& language, std::string words) {
  auto replace_all = [&words](const std::string& from, const std::string& to) {
    for (size_t at = words.find(from); at != std::string::npos; at = words.find(from, at + to.size())) {
      words.replace(at, from.size(), to);
    }
  };
  if (language == "it") {
    replace_all("DELL'", "DEL ");
    replace_all("PIÙ DI ", "PIÙ DEL ");
    replace_all("MENO DI ", "MENO DEL ");
  }
  if (language == "ja") {
    replace_all("マイナス", "マイナス ");
    replace_all("  ", " ");
  }
  return words;
}

// The words the text of `context` around `number` must read as: the words
// of the context around the reference, its run of the reference's own words
// replaced by the number's own. Empty when the reference's words are not
// there whole.
std::string expected_words(sx_test_norm::LanguageHarness& h, const std::string& language, const std::string& context,
                           const Number& number) {
  std::vector<std::string> reading =
      split_words(undone(language, h.speak(put(context, number.reference()).c_str())));
  const std::vector<std::string> ref = split_words(h.speak(number.reference().c_str()));
  const std::vector<std::string> own = split_words(h.speak(number.text().c_str()));
  for (size_t at = 0; !ref.empty() && at + ref.size() <= reading.size(); ++at) {
    if (!std::equal(ref.begin(), ref.end(), reading.begin() + static_cast<std::ptrdiff_t>(at))) continue;
    reading.erase(reading.begin() + static_cast<std::ptrdiff_t>(at),
                  reading.begin() + static_cast<std::ptrdiff_t>(at + ref.size()));
    reading.insert(reading.begin() + static_cast<std::ptrdiff_t>(at), own.begin(), own.end());
    return joined_words(reading);
  }
  return "";
}

std::vector<std::pair<const char*, Number>> draw(const LanguageNumbers& l, int per_context, uint32_t seed) {
  std::mt19937 rng(seed);
  std::vector<std::pair<const char*, Number>> out;
  for (const char* c : l.contexts) {
    for (int i = 0; i < per_context; ++i) out.push_back({c, draw_number(l, rng)});
  }
  return out;
}

class NumberMarks : public ::testing::TestWithParam<LanguageNumbers> {};

TEST_P(NumberMarks, OneShotReadsTheNumberAsAlone) {
  const LanguageNumbers& l = GetParam();
  sx_test_norm::LanguageHarness h(l.language);
  ASSERT_TRUE(h.ok());
  int wrong = 0, checked = 0;
  for (const auto& item : draw(l, 12, 114)) {
    const std::string text = put(item.first, item.second.text());
    const std::string expected = expected_words(h, l.language, item.first, item.second);
    ++checked;
    if (expected.empty()) {
      if (++wrong <= 12) {
        ADD_FAILURE() << l.language << ": " << put(item.first, item.second.reference()) << " reads "
                      << h.speak(put(item.first, item.second.reference()).c_str())
                      << ", without the words of " << item.second.reference() << " alone";
      }
      continue;
    }
    const std::string got = undone(l.language, h.speak(text.c_str()));
    if (got != expected && ++wrong <= 12) {
      ADD_FAILURE() << l.language << ": " << text << "\n  reads    " << got << "\n  expected " << expected;
    }
  }
  EXPECT_EQ(wrong, 0) << l.language << ": " << wrong << " texts read otherwise (of " << checked << ")";
}

INSTANTIATE_TEST_SUITE_P(Languages, NumberMarks, ::testing::ValuesIn(languages()),
                         [](const ::testing::TestParamInfo<LanguageNumbers>& info) {
                           return std::string(info.param.language);
                         });

class NumberMarksStreamed : public sx_test::CutReadings {};

// A smaller draw of the same texts, streamed in the usual cuts (a few
// two-piece cuts each), hands on the words one-shot synthesis does.
TEST_P(NumberMarksStreamed, DrawReadsAsOneShot) {
  for (const LanguageNumbers& l : languages()) {
    if (std::string(l.language) != GetParam().language) continue;
    for (const auto& item : draw(l, 1, 115)) {
      const std::string text = put(item.first, item.second.text());
      sx_test::expect_read_in_every_cut(engine_, params_, sx_test::ExpectedReading{text.c_str(), nullptr}, 3);
    }
  }
}

// The case file's rows of signs and marks around plain numbers, with the
// telephone numbers and the sums among them, streamed as in one call.
TEST_P(NumberMarksStreamed, CaseRowsReadAsInOneCall) {
  const std::vector<std::string> texts =
      sx_test::case_file_section(GetParam().language, "# ---- signs and marks around plain numbers");
  ASSERT_FALSE(texts.empty()) << GetParam().language;
  for (const std::string& text : texts) {
    sx_test::expect_read_in_every_cut(engine_, params_, sx_test::ExpectedReading{text.c_str(), nullptr}, 4);
  }
}

const sx_test::LanguageReadings kLanguageNames[] = {
    {"en", {}}, {"de", {}}, {"fr", {}}, {"es", {}}, {"it", {}}, {"pt", {}}, {"ko", {}}, {"ja", {}},
};

INSTANTIATE_TEST_SUITE_P(Languages, NumberMarksStreamed, ::testing::ValuesIn(kLanguageNames),
                         sx_test::CutReadings::language_name);

}  // namespace
