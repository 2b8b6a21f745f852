// The Portuguese classifier's types, word-table rows and genders, the
// number writers, the word tables' characters and the failures; the
// text-in, words-out cases are in cases/pt.tsv. The noun classes are a
// small in-memory copy of a model's word lists.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

#include "base/error.h"
#include "normalizers/normalizer_harness.h"
#include "support/error_stack.h"
#include "text/language.h"
#include "text/normalizers/pt/pt.h"
#include "text/normalizers/pt/pt_numbers.h"
#include "text/normalizers/pt/pt_rules.h"
#include "text/normalizers/pt/pt_tables.h"
#include "text/normalizers/pt/pt_types.h"
#include "text/strings.h"
#include "text/utf8.h"

namespace {

class PortugueseHarness : public sx_test_norm::LanguageHarness {
 public:
  PortugueseHarness() : LanguageHarness("pt") {
    // List 0 feminine, list 1 masculine; CARROS is in none.
    set_noun_lists({{{"CASA", "CASAS"}, {"LIVRO", "LIVROS"}, {}}});
  }
};

struct Case {
  const char* in;
  const char* out;
};

// Types, rows and genders where the words hide the structure (g2 feminine,
// g3 masculine; fields() of the harness).
TEST(PortugueseClassifier, TypesRowsAndGenders) {
  const Case cases[] = {
      // Numbers and the gender of the noun they count.
      {"2 casas", "2:4:g2 casas:1"},
      {"2 livros", "2:4:g3 livros:1"},
      {"2 carros", "2:4:g3 carros:1"},
      {"2-3 casas", "2:4:g2 -:6 3:4:g2 casas:1"},
      {"-5", "-5:5:g3"},
      {"1.000.000", "1000000:4:g3"},
      {"1.000,50", "1000:4:g3 ,:7 50:8"},
      {"12.34", "12:4:g3 .:20 34:4:g3"},
      {"3,14", "3:4:g3 ,:7 14:8"},
      {"3, 14", "3:4:g3 ,:3 14:4:g3"},
      // Clock times: the hour feminine, the minutes masculine.
      {"10:30", "10:18:g2 ::15 30:17:g3"},
      {"24:60", "24:18:g2 ::15 60:17:g3"},
      {"25:00", "25:4:g3 00:4:g3"},
      {"10h30", "10:18:g2 h:16 30:17:g3"},
      {"1h5", "1:11 h:10 5:11"},
      // Fractions.
      {"1/2", "1:4:g3 /:12 2:4:g3"},
      {"-1/-2", "-1:5:g3 /:12 -2:5:g3"},
      {"a/b", "a:1 /:19 b:1"},
      // Units: glued, apart, per unit; a feminine unit makes its number
      // feminine; a lone unit-like word is no unit.
      {"10km", "10:4:g3 km:13:r18"},
      {"5 YD", "5:4:g2 YD:13:r33"},
      {"km/h", "km:13:r18 /:14 h:13:r57"},
      {"km / h", "km:1 /:14 h:1"},
      {"a letra m", "a:1 letra:1 m:1"},
      // Abbreviations and initials.
      {"Sr.", "SR.:27:r2"},
      {"S.A.", "S.A.:27:r11"},
      {"Xyz.", "Xyz:1 .:3"},
      {"J.", "J:10 .:36"},
      // Ordinals.
      {"1º", "1º:37:g3"},
      {"1ª", "1ª:37:g2"},
      {"-2º", "-2º:38:g3"},
      {"1.o", "1.o:37:g3"},
      {"1.a", "1.a:37:g2"},
      // Web addresses: com is read, org spelled.
      {"www.exemplo.com", "w:10 w:10 w:10 .:20 exemplo:1 .:20 com:23:r0"},
      {"exemplo.org", "exemplo:1 .:20 o:10:r8 r:10:r8 g:10:r8"},
      // Money: the currency's row and gender.
      {"$100", "$100:24:g3:r0"},
      {"100€", "100€:24:g3:r1"},
      {"£5", "£5:24:g2:r4"},
      {"-$5", "-$5:26:g3:r0"},
      {"5 EUR", "5EUR:24:g3:r13"},
      {"2 BRL", "2BRL:24:g3:r30"},
      {"2 DKK", "2DKK:24:g2:r32"},
      {"1,50€", "1,50€:24:g3:r1"},
      {"$1,50", "$1,50:24:g3:r0"},
      {"$1,500", "$1500:24:g3:r0"},
      // Telephone numbers.
      {"(021) 555-1234", "(021):29 555:28:g3 -:30 1234:28:g3"},
      {"+351 21 123 4567", "+:19 351:28:g3 21:28:g3 123:28:g3 4567:28:g3"},
      {"+351", "+:19 351:4:g3"},
      {"021.555.1234", "021:28:g3 .:30 555:28:g3 .:30 1234:28:g3"},
      // Dates in the three orders; month names as written.
      {"12/05/2020", "12:32 /:31 05:33 /:31 2020:34"},
      {"2020-05-12", "2020:34 -:31 05:33 -:31 12:32"},
      {"05/25/2020", "05:33 /:31 25:32 /:31 2020:34"},
      {"12-maio-2020", "12:32 -:31 maio:33:r4 -:31 2020:34:g3"},
      {"12 maio", "12:32:g3 maio:33:r4"},
      {"12 Mai", "12:32:g3 Mai:33:r16"},
      {"12 Maio", "12:4:g3 Maio:1"},
  };
  PortugueseHarness harness;
  for (const Case& c : cases) EXPECT_EQ(harness.fields(c.in), c.out) << "input: " << c.in;
}

std::string take(char* text) {
  std::string s = text != nullptr ? text : "<null>";
  free(text);
  return s;
}

// The two passes of a writer: the measuring pass gives exactly the length
// of the written words plus the trailing space the writer cuts.
std::string cardinal(const char* digits, int32_t gender, bool digit_mode = false) {
  int32_t length = 0;
  char* out = nullptr;
  EXPECT_EQ(sx_norm_pt_cardinal(digits, &gender, &length, digit_mode, true, &out), SX_STATUS_SUCCESS);
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(sx_norm_pt_cardinal(digits, &gender, &length, digit_mode, false, &out), SX_STATUS_SUCCESS);
  const std::string text = take(out);
  EXPECT_EQ((size_t)length, text.size() + 1) << digits;
  return text;
}

std::string ordinal(const char* digits, int32_t gender) {
  int32_t length = 0;
  char* out = nullptr;
  EXPECT_EQ(sx_norm_pt_ordinal(digits, &gender, &length, true, &out), SX_STATUS_SUCCESS);
  EXPECT_EQ(sx_norm_pt_ordinal(digits, &gender, &length, false, &out), SX_STATUS_SUCCESS);
  const std::string text = take(out);
  EXPECT_EQ((size_t)length, text.size() + 1) << digits;
  return text;
}

std::string money(const char* text, int32_t type, int32_t row, int32_t gender) {
  sx_text_token_t* token = nullptr;
  EXPECT_EQ(sx_text_token_create(0, (int32_t)strlen(text) - 1, text, 0, 0, 0, &token), SX_STATUS_SUCCESS);
  token->type = type;
  token->word_index = row;
  token->gender = gender;
  EXPECT_EQ(sx_norm_pt_money(token), SX_STATUS_SUCCESS);
  EXPECT_EQ(sx_norm_pt_negative_money(token), SX_STATUS_SUCCESS);
  const std::string out = token->normalized_text != nullptr ? token->normalized_text : "<none>";
  sx_text_token_free(token);
  return out;
}

constexpr int32_t F = SX_TEXT_GENDER_FEMININE;
constexpr int32_t M = SX_TEXT_GENDER_MASCULINE;

TEST(PortugueseWriters, Cardinals) {
  const struct {
    const char* in;
    int32_t gender;
    const char* out;
  } cases[] = {
      {"0", M, "ZERO"},
      {"1", F, "UMA"},
      {"2", F, "DUAS"},
      {"22", F, "VINTE E DUAS"},
      {"200", F, "DUZENTAS"},
      {"200", M, "DUZENTOS"},
      {"1001", M, "MIL E UM"},
      {"2000", F, "DUAS MIL"},
      {"101000", M, "CENTO E UM MIL"},
      {"2000000", F, "DOIS MILHÕES"},
      {"200000000", F, "DUZENTOS MILHÕES"},
      {"1000001", F, "UM MILHÃO E UMA"},
      {"1500000000", M, "MIL E QUINHENTOS MILHÕES"},
      {"2000000000000", M, "DOIS BILHÕES"},
      {"999999999999999", M,
       "NOVECENTOS E NOVENTA E NOVE BILHÕES NOVECENTOS E NOVENTA E NOVE MIL NOVECENTOS E NOVENTA E "
       "NOVE MILHÕES NOVECENTOS E NOVENTA E NOVE MIL NOVECENTOS E NOVENTA E NOVE"},
      {"1000000000000000", M, "UM ZERO ZERO ZERO ZERO ZERO ZERO ZERO ZERO ZERO ZERO ZERO ZERO ZERO ZERO ZERO"},
      {"007", M, "ZERO ZERO SETE"},
  };
  for (const auto& c : cases) EXPECT_EQ(cardinal(c.in, c.gender), c.out) << c.in;
  EXPECT_EQ(cardinal("12", M, true), "UM DOIS");
}

TEST(PortugueseWriters, Ordinals) {
  const struct {
    const char* in;
    int32_t gender;
    const char* out;
  } cases[] = {
      {"1", M, "PRIMEIRO"},
      {"1", F, "PRIMEIRA"},
      {"10", M, "DÉCIMO"},
      {"11", M, "DÉCIMO PRIMEIRO"},
      {"21", F, "VIGÉSIMA PRIMEIRA"},
      {"100", M, "CENTÉSIMO"},
      {"205", M, "DUCENTÉSIMO QUINTO"},
      {"1000", M, "MILÉSIMO"},
      {"1001", M, "MILÉSIMO PRIMEIRO"},
      {"2000", M, "SEGUNDO MILÉSIMO"},
      {"200000", M, "DUCENTÉSIMO MILÉSIMO"},
      {"1000000", M, "MILIONÉSIMO"},
      {"1000000000", M, "MILÉSIMO MILIONÉSIMO"},
      {"2000000000", F, "SEGUNDA MILÉSIMA MILIONÉSIMA"},
      {"1000000000000", M, "BILIONÉSIMO"},
  };
  for (const auto& c : cases) EXPECT_EQ(ordinal(c.in, c.gender), c.out) << c.in;
}

TEST(PortugueseWriters, Money) {
  const struct {
    const char* text;
    int32_t type;
    int32_t row;
    int32_t gender;
    const char* out;
  } cases[] = {
      {"50€", SX_NORM_PT_TYPE_MONEY, 1, M, "CINQUENTA EUROS"},
      {"$1,50", SX_NORM_PT_TYPE_MONEY, 0, M, "UM DÓLAR E CINQUENTA CENTAVOS"},
      {"£2,02", SX_NORM_PT_TYPE_MONEY, 4, F, "DUAS LIBRAS E DUAS PENCE"},
      {"1,0€", SX_NORM_PT_TYPE_MONEY, 1, M, "UM EURO"},
      {"-1,01€", SX_NORM_PT_TYPE_NEGATIVE_MONEY, 1, M, "MENOS UM EURO E UM CÊNTIMO"},
      {"-$", SX_NORM_PT_TYPE_NEGATIVE_MONEY, 0, M, ""},
      // Any other type is left alone.
      {"5€", SX_TEXT_TOKEN_TYPE_CARDINAL, 1, M, "<none>"},
  };
  for (const auto& c : cases) EXPECT_EQ(money(c.text, c.type, c.row, c.gender), c.out) << c.text;
}

TEST(PortugueseWriters, DigitsIntoACallersBuffer) {
  int32_t length = 0;
  ASSERT_EQ(sx_norm_pt_digits("205", true, &length, nullptr), SX_STATUS_SUCCESS);
  std::vector<char> buffer((size_t)length + 1);
  ASSERT_EQ(sx_norm_pt_digits("205", false, &length, buffer.data()), SX_STATUS_SUCCESS);
  EXPECT_STREQ(buffer.data(), "DOIS ZERO CINCO");
}

// Every word the verbaliser can write from a table passes the input check
// of Portuguese when the spoken text is tokenised again: only characters
// valid for Portuguese, and spaces between words.
TEST(PortugueseTables, EveryWordUsesPortugueseCharacters) {
  const struct {
    const char* name;
    const char* const* rows;
    int32_t count;
  } tables[] = {
      {"unit words", sx_norm_pt_unit_words, SX_NORM_PT_UNIT_COUNT},
      {"unit plurals", sx_norm_pt_unit_words_plural, SX_NORM_PT_UNIT_COUNT},
      {"currency words", sx_norm_pt_currency_words, SX_NORM_PT_CURRENCY_COUNT},
      {"currency plurals", sx_norm_pt_currency_words_plural, SX_NORM_PT_CURRENCY_COUNT},
      {"minor words", sx_norm_pt_minor_currency_words, SX_NORM_PT_CURRENCY_COUNT},
      {"minor plurals", sx_norm_pt_minor_currency_words_plural, SX_NORM_PT_CURRENCY_COUNT},
      {"abbreviation words", sx_norm_pt_abbreviation_words, SX_NORM_PT_ABBREVIATION_COUNT},
      {"month words", sx_norm_pt_month_words, SX_NORM_PT_MONTH_COUNT},
      {"symbol words", sx_norm_pt_symbol_words, SX_NORM_PT_SYMBOL_COUNT},
      {"fraction words", sx_norm_pt_fraction_words, SX_NORM_FRACTION_DENOMINATOR_COUNT},
      {"fraction plurals", sx_norm_pt_fraction_words_plural, SX_NORM_FRACTION_DENOMINATOR_COUNT},
      {"small numbers", sx_norm_pt_small_numbers, SX_NORM_PT_SMALL_NUMBER_COUNT},
      {"tens", sx_norm_pt_tens, SX_NORM_PT_DIGIT_ROWS},
      {"hundreds", sx_norm_pt_hundreds, SX_NORM_PT_DIGIT_ROWS},
      {"feminine hundreds", sx_norm_pt_hundreds_feminine, SX_NORM_PT_DIGIT_ROWS},
      {"one, two", sx_norm_pt_one_two, 3},
      {"feminine one, two", sx_norm_pt_one_two_feminine, 3},
      {"scales", sx_norm_pt_scale_words, SX_NORM_PT_SCALE_COUNT},
      {"scale plurals", sx_norm_pt_scale_words_plural, SX_NORM_PT_SCALE_COUNT},
      {"ordinal units", sx_norm_pt_ordinal_units, SX_NORM_PT_DIGIT_ROWS},
      {"feminine ordinal units", sx_norm_pt_ordinal_units_feminine, SX_NORM_PT_DIGIT_ROWS},
      {"ordinal tens", sx_norm_pt_ordinal_tens, SX_NORM_PT_DIGIT_ROWS},
      {"feminine ordinal tens", sx_norm_pt_ordinal_tens_feminine, SX_NORM_PT_DIGIT_ROWS},
      {"ordinal hundreds", sx_norm_pt_ordinal_hundreds, SX_NORM_PT_DIGIT_ROWS},
      {"feminine ordinal hundreds", sx_norm_pt_ordinal_hundreds_feminine, SX_NORM_PT_DIGIT_ROWS},
      {"ordinal scales", sx_norm_pt_ordinal_scale, SX_NORM_PT_SCALE_COUNT},
      {"feminine ordinal scales", sx_norm_pt_ordinal_scale_feminine, SX_NORM_PT_SCALE_COUNT},
  };
  for (const auto& table : tables) {
    for (int32_t row = 0; row < table.count; ++row) {
      const char* word = table.rows[row];
      if (word == nullptr) continue;  // a fraction denominator read as N AVOS
      for (const char* c = word; *c != '\0';) {
        const int32_t n = sx_text_utf8_char_length(c);
        ASSERT_GT(n, 0) << table.name << " row " << row;
        const std::string character(c, (size_t)n);
        int valid = 0;
        ASSERT_EQ(sx_text_is_valid_character(SX_TEXT_LANGUAGE_PT, character.c_str(), &valid), SX_STATUS_SUCCESS);
        EXPECT_TRUE(valid) << table.name << " row " << row << " (" << word << "): \"" << character << "\"";
        c += n;
      }
    }
  }
}

// The feminine flags agree with the words the rows select: DUAS LIBRAS,
// DUAS COROAS, DOIS REAIS, DOIS PESOS, DUAS HORAS, DUAS REVOLUÇÕES.
TEST(PortugueseTables, FeminineFlagsFollowTheWords) {
  for (int32_t row = 0; row < SX_NORM_PT_CURRENCY_COUNT; ++row) {
    const std::string word = sx_norm_pt_currency_words[row];
    const std::string noun = word.substr(0, word.find(' '));
    const bool feminine = noun == "LIBRA" || noun == "LIRA" || noun == "RUPIA" || noun == "COROA" || noun == "NAIRA";
    EXPECT_EQ(sx_norm_pt_currency_feminine[row] != 0, feminine) << sx_norm_pt_currency_signs[row] << " " << word;
  }
  for (int32_t row = 0; row < SX_NORM_PT_UNIT_COUNT; ++row) {
    const std::string word = sx_norm_pt_unit_words[row];
    const std::string noun = word.substr(0, word.find(' '));
    const bool feminine = noun == "JARDA" || noun == "MILHA" || noun == "ONÇA" || noun == "LIBRA" ||
                          noun == "PINTA" || noun == "HORA" || noun == "REVOLUÇÃO" || noun == "QUILOCALORIA";
    EXPECT_EQ(sx_norm_pt_unit_feminine[row] != 0, feminine) << sx_norm_pt_unit_abbreviations[row] << " " << word;
  }
}

// Token lists the tokeniser never makes: a month number 0 (no month: the
// month and its day are silent), a day after its month with no year.
TEST(PortugueseVerbalizer, HandBuiltLists) {
  const struct {
    std::vector<sx_test_norm::TokenRow> tokens;
    const char* out;
  } cases[] = {
      {{{"00", SX_NORM_PT_TYPE_DATE_MONTH, -1}, {"/", SX_NORM_PT_TYPE_DATE_SEPARATOR, -1},
        {"12", SX_NORM_PT_TYPE_DATE_DAY, -1}, {"/", SX_NORM_PT_TYPE_DATE_SEPARATOR, -1},
        {"2020", SX_NORM_PT_TYPE_DATE_YEAR, -1}},
       "DOIS MIL E VINTE"},
      {{{"maio", SX_NORM_PT_TYPE_DATE_MONTH, 4}, {" ", SX_NORM_PT_TYPE_SEPARATOR_SPACE, -1},
        {"12", SX_NORM_PT_TYPE_DATE_DAY, -1}},
       "MAIO"},
      {{{"-1000.o", SX_NORM_PT_TYPE_NEGATIVE_ORDINAL, -1}}, "MENOS MILÉSIMO"},
  };
  PortugueseHarness harness;
  for (const auto& c : cases) {
    sx_text_token_list_t* list = sx_test_norm::make_list(c.tokens, SX_NORM_PT_TYPE_SEPARATOR_SPACE);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(sx_norm_pt_verbalize(harness.verbalizer(), list, 0), SX_STATUS_SUCCESS);
    EXPECT_EQ(sx_test_norm::spoken(list), c.out);
    sx_text_token_list_free(list);
  }
}

// Every allocation of the Portuguese path is made to fail in turn: each
// failure either reports out of memory (status 1, entry 200 first) or
// leaves the reading exactly as it is.
TEST(PortugueseNormalizer, FailedAllocationsAreReported) {
  PortugueseHarness harness;
  sx_test_norm::expect_failed_allocations_reported(
      harness, {"2 casas", "1.000.000", "10h30", "1,05€", "$1,50", "Sr. Silva", "1.o", "3/4", "10km",
                "12-maio-2020", "021.555.1234", "www.exemplo.com", "10:00 horas", "no 5.º andar, 1° lugar"});
}

}  // namespace
