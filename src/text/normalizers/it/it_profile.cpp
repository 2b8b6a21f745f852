/* The Italian profile: what the engine knows about Italian beyond its
 * character tables, and the stream's phrase-end decision in the Italian
 * type numbering. */
#include "text/language_profile.h"

#include "text/normalizer_helpers.h"
#include "text/normalizers/common/phrase_end.h"
#include "text/normalizers/common/rule_helpers.h"
#include "text/normalizers/it/it.h"
#include "text/normalizers/it/it_types.h"

/* Letter names for spelling. */
static const sx_phonemizer_letter_t kLetters[] = {
    {"A", "a"},
    {"B", "b i"},
    {"C", "tʃ i"},
    {"D", "d i"},
    {"E", "e"},
    {"F", "ɛ f f e"},
    {"G", "dʒ i"},
    {"H", "a k k a"},
    {"I", "i"},
    {"J", "i l u ŋ g a"},
    {"K", "k a p p a"},
    {"L", "ɛ l l e"},
    {"M", "e m m e"},
    {"N", "ɛ n n e"},
    {"O", "o"},
    {"P", "p i"},
    {"Q", "k u"},
    {"R", "ɛ rr e"},
    {"S", "e s s e"},
    {"T", "t i"},
    {"U", "u"},
    {"V", "v i"},
    {"W", "d o p p j a v i"},
    {"X", "i k s"},
    {"Y", "i p s i l o n"},
    {"Z", "dz ɛ t a"},
    {"À", "a"},
    {"È", "ɛ"},
    {"É", "e"},
    {"Ì", "i"},
    {"Ò", "ɔ"},
    {"Ù", "u"},
};
static_assert(sizeof(kLetters) / sizeof(kLetters[0]) == 32, "it letter names");

using namespace sx_phrase;

namespace {

// A number, the "1" and the "-1" counted as numbers.
bool is_number_or_one(const token_t* t) {
  return type_in(t, {SX_TEXT_TOKEN_TYPE_CARDINAL, SX_TEXT_TOKEN_TYPE_NEGATIVE_CARDINAL, SX_NORM_IT_TYPE_ONE,
                     SX_NORM_IT_TYPE_MINUS_ONE});
}

bool punctuation_exempt(const token_t* t, const sx_norm_rule_set_t* rules) {
  const token_t* prev = t->prev;
  const bool ns = sx_text_is_number_separator(t->text, prev) != 0;
  return (any(rules, {SX_NORM_IT_RULE_WEB, SX_NORM_IT_RULE_ABBREVIATION}) && ns) ||
         (listed(rules, SX_NORM_IT_RULE_TIME) && is(t, ":") &&
          type_in(prev, {SX_TEXT_TOKEN_TYPE_CARDINAL, SX_NORM_IT_TYPE_ONE}) && !sx_text_digits_exceed(prev->text, 24)) ||
         (any(rules, {SX_NORM_RULE_NUMBER, SX_NORM_RULE_NEGATIVE}) && is(t, ".") && is_number_or_one(prev)) ||
         (listed(rules, SX_NORM_IT_RULE_DECIMAL) && is(t, ",") && is_number_or_one(prev));
}

// A scale after a number (2 mld, 2 MILIARDI), or the space after it, where
// the phrase must wait: an abbreviation reads as its word only before a
// sign, which may still come, and the word it became keeps its sign.
bool scale_after_number(const token_t* t) {
  const token_t* word = t->type == SX_NORM_IT_TYPE_SEPARATOR_SPACE ? t->prev : t;
  if (word == nullptr) return false;
  const sx_norm_money_scale_t* scale = sx_norm::money_scale(&sx_norm_it_settings.money, word->text);
  if (scale == nullptr || !is_number_or_one(non_separator_before(word))) return false;
  if (scale->one != nullptr) return true;
  const token_t* next = word->next;
  while (next != nullptr && next->type == SX_NORM_IT_TYPE_SEPARATOR_SPACE) next = next->next;
  return next != nullptr && next->type == SX_NORM_IT_TYPE_CURRENCY;
}

/* A Roman numeral is read with the century word after it (XXI secolo);
 * not the article I (I ragazzi). A day of the week waits for a dash that
 * makes it a range. */
bool reads_on(const token_t* t) {
  return roman_numeral(t, false) || starts_reference(&sx_norm_it_settings, t) || sx_norm_it_range_reads_on(t);
}

bool phrase_end(const token_t* t, const sx_norm_rule_set_t* rules) {
  const token_t* prev = t->prev;
  if (scale_after_number(t)) return false;
  if (t->type == SX_NORM_IT_TYPE_SYMBOL) {
    return symbol_ends(t, rules, SX_NORM_IT_RULE_TELEPHONE, SX_NORM_IT_RULE_FRACTION);
  }
  if (t->type == SX_NORM_IT_TYPE_CURRENCY) return false;
  if (t->type == SX_TEXT_TOKEN_TYPE_CUSTOM || t->type == SX_NORM_IT_TYPE_ABBREVIATION) return true;
  if (t->next != nullptr && t->space_follows) return true;
  if (t->type == SX_NORM_IT_TYPE_SEPARATOR_SPACE) {
    if (prev == nullptr) return true;
    return !(type_in(non_separator_before(t), {SX_NORM_IT_TYPE_ONE, SX_NORM_IT_TYPE_MINUS_ONE}) ||
             prev->type == SX_NORM_IT_TYPE_UNIT);
  }
  if (t->type == SX_TEXT_TOKEN_TYPE_PUNCTUATION) return !punctuation_exempt(t, rules);
  return false;
}

}  // namespace

/* The marks that end a sentence, and the phrase marks. */
static const char* const kSentenceEnd[] = {".", "?", "!"};
static const char* const kPhraseMarks[] = {":", ","};

const sx_text_language_profile_t sx_text_it_profile = {
    .code = "it",
    .name = "Italian",
    .tables = &sx_text_it_tables,
    .valid_character = nullptr,
    .word_character = nullptr,
    .letter = nullptr,
    .fullwidth_forms = false,
    .single_quotes_join = false,
    .apostrophe_after_vowel = true,
    .clipped_ending = nullptr,
    .settings = &sx_norm_it_settings,
    .normalizer =
        {
            .classify = sx_norm_it_classify,
            .verbalize = sx_norm_it_verbalize,
            .classify_tag = "5217e7b",
            .verbalize_tag = "d21f06e",
            .classifier_tag = "2677890",
            .verbalizer_tag = "c7077e8",
            .classifier_word_lists = true,
            .verbalizer_word_lists = true,
        },
    .phrase_end = phrase_end,
    .reads_on = reads_on,
    .letters = kLetters,
    .letter_count = (int32_t)(sizeof(kLetters) / sizeof(kLetters[0])),
    .sentence_end_marks = SX_TEXT_TABLE(kSentenceEnd),
    .phrase_marks = SX_TEXT_TABLE(kPhraseMarks),
    .word_separator = ' ',
    .tokenizer = SX_TEXT_TOKENIZER_BASIC,
    .g2p_input = SX_TEXT_G2P_INPUT_LETTERS,
    .plain_forms = nullptr,
    .plain_form_count = 0,
};
