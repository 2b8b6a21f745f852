/* The Korean profile: what the engine knows about Korean beyond its
 * character tables, and the stream's phrase-end decision in the Korean
 * type numbering. */
#include "text/language_profile.h"

#include <stdlib.h>
#include <string.h>

#include "text/normalizers/common/phrase_end.h"
#include "text/normalizers/ko/ko_hangul.h"
#include "text/normalizers/ko/ko.h"
#include "text/normalizers/ko/ko_types.h"
#include "text/utf8.h"

using namespace sx_phrase;

namespace {

bool punctuation_exempt(const token_t* t, const sx_norm_rule_set_t* rules) {
  const token_t* prev = t->prev;
  const bool ns = sx_text_is_number_separator(t->text, prev) != 0;
  return (listed(rules, SX_NORM_KO_RULE_WEB) && ns) ||
         (listed(rules, SX_NORM_KO_RULE_TIME) &&
          (t24(t, prev) || am_pm(t, prev, {SX_NORM_KO_TYPE_TIME_MINUTES, SX_NORM_KO_TYPE_TIME_HOUR},
                                 SX_NORM_KO_TYPE_ALPHANUMERIC))) ||
         (any(rules, {SX_NORM_RULE_NUMBER, SX_NORM_RULE_NEGATIVE}) && comma_after_number(t, prev)) ||
         (listed(rules, SX_NORM_KO_RULE_DECIMAL) && dot_after_number(t, prev) && not_after_minus(prev));
}

// The end of a clock time: its hours' or minutes' counter after the number,
// in one token as written (9시, 30분) or typed apart from it.
bool clock_end(const token_t* x) {
  for (const char* counter : {"시", "분"}) {
    const size_t n = strlen(x->text), c = strlen(counter);
    if (n > c && strcmp(x->text + n - c, counter) == 0 && strspn(x->text, "0123456789") == n - c) return true;
    if (strcmp(x->text, counter) == 0 && x->prev != nullptr && x->prev->type == SX_TEXT_TOKEN_TYPE_CARDINAL) {
      return true;
    }
  }
  return false;
}

// A dash set apart by spaces.
bool spaced_dash(const token_t* x) {
  return x != nullptr && x->space_follows &&
         (is_any(x, {"~", "-", "\xE2\x80\x93"}) || x->type == SX_TEXT_TOKEN_TYPE_RANGE_DASH);
}

// Whether the phrase goes on after `t` inside a range of clock times whose
// dash is set apart by spaces (9시 ~ 오후 6시): at the first end, the dash,
// the word of the half of the day after it and the spaces between, so that
// the range is read whole.
bool inside_spaced_range(const token_t* t) {
  const token_t* x = non_separator_at_or_before(t);
  if (x == nullptr) return false;
  if (clock_end(x) && x->space_follows) {
    const token_t* dash = x->next;
    while (dash != nullptr && dash->kind == SX_TEXT_TOKEN_KIND_SEPARATOR) dash = dash->next;
    return spaced_dash(dash);
  }
  if (is_any(x, {"오전", "오후"})) x = non_separator_before(x);
  if (!spaced_dash(x)) return false;
  const token_t* end = non_separator_before(x);
  return end != nullptr && end->space_follows && clock_end(end);
}

bool phrase_end(const token_t* t, const sx_norm_rule_set_t* rules) {
  const token_t* prev = t->prev;
  if (inside_spaced_range(t)) return false;
  if (t->type == SX_NORM_KO_TYPE_SYMBOL) {
    return symbol_ends(t, rules, SX_NORM_KO_RULE_TELEPHONE, SX_NORM_KO_RULE_FRACTION);
  }
  if (type_in(t, {SX_TEXT_TOKEN_TYPE_CUSTOM, SX_NORM_KO_TYPE_AM_PM, SX_NORM_KO_TYPE_CURRENCY,
                  SX_NORM_KO_TYPE_UNASSIGNED_25})) {
    return true;
  }
  if (type_in(t, {SX_NORM_KO_TYPE_TIME_MINUTES, SX_NORM_KO_TYPE_TIME_HOUR, SX_NORM_KO_TYPE_SPELL})) return false;
  if (sx_norm_ko_range_goes_on(t)) return false;
  if (t->next != nullptr) {
    if (t->type == SX_TEXT_TOKEN_TYPE_CARDINAL) return false;
    if (t->space_follows) return true;
  }
  if (t->type == SX_TEXT_TOKEN_TYPE_PUNCTUATION) return !punctuation_exempt(t, rules);
  if (t->type == SX_NORM_KO_TYPE_SEPARATOR_SPACE) {
    if (prev == nullptr) return true;
    return !(type_in(prev, {SX_TEXT_TOKEN_TYPE_CARDINAL, SX_NORM_KO_TYPE_UNIT, SX_NORM_KO_TYPE_TIME_MINUTES,
                            SX_NORM_KO_TYPE_TIME_HOUR}) ||
             (is(prev, ".") && type_in(prev->prev, {SX_TEXT_TOKEN_TYPE_CARDINAL})));
  }
  return false;
}

/* Korean text is checked after Hangul decomposition: every character of it
 * must be in the valid-character list. */
sx_status_t ko_valid_character(const sx_text_language_tables_t* tables, const char* character,
                               int* out_valid) {
  char* decomposed = nullptr;
  *out_valid = 0;
  const sx_status_t status = sx_text_decompose_hangul(character, &decomposed);
  if (status != SX_STATUS_SUCCESS) return status;
  int valid = 1;
  for (const char* p = decomposed; *p != '\0' && valid;) {
    const int32_t n = sx_text_utf8_char_length(p);
    char one[5] = {0};
    if (n == 0) {
      valid = 0;
      break;
    }
    memcpy(one, p, (size_t)n);
    valid = sx_text_string_table_contains(&tables->valid_characters, one);
    p += n;
  }
  free(decomposed);
  *out_valid = valid;
  return SX_STATUS_SUCCESS;
}

/* Letters and word characters are the Hangul ones. */
sx_status_t ko_hangul(const sx_text_language_tables_t* tables, const char* character, int* out) {
  return sx_norm_ko_test_all_hangul(character, out);
}

}  // namespace

/* The marks that end a sentence, and the phrase marks. */
static const char* const kSentenceEnd[] = {".", "?", "!"};
static const char* const kPhraseMarks[] = {","};

// The unit signs, as Korean writes them (25℃, 84㎡).
static const sx_text_plain_form_t kPlainForms[] = {SX_TEXT_CJK_UNIT_FORMS};

const sx_text_language_profile_t sx_text_ko_profile = {
    .code = "ko",
    .name = "Korean",
    .tables = &sx_text_ko_tables,
    .valid_character = ko_valid_character,
    .word_character = ko_hangul,
    .letter = ko_hangul,
    .fullwidth_forms = false,
    .single_quotes_join = false,
    .apostrophe_after_vowel = false,
    .clipped_ending = nullptr,
    .settings = &sx_norm_ko_settings,
    .normalizer =
        {
            .classify = sx_norm_ko_classify,
            .verbalize = sx_norm_ko_verbalize,
            .classify_tag = "0fa4abb",
            .verbalize_tag = "889d127",
            .classifier_tag = "76d87fe",
            .verbalizer_tag = "6f38b9f",
            .classifier_word_lists = false,
            .verbalizer_word_lists = false,
        },
    .phrase_end = phrase_end,
    .reads_on = sx_norm_ko_range_reads_on,
    .letters = nullptr,
    .letter_count = 0,
    .sentence_end_marks = SX_TEXT_TABLE(kSentenceEnd),
    .phrase_marks = SX_TEXT_TABLE(kPhraseMarks),
    .word_separator = ' ',
    .tokenizer = SX_TEXT_TOKENIZER_BASIC,
    .g2p_input = SX_TEXT_G2P_INPUT_LETTERS,
    .plain_forms = kPlainForms,
    .plain_form_count = (int32_t)(sizeof(kPlainForms) / sizeof(kPlainForms[0])),
};
