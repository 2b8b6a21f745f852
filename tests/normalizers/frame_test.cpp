// The rule engine as Italian, Portuguese, Korean and Japanese set it up,
// with their rules 0 to 2, on hand-built token lists: the split step with
// the Korean script boundary, the word join, the spelling pass with the
// domain tables, the kind pass, and the failure paths of each language.
#include <gtest/gtest.h>

#include <string.h>

#include <string>
#include <vector>

#include "base/memory.h"
#include "base/memory.h"
#include "normalizers/normalizer_harness.h"
#include "support/error_stack.h"
#include "text/language_profile.h"
#include "text/normalizers/engine.h"
#include "text/normalizers/it/it.h"
#include "text/normalizers/it/it_types.h"
#include "text/normalizers/ja/ja.h"
#include "text/normalizers/ja/ja_types.h"
#include "text/normalizers/ko/ko.h"
#include "text/normalizers/ko/ko_types.h"
#include "text/normalizers/pt/pt.h"
#include "text/normalizers/pt/pt_types.h"
#include "text/strings.h"

namespace {

using sx_test_norm::LanguageHarness;

// One hand-built token.
struct Tok {
  const char* text;
  int32_t type = 0;
  int32_t word_index = -1;
  uint8_t space_follows = 0;
  int32_t kind = SX_TEXT_TOKEN_KIND_WORD;
};

sx_text_token_list_t* build(const std::vector<Tok>& tokens) {
  sx_text_token_list_t* list = nullptr;
  EXPECT_EQ(sx_text_token_list_create(&list), SX_STATUS_SUCCESS);
  for (const Tok& spec : tokens) {
    sx_text_token_t* t = nullptr;
    const int32_t end = (int32_t)strlen(spec.text) - 1;
    EXPECT_EQ(sx_text_token_create(0, end, spec.text, 0, 0, spec.space_follows, &t), SX_STATUS_SUCCESS);
    t->type = spec.type;
    t->word_index = spec.word_index;
    t->kind = spec.kind;
    sx_text_token_list_append(list, t);
  }
  return list;
}

// A token as "text:type", with "#index" when it has a word-table row, "/src"
// when its source text differs from its text, "+" when a space follows,
// "<b,a>" when it is a piece of a cut token.
std::string describe(const sx_text_token_list_t* list) {
  std::string out;
  for (const sx_text_token_t* t = list->head; t != nullptr; t = t->next) {
    if (!out.empty()) out += ' ';
    out += std::string(t->text) + ":" + std::to_string(t->type);
    if (t->word_index >= 0) {
      out += '#';
      out += std::to_string(t->word_index);
    }
    if (t->source_text != nullptr && strcmp(t->source_text, t->text) != 0) {
      out += '/';
      out += t->source_text;
    }
    if (t->space_follows) out += "+";
    if (t->pieces_before != 0 || t->pieces_after != 0) {
      out += '<';
      out += std::to_string(t->pieces_before);
      out += ',';
      out += std::to_string(t->pieces_after);
      out += '>';
    }
  }
  return out;
}

using ClassifyEntry = sx_status_t (*)(const sx_text_classifier_context_t*, sx_text_token_list_t*, int32_t, bool);
using VerbalizeEntry = sx_status_t (*)(const sx_text_verbalizer_context_t*, sx_text_token_list_t*, int32_t);

struct Language {
  const char* code;
  ClassifyEntry classify;
  VerbalizeEntry verbalize;
  const char* rule_loop_tag;
  const char* split_tag;
};

const Language kLanguages[] = {
    {"it", sx_norm_it_classify, sx_norm_it_verbalize, "1fa32a9", "041d6ce"},
    {"pt", sx_norm_pt_classify, sx_norm_pt_verbalize, "e06b799", "efe4703"},
    {"ko", sx_norm_ko_classify, sx_norm_ko_verbalize, "21289e2", "36d29d1"},
    {"ja", sx_norm_ja_classify, sx_norm_ja_verbalize, "72d68f7", "efe4703"},
};

const Language& language(const char* code) {
  for (const Language& l : kLanguages) {
    if (strcmp(l.code, code) == 0) return l;
  }
  return kLanguages[0];
}

struct Case {
  const char* code;
  std::vector<Tok> tokens;
  int32_t start;
  const char* expected;
};

TEST(NormaliserFrame, ClassifiesHandBuiltLists) {
  const Case cases[] = {
      // Nothing to classify: the passes alone.
      {"it", {}, 0, ""},
      {"ja", {}, 0, ""},
      // Rules 0 to 2 and the separator type.
      {"it", {{"casa", 0, -1, 1}, {" ", 0, -1, 0, SX_TEXT_TOKEN_KIND_SEPARATOR}, {"."}}, 0, "casa:1+  :39 .:3"},
      {"pt", {{"casa", 0, -1, 1}, {" ", 0, -1, 0, SX_TEXT_TOKEN_KIND_SEPARATOR}, {"'"}}, 0, "casa:1+  :40 ':39"},
      {"ko", {{"\""}, {":"}}, 0, "\":3 ::3"},
      {"ja", {{"。"}, {" ", 0, -1, 0, SX_TEXT_TOKEN_KIND_SEPARATOR}}, 0, "。:3  :37"},
      // Word join: word, apostrophe, word written together, whose source
      // text is the written text they cover; a space after the apostrophe
      // ends the run there, keeping the apostrophe's source.
      {"it", {{"l"}, {"'"}, {"amico", 0, -1, 1}}, 0, "l'amico:1+"},
      {"it", {{"l"}, {"'", 0, -1, 1}, {"amico"}}, 0, "l':1+ amico:1"},
      {"pt", {{"d"}, {"'"}, {"água"}}, 0, "d'água:1"},
      // Korean and Japanese join nothing.
      {"ja", {{"a"}, {"'"}, {"b"}}, 0, "A:36#0/a ':7 B:36#1/b"},
      // Korean script boundary: digits then Hangul, Hangul then ASCII, a
      // letter then a digit; every piece but the last takes space follows.
      {"ko", {{"10개"}}, 0, "10:4/10개+<0,1> 개:1/10개<1,0>"},
      {"ko", {{"10개", 0, -1, 1}}, 0, "10:4/10개+<0,1> 개:1/10개+<1,0>"},
      {"ko", {{"개ab"}}, 0, "개:1/개ab+<0,2> a:35/개ab<1,1> b:35/개ab<2,0>"},
      {"ko", {{"개1x"}}, 0, "개:1/개1x+<0,2> 1:36/개1x<1,1> x:35/개1x<2,0>"},
      // "~" cuts in Korean and Japanese (its pieces here: letters);
      // elsewhere a "~" between two digits is the range a dash writes.
      {"ja", {{"a~b"}}, 0, "A:36#0/a~b<0,1> B:36#1/a~b<1,0>"},
      {"pt", {{"1~2"}}, 0, "1:4/1~2<0,2> -:6/1~2<1,1> 2:4/1~2<2,0>"},
      // "-" cuts everywhere; Italian pieces keep their tokeniser's flags.
      {"it", {{"a-%"}}, 0, "a:1/a-% %:9/a-%<1,0>"},
      // Spelling: Japanese pieces upper-cased with their alphabet row; an
      // Italian letter of two bytes stays whole.
      {"ja", {{"a1", SX_NORM_JA_TYPE_ALPHANUMERIC}}, 0, "A:36#0/a1<0,1> 1:36#27/a1<1,0>"},
      {"ja", {{"é", SX_NORM_JA_TYPE_SPELL}}, 0, "É:36/é"},
      {"it", {{"È1", SX_NORM_IT_TYPE_ALPHANUMERIC}}, 0, "È:37/È1<0,1> 1:38/È1<1,0>"},
      {"ko", {{"ab", SX_NORM_KO_TYPE_WEB_WORD}}, 0, "a:35/ab<0,1> b:35/ab<1,0>"},
      {"pt", {{"x9", SX_NORM_PT_TYPE_ALPHANUMERIC}}, 0, "x:10/x9<0,1> 9:11/x9<1,0>"},
      // Domains: kept or spelled by their row; no row, or one past the
      // table, stays whole.
      {"it", {{"ab", SX_NORM_IT_TYPE_DOMAIN, 5}}, 0, "ab:23#5"},
      {"it", {{"ab", SX_NORM_IT_TYPE_DOMAIN, 30}}, 0, "a:37#30/ab<0,1> b:37#30/ab<1,0>"},
      {"it", {{"ab", SX_NORM_IT_TYPE_DOMAIN, 76}}, 0, "ab:23#76"},
      {"it", {{"ab", SX_NORM_IT_TYPE_DOMAIN, -1}}, 0, "ab:23"},
      {"pt", {{"ab", SX_NORM_PT_TYPE_DOMAIN, 7}}, 0, "ab:23#7"},
      {"pt", {{"ab", SX_NORM_PT_TYPE_DOMAIN, 8}}, 0, "a:10#8/ab<0,1> b:10#8/ab<1,0>"},
      {"ko", {{"ab", SX_NORM_KO_TYPE_DOMAIN, 0}}, 0, "ab:21#0"},
      {"ko", {{"ab", SX_NORM_KO_TYPE_DOMAIN, 1}}, 0, "a:35#1/ab<0,1> b:35#1/ab<1,0>"},
      {"ko", {{"ab", SX_NORM_KO_TYPE_DOMAIN, 2}}, 0, "ab:21#2"},
      {"ko", {{"ab", SX_NORM_KO_TYPE_DOMAIN, -1}}, 0, "ab:21"},
      // A start beyond the list classifies nothing, but the join and
      // spelling passes still run over the whole list.
      {"it", {{"l"}, {"'"}, {"x", SX_NORM_IT_TYPE_ALPHANUMERIC}}, 9, "l:0 ':0 x:37"},
      {"it", {{"l", 1}, {"'", 44}, {"e", 1}}, 9, "l'e:1"},
      {"ja", {{"a1", SX_NORM_JA_TYPE_ALPHANUMERIC}}, 3, "A:36#0/a1<0,1> 1:36#27/a1<1,0>"},
      // A re-split that gives back the token itself ends: the token stays.
      {"pt", {{"%"}}, 0, "%:19"},  // a Portuguese rule types it first
      {"ko", {{"%"}}, 0, "%:7"},
      {"ja", {{"%"}}, 0, "%:7"},
      // A Japanese token with a symbol is cut by the basic tokeniser.
      {"ja", {{"50%"}}, 0, "50:4/50%<0,1> %:7/50%<1,0>"},
  };
  for (const Case& c : cases) {
    LanguageHarness harness(c.code);
    sx_text_token_list_t* list = build(c.tokens);
    sx_error_stack_begin_call();
    EXPECT_EQ(language(c.code).classify(harness.classifier(), list, c.start, true), SX_STATUS_SUCCESS)
        << c.code << " " << c.expected;
    EXPECT_EQ(describe(list), c.expected) << c.code;
    EXPECT_TRUE(sx_test::take_error_messages().empty()) << c.code << " " << c.expected;
    sx_text_token_list_free(list);
  }
}

TEST(NormaliserFrame, KindPass) {
  // Separator, punctuation, custom and spelled types get their kinds;
  // Italian and Portuguese reset a spell kind on any other type, Korean and
  // Japanese keep it.
  struct KindCase {
    const char* code;
    Tok token;
    int32_t kind;
  };
  const KindCase cases[] = {
      {"it", {"'", SX_NORM_IT_TYPE_APOSTROPHE}, SX_TEXT_TOKEN_KIND_SYMBOL},
      {"it", {"x", SX_NORM_IT_TYPE_SPELL_LETTER}, SX_TEXT_TOKEN_KIND_SPELL},
      {"it", {"x", 1, -1, 0, SX_TEXT_TOKEN_KIND_SPELL}, SX_TEXT_TOKEN_KIND_WORD},
      {"pt", {"'", SX_NORM_PT_TYPE_APOSTROPHE}, SX_TEXT_TOKEN_KIND_SYMBOL},
      {"pt", {"x", SX_NORM_PT_TYPE_SPELL}, SX_TEXT_TOKEN_KIND_SPELL},
      {"ko", {" ", SX_NORM_KO_TYPE_SEPARATOR_SPACE}, SX_TEXT_TOKEN_KIND_SEPARATOR},
      {"ko", {"x", 1, -1, 0, SX_TEXT_TOKEN_KIND_SPELL}, SX_TEXT_TOKEN_KIND_SPELL},
      {"ja", {"x", SX_NORM_JA_TYPE_SPELL}, SX_TEXT_TOKEN_KIND_WORD},
      {"ja", {"x", 1, -1, 0, SX_TEXT_TOKEN_KIND_SPELL}, SX_TEXT_TOKEN_KIND_SPELL},
      {"ja", {"x", 1, -1, 0, SX_TEXT_TOKEN_KIND_SEPARATOR}, SX_TEXT_TOKEN_KIND_WORD},
  };
  for (const KindCase& c : cases) {
    LanguageHarness harness(c.code);
    sx_text_token_list_t* list = build({c.token});
    ASSERT_EQ(language(c.code).verbalize(harness.verbalizer(), list, 0), SX_STATUS_SUCCESS);
    EXPECT_EQ(list->head->kind, c.kind) << c.code << " " << c.token.text << ":" << c.token.type;
    sx_text_token_list_free(list);
  }
}

TEST(NormaliserFrame, VerbalisesRulesZeroToTwo) {
  struct SpeakCase {
    const char* code;
    std::vector<Tok> tokens;
    const char* spoken;
  };
  const SpeakCase cases[] = {
      {"it", {{"casa"}, {","}, {"'"}}, "CASA , \""},
      {"pt", {{"água"}, {"!"}, {"'"}}, "ÁGUA ! \""},
      {"ko", {{"한국"}, {".", 0, -1, 1}, {":", 0, -1, 1}, {"'", 0, -1, 1}, {"\""}}, "한국 ."},
      {"ja", {{"!", 0, -1, 1}, {"？", 0, -1, 1}, {".", 0, -1, 1}, {",", 0, -1, 1}, {":", 0, -1, 1}, {"、"}},
       "！ ？ 。 、 、 、"},
  };
  for (const SpeakCase& c : cases) {
    LanguageHarness harness(c.code);
    sx_text_token_list_t* list = build(c.tokens);
    ASSERT_EQ(language(c.code).classify(harness.classifier(), list, 0, true), SX_STATUS_SUCCESS);
    ASSERT_EQ(language(c.code).verbalize(harness.verbalizer(), list, 0), SX_STATUS_SUCCESS);
    EXPECT_EQ(sx_test_norm::spoken(list), c.spoken) << c.code;
    sx_text_token_list_free(list);
  }
  // A custom pronunciation reads as its phonemes in braces.
  LanguageHarness harness("ja");
  sx_text_token_list_t* list = build({{"x"}});
  list->head->custom_phonemes = sx_text_strdup("T AH");
  ASSERT_EQ(sx_norm_ja_classify(harness.classifier(), list, 0, true), SX_STATUS_SUCCESS);
  ASSERT_EQ(sx_norm_ja_verbalize(harness.verbalizer(), list, 0), SX_STATUS_SUCCESS);
  EXPECT_EQ(list->head->type, SX_TEXT_TOKEN_TYPE_CUSTOM);
  EXPECT_EQ(list->head->kind, SX_TEXT_TOKEN_KIND_CUSTOM);
  EXPECT_STREQ(list->head->normalized_text, "{T AH}");
  sx_text_token_list_free(list);
}

TEST(NormaliserFrame, FailuresOncePerLanguage) {
  for (const Language& l : kLanguages) {
    LanguageHarness harness(l.code);
    // A rule id above the highest: status 3, only the entry's tag.
    const uint32_t order[] = {0, 1, 2, 40};
    sx_text_classifier_context_t classifier = *harness.classifier();
    classifier.rule_order = order;
    classifier.rule_count = 4;
    sx_text_token_list_t* list = build({{"x"}});
    sx_error_stack_begin_call();
    EXPECT_EQ(l.classify(&classifier, list, 0, true), SX_STATUS_INVALID_ARGUMENT) << l.code;
    EXPECT_EQ(sx_test::take_error_messages(), std::vector<std::string>{sx_test::tag(l.rule_loop_tag)}) << l.code;
    sx_text_verbalizer_context_t verbalizer = *harness.verbalizer();
    verbalizer.rule_order = order;
    verbalizer.rule_count = 4;
    sx_error_stack_begin_call();
    EXPECT_EQ(l.verbalize(&verbalizer, list, 0), SX_STATUS_INVALID_ARGUMENT) << l.code;
    EXPECT_TRUE(sx_test::take_error_messages().empty()) << l.code;
    sx_text_token_list_free(list);

    // Memory running out in the split step: 200 first, the split step's
    // tag last.
    list = build({{"ab-cd"}});
    bool split_failed = false;
    for (long nth = 1; !split_failed && nth < 50; ++nth) {
      sx_text_token_list_free(list);
      list = build({{"ab-cd"}});
      sx_error_stack_begin_call();
      sx_vesk_test_fail_allocation(nth);
      const sx_status_t status = l.classify(harness.classifier(), list, 0, true);
      sx_vesk_test_fail_allocation(0);
      const std::vector<std::string> messages = sx_test::take_error_messages();
      if (status == SX_STATUS_SUCCESS) {
        EXPECT_TRUE(messages.empty()) << l.code << " allocation " << nth << ::testing::PrintToString(messages);
        continue;
      }
      EXPECT_EQ(status, SX_STATUS_OUT_OF_MEMORY) << l.code << " allocation " << nth;
      ASSERT_FALSE(messages.empty());
      EXPECT_EQ(messages.front(), sx_test::message(200, "Failed to allocate, out of memory."));
      split_failed = messages.back() == sx_test::tag(l.split_tag);
    }
    EXPECT_TRUE(split_failed) << l.code;
    sx_text_token_list_free(list);
  }
}

TEST(NormaliserFrame, UnreadableTextFailures) {
  // A byte that begins no character is no word; the split step fails on it:
  // 101 "text", then the split step's tag. Korean's web-word test (rule 12)
  // upper-cases the token before that and fails first: the upper-casing's
  // tags, the rule's, then the rule loop's.
  const std::string bad = sx_test::message(101, "Argument `text` is invalid.");
  for (const Language& l : kLanguages) {
    LanguageHarness harness(l.code);
    sx_text_token_list_t* list = build({{"a\xff"}});
    sx_error_stack_begin_call();
    EXPECT_EQ(l.classify(harness.classifier(), list, 0, true), SX_STATUS_INVALID_ARGUMENT) << l.code;
    // Italian's, Korean's and Japanese's web rules upper-case the text
    // before any split: the upper-casing's tags, the rule's, then the rule
    // loop's.
    const bool upper_first = strcmp(l.code, "ko") == 0 || strcmp(l.code, "it") == 0 || strcmp(l.code, "ja") == 0;
    std::vector<std::string> expected{bad, sx_test::tag(l.split_tag)};
    if (upper_first) {
      expected = {sx_test::tag("88ddee3"), sx_test::tag("25590ac"), sx_test::tag("976a5b4")};
      if (strcmp(l.code, "ja") != 0) expected.push_back(sx_test::tag("2f19bde"));
      expected.push_back(sx_test::tag(l.rule_loop_tag));
    }
    EXPECT_EQ(sx_test::take_error_messages(), expected) << l.code;
    sx_text_token_list_free(list);
  }
}

TEST(NormaliserFrame, SpellingFailureTags) {
  // The spelling pass cuts a bad UTF-8 text nowhere: 101, the cut's tag,
  // then the language's pass tag.
  struct SpellFailure {
    const char* code;
    int32_t type;
    const char* passes;
  };
  const SpellFailure cases[] = {
      {"it", SX_NORM_IT_TYPE_ALPHANUMERIC, "371de13"},
      {"pt", SX_NORM_PT_TYPE_WEB_WORD, "32a9ff1"},  // a type no Portuguese rule reads
      {"ko", SX_NORM_KO_TYPE_WEB_WORD, "da79b43"},
      {"ja", SX_NORM_JA_TYPE_ALPHANUMERIC, "0bfd076"},
  };
  for (const SpellFailure& c : cases) {
    LanguageHarness harness(c.code);
    sx_text_token_list_t* list = build({{"a\xff", c.type}});
    sx_error_stack_begin_call();
    // Start past the token: no rule reads it, the spelling pass still does.
    EXPECT_EQ(language(c.code).classify(harness.classifier(), list, 1, false), SX_STATUS_INVALID_ARGUMENT);
    EXPECT_EQ(sx_test::take_error_messages(),
              (std::vector<std::string>{sx_test::message(101, "Argument `text` is invalid."),
                                        sx_test::tag("b6de893"), sx_test::tag(c.passes)}))
        << c.code;
    sx_text_token_list_free(list);
  }
}

}  // namespace
