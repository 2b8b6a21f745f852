// The Italian classifier's types and word-table rows, the number writers,
// the agreement of one on a word-list fixture, the word tables' characters
// and the failures; the text-in, words-out cases are in cases/it.tsv.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

#include "base/error.h"
#include "normalizers/normalizer_harness.h"
#include "support/error_stack.h"
#include "text/check_input.h"
#include "text/normalizers/it/it.h"
#include "text/normalizers/it/it_numbers.h"
#include "text/normalizers/it/it_rules.h"
#include "text/normalizers/it/it_tables.h"
#include "text/normalizers/it/it_types.h"

namespace {

// Checks the Italian normaliser level by level: the classifier's types and rows, the number
// writers, the word tables, the agreement of one, and the failure paths. The classifier and
// verbaliser tests go through ItalianHarness, which runs a text and adds a small fixture of nouns;
// the writer and table tests call the library functions directly. Error messages collect in a
// store outside the tests, so a test that compares them empties it or begins a new call first.
// Token lists and words handed back by the library are freed by the test that asked for them.
class ItalianHarness : public sx_test_norm::LanguageHarness {
 public:
  // The lists pair nouns of one gender that need different forms: CASA gives UNA and ORA gives
  // UN', LIBRO gives UN while ZAINO and STUDENTE give UNO.
  ItalianHarness() : LanguageHarness("it") {
    // List 0 feminine, 1 and 2 masculine; MATITA is in none.
    set_noun_lists({{{"CASA", "CASAS", "ORA"}, {"LIBRO", "STUDENTE", "ZAINO"}, {"GENTE"}}});
  }

  // The classified tokens as "text:type", with ":r<row>" where a rule chose
  // a word-table row; separators left out.
  std::string fields(const char* text) {
    // With false the list comes back classified but not yet verbalised, so type and word_index are
    // still as the classifier set them.
    sx_text_token_list_t* list = run(text, false);
    // A failed run becomes a string no case expects, so the comparison fails and shows the status
    // instead of walking a null list.
    if (list == nullptr) return "<status " + std::to_string(status()) + ">";
    std::string out;
    for (const sx_text_token_t* t = list->head; t != nullptr; t = t->next) {
      if (t->kind == SX_TEXT_TOKEN_KIND_SEPARATOR) continue;
      if (!out.empty()) out += ' ';
      out += std::string(t->text) + ":" + std::to_string(t->type);
      // Row 0 is a real row, as in "gennaio:33:r0"; only a negative index means that no row was
      // chosen.
      if (t->word_index >= 0) out += ":r" + std::to_string(t->word_index);
    }
    sx_text_token_list_free(list);
    return out;
  }
};

struct Case {
  const char* in;
  const char* out;
};

// Near misses stand beside the hits. "12/03/2020" is day 32, month 33 and year 34, but a day or
// month of 00 turns all the parts into telephone digits (28). "24:60" is a time and "25:00" two
// plain numbers. A 15-digit limit shows in "1234567890123456°": with 16 digits the sign is split
// off as a unit.
TEST(ItalianClassifier, TypesAndRows) {
  // The expected text is the token's text after the rules have rewritten it: "1.000.000" loses its
  // dots, "Dott." is put in capitals and "HTTP" becomes four one-letter tokens.
  const Case cases[] = {
      {"1", "1:42"},
      {"-1", "-1:43"},
      {"01", "01:4"},
      {"1,5", "1:4 ,:11 5:12"},
      {"1.000.000", "1000000:4"},
      {"1.00", "1:42 .:20 00:4"},
      {"12-15", "12:4 -:6 15:4"},
      {"-12-15", "12:4 15:4"},
      {"3°", "3°:7"},
      {"3º", "3º:7"},
      {"3ª", "3ª:8"},
      {"-3°", "-3°:40"},
      {"1234567890123456°", "1234567890123456:4 °:13:r0"},
      {"24:60", "24:17 ::15 60:16"},
      {"25:00", "25:4 00:4"},
      {"9:5", "9:4 A:1 5:4"},  // a score: the ":" reads the score word
      {"5km", "5:4 km:13:r21"},
      {"5 km/h", "5:4 km:13:r21 /:14 h:13:r59"},
      {"1/2", "1:42 /:19 2:4"},
      {"3/4", "3:4 /:19 4:4"},
      {"HTTP", "H:37 T:37 T:37 P:37"},
      {"wWw", "w:37 W:37 w:37"},
      {"a.com", "a:1 .:20 com:23:r0"},
      {"a.uk", "a:1 .:20 u:37:r21 k:37:r21"},
      {"€5", "€5:24:r1"},
      {"5€", "5€:24:r1"},
      {"€", "€:25:r1"},
      {"-5€", "-5€:26:r1"},
      {"-€5", "-€5:26:r1"},
      {"€5,50", "€5,50:24:r1"},
      {"1,50€", "1,50€:24:r1"},
      {"Dott. Rossi", "DOTT.:27:r5 Rossi:1"},
      {"055-123-4567", "055:28 -:30 123:28 -:30 4567:28"},
      {"(055) 123 4567", "(055):29 123:28 4567:28"},
      {"12/03/2020", "12:32 /:31 03:33 /:31 2020:34"},
      {"2020-03-12", "2020:34 -:31 03:33 -:31 12:32"},
      {"3-gennaio-2020", "3:32 -:31 gennaio:33:r0 -:31 2020:34"},
      {"00/05/2020", "00:28 /:30 05:28 /:30 2020:28"},
      {"12/00/2020", "12:28 /:30 00:28 /:30 2020:28"},
      {"A.", "A:37 .:36"},
      {"Ab.", "Ab:1 .:3"},
  };
  ItalianHarness harness;
  for (const Case& c : cases) EXPECT_EQ(harness.fields(c.in), c.out) << c.in;
}

// Takes over the allocated words, copies them and frees them. With digit_mode the digits are read
// one by one, so "120" gives UNO DUE ZERO instead of a number.
std::string cardinal(const char* digits, bool digit_mode = false) {
  char* words = nullptr;
  if (sx_norm_it_cardinal_alloc(digits, digit_mode, &words) != SX_STATUS_SUCCESS) return "<failed>";
  std::string out = words;
  free(words);
  return out;
}

std::string ordinal(const char* text, bool feminine) {
  char* words = nullptr;
  sx_status_t status = feminine ? sx_norm_it_ordinal_feminine(text, &words) : sx_norm_it_ordinal(text, &words);
  if (status != SX_STATUS_SUCCESS) return "<failed>";
  std::string out = words != nullptr ? words : "<none>";
  // Also reached with null words, which free accepts.
  free(words);
  return out;
}

// Up to 15 digits are written as a number; 16 digits, or a leading zero as in "05", are spelled
// digit by digit. The accent belongs to a TRE that ends a word: 23 is VENTITRÉ and 103000000
// starts with CENTOTRÉ, but 23000 is VENTITREMILA.
TEST(ItalianNumbers, Writers) {
  const Case cardinals[] = {
      {"0", "ZERO"},
      {"05", "ZERO CINQUE"},
      {"23", "VENTITRÉ"},
      {"103", "CENTOTRÉ"},
      {"108", "CENTOTTO"},
      {"180", "CENTOTTANTA"},
      {"1000", "MILLE"},
      {"1001", "MILLEUNO"},
      {"21000", "VENTUNOMILA"},
      {"23000", "VENTITREMILA"},
      {"101000", "CENTOUNOMILA"},
      {"108000", "CENTOTTOMILA"},
      {"100000", "CENTOMILA"},
      {"2000000", "DUE MILIONI"},
      {"101000000", "CENTOUN MILIONI"},
      {"103000000", "CENTOTRÉ MILIONI"},
      {"1000000000000", "UN BILIONE"},
      {"999999999999999",
       "NOVECENTONOVANTANOVE BILIONI NOVECENTONOVANTANOVE MILIARDI NOVECENTONOVANTANOVE MILIONI "
       "NOVECENTONOVANTANOVEMILANOVECENTONOVANTANOVE"},
      {"1000000000000000", "UNO ZERO ZERO ZERO ZERO ZERO ZERO ZERO ZERO ZERO ZERO ZERO ZERO ZERO ZERO ZERO"},
  };
  for (const Case& c : cardinals) EXPECT_EQ(cardinal(c.in), c.out) << c.in;
  EXPECT_EQ(cardinal("120", true), "UNO DUE ZERO");

  // Both passes agree: the measured length holds the words exactly.
  int32_t length = 0;
  char* words = nullptr;
  // The fourth argument selects the measuring pass, which sets the length and leaves words null;
  // the next call, with false, allocates the words.
  ASSERT_EQ(sx_norm_it_cardinal("123456", &length, false, true, &words), SX_STATUS_SUCCESS);
  EXPECT_EQ(words, nullptr);
  ASSERT_EQ(sx_norm_it_cardinal("123456", &length, false, false, &words), SX_STATUS_SUCCESS);
  EXPECT_GE((size_t)length, strlen(words));
  free(words);

  int32_t n = 0;
  ASSERT_EQ(sx_norm_it_digits("055", true, &n, nullptr), SX_STATUS_SUCCESS);
  // This writer fills a buffer the caller provides, unlike the cardinal writer. The extra byte
  // leaves room for the closing zero.
  std::vector<char> buffer((size_t)n + 1);
  ASSERT_EQ(sx_norm_it_digits("055", false, &n, buffer.data()), SX_STATUS_SUCCESS);
  EXPECT_STREQ(buffer.data(), "ZERO CINQUE CINQUE");

  // The flag picks the writer. Most numbers drop their last vowel before ESIMO (UNDICI,
  // UNDICESIMO), while 23 and 26 keep it: VENTITREESIMO, VENTISEIESIMO.
  const struct {
    const char* in;
    bool feminine;
    const char* out;
  } ordinals[] = {
      {"3°", false, "TERZO"},          {"3ª", true, "TERZA"},
      {"11°", false, "UNDICESIMO"},    {"20º", false, "VENTESIMO"},
      {"23°", false, "VENTITREESIMO"}, {"26°", false, "VENTISEIESIMO"},
      {"100°", false, "CENTESIMO"},    {"1001°", false, "MILLEUNESIMO"},
      {"2000°", false, "DUEMILESIMO"}, {"1000000ª", true, "MILIONESIMA"},
      {"23ª", true, "VENTITREESIMA"},  {"05°", false, "<none>"},
      {"1234567890123456°", false, "<none>"},
  };
  for (const auto& c : ordinals) EXPECT_EQ(ordinal(c.in, c.feminine), c.out) << c.in;
}

// An ordinal writer given a text without its sign says nothing and leaves
// no message: the call succeeds.
TEST(ItalianNumbers, OrdinalWithoutItsSignLeavesNoMessage) {
  // Drops messages left by earlier calls, so the last check sees only those of the ordinal
  // writers.
  sx_test::take_error_messages();
  // The sign of the other gender counts as no sign: "23ª" gives nothing from the masculine writer,
  // nor "23°" from the feminine one below.
  for (const char* text : {"23", "3", "23ª"}) EXPECT_EQ(ordinal(text, false), "<none>") << text;
  EXPECT_EQ(ordinal("23°", true), "<none>");
  EXPECT_TRUE(sx_test::take_error_messages().empty());
}

// The small-number tables are written out; they follow the rule: the tens
// word loses its last vowel before UNO and OTTO, and the accented table
// writes a final TRE as TRÉ from 23 on.
TEST(ItalianTables, SmallNumbersFollowTheirRule) {
  // Starts at 20 because the words below it are not built from a tens word and a unit.
  for (int v = 20; v < 100; ++v) {
    const std::string tens = sx_norm_it_small_numbers[v - v % 10];
    const int unit = v % 10;
    std::string expected = tens;
    if (unit != 0) {
      if (unit == 1 || unit == 8) expected.pop_back();
      expected += sx_norm_it_small_numbers[unit];
    }
    EXPECT_EQ(sx_norm_it_small_numbers[v], expected) << v;
    // Must come after the plain table's comparison, since it changes the expected word. Units
    // other than 3 skip it, so there both tables must hold the same word.
    if (unit == 3) expected.replace(expected.size() - 3, 3, "TRÉ");
    EXPECT_EQ(sx_norm_it_small_numbers_accented[v], expected) << v;
  }
}

// Every word of every word table uses only characters valid for Italian.
TEST(ItalianTables, WordsUseItalianCharacters) {
  for (const sx_norm_it_word_table_t& table : sx_norm_it_word_tables) {
    for (int32_t row = 0; row < table.count; ++row) {
      const char* word = table.rows[row];
      // An empty row holds no word to check.
      if (word[0] == '\0') continue;
      EXPECT_EQ(sx_text_check_input(SX_TEXT_LANGUAGE_IT, nullptr, 0, word, 0, 0, nullptr), SX_STATUS_SUCCESS)
          << table.name << " row " << row << ": " << word;
      // Emptied after each word, so a rejected word leaves no message for a later test to find.
      sx_test::take_error_messages();
    }
  }
}

// The agreement of one with the noun after it, on the word-list fixture.
TEST(ItalianAgreement, FormOfOne) {
  // A noun in no list, such as "matita", and an empty noun both fall back to UN. The nouns are
  // found in lower case although the fixture holds capitals.
  ItalianHarness harness;
  const struct {
    const char* noun;
    bool negative;
    const char* form;
    bool elided;
  } cases[] = {
      {"zaino", false, "UNO", false},    {"studente", false, "UNO", false}, {"libro", false, "UN", false},
      {"casa", false, "UNA", false},     {"ora", false, "UN'", true},       {"casa", true, "MENO UNA", false},
      {"ora", true, "MENO UN'", true},   {"matita", false, "UN", false},    {"gente", false, "UN", false},
      {"CHILOMETRO", false, "UN", false}, {"", false, "UN", false},
  };
  for (const auto& c : cases) {
    char* form = nullptr;
    bool elided = false;
    // Stops the test on failure, because the form compared below is set only by a successful call.
    ASSERT_EQ(sx_norm_it_agree_one(harness.verbalizer(), c.noun, c.negative, &form, &elided), SX_STATUS_SUCCESS);
    EXPECT_STREQ(form, c.form) << c.noun;
    // The flag goes with the form that joins its noun without a space, as "1 ora" is spoken
    // UN'ORA.
    EXPECT_EQ(elided, c.elided) << c.noun;
    free(form);
  }
  // Token by token: the waiting 1 is silent only where another token speaks it.
  const Case spoken[] = {
      {"1 ora", "UN'ORA"},
      {"1 km", "UN CHILOMETRO"},
      {"1/2", "UN MEZZO"},
      {"1 5€", "UNO CINQUE EURO"},
      {"1 €", "UN EURO"},
      {"1.", "UNO ."},
      {"-1 ora", "MENO UN'ORA"},
  };
  // A 1 before another amount or a full stop has no noun to agree with and stays UNO; before a
  // unit or a currency sign it becomes UN.
  for (const Case& c : spoken) EXPECT_EQ(harness.speak(c.in), c.out) << c.in;
}

// A verbaliser rule that fails passes its status up with the tags of each
// level, innermost first.
TEST(ItalianNormalizer, FailureReportsItsTags) {
  ItalianHarness harness;
  sx_text_token_list_t* list = nullptr;
  ASSERT_EQ(sx_text_token_list_create(&list), SX_STATUS_SUCCESS);
  sx_text_token_t* token = nullptr;
  ASSERT_EQ(sx_text_token_create(0, 0, "x", 0, 0, 0, &token), SX_STATUS_SUCCESS);
  // The byte 0xFF begins no UTF-8 character. It replaces the "x" in place after creation, so the
  // token is made from valid text and only the verbaliser meets the bad byte.
  token->text[0] = '\xff';
  token->type = SX_TEXT_TOKEN_TYPE_WORD;
  // From here the token belongs to the list and is freed with it.
  sx_text_token_list_append(list, token);
  // Begins a fresh call, so the four tags compared below come from this verbaliser run.
  sx_error_stack_begin_call();
  EXPECT_EQ(sx_norm_it_verbalize(harness.verbalizer(), list, 0), SX_STATUS_INVALID_ARGUMENT);
  EXPECT_EQ(sx_test::take_error_messages(),
            (std::vector<std::string>{sx_test::tag("88ddee3"), sx_test::tag("25590ac"), sx_test::tag("6b0bf4f"),
                                      sx_test::tag("3edb217")}));
  sx_text_token_list_free(list);

  // A rule id beyond the Italian rules: status 3, no message.
  sx_test::take_error_messages();
  const uint32_t order[] = {0, 20};
  // A copy, so the changed rule order does not reach the harness, which still classifies "ciao"
  // below with its own rules.
  sx_text_verbalizer_context_t context = *harness.verbalizer();
  context.rule_count = 2;
  context.rule_order = order;
  sx_text_token_list_t* words = harness.run("ciao", false);
  ASSERT_NE(words, nullptr);
  EXPECT_EQ(sx_norm_it_verbalize(&context, words, 0), SX_STATUS_INVALID_ARGUMENT);
  EXPECT_TRUE(sx_test::take_error_messages().empty());
  sx_text_token_list_free(words);
}

TEST(ItalianNormalizer, FailedAllocationsAreReported) {
  ItalianHarness harness;
  // An allocation is reached only if one of these texts triggers the rule that makes it, so a new
  // rule that allocates needs a text here.
  sx_test_norm::expect_failed_allocations_reported(
      harness, {"1 ora", "1 casa", "1,50€", "1.000.000", "Dott. Rossi", "10:30", "12/03/2020", "23°",
                "3/4", "5 km/h", "(055) 123-4567", "www.sito.it", "È1",
                ">90% dei casi", ">1% dei casi", "<8% degli utenti"});
}

}  // namespace
