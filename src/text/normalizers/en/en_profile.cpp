/* The English profile: what the engine knows about English beyond its
 * character tables, and the stream's phrase-end decision in the English
 * type numbering. */
#include "text/language_profile.h"

#include "text/normalizers/common/phrase_end.h"
#include "text/normalizers/en/en.h"
#include "text/normalizers/en/en_types.h"
#include "text/normalizers/tables.h"

/* Letter names for spelling. */
static const sx_phonemizer_letter_t kLetters[] = {
    {"A", "EY"},
    {"B", "B IY"},
    {"C", "S IY"},
    {"D", "D IY"},
    {"E", "IY"},
    {"F", "EH F"},
    {"G", "JH IY"},
    {"H", "EY CH"},
    {"I", "AY"},
    {"J", "JH EY"},
    {"K", "K EY"},
    {"L", "EH L"},
    {"M", "EH M"},
    {"N", "EH N"},
    {"O", "OW"},
    {"P", "P IY"},
    {"Q", "K Y UW"},
    {"R", "AA R"},
    {"S", "EH S"},
    {"T", "T IY"},
    {"U", "Y UW"},
    {"V", "V IY"},
    {"W", "D AH B AH L Y UW"},
    {"X", "EH K S"},
    {"Y", "W AY"},
    {"Z", "Z IY"},
};
static_assert(sizeof(kLetters) / sizeof(kLetters[0]) == 26, "en letter names");

using namespace sx_phrase;

namespace {

bool punctuation_exempt(const token_t* t, const sx_norm_rule_set_t* rules) {
  const token_t* prev = t->prev;
  const bool ns = sx_text_is_number_separator(t->text, prev) != 0;
  return (any(rules, {SX_NORM_EN_RULE_WEB, SX_NORM_EN_RULE_ABBREVIATION}) && ns) ||
         (listed(rules, SX_NORM_EN_RULE_TIME) &&
          (t24(t, prev) ||
           am_pm(t, prev, {SX_NORM_EN_TIME_MINUTES, SX_NORM_EN_TIME_HOUR}, SX_NORM_EN_LETTERS_DIGITS))) ||
         (any(rules, {SX_NORM_RULE_NUMBER, SX_NORM_RULE_NEGATIVE}) && comma_after_number(t, prev)) ||
         (listed(rules, SX_NORM_EN_RULE_DECIMAL) && dot_after_number(t, prev));
}

bool phrase_end(const token_t* t, const sx_norm_rule_set_t* rules) {
  switch (t->type) {
    case SX_NORM_EN_SYMBOL:
      return symbol_ends(t, rules, SX_NORM_EN_RULE_TELEPHONE, SX_NORM_EN_RULE_FRACTION);
    case SX_TEXT_TOKEN_TYPE_CUSTOM:
    case SX_NORM_EN_CURRENCY_AFTER:
    case SX_NORM_EN_ABBREVIATION:
      return true;
    case SX_TEXT_TOKEN_TYPE_PUNCTUATION:
      return !punctuation_exempt(t, rules);
    case SX_NORM_EN_SEPARATOR:
      // A number, unit, day or month may still be followed by what it
      // counts, and a telephone number's group by its next group
      // (555 123 4567); a number written whole with its marks
      // (555-123-4567) ends at the space after it.
      if (t->prev != nullptr && t->prev->type == SX_NORM_EN_PHONE_GROUP && t->prev->pieces_before > 0) return true;
      return !type_in(t->prev, {SX_TEXT_TOKEN_TYPE_CARDINAL, SX_NORM_EN_UNIT, SX_NORM_EN_DATE_DAY,
                                SX_NORM_EN_DATE_MONTH, SX_NORM_EN_PHONE_GROUP});
    default:
      return false;
  }
}

/* A currency code written as a word (USD) is read with the amount after it
 * (USD 10.50), a Roman numeral but the pronoun I with the century word
 * (the XXI century), a number that may be a year with the words that make
 * it one or a count (the 1969 moon landing, from 1999 to 2499 dollars). */
bool reads_on(const token_t* t) {
  return sx_norm_table_find(sx_norm_currency_signs, SX_NORM_CURRENCY_COUNT, t->text) >= 0 ||
         starts_reference(&sx_norm_en_settings, t) ||
         roman_numeral(t, false) || sx_norm_en_year_reads_on(t) ||
         sx_norm_en_range_reads_on(t) || sx_norm_en_plural_reads_on(t);
}

}  // namespace

/* The marks that end a sentence, and the phrase marks. */
static const char* const kSentenceEnd[] = {"?", "!"};
static const char* const kPhraseMarks[] = {":", ","};

const sx_text_language_profile_t sx_text_en_profile = {
    .code = "en",
    .name = "English",
    .tables = &sx_text_en_tables,
    .valid_character = nullptr,
    .word_character = nullptr,
    .letter = nullptr,
    .fullwidth_forms = false,
    .single_quotes_join = false,
    .apostrophe_after_vowel = false,
    .clipped_ending = "in",
    .settings = &sx_norm_en_settings,
    .normalizer =
        {
            .classify = sx_norm_en_classify,
            .verbalize = sx_norm_en_verbalize,
            .classify_tag = "2ccf4aa",
            .verbalize_tag = "0c10652",
            .classifier_tag = "0f1fc3c",
            .verbalizer_tag = "0751ca7",
            .classifier_word_lists = false,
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
