// The Korean classifier's types and table rows, the number writers, the
// word tables' characters, hand-built token lists and the failures; the
// text-in, words-out cases are in cases/ko.tsv.
#include <gtest/gtest.h>

#include <string.h>

#include <string>
#include <vector>

#include "base/error.h"
#include "normalizers/normalizer_harness.h"
#include "support/error_stack.h"
#include "text/language_profile.h"
#include "text/normalizers/ko/ko.h"
#include "text/normalizers/ko/ko_numbers.h"
#include "text/normalizers/ko/ko_tables.h"
#include "text/normalizers/ko/ko_types.h"
#include "text/strings.h"
#include "text/utf8.h"

namespace {

class KoreanHarness : public sx_test_norm::LanguageHarness {
 public:
  KoreanHarness() : LanguageHarness("ko") {}

  // The classified tokens as "text:type", with ":r<row>" for the types that
  // carry a table row (units, domains, money); separators left out.
  std::string fields(const char* text) {
    sx_text_token_list_t* list = run(text, false);
    if (list == nullptr) return "<status " + std::to_string(status()) + ">";
    std::string out = describe(list);
    sx_text_token_list_free(list);
    return out;
  }

  static std::string describe(const sx_text_token_list_t* list) {
    std::string out;
    for (const sx_text_token_t* t = list->head; t != nullptr; t = t->next) {
      if (t->kind == SX_TEXT_TOKEN_KIND_SEPARATOR) continue;
      if (!out.empty()) out += ' ';
      out += std::string(t->text) + ":" + std::to_string(t->type);
      const int32_t type = t->type;
      if (type == SX_NORM_KO_TYPE_UNIT || type == SX_NORM_KO_TYPE_DOMAIN ||
          (type >= SX_NORM_KO_TYPE_MONEY && type <= SX_NORM_KO_TYPE_NEGATIVE_MONEY)) {
        out += ":r" + std::to_string(t->word_index);
      }
    }
    return out;
  }
};

struct Case {
  const char* in;
  const char* out;
};

// Types and table rows of the rules, in the rule order.
TEST(KoreanClassifier, TypesAndRows) {
  const Case cases[] = {
      // Words, numbers and "," groups.
      {"안녕", "안녕:1"},
      {"1,234,567", "1234567:4"},
      {"1,2345", "1:4 ,:3 2345:4"},
      {"1234,567", "1234:4 ,:3 567:4"},
      {"3~1,234", "3:4 ~:6 1234:4"},
      // Negative numbers and ranges.
      {"-12", "-12:5"},
      {"12-15", "12:4 -:6 15:4"},
      {"3~5", "3:4 ~:6 5:4"},
      // Decimals.
      {"3.14", "3:4 .:9 14:10"},
      {".5", ".:9 5:10"},
      // Units.
      {"5km", "5:4 km:11:r21"},
      {"5km/h", "5:4 km:11:r21 /:12 h:11:r59"},
      {"km/h", "km:11:r21 /:12 h:11:r59"},
      {"5 km h", "5:4 km:11:r21 h:11:r59"},
      {"km h", "km:11:r21 h:11:r59"},
      {"1,234km", "1234:4 km:11:r21"},
      {"25°C", "25:4 °C:11:r2"},
      // Latin letters, fractions, symbols.
      {"A1", "A:35 1:36"},
      {"abc", "a:35 b:35 c:35"},
      {"1/2", "1:4 /:17 2:4"},
      {"a/b", "a:35 /:7 b:35"},
      {"%", "%:7"},
      // Web addresses.
      {"abc.com", "a:35 b:35 c:35 .:18 com:21:r0"},
      {"abc.net", "a:35 b:35 c:35 .:18 net:21:r2"},
      {"abc.org", "a:35 b:35 c:35 .:18 o:35 r:35 g:35"},
      {"www", "w:35 w:35 w:35"},
      // Clock times, patterns a to g and their bounds.
      {"10:30", "10:15 ::13 30:14"},
      {"24:60", "24:15 ::13 60:14"},
      {"10:61", "10:4 ::19 61:4"},
      {"25:00", "25:4 00:4"},
      {"3 pm", "3:15 PM:16"},
      {"13 pm", "13:4 p:35 m:35"},
      {"3 a.m.", "3:4 AM:16"},
      {"가 3 a.m.", "가:1 3:15 AM:16"},
      {"10:30pm", "10:15 ::13 30:14 pm:16"},
      {"10:60pm", "10:4 ::19 6:36 0:36 p:35 m:35"},
      {"7pm", "7:15 PM:16"},
      {"12am", "12:15 AM:16"},
      {"10:30a.m.", "10:15 ::13 30:14 AM:16"},
      {"7a.m.", "7:15 AM:16"},
      {"13a.m.", "1:36 3:36 a:35 .:18 m:35 .:3"},
      // Money.
      {"$100", "$100:22:r0"},
      {"100$", "100$:22:r0"},
      {"USD100", "USD100:22:r13"},
      {"-$5", "-$5:24:r0"},
      {"-5$", "-5$:24:r0"},
      {"$12.50", "$12.50:22:r0"},
      {"$12.5", "12:4 .:9 5:10 $:23:r0"},  // tenths: read as 12.5 $
      {"12.50$", "12.50$:22:r0"},
      {"1,234$", "1234$:22:r0"},
      {"5 ₩", "5₩:22:r5"},
      {"-$", "$:0"},
      // Telephone numbers and dates.
      {"(031)", "(031):27"},
      {"010-1234-5678", "010:26 -:28 1234:26 -:28 5678:26"},
      {"010-12", "010:4 -:6 12:4"},
      {"+82 10-1234-5678", "+:7 82:26 10:26 -:28 1234:26 -:28 5678:26"},
      {"+82", "+:7 82:4"},
      {"2024-01-05", "2024:32 -:29 01:31 -:29 05:30"},
      {"2024-13-05", "2024:26 -:28 13:26 -:28 05:26"},
      {"2024-00-05", "2024:26 -:28 00:26 -:28 05:26"},
      {"0999-01-05", "0999:26 -:28 01:26 -:28 05:26"},
      {"2024. 01. 05", "2024:32 .:29 01:31 .:29 05:30"},
  };
  KoreanHarness harness;
  for (const Case& c : cases) EXPECT_EQ(harness.fields(c.in), c.out) << c.in;
}

// A date written with spaces after its separators is one written word: its
// seven tokens share one source text and count each other as pieces.
TEST(KoreanClassifier, SpacedDateSharesOneSource) {
  KoreanHarness harness;
  sx_text_token_list_t* list = harness.run("2024. 01. 05", false);
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->count, 7);
  int32_t i = 0;
  for (const sx_text_token_t* t = list->head; t != nullptr; t = t->next, ++i) {
    EXPECT_STREQ(t->source_text, "2024. 01. 05") << i;
    EXPECT_EQ(t->pieces_before, i);
    EXPECT_EQ(t->pieces_after, 6 - i);
  }
  sx_text_token_list_free(list);
}

// Token lists the tokeniser does not make: a "/" between two unit tokens,
// and two Latin unit words whose written word holds Hangul (the pairing is
// skipped; the unit after a unit still counts).
TEST(KoreanClassifier, HandBuiltLists) {
  const struct {
    std::vector<sx_test_norm::Written> tokens;
    const char* out;
  } cases[] = {
      {{{"km", nullptr, false}, {"/", nullptr, false}, {"h", nullptr, false}}, "k:35 m:35 /:12 h:35"},
      {{{"km", nullptr, true}, {" ", nullptr, false}, {"h", "h요", false}}, "k:35 m:35 h:35"},
      {{{"5", nullptr, true}, {" ", nullptr, false}, {"km", nullptr, true}, {" ", nullptr, false},
        {"h", "h요", false}},
       "5:4 km:11:r21 h:11:r59"},
  };
  KoreanHarness harness;
  for (const auto& c : cases) {
    sx_text_token_list_t* list = sx_test_norm::written_list(c.tokens);
    ASSERT_EQ(sx_norm_ko_classify(harness.classifier(), list, 0, true), SX_STATUS_SUCCESS);
    EXPECT_EQ(KoreanHarness::describe(list), c.out);
    sx_text_token_list_free(list);
  }
}

// The number writer at its own interface: the measured length is always the
// written length.
TEST(KoreanNumbers, CardinalWords) {
  const struct {
    const char* digits;
    bool digit_mode;
    bool native;
    const char* words;
  } cases[] = {
      {"0", false, false, "영"},
      {"007", false, false, "영 영 칠"},
      {"5", false, false, "오"},
      {"10", false, false, "십"},
      {"11", false, false, "십일"},
      {"100", false, false, "백"},
      {"10000", false, false, "만"},
      {"11000", false, false, "만천"},
      {"20000", false, false, "이만"},
      {"12345", false, false, "만이천삼백사십오"},
      {"2022", false, false, "이천이십이"},
      {"10000000", false, false, "천만"},
      {"100000000", false, false, "일억"},
      {"1000000000000", false, false, "일조"},
      {"10000000000000000", false, false, "일경"},
      {"123456789", false, false, "일억이천삼백사십오만육천칠백팔십구"},
      {"999999999999999999", false, false, "구십구경구천구백구십구조구천구백구십구억구천구백구십구만구천구백구십구"},
      {"1000000000000000000", false, false, "일 영 영 영 영 영 영 영 영 영 영 영 영 영 영 영 영 영 영"},
      {"123", true, false, "일 이 삼"},
      {"", false, false, ""},
      {"1", false, true, "한"},
      {"5", false, true, "다섯"},
      {"10", false, true, "열"},
      {"20", false, true, "스무"},
      {"21", false, true, "스물한"},
      {"99", false, true, "아흔아홉"},
      {"100", false, true, "백"},
  };
  for (const auto& c : cases) {
    int32_t length = 0;
    char* out = nullptr;
    ASSERT_EQ(sx_norm_ko_cardinal(c.digits, &length, c.digit_mode, true, c.native, &out), SX_STATUS_SUCCESS);
    EXPECT_EQ(out, nullptr);
    ASSERT_EQ(sx_norm_ko_cardinal(c.digits, &length, c.digit_mode, false, c.native, &out), SX_STATUS_SUCCESS);
    ASSERT_NE(out, nullptr);
    EXPECT_STREQ(out, c.words) << c.digits;
    EXPECT_EQ((size_t)length, strlen(out)) << c.digits;
    free(out);
  }
  int32_t length = 0;
  char buffer[16] = {0};
  ASSERT_EQ(sx_norm_ko_digits("7", true, &length, nullptr), SX_STATUS_SUCCESS);
  ASSERT_EQ(sx_norm_ko_digits("7", false, &length, buffer), SX_STATUS_SUCCESS);
  EXPECT_STREQ(buffer, "칠");
  EXPECT_EQ((size_t)length, strlen(buffer));
}

// A number before each counter reads native words; 개월 does not count, nor
// does a counter after punctuation.
TEST(KoreanNumbers, NativeBeforeCounters) {
  KoreanHarness harness;
  for (int32_t i = 0; i < SX_NORM_KO_COUNTER_COUNT; ++i) {
    const std::string text = std::string("3 ") + sx_norm_ko_counters[i];
    EXPECT_EQ(harness.speak(text.c_str()), std::string("세 ") + sx_norm_ko_counters[i]);
  }
  EXPECT_EQ(harness.speak("3 개월"), "삼 개월");
  EXPECT_EQ(harness.speak("3, 개"), "삼 , 개");
}

// A number written in "," groups reads as one number before a sentence
// mark that a space or the end of the text follows, as before a space.
TEST(KoreanNumbers, GroupsBeforeASentenceMark) {
  KoreanHarness harness;
  const std::string number = harness.speak("1,234,567");
  ASSERT_EQ(number, "백이십삼만사천오백육십칠");
  for (const char* mark : {".", "…", "!", "?"}) {
    for (const char* after : {" 안녕", ""}) {
      const std::string text = std::string("1,234,567") + mark + after;
      EXPECT_EQ(harness.speak(text.c_str()).rfind(number, 0), 0u) << text << ": " << harness.speak(text.c_str());
    }
  }
  // An amount likewise.
  EXPECT_EQ(harness.types("1,234$. 안녕"), "1234$:22 .:3 안녕:1");
  // A mark glued to what follows is no sentence end.
  EXPECT_EQ(harness.types("1,234,567!a"), "1:4 ,:3 234:4 ,:3 567:4 !:3 a:35");
}

// Hours 1 to 12 and 20 to 24 are native, 13 to 19 Sino-Korean; hour 0
// reads 영시.
TEST(KoreanNumbers, Hours) {
  const char* const hours[] = {"영시", "한시", "두시", "세시", "네시", "다섯시", "여섯시", "일곱시", "여덟시",
                               "아홉시", "열시", "열한시", "열두시", "십삼시", "십사시", "십오시", "십육시",
                               "십칠시", "십팔시", "십구시", "스무시", "스물한시", "스물두시", "스물세시",
                               "스물네시"};
  KoreanHarness harness;
  for (int h = 0; h <= 24; ++h) {
    const std::string text = std::to_string(h) + ":00";
    EXPECT_EQ(harness.speak(text.c_str()), hours[h]) << text;
  }
}

// Every word of the Korean word tables is written with characters valid
// for Korean (after Hangul decomposition), spaces between words allowed.
TEST(KoreanTables, WordsUseKoreanCharacters) {
  const sx_text_language_profile_t* profile = &sx_text_ko_profile;
  struct Table {
    const char* name;
    const char* const* words;
    int32_t count;
  };
  const Table tables[] = {
      {"sino units", sx_norm_ko_sino_units, SX_NORM_KO_DIGIT_WORD_COUNT},
      {"native units", sx_norm_ko_native_units, SX_NORM_KO_DIGIT_WORD_COUNT},
      {"native tens", sx_norm_ko_native_tens, SX_NORM_KO_DIGIT_WORD_COUNT},
      {"scale words", sx_norm_ko_scale_words, SX_NORM_KO_SCALE_COUNT},
      {"counters", sx_norm_ko_counters, SX_NORM_KO_COUNTER_COUNT},
      {"letter names", sx_norm_ko_letter_names, SX_NORM_KO_LETTER_COUNT},
      {"months", sx_norm_ko_month_words, SX_NORM_KO_MONTH_COUNT},
      {"unit words", sx_norm_ko_unit_words, SX_NORM_KO_UNIT_COUNT},
      {"symbol words", sx_norm_ko_symbol_words, SX_NORM_KO_SYMBOL_COUNT},
      {"domain words", sx_norm_ko_domain_words, SX_NORM_DOMAIN_SEARCH_COUNT},
      {"currency words", sx_norm_ko_currency_words, SX_NORM_CURRENCY_COUNT},
      {"minor currency words", sx_norm_ko_minor_currency_words, SX_NORM_CURRENCY_COUNT},
      {"game stems", sx_norm_ko_game_stems, SX_NORM_KO_GAME_STEM_COUNT},
      {"game words", sx_norm_ko_game_words, SX_NORM_KO_GAME_WORD_COUNT},
  };
  for (const Table& table : tables) {
    sx_test_norm::expect_valid_words(profile, table.name, table.words, table.count);
  }
  const char* const words[] = {sx_norm_ko_native_twenty_before_noun, sx_norm_ko_ordinal_first,
                               sx_norm_ko_ordinal_word, sx_norm_ko_version_word};
  sx_test_norm::expect_valid_words(profile, "native forms and number words", words, 4);
}

// The composer's gaps: a fraction whose decimal numerator lacks its whole
// part keeps every token's own words; so do decimals without a whole part
// before a two-part unit; a unit per unit without a number speaks the
// units.
TEST(KoreanVerbalizer, IncompleteFractionsAndUnits) {
  KoreanHarness harness;
  EXPECT_EQ(harness.speak(".5/2"), "점 오 분의 이");
  EXPECT_EQ(harness.speak("1/2.5"), "이점오분의 일");
  EXPECT_EQ(harness.speak("km/h"), "시간당 킬로미터");
  EXPECT_EQ(harness.speak(".5°C"), "점 오 섭씨 도");
}

// Clock times cut short in hand-built lists (an hour and its colon at the
// end, minutes and a marker at the start) are spoken without reading past
// either end of the list.
TEST(KoreanVerbalizer, ClockTimesCutShort) {
  KoreanHarness harness;
  const std::vector<sx_test_norm::TokenRow> lists[] = {
      {{"10", SX_NORM_KO_TYPE_TIME_HOUR, -1}, {":", SX_NORM_KO_TYPE_TIME_COLON, -1}},
      {{"30", SX_NORM_KO_TYPE_TIME_MINUTES, -1}, {"PM", SX_NORM_KO_TYPE_AM_PM, -1}},
  };
  for (const auto& rows : lists) {
    sx_text_token_list_t* list = sx_test_norm::make_list(rows, SX_NORM_KO_TYPE_SEPARATOR_SPACE);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(sx_norm_ko_verbalize(harness.verbalizer(), list, 0), SX_STATUS_SUCCESS);
    sx_text_token_list_free(list);
  }
}

// A successful call leaves nothing on the error stack.
TEST(KoreanNormalizer, SuccessLeavesNoMessages) {
  KoreanHarness harness;
  sx_test::take_error_messages();
  for (const char* text : {"안녕하세요 3개", "abc.com", "10:30 am", "1,234원"}) {
    EXPECT_NE(harness.speak(text).find('<'), 0u) << text;
  }
  EXPECT_EQ(sx_test::take_error_messages(), std::vector<std::string>{});
}

// A rule id above the highest Korean rule stops the engine with status 3
// and no message.
TEST(KoreanNormalizer, RuleIdAboveTheHighest) {
  KoreanHarness harness;
  sx_text_classifier_context_t context = *harness.classifier();
  const uint32_t order[] = {0, 17};
  context.rule_order = order;
  context.rule_count = 2;
  sx_text_token_list_t* list = sx_test_norm::written_list({{"5", nullptr, false}});
  sx_test::take_error_messages();
  EXPECT_EQ(sx_norm_ko_classify_rules(&context, list->head, list), SX_STATUS_INVALID_ARGUMENT);
  EXPECT_TRUE(sx_test::take_error_messages().empty());
  sx_text_token_list_free(list);
}

// Every allocation of the Korean path is made to fail in turn: each failure
// either reports out of memory (status 1, entry 200 first) or leaves the
// reading exactly as it is.
TEST(KoreanNormalizer, FailedAllocationsAreReported) {
  KoreanHarness harness;
  sx_test_norm::expect_failed_allocations_reported(
      harness, {"3개 1,234,567", "10:30a.m. 7pm", "$12.50 -$5.05 5 ₩", "5km/h 25°C 3000RPM", "3/4 1/2.5",
                "abc.com www", "010-1234-5678 (031)", "2024. 01. 05", "-12 3~5 3.14 %", "2-0으로 84m²입니다"});
}

}  // namespace
