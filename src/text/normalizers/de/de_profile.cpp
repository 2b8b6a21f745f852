/* The German profile: what the engine knows about German beyond its
 * character tables, and the stream's phrase-end decision in the German
 * type numbering. */
#include "text/language_profile.h"

#include "text/normalizers/common/phrase_end.h"
#include "text/normalizers/de/de.h"
#include "text/normalizers/de/de_tables.h"
#include "text/normalizers/de/de_types.h"

/* Letter names for spelling. */
static const sx_phonemizer_letter_t kLetters[] = {
    {"A", "a"},
    {"B", "b e"},
    {"C", "ʦ e"},
    {"D", "d e"},
    {"E", "e"},
    {"F", "ɛ f"},
    {"G", "g e"},
    {"H", "h a"},
    {"I", "i"},
    {"J", "j ɔ t"},
    {"K", "k a"},
    {"L", "ɛ l"},
    {"M", "ɛ m"},
    {"N", "ɛ n"},
    {"O", "o"},
    {"P", "p e"},
    {"Q", "k u"},
    {"R", "ɛ r"},
    {"S", "ɛ s"},
    {"T", "t e"},
    {"U", "u"},
    {"V", "f aʊ"},
    {"W", "v e"},
    {"X", "ɪ k s"},
    {"Y", "ʏ p s ɪ l ɔ n"},
    {"Z", "ʦ ɛ t"},
    {"Ä", "ɛː"},
    {"Ö", "ø"},
    {"Ü", "y"},
};
static_assert(sizeof(kLetters) / sizeof(kLetters[0]) == 29, "de letter names");

using namespace sx_phrase;

namespace {

bool punctuation_exempt(const token_t* t, const sx_norm_rule_set_t* rules) {
  const token_t* prev = t->prev;
  const bool ns = sx_text_is_number_separator(t->text, prev) != 0;
  return (any(rules, {SX_NORM_DE_RULE_WEB, SX_NORM_DE_RULE_ABBREVIATION}) && ns) ||
         (listed(rules, SX_NORM_DE_RULE_TIME) &&
          (t24(t, prev) ||
           am_pm(t, prev, {SX_NORM_DE_TIME_MINUTES, SX_NORM_DE_TIME_HOUR}, SX_NORM_DE_LETTERS_DIGITS))) ||
         (any(rules, {SX_NORM_RULE_NUMBER, SX_NORM_RULE_NEGATIVE, SX_NORM_DE_RULE_ORDINAL}) &&
          dot_after_number(t, prev)) ||
         (listed(rules, SX_NORM_DE_RULE_DECIMAL) && comma_after_number(t, prev) && not_after_minus(prev));
}

bool phrase_end(const token_t* t, const sx_norm_rule_set_t* rules) {
  const token_t* prev = t->prev;
  switch (t->type) {
    case SX_NORM_DE_SYMBOL:
      return symbol_ends(t, rules, SX_NORM_DE_RULE_TELEPHONE, SX_NORM_DE_RULE_FRACTION);
    case SX_NORM_DE_CURRENCY:
      // A currency after its amount ends the phrase; before it, not yet.
      return is_number(prev) || type_in(prev, {SX_NORM_DE_DECIMAL_DIGITS}) ||
             (type_in(prev, {SX_NORM_DE_SEPARATOR}) && is_number(prev->prev));
    case SX_NORM_DE_ABBREVIATION:
    case SX_TEXT_TOKEN_TYPE_CUSTOM:
      return true;
    case SX_TEXT_TOKEN_TYPE_PUNCTUATION:
      return !punctuation_exempt(t, rules);
    case SX_NORM_DE_SEPARATOR:
      // After a ".", the "." may be an ordinal's: only a run of "." or a
      // plain word's "." ends here.
      if (is(prev, ".")) {
        const token_t* before = prev->prev;
        return before != nullptr && !is_number(before) &&
               (is(before, ".") || before->type == SX_TEXT_TOKEN_TYPE_WORD);
      }
      return !type_in(prev, {SX_NORM_DE_UNIT});
    default:
      return false;
  }
}

/* The first word of an abbreviation written with a space (Z. B.); a Roman
 * numeral, read with the century word after its "." (XIX. Jahrhundert); a
 * number that may be a year, read with the words that make it one or a
 * count (wurde 1749 in Frankfurt geboren, von 1250 bis 1500 Euro). */
bool reads_on(const token_t* t) {
  return starts_spaced_abbreviation(sx_norm_de_abbreviations, SX_NORM_DE_ABBREVIATION_COUNT, t) ||
         starts_reference(&sx_norm_de_settings, t) ||
         roman_numeral(t, true) || sx_norm_de_year_reads_on(t) ||
         sx_norm_de_range_reads_on(t);
}

}  // namespace

/* The marks that end a sentence, and the phrase marks. */
static const char* const kSentenceEnd[] = {".", "?", "!"};
static const char* const kPhraseMarks[] = {":", ","};

const sx_text_language_profile_t sx_text_de_profile = {
    .code = "de",
    .name = "German",
    .tables = &sx_text_de_tables,
    .valid_character = nullptr,
    .word_character = nullptr,
    .letter = nullptr,
    .fullwidth_forms = false,
    .single_quotes_join = false,
    .apostrophe_after_vowel = false,
    .clipped_ending = nullptr,
    .settings = &sx_norm_de_settings,
    .normalizer =
        {
            .classify = sx_norm_de_classify,
            .verbalize = sx_norm_de_verbalize,
            .classify_tag = "53ae3e3",
            .verbalize_tag = "f8c2ef3",
            .classifier_tag = "3af6f6b",
            .verbalizer_tag = "71b6510",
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
