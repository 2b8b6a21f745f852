// Rules that cut a written token at byte offsets (clock times, am/pm,
// ranges, fractions, units, eras, dates, money, telephone numbers,
// spelling) never cut inside a character: each rule's pattern is fed, as
// one written token, with a two-, three- or four-byte character at every
// place in it, in every language, and every token that comes out holds
// whole characters. A character the language does not take (every
// four-byte one, "~" outside Korean and Japanese) never reaches a rule
// through the input check, so a step that tokenises a piece again may
// refuse it (552); no rule may cut it apart.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/error.h"
#include "normalizer_harness.h"
#include "support/error_stack.h"
#include "text/language_profile.h"
#include "text/token.h"

namespace {

// Whether `text` is a sequence of whole UTF-8 characters.
bool whole_characters(const char* text) {
  if (text == nullptr) return true;
  for (const unsigned char* p = (const unsigned char*)text; *p != '\0';) {
    int n = *p < 0x80 ? 1 : (*p >> 5) == 0x6 ? 2 : (*p >> 4) == 0xE ? 3 : (*p >> 3) == 0x1E ? 4 : 0;
    if (n == 0) return false;
    for (int i = 1; i < n; ++i) {
      if ((p[i] & 0xC0) != 0x80) return false;
    }
    p += n;
  }
  return true;
}

TEST(MultibyteCuts, NoRuleCutsACharacterApart) {
  const char* const patterns[] = {
      "10h30", "2h30",  "9h30m", "5pm",        "11am",       "10:30am",      "10uhr",  "1030uhr",
      "12-15", "3~5",   "1/2",   "-1/2",       "5km",        "-5km",         "km/h",   "5km/h",
      "300BC", "300BCE", "a1b2", "2024-01-05", "12/05/2020", "021.555.1234", "$5",     "5€",
      "12.50$", "USD100", "-$5", "1,234,567",  "1.000",      "1o",           "ABC",
  };
  const char* const characters[] = {"°", "…", "”", "😀"};
  for (const char* code : {"en", "de", "fr", "es", "it", "pt", "ko", "ja"}) {
    sx_test_norm::LanguageHarness harness(code);
    ASSERT_TRUE(harness.ok()) << code;
    sx_text_language_t language = 0;
    ASSERT_EQ(sx_text_language_from_code(code, &language), SX_STATUS_SUCCESS);
    const sx_text_language_profile_t* profile = sx_text_language_profile(language);
    const std::string refusal = sx_test::message(552, "Character `");
    for (const char* pattern : patterns) {
      const std::string written = pattern;
      for (const char* character : characters) {
        for (size_t at = 0; at <= written.size(); ++at) {
          if (at < written.size() && (written[at] & 0xC0) == 0x80) continue;
          const std::string text = written.substr(0, at) + character + written.substr(at);
          SCOPED_TRACE(std::string(code) + ": " + text);
          sx_text_token_list_t* list = sx_test_norm::written_list({{text.c_str(), nullptr, false}});
          ASSERT_NE(list, nullptr);
          sx_error_stack_begin_call();
          sx_status_t status = profile->normalizer.classify(harness.classifier(), list, 0, true);
          if (status == SX_STATUS_SUCCESS) status = profile->normalizer.verbalize(harness.verbalizer(), list, 0);
          const std::vector<std::string> messages = sx_test::take_error_messages();
          const bool refused = status == SX_STATUS_INVALID_ARGUMENT && !messages.empty() &&
                               messages.front().rfind(refusal, 0) == 0;
          EXPECT_TRUE(status == SX_STATUS_SUCCESS || refused) << status << " " << ::testing::PrintToString(messages);
          for (const sx_text_token_t* t = list->head; t != nullptr; t = t->next) {
            EXPECT_TRUE(whole_characters(t->text)) << t->text;
            EXPECT_TRUE(whole_characters(t->source_text));
            EXPECT_TRUE(whole_characters(t->normalized_text));
          }
          sx_text_token_list_free(list);
        }
      }
    }
  }
}

}  // namespace
