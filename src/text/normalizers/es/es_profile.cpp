/* The Spanish profile: what the engine knows about Spanish beyond its
 * character tables. Its phrase-end decision is the French one: the two type
 * numberings are the same. */
#include "text/language_profile.h"

#include "text/normalizers/common/phrase_end.h"
#include "text/normalizers/es/es.h"
#include "text/normalizers/es/es_tables.h"
#include "text/normalizers/fr/fr_phrase_end.h"

/* Letter names for spelling. */
static const sx_phonemizer_letter_t kLetters[] = {
    {"A", "a"},
    {"B", "b e"},
    {"C", "θ e"},
    {"D", "d e"},
    {"E", "e"},
    {"F", "e f e"},
    {"G", "x e"},
    {"H", "a ʧ e"},
    {"I", "i"},
    {"J", "x o t a"},
    {"K", "k a"},
    {"L", "e l e"},
    {"M", "e m e"},
    {"N", "e n e"},
    {"O", "o"},
    {"P", "p e"},
    {"Q", "k u"},
    {"R", "e r e"},
    {"S", "e s e"},
    {"T", "t e"},
    {"U", "u"},
    {"V", "u β e"},
    {"W", "u β e d o β l e"},
    {"X", "e k i s"},
    {"Y", "i"},
    {"Z", "θ e t a"},
    {"Á", "a"},
    {"É", "e"},
    {"Í", "i"},
    {"Ó", "o"},
    {"Ú", "u"},
    {"Ü", "u"},
    {"Ñ", "e ɲ e"},
};
static_assert(sizeof(kLetters) / sizeof(kLetters[0]) == 33, "es letter names");

/* The marks that end a sentence, and the phrase marks. */
static const char* const kSentenceEnd[] = {".", "?", "!"};
static const char* const kPhraseMarks[] = {":", ","};

/* The first word of a Spanish abbreviation written with a space (ET AL.),
 * and a day of the week that a dash may make a range. */
static bool reads_on(const sx_text_token_t* token) {
  return sx_phrase::starts_spaced_abbreviation(sx_norm_es_abbreviations, SX_NORM_ES_ABBREVIATION_COUNT, token) ||
         sx_phrase::starts_reference(&sx_norm_es_settings, token) || sx_norm_es_range_reads_on(token);
}

const sx_text_language_profile_t sx_text_es_profile = {
    .code = "es",
    .name = "Spanish",
    .tables = &sx_text_es_tables,
    .valid_character = nullptr,
    .word_character = nullptr,
    .letter = nullptr,
    .fullwidth_forms = false,
    .single_quotes_join = false,
    .apostrophe_after_vowel = false,
    .clipped_ending = nullptr,
    .settings = &sx_norm_es_settings,
    .normalizer =
        {
            .classify = sx_norm_es_classify,
            .verbalize = sx_norm_es_verbalize,
            .classify_tag = "95905b0",
            .verbalize_tag = "b6f6fee",
            .classifier_tag = "42110a4",
            .verbalizer_tag = "fa4a563",
            .classifier_word_lists = true,
            .verbalizer_word_lists = false,
        },
    .phrase_end = sx_norm_fr_phrase_end,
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
