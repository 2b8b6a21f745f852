/* The Portuguese profile: what the engine knows about Portuguese beyond its
 * character tables, and the stream's phrase-end decision in the Portuguese
 * type numbering. */
#include "text/language_profile.h"

#include <string.h>

#include "text/normalizers/common/phrase_end.h"
#include "text/normalizers/pt/pt.h"
#include "text/normalizers/pt/pt_rules.h"
#include "text/normalizers/pt/pt_tables.h"
#include "text/normalizers/pt/pt_types.h"
#include "text/utf8.h"

/* Letter names for spelling. */
static const sx_phonemizer_letter_t kLetters[] = {
    {"A", "ɐ"},
    {"B", "b e"},
    {"C", "s e"},
    {"D", "d e"},
    {"E", "i"},
    {"F", "ɛ f i"},
    {"G", "ʒ e"},
    {"H", "ɐ ɡ ɐ"},
    {"I", "i"},
    {"J", "ʒ ɔ t ɐ"},
    {"K", "k ɐ"},
    {"L", "ɛ l i"},
    {"M", "e m i"},
    {"N", "e n i"},
    {"O", "u"},
    {"P", "p e"},
    {"Q", "k e"},
    {"R", "ɛ ʁ i"},
    {"S", "ɛ s i"},
    {"T", "t e"},
    {"U", "u"},
    {"V", "v e"},
    {"W", "d ɐ b i w j u"},
    {"X", "ʃ i ʃ"},
    {"Y", "i p i s i l õ"},
    {"Z", "z e"},
    {"À", "ɐ"},
    {"Á", "ɐ ɐ s ẽ t u ɐ ɡ u d u"},
    {"Â", "ɐ ɐ s ẽ t u s i ɾ k ũ f l ɛ k i s u"},
    {"Ã", "ɐ t i w"},
    {"Ç", "s e s e d i ʎ ɐ"},
    {"È", "e ɐ s ẽ t u ɡ ɾ ɐ v i"},
    {"É", "ɛ"},
    {"Ê", "ɛ ɐ s ẽ t u s i ɾ k ũ f l ɛ k i s u"},
    {"Í", "i ɐ s ẽ t u ɐ ɡ u d u"},
    {"Ó", "ɔ"},
    {"Ô", "o"},
    {"Õ", "ɔ t i w"},
    {"Ú", "u ɐ s ẽ t u ɐ ɡ u d u"},
};
static_assert(sizeof(kLetters) / sizeof(kLetters[0]) == 39, "pt letter names");

using namespace sx_phrase;

namespace {

bool punctuation_exempt(const token_t* t, const sx_norm_rule_set_t* rules) {
  const token_t* prev = t->prev;
  const bool ns = sx_text_is_number_separator(t->text, prev) != 0;
  return (any(rules, {SX_NORM_PT_RULE_WEB, SX_NORM_PT_RULE_ABBREVIATION}) && ns) ||
         (listed(rules, SX_NORM_PT_RULE_TIME) && t24(t, prev)) ||
         (any(rules, {SX_NORM_RULE_NUMBER, SX_NORM_RULE_NEGATIVE, SX_NORM_PT_RULE_ORDINAL,
                      SX_NORM_PT_RULE_NEGATIVE_ORDINAL}) &&
          dot_after_number(t, prev)) ||
         (listed(rules, SX_NORM_PT_RULE_DECIMAL) && comma_after_number(t, prev));
}

bool phrase_end(const token_t* t, const sx_norm_rule_set_t* rules) {
  const token_t* prev = t->prev;
  switch (t->type) {
    case SX_NORM_PT_TYPE_SYMBOL:
      // The ordinal indicators belong to the ordinal before them.
      if (is_any(t, {"ª", "º"}) && any(rules, {SX_NORM_PT_RULE_ORDINAL, SX_NORM_PT_RULE_NEGATIVE_ORDINAL})) {
        return false;
      }
      return symbol_ends(t, rules, SX_NORM_PT_RULE_TELEPHONE, SX_NORM_PT_RULE_FRACTION);
    case SX_TEXT_TOKEN_TYPE_CUSTOM:
    case SX_NORM_PT_TYPE_ABBREVIATION:
      return true;
    case SX_TEXT_TOKEN_TYPE_PUNCTUATION:
      return !punctuation_exempt(t, rules);
    case SX_NORM_PT_TYPE_CURRENCY:
      return is_number(prev) || type_in(prev, {SX_NORM_PT_TYPE_DECIMAL_DIGITS}) ||
             (type_in(prev, {SX_NORM_PT_TYPE_SEPARATOR_SPACE}) && is_number(prev->prev));
    case SX_NORM_PT_TYPE_SEPARATOR_SPACE:
      if (prev == nullptr) return true;
      // A telephone number's groups go on after the space (+351 21 123 4567).
      return !((listed(rules, SX_NORM_RULE_NUMBER) && is_number(prev)) ||
               (listed(rules, SX_NORM_PT_RULE_TELEPHONE) && prev->type == SX_NORM_PT_TYPE_PHONE_DIGITS) ||
               (listed(rules, SX_NORM_PT_RULE_TIME) && prev->type == SX_NORM_PT_TYPE_TIME_MINUTES) ||
               (listed(rules, SX_NORM_PT_RULE_UNIT) && prev->type == SX_NORM_PT_TYPE_UNIT));
    default:
      return false;
  }
}

/* Whether the token is a month short form that is also a word (Dez), in
 * any case: the stream sees it as written or as its spoken word. */
bool month_word(const token_t* t) {
  char upper[8] = {0};
  if (t == nullptr || strlen(t->text) >= sizeof(upper) || sx_text_upper_copy(t->text, upper) != SX_STATUS_SUCCESS) {
    return false;
  }
  for (int32_t row = 0; row < SX_NORM_PT_MONTH_COUNT; ++row) {
    char month[8] = {0};
    if (sx_norm_pt_month_is_word[row] && sx_text_upper_copy(sx_norm_pt_months[row], month) == SX_STATUS_SUCCESS &&
        strcmp(month, upper) == 0) {
      return true;
    }
  }
  return false;
}

/* Such a month is read together with the year that may follow, also
 * across the "." written after it and "de" (Dez 2020, Dez. de 2020), and
 * with a month joined to it by "a" or "e" (Set a Dez). A day of the week
 * waits for a dash that makes it a range (seg.–sex.). */
bool reads_on(const token_t* t) {
  if (month_word(t) || starts_reference(&sx_norm_pt_settings, t) || sx_norm_pt_range_reads_on(t)) return true;
  /* The "p." of "p. ex.", read with the "ex." after it. */
  if (t != nullptr && (is(t, "p") || is(t, "P")) && is(t->next, ".")) return true;
  if (t != nullptr && strcmp(t->text, ".") == 0) return month_word(t->prev) && !t->prev->space_follows;
  if (t == nullptr || !(is_any(t, {"a", "e"}) || ((t->text[0] | 0x20) == 'd' && (t->text[1] | 0x20) == 'e' &&
                                                  t->text[2] == '\0'))) {
    return false;
  }
  const token_t* before = t->prev;
  while (before != nullptr && before->kind == SX_TEXT_TOKEN_KIND_SEPARATOR) before = before->prev;
  if (before != nullptr && strcmp(before->text, ".") == 0 && !is_any(t, {"a", "e"})) before = before->prev;
  return month_word(before);
}

}  // namespace

/* The marks that end a sentence, and the phrase marks. */
static const char* const kSentenceEnd[] = {".", "?", "!"};
static const char* const kPhraseMarks[] = {":", ","};

const sx_text_language_profile_t sx_text_pt_profile = {
    .code = "pt",
    .name = "Portuguese",
    .tables = &sx_text_pt_tables,
    .valid_character = nullptr,
    .word_character = nullptr,
    .letter = nullptr,
    .fullwidth_forms = false,
    .single_quotes_join = false,
    .apostrophe_after_vowel = false,
    .clipped_ending = nullptr,
    .settings = &sx_norm_pt_settings,
    .normalizer =
        {
            .classify = sx_norm_pt_classify,
            .verbalize = sx_norm_pt_verbalize,
            .classify_tag = "0fa4abb",
            .verbalize_tag = "96c3a55",
            .classifier_tag = "73d7874",
            .verbalizer_tag = "5f3d6cb",
            .classifier_word_lists = true,
            .verbalizer_word_lists = false,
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
