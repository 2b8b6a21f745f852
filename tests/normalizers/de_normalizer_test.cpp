// The German classifier's types and its failures; the text-in, words-out
// cases are in cases/de.tsv. The noun classes are a small in-memory copy of
// a model's word lists.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/error.h"
#include "normalizers/normalizer_harness.h"
#include "support/error_stack.h"
#include "text/lexicon.h"
#include "text/normalizers/de/de_types.h"
#include "text/strings.h"

namespace {

class GermanHarness : public sx_test_norm::LanguageHarness {
 public:
  GermanHarness() : LanguageHarness("de") {
    // List 0 feminine, 1 masculine, 2 neuter; HAUS is in none of them.
    set_noun_lists({{{"WOCHE"}, {"TAG"}, {"JAHR"}}});
  }
};

struct Case {
  const char* in;
  const char* out;
};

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
      // No number token without digits: the "-" pieces of a date go.
      {"5-Mai-2020", "5:36 Mai:37 2020:38"},
      {"-", ""},
      // Acronyms and the domains from CAT on are spelled, by character.
      {"HTTPS", "H:41 T:41 T:41 P:41 S:41"},
      {"x.cat", "x:1 .:24 c:41 a:41 t:41"},
      {"Ä4", "Ä:41 4:42"},
  };
  GermanHarness harness;
  for (const Case& c : cases) EXPECT_EQ(harness.types(c.in), c.out) << "input: " << c.in;
}

// Every allocation of the German path is made to fail in turn: each failure
// either reports out of memory (status 1, entry 200) or leaves the result
// exactly as it is; never a changed reading reported as success.
TEST(GermanNormalizer, FailedAllocationsAreReported) {
  GermanHarness harness;
  sx_test_norm::expect_failed_allocations_reported(
      harness, {"am 3. Tag", "die 3. Woche", "5,50€", "1.234.567", "z. B.", "Pkw", "12.12.2020",
                "10:30 Uhr", "1 SEK", ">90% der Fälle", "- <1.000 Nutzer"});
}

}  // namespace
