/* The French profile: what the engine knows about French beyond its
 * character tables, and the phrase-end decision that French and Spanish
 * share (one numbering). */
#include "text/language_profile.h"

#include <string.h>

#include "text/normalizers/common/phrase_end.h"
#include "text/normalizers/fr/fr.h"
#include "text/normalizers/fr/fr_phrase_end.h"
#include "text/normalizers/fr/fr_tables.h"
#include "text/normalizers/fr/fr_types.h"

/* Letter names for spelling. */
static const sx_phonemizer_letter_t kLetters[] = {
    {"A", "a"},
    {"B", "b e"},
    {"C", "s e"},
    {"D", "d e"},
    {"E", "ə"},
    {"F", "ɛ f"},
    {"G", "ʒ e"},
    {"H", "a ʃ"},
    {"I", "i"},
    {"J", "ʒ i"},
    {"K", "k a"},
    {"L", "ɛ l"},
    {"M", "ɛ m"},
    {"N", "ɛ n"},
    {"O", "o"},
    {"P", "p e"},
    {"Q", "k y"},
    {"R", "ɛ ʁ"},
    {"S", "ɛ s"},
    {"T", "t e"},
    {"U", "y"},
    {"V", "v e"},
    {"W", "d u b l ə v e"},
    {"X", "i k s"},
    {"Y", "i g ʁ ɛ k"},
    {"Z", "z ɛ d"},
    {"À", "a"},
    {"Á", "a"},
    {"Â", "ɑ"},
    {"È", "ɛ"},
    {"É", "e"},
    {"Ê", "ɛ"},
    {"Ë", "ø"},
    {"Î", "i"},
    {"Ï", "i"},
    {"Ô", "o"},
    {"Ù", "u"},
    {"Û", "y"},
    {"Ü", "y"},
    {"Ç", "s"},
    {"Œ", "œ"},
};
// The 26 plain letters and 15 accented or joined ones make 41. A row added or dropped must change
// this number too; the profile's letter_count follows the array by itself.
static_assert(sizeof(kLetters) / sizeof(kLetters[0]) == 41, "fr letter names");

using namespace sx_phrase;

namespace {

// True when the punctuation token does not end a phrase; sx_norm_fr_phrase_end returns the
// opposite. The comma and colon tests hold under any rule set, while the later ones count only
// when a rule that reads the mark is listed.
bool punctuation_exempt(const token_t* t, const sx_norm_rule_set_t* rules) {
  const token_t* prev = t->prev;
  // Checked before the rules: a comma after a number or a digit-initial
  // token, and any colon, never end a phrase.
  if (is(t, ",") && (is_number(prev) || is_digit_initial(prev))) return true;
  if (is(t, ":")) return true;
  const bool ns = sx_text_is_number_separator(t->text, prev) != 0;
  bool time_mark = false;
  if (listed(rules, SX_NORM_FR_RULE_TIME)) {
    // Looks back past separators, so the "." after "18 h 30" finds the 30 with or without a space
    // between. The result may be null, hence the test below before its type is read.
    const token_t* z = non_separator_at_or_before(prev);
    // The length test is in bytes: a mixed token such as "9h3" (three) still passes for a time,
    // while "AB12" (four) does not.
    time_mark = (is(t, "h") && is_small_cardinal(prev)) ||
                (is_any(t, {".", "'", "m"}) && z != nullptr &&
                 (is_small_cardinal(z) || type_in(z, {SX_NORM_FR_TIME_MINUTES, SX_NORM_FR_TIME_HOUR}) ||
                  (z->type == SX_NORM_FR_LETTERS_DIGITS && strlen(z->text) < 4)));
  }
  return (any(rules, {SX_NORM_FR_RULE_WEB, SX_NORM_FR_RULE_ABBREVIATION}) && ns) || time_mark ||
         (any(rules, {SX_NORM_RULE_NUMBER, SX_NORM_RULE_NEGATIVE}) && dot_after_number(t, prev)) ||
         (listed(rules, SX_NORM_FR_RULE_DECIMAL) && sx_text_is_comma_after_number(t));
}

// Whether a separator after `x` may still be followed by its unit or noun.
bool counts(const token_t* x) { return is_number(x) || is_digit_initial(x) || x->type == SX_NORM_FR_UNIT; }

}  // namespace

// One yes is enough. The range test comes last and is defined in fr_settings.cpp, beside the
// French weekday and clock data that sx_norm_fr_classify uses too.
bool sx_norm_fr_reads_on(const sx_text_token_t* token) {
  return starts_spaced_abbreviation(sx_norm_fr_abbreviations, SX_NORM_FR_ABBREVIATION_COUNT, token) ||
         continues_spaced_abbreviation(sx_norm_fr_abbreviations, SX_NORM_FR_ABBREVIATION_COUNT, token) ||
         starts_reference(&sx_norm_fr_settings, token) ||
         roman_numeral(token, true) || sx_norm_fr_range_reads_on(token);
}

bool sx_norm_fr_phrase_end(const sx_text_token_t* t, const sx_norm_rule_set_t* rules) {
  switch (t->type) {
    case SX_NORM_FR_SYMBOL:
      return symbol_ends(t, rules, SX_NORM_FR_RULE_TELEPHONE, SX_NORM_FR_RULE_FRACTION);
    case SX_TEXT_TOKEN_TYPE_CUSTOM:
    case SX_NORM_FR_ABBREVIATION:
      return true;
    case SX_TEXT_TOKEN_TYPE_PUNCTUATION:
      return !punctuation_exempt(t, rules);
    case SX_NORM_FR_SEPARATOR: {
      // A separator right after a number (or one word after it) may still
      // be followed by its unit or noun.
      const token_t* x = non_separator_before(t);
      // Only separators, or nothing at all, stand before this one, so no number is waiting for its
      // noun.
      if (x == nullptr) return true;
      // After "12 " the phrase stays open, since "km" or "euros" may still come.
      if (counts(x)) return false;
      const token_t* y = non_separator_before(x);
      // After "200 millions " x is "millions" and y is "200", which counts, so the phrase stays
      // open for "d'euros". After "le chat " neither word counts and the phrase ends. The null
      // test must come first because counts() reads the type of its argument.
      return y == nullptr || !counts(y);
    }
    // Words, numbers and the other types without a case do not end a phrase; the separator or mark
    // that follows them is judged instead.
    default:
      return false;
  }
}

/* The marks that end a sentence, and the phrase marks. */
static const char* const kSentenceEnd[] = {".", "?", "!"};
static const char* const kPhraseMarks[] = {":", ","};

// The phrase_end and reads_on hooks work as a pair on the tokens that the classify entry types, so
// a change of type numbers touches all three.
const sx_text_language_profile_t sx_text_fr_profile = {
    .code = "fr",
    .name = "French",
    .tables = &sx_text_fr_tables,
    .valid_character = nullptr,
    .word_character = nullptr,
    .letter = nullptr,
    .fullwidth_forms = false,
    .single_quotes_join = false,
    .apostrophe_after_vowel = false,
    .clipped_ending = nullptr,
    .settings = &sx_norm_fr_settings,
    .normalizer =
        {
            .classify = sx_norm_fr_classify,
            .verbalize = sx_norm_fr_verbalize,
            .classify_tag = "bba8189",
            .verbalize_tag = "a4b2e21",
            .classifier_tag = "05a6665",
            .verbalizer_tag = "db69bb8",
            .classifier_word_lists = true,
            .verbalizer_word_lists = false,
        },
    .phrase_end = sx_norm_fr_phrase_end,
    .reads_on = sx_norm_fr_reads_on,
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
