/* The Japanese profile: what the engine knows about Japanese beyond its
 * character tables, and the stream's phrase-end decision in the Japanese
 * type numbering. */
#include "text/language_profile.h"

#include "text/normalizers/common/phrase_end.h"
#include "text/normalizers/ja/ja.h"
#include "text/normalizers/ja/ja_types.h"
#include "text/utf8.h"

using namespace sx_phrase;

namespace {

bool punctuation_exempt(const token_t* t, const sx_norm_rule_set_t* rules) {
  const token_t* prev = t->prev;
  const bool ns = sx_text_is_number_separator(t->text, prev) != 0;
  return (any(rules, {SX_NORM_JA_RULE_WEB, SX_NORM_JA_RULE_ABBREVIATION}) && ns) ||
         (listed(rules, SX_NORM_JA_RULE_TIME) &&
          (t24(t, prev) ||
           am_pm(t, prev, {SX_NORM_JA_TYPE_TIME_SECONDS, SX_NORM_JA_TYPE_TIME_MINUTES, SX_NORM_JA_TYPE_TIME_HOUR},
                 SX_NORM_JA_TYPE_ALPHANUMERIC))) ||
         (any(rules, {SX_NORM_RULE_NUMBER, SX_NORM_RULE_NEGATIVE}) && is(t, ",") &&
          (is_number(prev) || type_in(prev, {SX_TEXT_TOKEN_TYPE_NONE}))) ||
         (listed(rules, SX_NORM_JA_RULE_DECIMAL) && dot_after_number(t, prev));
}

// Whether the word right follows two numbers joined by "-" (9-5で, 1-2で):
// the word after it may still make the pair hours of work or a score
// (9-5で働く, 1-2で負けた), so no phrase ends there.
bool after_number_pair(const token_t* t) {
  const token_t* second = t->prev;
  const token_t* dash = second != nullptr ? second->prev : nullptr;
  return dash != nullptr && type_in(second, {SX_TEXT_TOKEN_TYPE_CARDINAL}) &&
         type_in(dash, {SX_TEXT_TOKEN_TYPE_RANGE_DASH}) && type_in(dash->prev, {SX_TEXT_TOKEN_TYPE_CARDINAL});
}

// Whether `t` is a wave dash set apart by spaces after the end of a clock
// time (9時 〜 午後6時), or a space after it: the range is read whole, so
// the phrase goes on to the time after the dash.
bool inside_spaced_range(const token_t* t) {
  const token_t* dash = non_separator_at_or_before(t);
  if (dash == nullptr || !dash->space_follows || !is_any(dash, {"~", "\xE3\x80\x9C", "\xEF\xBD\x9E"})) return false;
  const token_t* end = non_separator_before(dash);
  return end != nullptr && end->space_follows && sx_norm_ja_range_goes_on(end);
}

bool phrase_end(const token_t* t, const sx_norm_rule_set_t* rules) {
  if (inside_spaced_range(t)) return false;
  switch (t->type) {
    case SX_NORM_JA_TYPE_SYMBOL:
      return symbol_ends(t, rules, SX_NORM_JA_RULE_TELEPHONE, SX_NORM_JA_RULE_FRACTION);
    case SX_TEXT_TOKEN_TYPE_WORD:
      return !after_number_pair(t) && !sx_norm_ja_range_goes_on(t);
    case SX_TEXT_TOKEN_TYPE_CUSTOM:
    case SX_NORM_JA_TYPE_AM_PM:
    case SX_NORM_JA_TYPE_CURRENCY:
    case SX_NORM_JA_TYPE_ABBREVIATION:
      return true;
    case SX_TEXT_TOKEN_TYPE_PUNCTUATION:
      return !punctuation_exempt(t, rules);
    case SX_NORM_JA_TYPE_SEPARATOR_SPACE:
      // A number may still be followed by what it counts, an amount by its
      // currency, an amount with its sign by its scale ($5 million).
      return !type_in(t->prev, {SX_TEXT_TOKEN_TYPE_CARDINAL, SX_NORM_JA_TYPE_DECIMAL_DIGITS, SX_NORM_JA_TYPE_UNIT,
                                SX_NORM_JA_TYPE_MONEY,
                                SX_NORM_JA_TYPE_TIME_MINUTES, SX_NORM_JA_TYPE_TIME_HOUR, SX_NORM_JA_TYPE_DATE_DAY,
                                SX_NORM_JA_TYPE_DATE_MONTH});
    default:
      return false;
  }
}

// Kana, ideographs and the CJK punctuation block.
bool in_cjk_block(uint32_t cp) {
  return (cp >= 0x3001 && cp <= 0x301F) || (cp >= 0x3040 && cp <= 0x309F) || (cp >= 0x30A0 && cp <= 0x30FF) ||
         (cp >= 0x4E00 && cp <= 0x9FFF);
}

/* Kana, ideographs and CJK punctuation are accepted besides the list. */
sx_status_t ja_valid_character(const sx_text_language_tables_t* tables, const char* character,
                               int* out_valid) {
  const int32_t n = sx_text_utf8_char_length(character);
  if (n == 0) {
    *out_valid = 0;
    return SX_STATUS_SUCCESS;
  }
  if (n == 3 && in_cjk_block(sx_text_utf8_decode(character, n))) {
    *out_valid = 1;
    return SX_STATUS_SUCCESS;
  }
  *out_valid = sx_text_string_table_contains(&tables->valid_characters, character);
  return SX_STATUS_SUCCESS;
}

/* A word character is one three-byte kana or ideograph. */
sx_status_t ja_word_character(const sx_text_language_tables_t* tables, const char* character, int* out) {
  const int32_t n = sx_text_utf8_char_length(character);
  const uint32_t cp = n == 3 && character[3] == '\0' ? sx_text_utf8_decode(character, n) : 0;
  *out = ((cp >= 0x3040 && cp <= 0x30FF) || (cp >= 0x4E00 && cp <= 0x9FFF)) ? 1 : 0;
  return SX_STATUS_SUCCESS;
}

/* Japanese has no letters: the question has no answer. */
sx_status_t ja_no_letters(const sx_text_language_tables_t* tables, const char* character, int* out) {
  return sx_text_language_unknown();
}

}  // namespace

/* The marks that end a sentence, and the phrase marks. */
static const char* const kSentenceEnd[] = {"！", "？", "。"};  // full-width ! ? and 。
static const char* const kPhraseMarks[] = {"、"};
// The full-width yen sign and the unit signs, as Japanese writes them.
static const sx_text_plain_form_t kPlainForms[] = {{.written = "￥", .reads = "¥"}, SX_TEXT_CJK_UNIT_FORMS};

const sx_text_language_profile_t sx_text_ja_profile = {
    .code = "ja",
    .name = "Japanese",
    .tables = &sx_text_ja_tables,
    .valid_character = ja_valid_character,
    .word_character = ja_word_character,
    .letter = ja_no_letters,
    .fullwidth_forms = true,
    .single_quotes_join = true,
    .apostrophe_after_vowel = false,
    .clipped_ending = nullptr,
    .settings = &sx_norm_ja_settings,
    .normalizer =
        {
            .classify = sx_norm_ja_classify,
            .verbalize = sx_norm_ja_verbalize,
            .classify_tag = "76c26bf",
            .verbalize_tag = "5e0bc70",
            .classifier_tag = "e609e8d",
            .verbalizer_tag = "34dc61e",
            .classifier_word_lists = false,
            .verbalizer_word_lists = false,
        },
    .phrase_end = phrase_end,
    .reads_on = sx_norm_ja_range_reads_on,
    .letters = nullptr,
    .letter_count = 0,
    .sentence_end_marks = SX_TEXT_TABLE(kSentenceEnd),
    .phrase_marks = SX_TEXT_TABLE(kPhraseMarks),
    .word_separator = 0,
    .tokenizer = SX_TEXT_TOKENIZER_MORPHOLOGICAL,
    .g2p_input = SX_TEXT_G2P_INPUT_KANA,
    .plain_forms = kPlainForms,
    .plain_form_count = (int32_t)(sizeof(kPlainForms) / sizeof(kPlainForms[0])),
};
