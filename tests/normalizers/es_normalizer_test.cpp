// The Spanish classifier's types and agreement fields, the readings that
// only hand-built token lists reach, the writers' contracts and the
// failures; the text-in, words-out cases are in cases/es.tsv. The noun
// classes are a small in-memory copy of a model's word lists.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

#include "base/error.h"
#include "base/memory.h"
#include "normalizers/normalizer_harness.h"
#include "support/error_stack.h"
#include "text/normalizers/es/es.h"
#include "text/normalizers/es/es_types.h"
#include "text/strings.h"

namespace {

class SpanishHarness : public sx_test_norm::LanguageHarness {
 public:
  SpanishHarness() : LanguageHarness("es") {
    // List 0 feminine, 1 masculine, 2 no gender; PERRO is in none.
    set_noun_lists({{{"CASA", "CASAS", "HORA"}, {"KILOGRAMO", "KILÓMETRO", "LIBRO"}, {"GENTE"}}});
  }

  std::string fields(const char* text) {
    return LanguageHarness::fields(
        text, [](int32_t type) { return type == SX_NORM_FR_DATE_MONTH || type == SX_NORM_FR_ABBREVIATION; });
  }
};

struct Case {
  const char* in;
  const char* out;
};

// Types and agreement where the words hide the structure.
TEST(SpanishClassifier, TypesAndAgreement) {
  const Case cases[] = {
      {"1RO 1RA", "1RO:7:g3 1RA:7:g2"},
      {"3ER 1ER", "3ER:7:g3 1ER:7:g3"},
      // RO after 1 or 3 but not 11; DO after 2 but not 12.
      {"11RO", "1:39 1:39 R:38 O:38"},
      {"13RO 2DO", "13RO:7:g3 2DO:7:g3"},
      {"12DO", "1:39 2:39 D:38 O:38"},
      {"7MO 10MO 11MA 12MO 20MO 27MO", "7MO:7:g3 10MO:7:g3 11MA:7:g2 12MO:7:g3 20MO:7:g3 27MO:7:g3"},
      {"8MO", "8:39 M:38 O:38"},
      {"8VO 9NA 5TO", "8VO:7:g3 9NA:7:g2 5TO:7:g3"},
      {"2ER", "2:39 E:38 R:38"},
      {"-2DO", "-2DO:8:g3"},
      {"¿ ¡", "¿:3 ¡:3"},
      {"12 Enero", "12:33 Enero:34:r0"},
      {"12 enero", "12:4 enero:1"},
      {"1.234USD", "1234USD:25"},
      {"1.234 $", "1234$:25"},
      // "/" and ")" end no digit group in Spanish.
      {"1.234/5", "1:4 .:21 234:4:s /:20 5:4"},
      {"5 KM", "5:4:g3:s KM:13:g3"},
      {"2 casas", "2:4:g2 casas:1:g2"},
      {"2 gente", "2:4 gente:1"},
      {"2 perros", "2:4 perros:1"},
      {"2 Ñandúes", "2:4 Ñandúes:1"},
      {"Rev.", "REV.:28:r10"},
      {"T.S", "T.S:28:r38"},
      {"et al.", "ET AL.:28:r35"},
  };
  SpanishHarness harness;
  for (const Case& c : cases) EXPECT_EQ(harness.fields(c.in), c.out) << "input: " << c.in;
}

// Token lists the tokeniser never makes: a day after its month with no year
// near it reads its words, DE and the month word (the month goes silent).
TEST(SpanishVerbalizer, DayAfterMonthWithoutYear) {
  struct Token {
    const char* text;
    int32_t type;
    int32_t word_index;
  };
  const std::vector<Token> tokens = {
      {"Enero", SX_NORM_FR_DATE_MONTH, 0}, {"/", SX_NORM_FR_DATE_SEPARATOR, -1}, {"12", SX_NORM_FR_DATE_DAY, -1}};
  SpanishHarness harness;
  sx_text_token_list_t* list = nullptr;
  ASSERT_EQ(sx_text_token_list_create(&list), SX_STATUS_SUCCESS);
  for (const Token& t : tokens) {
    sx_text_token_t* token = nullptr;
    ASSERT_EQ(sx_text_token_create(0, (int32_t)strlen(t.text) - 1, t.text, 0, 0, 0, &token), SX_STATUS_SUCCESS);
    token->type = t.type;
    token->word_index = t.word_index;
    sx_text_token_list_append(list, token);
  }
  ASSERT_EQ(sx_norm_es_verbalize(harness.verbalizer(), list, 0), SX_STATUS_SUCCESS);
  EXPECT_EQ(sx_test_norm::spoken(list), "DOCE DE ENERO");
  sx_text_token_list_free(list);
}

// The writers' entries: the two-pass cardinal counts no separator for a
// number of one word, the digit reading keeps the gender, the ordinal of a
// number it cannot read is none, and a writer given no digits is empty.
TEST(SpanishWriters, Contracts) {
  struct Cardinal {
    const char* digits;
    int32_t gender;
    bool digit_mode, short_form;
    const char* words;
    int32_t measured;
  };
  const Cardinal cardinals[] = {
      {"21", 0, false, false, "VEINTIUNO", 9},
      {"21", SX_TEXT_GENDER_FEMININE, false, true, "VEINTIUNA", 9},
      {"1", SX_TEXT_GENDER_FEMININE, false, true, "UNA", 3},
      {"31", 0, false, true, "TREINTA Y UN", 13},
      {"101", 0, true, false, "UNO CERO UNO", 13},
      {"", 0, false, false, "", 0},
  };
  for (const Cardinal& c : cardinals) {
    int32_t length = 0;
    ASSERT_EQ(sx_norm_es_cardinal(c.digits, &length, c.gender, c.digit_mode, true, c.short_form, nullptr),
              SX_STATUS_SUCCESS);
    EXPECT_EQ(length, c.measured) << c.digits;
    char* out = nullptr;
    ASSERT_EQ(sx_norm_es_cardinal(c.digits, &length, c.gender, c.digit_mode, false, c.short_form, &out),
              SX_STATUS_SUCCESS);
    EXPECT_STREQ(out, c.words) << c.digits;
    free(out);
  }
  int32_t length = 0;
  ASSERT_EQ(sx_norm_es_digits("102", true, &length, SX_TEXT_GENDER_FEMININE, nullptr), SX_STATUS_SUCCESS);
  std::vector<char> buffer((size_t)length + 1);
  ASSERT_EQ(sx_norm_es_digits("102", false, &length, SX_TEXT_GENDER_FEMININE, buffer.data()), SX_STATUS_SUCCESS);
  EXPECT_STREQ(buffer.data(), "UNA CERO DOS");

  // A writer that cannot allocate its words: status 1 and entry 200, no
  // words.
  {
    char* out = nullptr;
    length = 0;
    ASSERT_EQ(sx_norm_es_cardinal("21", &length, 0, false, true, false, nullptr), SX_STATUS_SUCCESS);
    sx_error_stack_begin_call();
    sx_vesk_test_fail_allocation(1);
    EXPECT_EQ(sx_norm_es_cardinal("21", &length, 0, false, false, false, &out), SX_STATUS_OUT_OF_MEMORY);
    sx_vesk_test_fail_allocation(0);
    EXPECT_EQ(out, nullptr);
    const std::vector<std::string> messages = sx_test::take_error_messages();
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.front(), sx_test::message(200, "Failed to allocate, out of memory."));
  }

  const Case ordinals[] = {{"21RA", "VIGÉSIMA PRIMERA"}, {"1er", "PRIMER"}, {"007MA", nullptr},
                           {"1234567890123456MA", nullptr}, {"RA", nullptr}};
  for (const Case& c : ordinals) {
    char* out = nullptr;
    ASSERT_EQ(sx_norm_es_ordinal(c.in, SX_TEXT_GENDER_FEMININE, &out), SX_STATUS_SUCCESS);
    if (c.out == nullptr) {
      EXPECT_EQ(out, nullptr) << c.in;
    } else {
      EXPECT_STREQ(out, c.out) << c.in;
    }
    free(out);
  }
}

// The gender marking's copy failing is out of memory, not "no month":
// status 1 with entry 200, and the number before keeps its gender.
TEST(SpanishClassifier, GenderMarkingCopyFailureIsReported) {
  SpanishHarness harness;
  sx_text_token_list_t* list = harness.run("2 casas", false);
  ASSERT_NE(list, nullptr);
  sx_text_token_t* number = list->head;
  sx_text_token_t* noun = list->tail;
  number->gender = 0;
  const sx_norm_classifier_t classifier = {&sx_norm_es_settings, harness.classifier()};
  sx_error_stack_begin_call();
  sx_vesk_test_fail_allocation(1);
  const sx_status_t status = sx_norm_es_mark_gender_unless_month(&classifier, noun, "casas", 2);
  sx_vesk_test_fail_allocation(0);
  EXPECT_EQ(status, SX_STATUS_OUT_OF_MEMORY);
  const std::vector<std::string> messages = sx_test::take_error_messages();
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ(messages.front(), sx_test::message(200, "Failed to allocate, out of memory."));
  EXPECT_EQ(number->gender, 0);
  EXPECT_EQ(sx_norm_es_mark_gender_unless_month(&classifier, noun, "casas", 2), SX_STATUS_SUCCESS);
  EXPECT_EQ(number->gender, SX_TEXT_GENDER_FEMININE);
  sx_text_token_list_free(list);
}

// Every allocation of the Spanish path is made to fail in turn (the gender
// marking's copy and lookup, the month test, the writers, the merges): each
// failure either reports out of memory (status 1, entry 200) or leaves the
// result exactly as it is; never a changed reading reported as success.
TEST(SpanishNormalizer, FailedAllocationsAreReported) {
  SpanishHarness harness;
  sx_test_norm::expect_failed_allocations_reported(
      harness, {"21 casas", "12 Enero 2020", "1 H", "12,50€", "-5,01€", "1.234.567", "Pérez et al.",
                "14:30", "12/05/2020", "21RA", "1/21", "5 pm", "T.S", "el 5.º piso, 1° lugar"});
}

}  // namespace
