// The Japanese verbaliser on hand-built token lists (types and word-table
// rows in, spoken words out), the number reader at its own interface, the
// word tables' characters and the verbaliser's failures.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

#include "base/error.h"
#include "base/memory.h"
#include "normalizers/normalizer_harness.h"
#include "support/error_stack.h"
#include "text/language_profile.h"
#include "text/language_tables.h"
#include "text/normalizers/ja/ja.h"
#include "text/normalizers/ja/ja_keys.h"
#include "text/normalizers/ja/ja_numbers.h"
#include "text/normalizers/ja/ja_types.h"
#include "text/normalizers/ja/ja_words.h"
#include "text/strings.h"
#include "text/utf8.h"

namespace {

// Short names for the types the cases use.
const int32_t kWord = SX_TEXT_TOKEN_TYPE_WORD;
const int32_t kPunctuation = SX_TEXT_TOKEN_TYPE_PUNCTUATION;
const int32_t kNumber = SX_TEXT_TOKEN_TYPE_CARDINAL;
const int32_t kNegative = SX_TEXT_TOKEN_TYPE_NEGATIVE_CARDINAL;
const int32_t kRange = SX_TEXT_TOKEN_TYPE_RANGE_DASH;
const int32_t kSymbol = SX_NORM_JA_TYPE_SYMBOL;
const int32_t kPoint = SX_NORM_JA_TYPE_DECIMAL_POINT;
const int32_t kDecimals = SX_NORM_JA_TYPE_DECIMAL_DIGITS;
const int32_t kUnit = SX_NORM_JA_TYPE_UNIT;
const int32_t kPer = SX_NORM_JA_TYPE_UNIT_PER;
const int32_t kColon = SX_NORM_JA_TYPE_TIME_COLON;
const int32_t kSeconds = SX_NORM_JA_TYPE_TIME_SECONDS;
const int32_t kMinutes = SX_NORM_JA_TYPE_TIME_MINUTES;
const int32_t kHour = SX_NORM_JA_TYPE_TIME_HOUR;
const int32_t kAmPm = SX_NORM_JA_TYPE_AM_PM;
const int32_t kOver = SX_NORM_JA_TYPE_FRACTION_SLASH;
const int32_t kWebDot = SX_NORM_JA_TYPE_URL_DOT;
const int32_t kWebColon = SX_NORM_JA_TYPE_URL_COLON;
const int32_t kDomain = SX_NORM_JA_TYPE_DOMAIN;
const int32_t kMoney = SX_NORM_JA_TYPE_MONEY;
const int32_t kCurrency = SX_NORM_JA_TYPE_CURRENCY;
const int32_t kNegativeMoney = SX_NORM_JA_TYPE_NEGATIVE_MONEY;
const int32_t kAbbreviation = SX_NORM_JA_TYPE_ABBREVIATION;
const int32_t kPhone = SX_NORM_JA_TYPE_PHONE_DIGITS;
const int32_t kArea = SX_NORM_JA_TYPE_PHONE_AREA_CODE;
const int32_t kPhoneDash = SX_NORM_JA_TYPE_PHONE_SEPARATOR;
const int32_t kDateMark = SX_NORM_JA_TYPE_DATE_SEPARATOR;
const int32_t kDay = SX_NORM_JA_TYPE_DATE_DAY;
const int32_t kMonth = SX_NORM_JA_TYPE_DATE_MONTH;
const int32_t kYear = SX_NORM_JA_TYPE_DATE_YEAR;
const int32_t kInitialDot = SX_NORM_JA_TYPE_INITIAL_DOT;
const int32_t kSpell = SX_NORM_JA_TYPE_SPELL;
const int32_t kSpace = SX_NORM_JA_TYPE_SEPARATOR_SPACE;

// Rows of the key tables, found by key so that a case names what it means.
int32_t unit(const char* key) { return sx_norm_table_find(sx_norm_ja_unit_abbreviations, SX_NORM_JA_UNIT_COUNT, key); }
int32_t currency(const char* key) { return sx_norm_table_find(sx_norm_currency_signs, SX_NORM_CURRENCY_COUNT, key); }
int32_t abbreviation(const char* key) {
  return sx_norm_table_find(sx_norm_abbreviations, SX_NORM_ABBREVIATION_COUNT, key);
}
int32_t letter(char c) { return c >= 'A' && c <= 'Z' ? c - 'A' : 26 + (c - '0'); }

// One token of a hand-built list; a token of type kSpace is a separator.
struct Tok {
  const char* text;
  int32_t type;
  int32_t row = -1;
  const char* reading = nullptr;
};

sx_text_token_list_t* build(const std::vector<Tok>& tokens) {
  sx_text_token_list_t* list = nullptr;
  EXPECT_EQ(sx_text_token_list_create(&list), SX_STATUS_SUCCESS);
  for (const Tok& t : tokens) {
    sx_text_token_t* token = nullptr;
    EXPECT_EQ(sx_text_token_create(0, (int32_t)strlen(t.text) - 1, t.text, 0, 0, 0, &token), SX_STATUS_SUCCESS);
    token->type = t.type;
    token->word_index = t.row;
    if (t.reading != nullptr) token->reading = sx_text_strdup(t.reading);
    if (t.type == kSpace) token->kind = SX_TEXT_TOKEN_KIND_SEPARATOR;
    sx_text_token_list_append(list, token);
  }
  return list;
}

// The normalised texts of the tokens that are no separators, "(silent)"
// for none, joined by " | "; `types` gets their types.
std::string describe(const sx_text_token_list_t* list, std::string* types) {
  std::string out;
  for (const sx_text_token_t* t = list->head; t != nullptr; t = t->next) {
    if (t->kind == SX_TEXT_TOKEN_KIND_SEPARATOR) continue;
    if (!out.empty()) {
      out += " | ";
      *types += " ";
    }
    out += t->normalized_text != nullptr ? t->normalized_text : "(silent)";
    *types += std::to_string(t->type);
  }
  return out;
}

class JapaneseVerbalizer : public ::testing::Test {
 protected:
  sx_test_norm::LanguageHarness harness_{"ja"};
};

// Tokens typed as the classifier types them, and what each says; where a
// case names the types after verbalisation, they are checked too.
TEST_F(JapaneseVerbalizer, AcceptanceCases) {
  const struct {
    std::vector<Tok> tokens;
    const char* spoken;
    const char* types;  // nullptr: not checked
  } cases[] = {
      // Decimals; a merged number; ranges and negatives.
      {{{"3", kNumber}, {".", kPoint}, {"14", kDecimals}}, "サン | テン | イチヨン", nullptr},
      {{{"3", kNumber}, {".", kPoint}, {"05", kDecimals}}, "サン | テン | ゼロゴ", nullptr},
      {{{"1234567", kNumber}}, "ヒャクニジューサンマンヨンセンゴヒャクロクジューナナ", nullptr},
      {{{"12", kNumber}, {"-", kRange}, {"15", kNumber}}, "ジューニ | カラ | ジューゴ", nullptr},
      {{{"-5", kNegative}}, "マイナスゴ", nullptr},
      // Units after numbers, unit per unit.
      {{{"5", kNumber}, {"km", kUnit, unit("KM")}}, "ゴ | キロメートル", nullptr},
      {{{"5", kNumber}, {"mph", kUnit, unit("MPH")}}, "ゴ | マイルパーアワー", nullptr},
      {{{"5", kNumber}, {" ", kSpace}, {"cc", kUnit, unit("CC")}}, "ゴ | シーシー", nullptr},
      {{{"km", kUnit, unit("KM")}, {"/", kPer}, {"h", kUnit, unit("H")}}, "キロメートル | マイ | ジカン", nullptr},
      // Clock times: the hour reads the marker; 00 minutes are silent.
      {{{"10", kHour}, {":", kColon}, {"30", kMinutes}, {" ", kSpace}, {"PM", kAmPm}},
       "ゴゴジュージ | (silent) | サンジュープン | (silent)", nullptr},
      {{{"10", kHour}, {":", kColon}, {"00", kMinutes}}, "ジュージ | (silent) | (silent)", nullptr},
      {{{"09", kHour}, {":", kColon}, {"05", kMinutes}, {":", kColon}, {"07", kSeconds}},
       "キュージ | (silent) | ゴプン | (silent) | ナナビョウ", nullptr},
      {{{"3", kHour}, {"PM", kAmPm}}, "ゴゴサンジ | (silent)", nullptr},
      {{{"7", kHour}, {"am", kAmPm}}, "ゴゼンナナジ | (silent)", nullptr},
      {{{"朝", kWord}, {"am", kAmPm}}, "朝 | ゴゼン", nullptr},
      // Money: cents unless they are zero; negative amounts read their
      // cents too; a sign alone after an amount; "¢" has no minor word.
      {{{"$5.00", kMoney, currency("$")}}, "ゴドル", nullptr},
      {{{"$5.05", kMoney, currency("$")}}, "ゴドルゴセント", nullptr},
      {{{"$5.50", kMoney, currency("$")}}, "ゴドルゴジューセント", nullptr},
      {{{"-$5", kNegativeMoney, currency("$")}}, "マイナスゴドル", nullptr},
      {{{"-$5.05", kNegativeMoney, currency("$")}}, "マイナスゴドルゴセント", nullptr},
      {{{"12.50¥", kMoney, currency("¥")}}, "ジューニエンゴジューせん", nullptr},
      {{{"5", kNumber}, {" ", kSpace}, {"USD", kCurrency, currency("USD")}}, "ゴ | アメリカドル", nullptr},
      {{{"USD", kCurrency, currency("USD")}}, "(silent)", nullptr},
      // Telephone, the spaced form: the dash becomes punctuation.
      {{{"(045)", kArea}, {" ", kSpace}, {"1234", kPhone}, {"-", kPhoneDash}, {"5678", kPhone}},
       "、 ゼロヨンゴ、 | イチニサンヨン | 、 | ゴロクナナハチ", "28 27 3 27"},
      // Dates: numeric, and with 日, 月 and 年 (which lose their readings).
      {{{"2024", kYear}, {"/", kDateMark}, {"01", kMonth, 12}, {"/", kDateMark}, {"15", kDay, 14}},
       "ニセンニジューヨンネン | (silent) | イチガツ | (silent) | ジューゴニチ", nullptr},
      {{{"1", kDay, 0}, {"日", kDay, -1, "ニチ"}}, "ツイ | タチ", nullptr},
      {{{"20", kDay, 19}}, "ハツカ", nullptr},
      {{{"01", kDay, 31}}, "ツイタチ", nullptr},
      {{{"4", kMonth, 3}, {"月", kMonth, -1, "ツキ"}}, "シ | ガツ", nullptr},
      {{{"12", kMonth, 11}}, "ジューニガツ", nullptr},
      {{{"2024", kYear}, {"年", kYear, -1, "トシ"}}, "ニセンニジューヨン | ネン", nullptr},
      // Symbols: punctuation rows become type 3; degrees by their unit.
      {{{"（", kSymbol}}, "、", "3"},
      {{{"%", kSymbol}}, "パーセント", "7"},
      {{{"…", kSymbol}}, "。", "3"},
      {{{"〇", kSymbol}}, "ゼロ", "7"},
      {{{"°F", kSymbol}}, "カシ", nullptr},
      {{{"°", kSymbol}}, "ド", nullptr},
      {{{"°C", kSymbol}}, "ド", nullptr},
      // Spelled letters (upper-cased in place), an era, initials.
      {{{"a", kSpell, letter('A')}}, "エー", nullptr},
      {{{"A", kSpell, letter('A')}, {"1", kSpell, letter('1')}}, "エー | イチ", nullptr},
      {{{"2000", kNumber}, {"B", kSpell, letter('B')}, {"C", kSpell, letter('C')}}, "ニセン | ビー | シー", nullptr},
      {{{"J", kSpell, letter('J')}, {".", kInitialDot}}, "ジェイ | (silent)", nullptr},
      // Abbreviations and web addresses.
      {{{"MR.", kAbbreviation, abbreviation("MR.")}}, "ミスター", nullptr},
      {{{"PH.D.", kAbbreviation, abbreviation("PH.D.")}}, "ハカセゴー", nullptr},
      {{{"E", kSpell, letter('E')}, {"X", kSpell, letter('X')}, {"A", kSpell, letter('A')}, {"M", kSpell, letter('M')},
        {"P", kSpell, letter('P')}, {"L", kSpell, letter('L')}, {"E", kSpell, letter('E')}, {".", kWebDot},
        {"com", kDomain, 0}},
       "イー | エックス | エー | エム | ピー | エル | イー | ドット | コム", nullptr},
      {{{"a", kSpell, letter('A')}, {":", kWebColon}, {"b", kSpell, letter('B')}}, "エー | コロン | ビー", nullptr},
      {{{"5", kNumber}, {"km", kUnit, unit("KM")}, {".", kWebDot}}, "ゴ | キロメートル | (silent)", nullptr},
      // Fractions: the slash reads ワル before a number only.
      {{{"1", kNumber}, {"/", kOver}, {"2", kNumber}}, "イチ | ワル | ニ", nullptr},
      {{{"/", kOver}, {"x", kWord}}, "(silent) | x", nullptr},
      // Punctuation without a reading, and a symbol not in the list.
      {{{"；", kPunctuation}}, "(silent)", nullptr},
      {{{"★", kSymbol}}, "(silent)", "7"},
      // Rows outside their tables, texts too short, amounts without
      // digits: nothing is written.
      {{{"x", kUnit, SX_NORM_JA_UNIT_COUNT}, {"x", kUnit, -1}}, "(silent) | (silent)", nullptr},
      {{{"x", kDomain, SX_NORM_JA_DOMAIN_COUNT}, {"x", kDomain, -1}}, "(silent) | (silent)", nullptr},
      {{{"$5", kMoney, SX_NORM_CURRENCY_COUNT}, {"$5", kNegativeMoney, -2}}, "(silent) | (silent)", nullptr},
      {{{"5", kNumber}, {"x", kCurrency, SX_NORM_CURRENCY_COUNT}}, "ゴ | (silent)", nullptr},
      {{{"x", kAbbreviation, SX_NORM_ABBREVIATION_COUNT}, {"x", kAbbreviation, -1}}, "(silent) | (silent)", nullptr},
      {{{"x", kSpell, SX_NORM_JA_LETTER_COUNT}}, "(silent)", nullptr},
      {{{"5", kDay, SX_NORM_JA_DAY_COUNT}, {"日", kDay, -1, "ニチ"}}, "(silent) | (silent)", nullptr},
      {{{"5", kMonth, SX_NORM_JA_MONTH_COUNT}}, "(silent)", nullptr},
      {{{"(", kArea}, {")", kArea}}, "(silent) | (silent)", nullptr},
      {{{"-$", kNegativeMoney, currency("$")}, {"$", kMoney, currency("$")}}, "(silent) | (silent)", nullptr},
      {{{"", kDecimals}}, "", nullptr},
  };
  for (const auto& c : cases) {
    sx_text_token_list_t* list = build(c.tokens);
    sx_error_stack_begin_call();
    ASSERT_EQ(sx_norm_ja_verbalize(harness_.verbalizer(), list, 0), SX_STATUS_SUCCESS) << c.spoken;
    EXPECT_TRUE(sx_test::take_error_messages().empty()) << c.spoken;
    std::string types;
    EXPECT_EQ(describe(list, &types), c.spoken);
    if (c.types != nullptr) {
      EXPECT_EQ(types, c.types) << c.spoken;
    }
    sx_text_token_list_free(list);
  }
}

// The characters 年, 月 and 日 after their number say the suffix in place of
// their own reading; without a number before them they keep it.
TEST_F(JapaneseVerbalizer, DateCharactersLoseTheirReading) {
  sx_text_token_list_t* list =
      build({{"4", kMonth, 3}, {"月", kMonth, -1, "ツキ"}, {"月", kMonth, -1, "ツキ"}, {"年", kYear, -1, "トシ"}});
  ASSERT_EQ(sx_norm_ja_verbalize(harness_.verbalizer(), list, 0), SX_STATUS_SUCCESS);
  const sx_text_token_t* first = list->head->next;
  EXPECT_EQ(first->reading, nullptr);
  EXPECT_STREQ(first->normalized_text, "ガツ");
  EXPECT_STREQ(first->next->reading, "ツキ");
  EXPECT_EQ(first->next->normalized_text, nullptr);
  EXPECT_STREQ(first->next->next->reading, "トシ");
  sx_text_token_list_free(list);
}

// The number reader at its own interface, both passes: readings in groups
// of four with no sound changes, digit by digit for the flag, a leading 0
// or more than fifteen digits, and the empty text for no digits.
TEST(JapaneseNumbers, Readings) {
  const struct {
    const char* digits;
    bool digit_by_digit;
    const char* words;
  } cases[] = {
      {"0", false, "ゼロ"},
      {"007", false, "ゼロゼロナナ"},
      {"5", false, "ゴ"},
      {"10", false, "ジュー"},
      {"11", false, "ジューイチ"},
      {"20", false, "ニジュー"},
      {"100", false, "ヒャク"},
      {"101", false, "ヒャクイチ"},
      {"300", false, "サンヒャク"},
      {"600", false, "ロクヒャク"},
      {"1000", false, "セン"},
      {"1200", false, "センニヒャク"},
      {"2000", false, "ニセン"},
      {"3000", false, "サンセン"},
      {"10000", false, "イチマン"},
      {"10001", false, "イチマンイチ"},
      {"10000000", false, "センマン"},
      {"100000000", false, "イチオク"},
      {"123456789", false, "イチオクニセンサンヒャクヨンジューゴマンロクセンナナヒャクハチジューキュー"},
      {"1000000000000", false, "イチチョー"},
      {"999999999999999", false,
       "キューヒャクキュージューキューチョーキューセンキューヒャクキュージューキューオク"
       "キューセンキューヒャクキュージューキューマンキューセンキューヒャクキュージューキュー"},
      {"1234567890123456", false, "イチニサンヨンゴロクナナハチキューゼロイチニサンヨンゴロク"},
      {"120", true, "イチニゼロ"},
      {"1a2", false, "イチニ"},
      {"", false, ""},
      {"", true, ""},
  };
  for (const auto& c : cases) {
    int32_t length = 0;
    char* out = nullptr;
    ASSERT_EQ(sx_norm_ja_cardinal(c.digits, c.digit_by_digit, true, &length, &out), SX_STATUS_SUCCESS);
    EXPECT_EQ(out, nullptr);
    ASSERT_EQ(sx_norm_ja_cardinal(c.digits, c.digit_by_digit, false, &length, &out), SX_STATUS_SUCCESS);
    ASSERT_NE(out, nullptr) << c.digits;
    EXPECT_STREQ(out, c.words) << c.digits;
    free(out);
  }
}

// Every Japanese word table, in one list: each word uses only characters
// valid for Japanese.
struct WordTable {
  const char* name;
  const char* const* words;
  int32_t count;
};
const WordTable kJapaneseTables[] = {
    {"digit words", sx_norm_ja_digit_words, SX_NORM_JA_DIGIT_WORD_COUNT},
    {"scale words", sx_norm_ja_scale_words, SX_NORM_JA_SCALE_COUNT},
    {"month readings", sx_norm_ja_month_readings, SX_NORM_JA_MONTH_COUNT},
    {"day stems", sx_norm_ja_day_stems, SX_NORM_JA_DAY_COUNT},
    {"day suffixes", sx_norm_ja_day_suffixes, SX_NORM_JA_DAY_COUNT},
    {"letter names", sx_norm_ja_letter_names, SX_NORM_JA_LETTER_COUNT},
    {"domain words", sx_norm_ja_domain_words, SX_NORM_JA_DOMAIN_COUNT},
    {"symbol words", sx_norm_ja_symbol_words, SX_NORM_JA_SYMBOL_COUNT},
    {"unit words", sx_norm_ja_unit_words, SX_NORM_JA_UNIT_COUNT},
    {"currency words", sx_norm_ja_currency_words, SX_NORM_CURRENCY_COUNT},
    {"minor currency words", sx_norm_ja_minor_currency_words, SX_NORM_CURRENCY_COUNT},
    {"abbreviation words", sx_norm_ja_abbreviation_words, SX_NORM_ABBREVIATION_COUNT},
    {"unit abbreviations", sx_norm_ja_unit_abbreviations, SX_NORM_JA_UNIT_COUNT},
    {"symbols", sx_norm_ja_symbols, SX_NORM_JA_SYMBOL_COUNT},
    {"month numbers", sx_norm_ja_month_numbers, SX_NORM_JA_MONTH_COUNT},
    {"day numbers", sx_norm_ja_hour_numbers, SX_NORM_JA_DAY_COUNT},
    {"spelling alphabet", sx_norm_ja_spell_alphabet, SX_NORM_JA_LETTER_COUNT},
    {"domains", sx_norm_ja_domains, SX_NORM_JA_DOMAIN_COUNT},
};

TEST(JapaneseTables, WordsUseJapaneseCharacters) {
  const sx_text_language_profile_t* profile = &sx_text_ja_profile;
  for (const WordTable& table : kJapaneseTables) {
    ASSERT_NE(table.words, nullptr) << table.name;
    for (int32_t row = 0; row < table.count; ++row) ASSERT_NE(table.words[row], nullptr) << table.name << " " << row;
    sx_test_norm::expect_valid_words(profile, table.name, table.words, table.count);
  }
}

// Memory running out while a number is read: status 1, 200 first, the
// number writers' tags and the rule's tag, innermost first; the tokens
// before keep their words. A rule id above 17: status 3, no message.
TEST_F(JapaneseVerbalizer, Failures) {
  sx_text_token_list_t* list = build({{"-", kRange}, {"5", kNumber}});
  long nth = 1;
  sx_status_t status = SX_STATUS_SUCCESS;
  std::vector<std::string> messages;
  // The first allocation that the number's words need.
  for (; nth < 20; ++nth) {
    for (sx_text_token_t* t = list->head; t != nullptr; t = t->next) sx_norm_set_spoken(t, nullptr);
    sx_error_stack_begin_call();
    sx_vesk_test_fail_allocation(nth);
    status = sx_norm_ja_verbalize(harness_.verbalizer(), list, 0);
    sx_vesk_test_fail_allocation(0);
    messages = sx_test::take_error_messages();
    if (status != SX_STATUS_SUCCESS && list->head->normalized_text != nullptr) break;
  }
  EXPECT_EQ(status, SX_STATUS_OUT_OF_MEMORY);
  EXPECT_EQ(messages, (std::vector<std::string>{sx_test::message(200, "Failed to allocate, out of memory."),
                                                sx_test::tag("443d6e8"), sx_test::tag("30f1945"),
                                                sx_test::tag("6f9396a")}));
  EXPECT_STREQ(list->head->normalized_text, "カラ");
  EXPECT_EQ(list->head->next->normalized_text, nullptr);

  sx_text_verbalizer_context_t context = *harness_.verbalizer();
  const uint32_t order[] = {0, 3, SX_NORM_JA_RULE_COUNT};
  context.rule_order = order;
  context.rule_count = 3;
  sx_error_stack_begin_call();
  EXPECT_EQ(sx_norm_ja_verbalize(&context, list, 0), SX_STATUS_INVALID_ARGUMENT);
  EXPECT_TRUE(sx_test::take_error_messages().empty());
  sx_text_token_list_free(list);
}

}  // namespace
