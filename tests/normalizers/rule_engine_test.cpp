// The rule engine on its own, with a small made-up language: the rule loop,
// the split step, the apostrophe join, the spelling and kind passes, and the
// error paths. Nothing here depends on a real language's rules.
#include <gtest/gtest.h>

#include <string.h>

#include <string>
#include <vector>

#include "base/error.h"
#include "model/langinf.h"
#include "normalizers/normalizer_harness.h"
#include "support/error_stack.h"
#include "text/normalizers/engine.h"
#include "text/token.h"
#include "text/tokenizer.h"

namespace {

// Types of the test language.
enum {
  // These numbers index kClasses, so a new type needs its own class entry there. Values below 4
  // are left to the types that come from outside this enum, such as SX_TEXT_TOKEN_TYPE_WORD.
  kNumber = 4,
  kSpellMe = 5,
  kApostrophe = 6,
  kSeparator = 7,
  kLetter = 8,
  kDigit = 9,
  // Must stay one above the highest type, as it sizes kClasses and is handed to the engine as
  // type_count.
  kTypeCount = 10
};

const float kClasses[kTypeCount] = {0, 1, 100, 0.5f, 1, 1, 2, 0.5f, 2, 2};

bool all_digits(const char* s) {
  // Without this check an empty string would pass the loop untested and count as a number.
  if (*s == '\0') return false;
  for (; *s != '\0'; ++s) {
    if (*s < '0' || *s > '9') return false;
  }
  return true;
}

// Rule 2: numbers, ".", "#..." (to be spelled), and "'" even after rule 0
// took it for a word.
sx_status_t rule_marks(const sx_norm_classifier_t* c, sx_text_token_t* t, sx_text_token_list_t*) {
  // Runs first and with the wider limit, because a word has class 1 and the stricter test below
  // would turn it away. Once the token is kApostrophe its class is 2, so the next line returns and
  // nothing below can retype it.
  if (sx_norm_class_below(c, t, 2.0f) && strcmp(t->text, "'") == 0) t->type = kApostrophe;
  if (!sx_norm_class_below(c, t, 1.0f)) return SX_STATUS_SUCCESS;
  if (all_digits(t->text)) t->type = kNumber;
  if (strcmp(t->text, ".") == 0) t->type = SX_TEXT_TOKEN_TYPE_PUNCTUATION;
  // A lone "#" is not marked, since there is nothing after it to spell.
  if (t->text[0] == '#' && t->text[1] != '\0') t->type = kSpellMe;
  return SX_STATUS_SUCCESS;
}

// Writes a fixed word for any number, so a test can tell from "NUMBER" that this rule ran,
// whatever the digits were. Spelled letters and digits are spoken as their own text in upper case.
// Other types are left untouched, which is why an untyped token keeps a null normalized_text.
sx_status_t speak_marks(const sx_norm_verbalizer_t*, sx_text_token_t* t, sx_text_token_list_t*) {
  if (t->type == kNumber) return sx_norm_set_spoken_copy(t, "NUMBER");
  if (t->type == kLetter || t->type == kDigit) return sx_text_token_normalize_upper(t);
  return SX_STATUS_SUCCESS;
}

// The position in this array is the rule id used in rule_order: 0 is the word rule, 1 the custom
// rule, 2 rule_marks. kSpeak follows the same numbering, and both lengths must match rule_count in
// kLanguage.
const sx_norm_classify_rule_t kRules[] = {sx_norm_rule_word, sx_norm_rule_custom, rule_marks};
const sx_norm_verbalize_rule_t kSpeak[] = {sx_norm_speak_word, sx_norm_speak_custom, speak_marks};
// Its length is repeated by hand as spelled_type_count in kLanguage, so the two must change
// together.
const int32_t kSpelled[] = {kSpellMe};

// Nearly every optional feature is switched off with null, false or -1, so the tests see the
// shared engine steps and little else. The four tags differ from one another, which lets the
// failure test tell which stage reported an error. kLetter serves both as the type of a spelled
// letter and as kind_spelling_type, so a spelled letter ends with the SPELL kind while a digit
// keeps WORD.
const sx_norm_language_t kLanguage = {
    .language = SX_TEXT_LANGUAGE_EN,
    .rule_count = 3,
    .classify_rules = kRules,
    .verbalize_rules = kSpeak,
    .type_count = kTypeCount,
    .type_classes = kClasses,
    .apostrophe_type = kApostrophe,
    .separator_type = kSeparator,
    .spelled_letter_type = kLetter,
    .spelled_digit_type = kDigit,
    .join_after_apostrophe_type = -1,
    .types = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    .units = {.count = 0,
              .abbreviations = nullptr,
              .singular = nullptr,
              .plural = nullptr,
              .per_word = nullptr,
              .merge_digit_groups = nullptr,
              .number_may_be_phone_group = false,
              .pair_needs_whole_word = false,
              .units_two_back = false,
              .also_words = nullptr,
              .also_words_unit_before = nullptr},
    .symbol_scan = SX_NORM_SYMBOL_SCAN_AT_POSITION,
    .split_on_tilde = false,
    .pieces_take_dash_follows = true,
    .spelled_type_count = 1,
    .spelled_types = kSpelled,
    .domain_type = -1,
    .domain_spell_first = 0,
    .domain_spell_last = -1,
    .kind_spelling_type = kLetter,
    .verbalizer_spells_nothing = false,
    .tags = {.rule_loop = "1111111", .split = "2222222", .join = "3333333", .passes = "4444444"},
    .split_choice = nullptr,
    .spelled_piece = nullptr,
    .no_apostrophe_join = false,
    .pieces_space_follows = false,
    .ascii_letters_only = false,
    .domain_spelled = nullptr,
    .domain_spelled_count = 0,
    .language_data = nullptr,
    .money = {},
    .multiplier_word = nullptr,
    .size_word = nullptr,
    .x_writes_scores = false,
    .round_the_clock_word = nullptr,
    .opening_comparison =
        {
            .more = nullptr,
            .less = nullptr,
            .more_percent = nullptr,
            .less_percent = nullptr,
            .elidable = nullptr,
            .elided = nullptr,
            .elides_before = nullptr,
        },
    .minus_word = nullptr,
    .spaced_dash =
        {
            .one_letter_words = nullptr,
            .calculating_verbs = nullptr,
            .questions = nullptr,
            .results = nullptr,
            .which_is = nullptr,
            .falling_pair_scores = false,
            .range_nouns = nullptr,
            .range_words_before = nullptr,
            .answer_links = nullptr,
        },
    .h_writes_clock_times = false,
    .score_word = nullptr,
    .verse_books = nullptr,
    .service_numbers = nullptr,
    .dial_words = nullptr,
    .colon_scores = {.words = nullptr, .stems = nullptr, .times_before = nullptr},
    .written_without_spaces = false,
    .currency_word_at = NULL,
    .ratings =
        {
            .out_of = nullptr,
            .total_first = false,
            .words_before = nullptr,
            .words_after = nullptr,
            .any_over = 0,
            .objects = nullptr,
            .judging = nullptr,
            .even_split = nullptr,
            .verdicts = nullptr,
            .marks_over = 0,
        },
    .slash_pairs = {},
    .sign_words = {},
    .references = nullptr,
};

// Holds the contexts that the engine calls read. They point at one another's members and at
// order_, so they are valid only while the fixture lives; googletest builds a new fixture for each
// test, so changes don't carry over.
class RuleEngine : public ::testing::Test {
 protected:
  void SetUp() override {
    // Three bytes, so that the terminating null is copied along with the two letters.
    memcpy(langinf_.code, "en", 3);
    // The cast only satisfies the field's type. The text is a string literal, so it must be
    // neither written to nor freed.
    langinf_.name = const_cast<char*>("English");
    tokenizer_.language = SX_TEXT_LANGUAGE_EN;
    tokenizer_.basic.language = SX_TEXT_LANGUAGE_EN;
    tokenizer_.basic.langinf = &langinf_;
    context_.langinf = &langinf_;
    context_.language = SX_TEXT_LANGUAGE_EN;
    context_.rule_count = 3;
    context_.rule_order = order_;
    context_.tokenizer = &tokenizer_;
    verbalizer_.rule_count = 3;
    verbalizer_.rule_order = order_;
  }

  // Tokenised like the driver does (separator tokens kept, quotes cut).
  sx_text_token_list_t* tokens(const char* text) {
    sx_text_token_list_t* list = nullptr;
    EXPECT_EQ(sx_text_tokenizer_tokenize(&tokenizer_, text, ' ', 1, 0, 0, 1, &list),
              SX_STATUS_SUCCESS);
    // Callers can rely on a list even when the tokeniser hands none back, and can read list->head
    // without a check. The caller owns the result and frees it with sx_text_token_list_free.
    if (list == nullptr) {
      EXPECT_EQ(sx_text_token_list_create(&list), SX_STATUS_SUCCESS);
    }
    // Spaces are marked by hand before classification; the tests then expect such a token to get
    // the type kSeparator and to keep this kind.
    for (sx_text_token_t* t = list->head; t != nullptr; t = t->next) {
      if (strcmp(t->text, " ") == 0) t->kind = SX_TEXT_TOKEN_KIND_SEPARATOR;
    }
    return list;
  }

  // Copies each text into a std::string, so the result stays usable after the list is freed.
  static std::vector<std::string> texts(const sx_text_token_list_t* list) {
    std::vector<std::string> out;
    for (const sx_text_token_t* t = list->head; t != nullptr; t = t->next) out.push_back(t->text);
    return out;
  }

  // The identity order: rules run as 0, 1, 2. The classifier and the verbaliser share this array,
  // so changing it would affect both.
  uint32_t order_[3] = {0, 1, 2};
  sx_vesk_langinf_t langinf_{};
  sx_text_tokenizer_t tokenizer_{};
  sx_text_classifier_context_t context_{};
  sx_text_verbalizer_context_t verbalizer_{};
};

// With an empty list both passes must succeed though there is no head token. The second half
// checks that a space between two words gets its type from separator_type.
TEST_F(RuleEngine, EmptyListAndSeparators) {
  sx_text_token_list_t* list = tokens("");
  EXPECT_EQ(sx_norm_classify(&kLanguage, &context_, list, 0, true), SX_STATUS_SUCCESS);
  EXPECT_EQ(sx_norm_verbalize(&kLanguage, &verbalizer_, list, 0), SX_STATUS_SUCCESS);
  sx_text_token_list_free(list);

  list = tokens("a b");
  ASSERT_EQ(sx_norm_classify(&kLanguage, &context_, list, 0, true), SX_STATUS_SUCCESS);
  const sx_text_token_t* space = list->head->next;
  EXPECT_EQ(space->type, kSeparator);
  EXPECT_EQ(space->kind, SX_TEXT_TOKEN_KIND_SEPARATOR);
  EXPECT_EQ(list->head->type, SX_TEXT_TOKEN_TYPE_WORD);
  sx_text_token_list_free(list);
}

// Rule_marks can't type "ab-cd" and no other rule does, so it is split. The dash disappears,
// giving "ab", "cd", " ", "x", while both pieces keep "ab-cd" as source text. The piece counters
// give each one's place: "ab" has 0 before and 1 after, "cd" has 1 before and 0 after.
TEST_F(RuleEngine, SplitsUntypedTokensAtDashesAndSymbols) {
  sx_text_token_list_t* list = tokens("ab-cd x");
  ASSERT_EQ(sx_norm_classify(&kLanguage, &context_, list, 0, true), SX_STATUS_SUCCESS);
  EXPECT_EQ(texts(list), (std::vector<std::string>{"ab", "cd", " ", "x"}));
  const sx_text_token_t* ab = list->head;
  const sx_text_token_t* cd = ab->next;
  EXPECT_EQ(ab->type, SX_TEXT_TOKEN_TYPE_WORD);
  EXPECT_EQ(cd->type, SX_TEXT_TOKEN_TYPE_WORD);
  EXPECT_STREQ(ab->source_text, "ab-cd");
  EXPECT_STREQ(cd->source_text, "ab-cd");
  EXPECT_EQ(ab->pieces_before, 0);
  EXPECT_EQ(ab->pieces_after, 1);
  EXPECT_EQ(cd->pieces_before, 1);
  EXPECT_EQ(cd->pieces_after, 0);
  EXPECT_EQ(ab->space_follows, 0);
  EXPECT_EQ(cd->space_follows, 1);  // the replaced token's flag
  sx_text_token_list_free(list);

  // A split-off symbol cuts with the symbols as tokens; the pieces go
  // through the rules.
  list = tokens("50%");
  // "50%" fails all_digits because of the sign, so it starts untyped. Unlike the dash above, the
  // symbol survives as a token, and "50" becomes kNumber only because the pieces are run through
  // the rules again.
  ASSERT_EQ(sx_norm_classify(&kLanguage, &context_, list, 0, true), SX_STATUS_SUCCESS);
  EXPECT_EQ(texts(list), (std::vector<std::string>{"50", "%"}));
  EXPECT_EQ(list->head->type, kNumber);
  sx_text_token_list_free(list);

  // Without the split option the token stays whole and untyped.
  list = tokens("ab-cd");
  // The last argument turns the split step off. The untyped token must then pass through the
  // verbaliser without an error and without spoken text.
  ASSERT_EQ(sx_norm_classify(&kLanguage, &context_, list, 0, false), SX_STATUS_SUCCESS);
  EXPECT_EQ(texts(list), (std::vector<std::string>{"ab-cd"}));
  EXPECT_EQ(list->head->type, SX_TEXT_TOKEN_TYPE_NONE);
  EXPECT_EQ(list->head->kind, SX_TEXT_TOKEN_KIND_WORD);
  ASSERT_EQ(sx_norm_verbalize(&kLanguage, &verbalizer_, list, 0), SX_STATUS_SUCCESS);
  EXPECT_EQ(list->head->normalized_text, nullptr);
  sx_text_token_list_free(list);
}

TEST_F(RuleEngine, StartIndexLeavesEarlierTokens) {
  sx_text_token_list_t* list = tokens("1 2");
  // The list is "1", " ", "2", so index 2 is the second number. The space counts as a token, and
  // the same start index goes to the verbaliser below.
  ASSERT_EQ(sx_norm_classify(&kLanguage, &context_, list, 2, true), SX_STATUS_SUCCESS);
  EXPECT_EQ(list->head->type, SX_TEXT_TOKEN_TYPE_NONE);
  EXPECT_EQ(list->tail->type, kNumber);
  ASSERT_EQ(sx_norm_verbalize(&kLanguage, &verbalizer_, list, 2), SX_STATUS_SUCCESS);
  EXPECT_EQ(list->head->normalized_text, nullptr);
  EXPECT_STREQ(list->tail->normalized_text, "NUMBER");
  sx_text_token_list_free(list);
}

TEST_F(RuleEngine, JoinsWordsAndApostrophes) {
  // The joined token must be a single word whose text and source text both read "don't", so no
  // trace of the separate apostrophe remains.
  sx_text_token_list_t* list = tokens("don't go");
  ASSERT_EQ(sx_norm_classify(&kLanguage, &context_, list, 0, true), SX_STATUS_SUCCESS);
  EXPECT_EQ(texts(list), (std::vector<std::string>{"don't", " ", "go"}));
  EXPECT_EQ(list->head->type, SX_TEXT_TOKEN_TYPE_WORD);
  EXPECT_STREQ(list->head->source_text, "don't");
  sx_text_token_list_free(list);

  // A trailing apostrophe before a space joins the word; its source text is
  // appended to the word's.
  list = tokens("dogs' tails");
  ASSERT_EQ(sx_norm_classify(&kLanguage, &context_, list, 0, true), SX_STATUS_SUCCESS);
  EXPECT_EQ(texts(list), (std::vector<std::string>{"dogs'", " ", "tails"}));
  EXPECT_STREQ(list->head->source_text, "dogs'");
  sx_text_token_list_free(list);
}

TEST_F(RuleEngine, SpellsTokensCharacterByCharacter) {
  // Rule_marks gives "#ab1" the type kSpellMe, which kSpelled lists for the spelling pass. It
  // becomes four tokens, and anything in it that is not a digit, the "#" included, is typed
  // kLetter.
  sx_text_token_list_t* list = tokens("#ab1");
  ASSERT_EQ(sx_norm_classify(&kLanguage, &context_, list, 0, true), SX_STATUS_SUCCESS);
  EXPECT_EQ(texts(list), (std::vector<std::string>{"#", "a", "b", "1"}));
  std::vector<int32_t> types;
  for (const sx_text_token_t* t = list->head; t != nullptr; t = t->next) types.push_back(t->type);
  EXPECT_EQ(types, (std::vector<int32_t>{kLetter, kLetter, kLetter, kDigit}));
  EXPECT_EQ(list->head->next->kind, SX_TEXT_TOKEN_KIND_SPELL);
  EXPECT_EQ(list->tail->kind, SX_TEXT_TOKEN_KIND_WORD);
  ASSERT_EQ(sx_norm_verbalize(&kLanguage, &verbalizer_, list, 0), SX_STATUS_SUCCESS);
  EXPECT_STREQ(list->head->next->normalized_text, "A");
  sx_text_token_list_free(list);
}

// A token no rule reads and the split step leaves whole is spelled when it
// holds a letter or a digit: its letters and digits are heard, any other
// character stays silent. Without the split step (a look ahead), and
// before the start index, it is left as it is.
TEST_F(RuleEngine, SpellsWhatNoRuleReads) {
  // The literal is broken before the 2 because a hex escape takes every hex digit that follows, so
  // "\x9D2" would be read as one oversized value. The bytes C5 9D form a single character.
  sx_text_token_list_t* list = sx_test_norm::written_list({{"x\xC5\x9D" "2", nullptr, false}});  // xŝ2
  ASSERT_EQ(sx_norm_classify(&kLanguage, &context_, list, 0, false), SX_STATUS_SUCCESS);
  EXPECT_EQ(texts(list), (std::vector<std::string>{"x\xC5\x9D" "2"}));
  EXPECT_EQ(list->head->type, SX_TEXT_TOKEN_TYPE_NONE);
  // The only token has index 0, so starting at 1 must skip it. The two calls that change nothing
  // come first, because the next one replaces the token in this same list.
  ASSERT_EQ(sx_norm_classify(&kLanguage, &context_, list, 1, true), SX_STATUS_SUCCESS);
  EXPECT_EQ(list->head->type, SX_TEXT_TOKEN_TYPE_NONE);
  ASSERT_EQ(sx_norm_classify(&kLanguage, &context_, list, 0, true), SX_STATUS_SUCCESS);
  EXPECT_EQ(texts(list), (std::vector<std::string>{"x", "\xC5\x9D", "2"}));
  std::vector<int32_t> types;
  for (const sx_text_token_t* t = list->head; t != nullptr; t = t->next) types.push_back(t->type);
  // The middle character keeps the type NONE, so speak_marks passes over it and its spoken text
  // stays null, while its neighbours are read as "X" and "2".
  EXPECT_EQ(types, (std::vector<int32_t>{kLetter, SX_TEXT_TOKEN_TYPE_NONE, kDigit}));
  ASSERT_EQ(sx_norm_verbalize(&kLanguage, &verbalizer_, list, 0), SX_STATUS_SUCCESS);
  EXPECT_STREQ(list->head->normalized_text, "X");
  EXPECT_EQ(list->head->next->normalized_text, nullptr);
  EXPECT_STREQ(list->tail->normalized_text, "2");
  sx_text_token_list_free(list);
}

TEST_F(RuleEngine, FailuresCarryTheirTags) {
  // A byte that begins no character, reaching the split scan.
  sx_text_token_list_t* list = nullptr;
  ASSERT_EQ(sx_text_token_list_create(&list), SX_STATUS_SUCCESS);
  sx_text_token_t* bad = nullptr;
  // 0x80 is a UTF-8 continuation byte with no lead byte before it. The dash after it ends the hex
  // escape, leaving four bytes; the end index 3 passed below is inclusive.
  const char text[] = "a\x80-b";
  ASSERT_EQ(sx_text_token_create(0, 3, text, 0, 0, 0, &bad), SX_STATUS_SUCCESS);
  // From here the list owns the token: freeing the list at the end releases it, so it has no free
  // call of its own.
  sx_text_token_list_append(list, bad);
  sx_error_stack_begin_call();
  EXPECT_EQ(sx_norm_classify(&kLanguage, &context_, list, 0, true), SX_STATUS_INVALID_ARGUMENT);
  // The order matters: the cause comes first, then the tag of the split stage that passed it on.
  EXPECT_EQ(sx_test::take_error_messages(),
            (std::vector<std::string>{sx_test::message(101, "Argument `text` is invalid."),
                                      sx_test::tag("2222222")}));

  // A rule id outside the language's rules ends the loop with status 3.
  uint32_t bad_order[3] = {0, 7, 2};
  // Works on a copy, so the fixture's context keeps its valid order. Id 7 is out of range because
  // rule_count is 3. The list from the failed call is used again, and this time only the rule
  // loop's tag is expected, with no message before it.
  sx_text_classifier_context_t context = context_;
  context.rule_order = bad_order;
  sx_error_stack_begin_call();
  EXPECT_EQ(sx_norm_classify(&kLanguage, &context, list, 0, true), SX_STATUS_INVALID_ARGUMENT);
  EXPECT_EQ(sx_test::take_error_messages(), (std::vector<std::string>{sx_test::tag("1111111")}));
  sx_text_verbalizer_context_t verbalizer = verbalizer_;
  verbalizer.rule_order = bad_order;
  EXPECT_EQ(sx_norm_verbalize(&kLanguage, &verbalizer, list, 0), SX_STATUS_INVALID_ARGUMENT);
  sx_text_token_list_free(list);
}

}  // namespace
