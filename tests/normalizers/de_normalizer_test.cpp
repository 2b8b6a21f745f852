// The German normaliser end to end: text in, tokenised as the synthesis
// driver does, classified and verbalised; out comes the spoken text. The
// noun classes are a small in-memory copy of a model's word lists.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/error.h"
#include "normalizers/normalizer_harness.h"
#include "support/error_stack.h"
#include "text/lexicon.h"
#include "text/strings.h"
#include "text/normalizers/de/de_types.h"

namespace {

// List 0 feminine, 1 masculine, 2 neuter; HAUS is in none of them.
struct GermanWordLists {
  GermanWordLists() {
    static const char* kLists[3][1] = {{"WOCHE"}, {"TAG"}, {"JAHR"}};
    for (int k = 0; k < 3; ++k) {
      lists.text[k] = nullptr;
      lists.count[k] = 1;
      lists.words[k] = const_cast<char**>(kLists[k]);
    }
  }
  sx_text_word_lists_t lists{};
};

class GermanHarness : public sx_test_norm::LanguageHarness {
 public:
  GermanHarness() : LanguageHarness(SX_TEXT_LANGUAGE_DE, &word_lists_.lists) {}

 private:
  static GermanWordLists word_lists_;
};
GermanWordLists GermanHarness::word_lists_;

struct Case {
  const char* in;
  const char* out;
};

void check_cases(const Case* cases, size_t count) {
  GermanHarness harness;
  for (size_t i = 0; i < count; ++i) {
    EXPECT_EQ(harness.speak(cases[i].in), cases[i].out) << "input: " << cases[i].in;
  }
}

#define CHECK_CASES(table) check_cases(table, sizeof(table) / sizeof(table[0]))

TEST(GermanNormalizer, Numbers) {
  const Case cases[] = {
      {"0", "NULL"},
      {"1", "EINS"},
      {"21", "EINUNDZWANZIG"},
      {"101", "EINHUNDERTEINS"},
      {"1234", "EINTAUSENDZWEIHUNDERTVIERUNDDREISSIG"},
      {"1.234.567",
       "EINE MILLION ZWEIHUNDERTVIERUNDDREISSIGTAUSEND FÜNFHUNDERTSIEBENUNDSECHZIG"},
      {"3,14", "DREI KOMMA EINS VIER"},
      {"-5", "MINUS FÜNF"},
  };
  CHECK_CASES(cases);
}

TEST(GermanNormalizer, Money) {
  const Case cases[] = {
      {"1€", "EIN EURO"},
      {"5,01€", "FÜNF EURO UND EIN CENT"},
      {"5,00€", "FÜNF EURO"},
      {"5,50€", "FÜNF EURO UND FÜNFZIG CENT"},
      {"-5,05€", "MINUS FÜNF EURO UND FÜNF CENT"},
      {"-5,00€", "MINUS FÜNF EURO"},
      {"1 €", "EIN EURO"},
      {"€ 5", "EURO FÜNF"},
      {"1 SEK", "EINE SCHWEDISCHE KRONE"},
      {"5 SEK", "FÜNF SCHWEDISCHE KRONEN"},
      {"5 CAD", "FÜNF KANADISCHE DOLLAR"},
  };
  CHECK_CASES(cases);
}

TEST(GermanNormalizer, ClockTimes) {
  const Case cases[] = {
      {"10:30", "ZEHN UHR DREISSIG"}, {"10:05", "ZEHN UHR FÜNF"},
      {"10 Uhr", "ZEHN UHR"},         {"10:30 Uhr", "ZEHN UHR DREISSIG"},
      {"1 Uhr", "EIN UHR"},           {"1:30", "EIN UHR DREISSIG"},
  };
  CHECK_CASES(cases);
}

TEST(GermanNormalizer, OrdinalsAndDates) {
  const Case cases[] = {
      {"am 5. Mai", "AM FÜNFTEN MAI"},
      {"5. Mai", "FÜNFTER MAI"},
      {"der 5. Mai", "DER FÜNFTE MAI"},
      {"vom 5. Mai", "VOM FÜNFTEN MAI"},
      {"12.12.2020", "ZWÖLFTER DEZEMBER , ZWEITAUSENDZWANZIG"},
      {"am 3. Tag", "AM DRITTEN TAG"},
      {"der 3. Tag", "DER DRITTE TAG"},
      {"die 3. Woche", "DIE DRITTE WOCHE"},
      {"das 3. Jahr", "DAS DRITTE JAHR"},
      {"3. Haus", "DREI . HAUS"},
      {"5. Frühling", "FÜNFTER FRÜHLING"},
      {"am 007. Tag", "AM NULL NULL SIEBEN TAG"},
  };
  CHECK_CASES(cases);
}

TEST(GermanNormalizer, Abbreviations) {
  const Case cases[] = {
      {"z. B.", "ZUM BEISPIEL"},
      {"Pkw", "PERSONENKRAFTWAGEN"},
      {"PLZ", "POSTLEITZAHL"},
      {"usw.", "UND SO WEITER"},
  };
  CHECK_CASES(cases);
}

// Types where the words hide the structure.
TEST(GermanClassifier, Types) {
  const Case cases[] = {
      {"1.234.567", "1234567:4"},
      {"3,14", "3:4 ,:15 14:16"},
      {"am 5. Mai", "am:1 5:9 .:43 Mai:37"},
      {"5. Frühling", "5:9 .:43 Frühling:1"},
      {"3. Haus", "3:4 .:3 Haus:1"},
      {"10:30 Uhr", "10:21 ::19 30:20 UHR:22"},
      {"05.06.2020", "05:36 .:35 06:37 .:35 2020:38"},
      {"13.06.2020", "13:36 .:35 06:37 .:35 2020:38"},
      {"06.13.2020", "06:37 .:35 13:36 .:35 2020:38"},
      {"z. B.", "Z. B.:31"},
      {"'", "':44"},
  };
  GermanHarness harness;
  for (const Case& c : cases) EXPECT_EQ(harness.types(c.in), c.out) << "input: " << c.in;
}

// Every allocation of the German path is made to fail in turn: each failure
// either reports out of memory (status 1, entry 200) or leaves the result
// exactly as it is; never a changed reading reported as success.
TEST(GermanNormalizer, FailedAllocationsAreReported) {
  GermanHarness harness;
  const std::string out_of_memory = sx_test::message(200, "Failed to allocate, out of memory.");
  for (const char* text : {"am 3. Tag", "die 3. Woche", "5,50€", "1.234.567", "z. B.", "Pkw",
                           "12.12.2020", "10:30 Uhr", "1 SEK"}) {
    const std::string expected = harness.speak(text);
    int failures = 0;
    for (long nth = 1;; ++nth) {
      sx_error_stack_begin_call();
      sx_text_test_fail_allocation(nth);
      const std::string got = harness.speak(text);
      const bool all_tried = sx_text_test_allocation_pending() != 0;
      sx_text_test_fail_allocation(0);
      const std::vector<std::string> messages = sx_test::take_error_messages();
      if (all_tried) break;
      if (harness.status() == SX_STATUS_OUT_OF_MEMORY) {
        ++failures;
        ASSERT_FALSE(messages.empty());
        EXPECT_EQ(messages.front(), out_of_memory) << text << ", allocation " << nth;
      } else {
        EXPECT_EQ(harness.status(), SX_STATUS_SUCCESS) << text << ", allocation " << nth;
        EXPECT_EQ(got, expected) << text << ", allocation " << nth;
      }
    }
    EXPECT_GT(failures, 0) << text;
  }
}

}  // namespace
