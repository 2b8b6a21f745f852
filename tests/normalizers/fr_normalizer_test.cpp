// The French classifier's types and agreement fields, the readings that
// only hand-built token lists reach, and the failures; the text-in,
// words-out cases are in cases/fr.tsv. The noun classes are a small
// in-memory copy of a model's word lists.
#include <gtest/gtest.h>

#include <string.h>

#include <string>
#include <vector>

#include "base/error.h"
#include "normalizers/normalizer_harness.h"
#include "support/error_stack.h"
#include "text/normalizers/fr/fr.h"
#include "text/normalizers/fr/fr_types.h"
#include "text/strings.h"

namespace {

class FrenchHarness : public sx_test_norm::LanguageHarness {
 public:
  FrenchHarness() : LanguageHarness("fr") {
    // List 0 feminine, 1 masculine, 2 no gender; VOITURE is in none.
    set_noun_lists({{{"HEURE", "MAISON", "MAISONS"}, {"KILOGRAMME", "KILOMÈTRE", "LIVRE"}, {"GENS"}}});
  }

  // The fields, with the rows of months and domains.
  std::string fields(const char* text) {
    return LanguageHarness::fields(text, [](int32_t type) {
      return type == SX_NORM_FR_DATE_MONTH || type == SX_NORM_FR_WEB_DOMAIN;
    });
  }
};

struct Case {
  const char* in;
  const char* out;
};

// Types and agreement where the words hide the structure.
TEST(FrenchClassifier, TypesAndAgreement) {
  const Case cases[] = {
      {"1.234.567", "1234567:4"},
      {"1. 234", "1:4 .:3 234:4"},
      {"12,5", "12:4 ,:11 5:12"},
      {"1,2,3", "1:4 ,:3 2:12 ,:3 3:4"},
      {"1ER 2E 1ERE", "1ER:7:g3 2E:7:g3 1ERE:7:g2"},
      {"3ÈME -2E", "3ÈME:7:g3 -2E:8:g3"},
      // Above fifteen nines: no ordinal; the letters and digits are spelled.
      {"1234567890123456E", "1:39 2:39 3:39 4:39 5:39 6:39 7:39 8:39 9:39 0:39 1:39 2:39 3:39 4:39 5:39 6:39 E:38"},
      {"5KM", "5:4:g3:s KM:13:g3"},
      {"5 KM/H", "5:4:g3:s KM:13:g3 /:14 H:13"},
      {"14h30", "14:17:g2 h:18 30:16"},
      {"9h30m", "9:17:g2 h:18 30:16"},
      // No hour above 24: the token stays whole (and is spelled).
      {"25h00", "2:39 5:39 h:38 0:39 0:39"},
      {"10:30 pm", "10:17:g2 ::15 30:16:g2 PM:19"},
      // Dotted forms: the letter, ".", "m" and "." become one AM or PM.
      {"10 a.m.", "10:4:g2 AM:19"},
      {"10:30 p.m.", "10:17:g2 ::15 30:16:g2 PM:19"},
      {"10a.m.", "10:17:g2 AM:19"},
      {"10:30p.m.", "10:17:g2 ::15 30:16 PM:19"},
      {"3/4", "3:4:s /:20 4:4"},
      {"12,50€", "12,50€:25"},
      {"-5€", "-5€:27"},
      {"5 EUR", "5EUR:25"},
      {"12,00 €", "12,00€:25"},
      {"(555) 123-4567", "(555):30 123:29 -:31 4567:29"},
      {"12/05/2020", "12:33 /:32 05:34 /:32 2020:35"},
      {"05/13/2020", "05:34 /:32 13:33 /:32 2020:35"},
      {"2020-05-12", "2020:35 -:32 05:34 -:32 12:33"},
      {"12 mars", "12:33 mars:34:r2"},
      {"12 mars 2020", "12:33 mars:34:r2 2020:35"},
      {"J.", "J:38 .:37"},
      {"2 maisons", "2:4:g2 maisons:1:g2"},
      {"21 livre", "21:4:g3:s livre:1:g3"},
      {"2 voitures", "2:4 voitures:1"},
      {"de mai", "de:1 mai:1"},
      {"le 2 Maison", "le:1 2:4 Maison:1"},
      {"http://www.exemple.fr", "h:38 t:38 t:38 p:38 ::22 /:9 /:9 w:38 w:38 w:38 .:21 exemple:1 .:21 f:38 r:38"},
  };
  FrenchHarness harness;
  for (const Case& c : cases) EXPECT_EQ(harness.fields(c.in), c.out) << "input: " << c.in;
}

// Token lists the tokeniser never makes: a negative ordinal with its
// thousands dots still in (they are dropped, not read), and a day after its
// month with no year near it (it speaks its words and the month's; the
// month goes silent).
TEST(FrenchVerbalizer, HandBuiltLists) {
  const struct {
    std::vector<sx_test_norm::TokenRow> tokens;
    const char* out;
  } cases[] = {
      {{{"-1.000E", SX_NORM_FR_NEGATIVE_ORDINAL, -1}}, "MOINS MILLIÈME"},
      {{{"MARS", SX_NORM_FR_DATE_MONTH, 2}, {" ", SX_NORM_FR_SEPARATOR, -1}, {"12", SX_NORM_FR_DATE_DAY, -1}},
       "DOUZE MARS"},
  };
  FrenchHarness harness;
  for (const auto& c : cases) {
    sx_text_token_list_t* list = sx_test_norm::make_list(c.tokens, SX_NORM_FR_SEPARATOR);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(sx_norm_fr_verbalize(harness.verbalizer(), list, 0), SX_STATUS_SUCCESS);
    EXPECT_EQ(sx_test_norm::spoken(list), c.out);
    sx_text_token_list_free(list);
  }
}

// A three-digit group glued to a token whose first byte begins no
// character: the number rule's group-end test fails and the failure passes
// up with the next-token test's tag (never read as "no group end").
TEST(FrenchClassifier, GroupEndTestFailurePassesUp) {
  FrenchHarness harness;
  sx_text_token_list_t* list = nullptr;
  ASSERT_EQ(sx_text_token_list_create(&list), SX_STATUS_SUCCESS);
  for (const char* text : {"123", "\xff"}) {
    sx_text_token_t* token = nullptr;
    ASSERT_EQ(sx_text_token_create(0, (int32_t)strlen(text) - 1, text, 0, 0, 0, &token), SX_STATUS_SUCCESS);
    sx_text_token_list_append(list, token);
  }
  sx_error_stack_begin_call();
  EXPECT_EQ(sx_norm_fr_classify(harness.classifier(), list, 0, false), SX_STATUS_INVALID_ARGUMENT);
  const std::vector<std::string> messages = sx_test::take_error_messages();
  bool tagged = false;
  for (const std::string& m : messages) tagged |= m.find("73cff54") != std::string::npos;
  EXPECT_TRUE(tagged) << ::testing::PrintToString(messages);
  sx_text_token_list_free(list);
}

// Every allocation of the French path is made to fail in turn (rule 0's
// word test and gender marking, the month index, the gender marking's copy,
// the writers): each failure either reports out of memory (status 1, entry
// 200) or leaves the result exactly as it is; never a changed reading
// reported as success.
TEST(FrenchNormalizer, FailedAllocationsAreReported) {
  FrenchHarness harness;
  sx_test_norm::expect_failed_allocations_reported(
      harness, {"21 maisons", "12 mars", "1 H", "12,50€", "1.234.567", "Mme Dupont", "14h30",
                "12/05/2020", "21E", "3/4", "5 pm", "10 a.m.", "10:30p.m.", "3p.m.",
                "- <1 h", "Ça prend 10 ms."});
}

}  // namespace
