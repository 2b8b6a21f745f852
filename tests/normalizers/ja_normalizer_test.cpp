// The Japanese classifier's types and table rows, hand-built token lists and
// the failures; the text-in, words-out cases are in cases/ja.tsv. Texts go
// through the analyser's tokeniser over the project's small dictionary.
#include <gtest/gtest.h>

#include <string.h>

#include <string>
#include <vector>

#include "base/error.h"
#include "normalizers/normalizer_harness.h"
#include "support/error_stack.h"
#include "text/normalizers/ja/ja.h"
#include "text/normalizers/ja/ja_keys.h"
#include "text/normalizers/ja/ja_types.h"
#include "text/normalizers/tables.h"

namespace {

// The types whose word-table row the classifier chooses.
bool has_row(int32_t type) {
  return type == SX_NORM_JA_TYPE_UNIT || type == SX_NORM_JA_TYPE_DOMAIN || type == SX_NORM_JA_TYPE_MONEY ||
         type == SX_NORM_JA_TYPE_CURRENCY || type == SX_NORM_JA_TYPE_NEGATIVE_MONEY ||
         type == SX_NORM_JA_TYPE_ABBREVIATION || type == SX_NORM_JA_TYPE_DATE_DAY ||
         type == SX_NORM_JA_TYPE_DATE_MONTH || type == SX_NORM_JA_TYPE_SPELL;
}

struct Case {
  const char* in;
  const char* out;  // "text:type", ":r<row>" for the types with a row
};

// Types and rows of the rules, in the rule order.
TEST(JapaneseClassifier, TypesAndRows) {
  const Case cases[] = {
      // Numbers, decimals, groups: three-digit groups after 1 to 3 digits
      // merge, also across "、"; a last group of 2 or a first of 4 does not.
      {"3.14", "3:4 .:9 14:10"},
      {".5", ".:9 5:10"},
      {"1,234,567", "1234567:4"},
      {"猫1、234円", "猫:1 1234:4 円:1"},
      {"12,34", "12:4 ,:3 34:4"},
      {"1234,567", "1234:4 ,:3 567:4"},
      {"-5", "-5:5"},
      {"12-15", "12:4 -:6 15:4"},
      {"1-2-3", "1:4 2:4 3:4"},
      {"1/2", "1:4 /:18 2:4"},
      // Units: after a number, written together, per, and the last rows of
      // the table (MPH, CC) after a number.
      {"5km", "5:4 km:11:r21"},
      {"5 km/h", "5:4 km:11:r21 /:12 h:11:r59"},
      {"5KM/H", "5:4 KM:11:r21 /:12 H:11:r59"},
      {"km h", "km:11:r21 h:11:r59"},
      {"5 MPH", "5:4 MPH:11:r92"},
      {"5 CC", "5:4 CC:11:r98"},
      // Letters and digits, eras.
      {"a1", "A:36:r0 1:36:r27"},
      {"2000BC", "2000:4 B:36:r1 C:36:r2"},
      {"ABC", "A:36:r0 B:36:r1 C:36:r2"},
      // Clock times: hour 1 to 24 (0 is none), minutes and seconds to 59.
      {"12:30", "12:16 ::13 30:15"},
      {"10:30:15", "10:16 ::13 30:15 ::13 15:14"},
      {"0:30", "0:4 ::20 30:4"},
      {"12:60", "12:4 ::20 60:4"},
      {"10:30 pm", "10:16 ::13 30:15 PM:17"},
      {"3 pm", "3:16 PM:17"},
      {"3pm", "3:16 PM:17"},
      {"3 p.m.", "3:16 PM:17"},
      {"7a.m.", "7:16 AM:17"},
      {"10:30p.m.", "10:16 ::13 30:15 PM:17"},
      {"10:30pm", "10:16 ::13 30:15 pm:17"},
      // Web addresses.
      {"example.com", "E:36:r4 X:36:r23 A:36:r0 M:36:r12 P:36:r15 L:36:r11 E:36:r4 .:19 com:22:r0"},
      {"HTTP", "H:36:r7 T:36:r19 T:36:r19 P:36:r15"},
      {"a.cat", "A:36:r0 .:19 cat:22:r19"},
      // Money: signs before and after, codes, cents of two digits only, a
      // negative amount, a sign alone after a number; "-$" is no amount.
      {"$5", "$5:23:r0"},
      {"$5.05", "$5.05:23:r0"},
      {"$5.5", "5:4 .:9 5:10 $:24:r0"},  // tenths: read as 5.5 $
      {"12.50$", "12.50$:23:r0"},
      {"12.5$", "12:4 .:9 5:10 $:24:r0"},  // no cents: the decimal, then the sign
      {"1,234$", "1234$:23:r0"},
      {"USD100", "USD100:23:r13"},
      {"-$5", "-$5:25:r0"},
      {"-5€", "-5€:25:r1"},
      {"5 $", "5$:23:r0"},
      {"-$", "$:0"},
      // Abbreviations and initials.
      {"Mr.", "MR.:26:r3"},
      {"Ph.D.", "PH.D.:26:r50"},
      {"A.", "A:36:r0 .:35"},
      // Telephone numbers.
      {"(045) 1234-5678", "(045):28 1234:27 -:29 5678:27"},
      {"555.123.4567", "555:27 .:29 123:27 .:29 4567:27"},
      {"+81 90 1234 5678", "+:7 81:27 90:27 1234:27 5678:27"},
      {"+81 90", "+:7 81:4 90:4"},
      // Dates: numeric (the month row of "01" is 12), month/day/year first,
      // day/month/year when the first number is above 12; 月, 年, 日; a
      // month 0 is none.
      {"2024/01/15", "2024:33 /:30 01:32:r12 /:30 15:31:r14"},
      {"2024-1-5", "2024:33 -:30 1:32:r0 -:30 5:31:r4"},
      {"01/02/2024", "01:32:r12 /:30 02:31:r32 /:30 2024:33"},
      {"13/02/2024", "13:31:r12 /:30 02:32:r13 /:30 2024:33"},
      {"2024/00/15", "2024:27 /:29 00:27 /:29 15:27"},
      {"2024/13/15", "2024:27 /:29 13:27 /:29 15:27"},
      {"1月", "1:32:r0 月:32"},
      {"2024年4月20日", "2024:33 年:33 4:32:r3 月:32 20:31:r19 日:31"},
      {"13月", "13:4 月:1"},
      // Symbols, and a split-off symbol cut off a number.
      {"50%です", "50:4 %:7 です:1"},
      {"私は猫です。", "私:1 は:1 猫:1 です:1 。:3"},
  };
  sx_test_norm::LanguageHarness harness("ja");
  ASSERT_TRUE(harness.ok());
  for (const Case& c : cases) EXPECT_EQ(harness.fields(c.in, has_row), c.out) << c.in;
}

// A date written with spaces after its separators is one written word:
// every token from the year to the day takes the whole written text, and
// the piece counters run along the seven tokens.
// A number or an amount written in "," groups ends before "…" as before
// the language's sentence marks.
TEST(JapaneseClassifier, GroupsBeforeAnEllipsis) {
  sx_test_norm::LanguageHarness harness("ja");
  EXPECT_EQ(harness.types("¥1,500…"), "¥1500:23 …:7");
  EXPECT_EQ(harness.types("1,234,567… 猫"), "1234567:4 …:7 猫:1");
  EXPECT_EQ(harness.types("1,234,567。猫"), "1234567:4 。:3 猫:1");
}

TEST(JapaneseClassifier, SpacedDateSharesOneSource) {
  sx_test_norm::LanguageHarness harness("ja");
  sx_text_token_list_t* list = harness.run("2024/ 01/ 15", false);
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->count, 7);
  int32_t i = 0;
  for (const sx_text_token_t* t = list->head; t != nullptr; t = t->next, ++i) {
    EXPECT_STREQ(t->source_text, "2024/ 01/ 15") << i;
    EXPECT_EQ(t->pieces_before, i) << i;
    EXPECT_EQ(t->pieces_after, 6 - i) << i;
  }
  sx_text_token_list_free(list);
}

std::string describe(const sx_text_token_list_t* list) {
  std::string out;
  for (const sx_text_token_t* t = list->head; t != nullptr; t = t->next) {
    if (t->kind == SX_TEXT_TOKEN_KIND_SEPARATOR) continue;
    if (!out.empty()) out += ' ';
    out += std::string(t->text) + ":" + std::to_string(t->type);
    if (has_row(t->type)) out += ":r" + std::to_string(t->word_index);
  }
  return out;
}

// Token lists the tokeniser does not make: a "/" between two unit tokens;
// two Latin unit words whose written word holds kana (no pair; a unit after
// a unit still counts); a capital after a spelled letter is no initial.
TEST(JapaneseClassifier, HandBuiltLists) {
  const struct {
    std::vector<sx_test_norm::Written> tokens;
    const char* out;
  } cases[] = {
      {{{"km", nullptr, false}, {"/", nullptr, false}, {"h", nullptr, false}}, "K:36:r10 M:36:r12 /:12 H:36:r7"},
      {{{"km", nullptr, true}, {" ", nullptr, false}, {"h", "hの", false}}, "K:36:r10 M:36:r12 H:36:r7"},
      {{{"5", nullptr, true}, {" ", nullptr, false}, {"km", nullptr, true}, {" ", nullptr, false},
        {"h", "hの", false}},
       "5:4 km:11:r21 h:11:r59"},
      {{{"2000BC", nullptr, false}, {".", nullptr, false}}, "2000:4 B:36:r1 C:36:r2 .:3"},
  };
  sx_test_norm::LanguageHarness harness("ja");
  for (const auto& c : cases) {
    sx_text_token_list_t* list = sx_test_norm::written_list(c.tokens);
    ASSERT_EQ(sx_norm_ja_classify(harness.classifier(), list, 0, true), SX_STATUS_SUCCESS);
    EXPECT_EQ(describe(list), c.out);
    sx_text_token_list_free(list);
  }
}

// The classifier's key tables as the rules read them.
TEST(JapaneseClassifier, KeyTables) {
  EXPECT_STREQ(sx_norm_ja_month_numbers[12], "01");
  EXPECT_STREQ(sx_norm_ja_hour_numbers[30], "31");
  EXPECT_STREQ(sx_norm_ja_hour_numbers[39], "09");
  EXPECT_STREQ(sx_norm_ja_spell_alphabet[26], "0");
  const char* const domains[] = {"COM",  "ORG",  "NET",  "CO",    "INFO", "BIZ",  "ONLINE", "CLUB", "PRO",  "SITE",
                                 "SHOP", "STORE", "APP", "LIVE",  "INT",  "MIL",  "NEWS",   "WIKI", "MOBI", "CAT"};
  for (int32_t i = 0; i < SX_NORM_JA_DOMAIN_COUNT; ++i) EXPECT_STREQ(sx_norm_ja_domains[i], domains[i]) << i;
}

// A failing rule stops the classifier: status and tags innermost first (a
// rule id above the highest Japanese rule: status 3 and only the entry's
// tag).
TEST(JapaneseClassifier, FailureStopsWithTags) {
  sx_test_norm::LanguageHarness harness("ja");
  sx_text_classifier_context_t context = *harness.classifier();
  const uint32_t order[] = {0, 18};
  context.rule_order = order;
  context.rule_count = 2;
  sx_text_token_list_t* list = sx_test_norm::written_list({{"5", nullptr, false}});
  sx_error_stack_begin_call();
  EXPECT_EQ(sx_norm_ja_classify(&context, list, 0, true), SX_STATUS_INVALID_ARGUMENT);
  EXPECT_EQ(sx_test::take_error_messages(), std::vector<std::string>{sx_test::tag("72d68f7")});
  sx_text_token_list_free(list);
}

// Every allocation of the Japanese path is made to fail in turn: each
// failure either reports out of memory (status 1, entry 200 first) or leaves
// the reading exactly as it is.
TEST(JapaneseNormalizer, FailedAllocationsAreReported) {
  sx_test_norm::LanguageHarness harness("ja");
  sx_test_norm::expect_failed_allocations_reported(
      harness, {"私は猫です。1,234,567", "10:30a.m. 7pm 3 p.m.", "$12.50 -$5.05 5 $ 1,234$", "5km/h 25°C 3000RPM",
                "1/2 2024/ 01/ 15", "example.com Mr. Ph.D.", "(045) 1234-5678 555.123.4567", "2024年4月20日 50%"});
}

}  // namespace
