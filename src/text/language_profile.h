/* The language profile: everything the engine knows about one language, in
 * one record. Each language defines its profile in its own folder
 * (src/text/normalizers/<lang>/<lang>_profile.cpp) and registers it with one
 * line in the table of src/text/language.cpp; shared code asks the profile
 * for a property and never compares language numbers or codes.
 *
 * HACKING.md lists what a new language writes. */
#ifndef SX_TEXT_LANGUAGE_PROFILE_H
#define SX_TEXT_LANGUAGE_PROFILE_H

#include <stdbool.h>
#include <stdint.h>

#include "sx_vesk.h"
#include "text/language.h"
#include "text/language_tables.h"
#include "text/normalizers/context.h"
#include "text/token.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct sx_norm_language_t sx_norm_language_t;

/* One row of a spelling table: an upper-case letter and its pronunciation
 * as symbol names separated by single spaces. */
typedef struct sx_phonemizer_letter_t {
  const char* letter;
  const char* phonemes;
} sx_phonemizer_letter_t;

/* How the language's text is cut into tokens. */
typedef enum sx_text_tokenizer_kind_t {
  SX_TEXT_TOKENIZER_BASIC = 0,        /* spaces, split-off symbols and punctuation */
  SX_TEXT_TOKENIZER_MORPHOLOGICAL = 1 /* the morphological analyser; cuts at a separator
                                         character still use the basic tokeniser */
} sx_text_tokenizer_kind_t;

/* What the grapheme-to-phoneme step reads for a word outside the lexicon. */
typedef enum sx_text_g2p_input_t {
  SX_TEXT_G2P_INPUT_LETTERS = 0, /* the word's letters, through the network */
  SX_TEXT_G2P_INPUT_KANA = 1     /* the word's kana reading, through the kana table */
} sx_text_g2p_input_t;

/* A character the language reads as another form wherever it stands (a
 * full-width yen sign as "¥"): `reads` takes at most 4 bytes. */
typedef struct sx_text_plain_form_t {
  const char* written;
  const char* reads;
} sx_text_plain_form_t;

/* The unit signs of the CJK compatibility block that Korean and Japanese
 * texts write for a number's unit (25℃, 84㎡, 5㎏), each read as the unit
 * it stands for. */
#define SX_TEXT_CJK_UNIT_FORMS                                                                        \
  {.written = "℃", .reads = "°C"}, {.written = "㎡", .reads = "m²"}, {.written = "㎏", .reads = "kg"}, \
      {.written = "㎝", .reads = "cm"}, {.written = "㎞", .reads = "km"}, {.written = "㎖", .reads = "ml"}

/* A language's own test of one character (a NUL-terminated string): sets
 * *out to 1 or 0. A failure pushes its entries and returns its status. */
typedef sx_status_t (*sx_text_character_test_t)(const sx_text_language_tables_t* tables,
                                                const char* character, int* out);

/* The rule ids of a language's rule order, as the phrase-end search sees
 * them: an exemption tied to a rule holds only while its id is listed. */
typedef struct sx_norm_rule_set_t {
  const uint32_t* ids;
  int32_t count;
} sx_norm_rule_set_t;

/* Whether the phrase may be cut after `token` (it only looks at the token
 * and its left neighbours, and at whether a next token exists). */
typedef bool (*sx_norm_phrase_end_t)(const sx_text_token_t* token, const sx_norm_rule_set_t* rules);
typedef bool (*sx_norm_reads_on_t)(const sx_text_token_t* token);

/* The classifier and verbaliser entries the front end calls. */
typedef sx_status_t (*sx_norm_classify_entry_t)(const sx_text_classifier_context_t* context,
                                                sx_text_token_list_t* list, int32_t start,
                                                bool split);
typedef sx_status_t (*sx_norm_verbalize_entry_t)(const sx_text_verbalizer_context_t* context,
                                                 sx_text_token_list_t* list, int32_t start);

/* A language's normaliser as the front end sees it. A language whose
 * normaliser is not built yet has no entries (NULL) and cannot be opened. */
typedef struct sx_norm_profile_entries_t {
  sx_norm_classify_entry_t classify;
  sx_norm_verbalize_entry_t verbalize;
  const char* classify_tag;   /* pushed when classification fails (NULL: none) */
  const char* verbalize_tag;  /* pushed when verbalisation fails (NULL: none) */
  const char* classifier_tag; /* pushed when building the classifier context fails */
  const char* verbalizer_tag; /* pushed when building the verbaliser context fails */
  bool classifier_word_lists; /* the classifier reads the lexicon's noun classes */
  bool verbalizer_word_lists; /* the verbaliser reads them too */
} sx_norm_profile_entries_t;

typedef struct sx_text_language_profile_t {
  const char* code; /* two letters, as in a model's language record: "en" */
  const char* name; /* English name: "English" */

  /* Character tables and rule order (<lang>_characters.cpp). */
  const sx_text_language_tables_t* tables;
  /* Character tests that no list expresses (NULL: the list of the tables
   * decides). */
  sx_text_character_test_t valid_character;
  sx_text_character_test_t word_character;
  sx_text_character_test_t letter;
  /* Symbols and punctuation are matched after folding full-width forms to
   * ASCII (a symbol's span is then measured in the source text). */
  bool fullwidth_forms;
  /* How the tokeniser reads a curly single quote: `single_quotes_join`, as a
   * part of the word it touches, never a quote mark of its own (the
   * Japanese analyser reads them itself); `apostrophe_after_vowel`, a "’"
   * after a vowel is the apostrophe of an elided word (Italian po’, di’),
   * not a closing quote; `clipped_ending`, the lower-case letters before a
   * "’" that ends a word clipped in speech (English goin’), which keeps the
   * "’" unless a "‘" before it in the text is still open, or NULL. */
  bool single_quotes_join;
  bool apostrophe_after_vowel;
  const char* clipped_ending;

  /* The normaliser: the settings record of the rule engine (NULL until the
   * language's rules are written) and the front end's entries. */
  const sx_norm_language_t* settings;
  sx_norm_profile_entries_t normalizer;

  /* The stream's phrase-end decision for one token. */
  sx_norm_phrase_end_t phrase_end;
  /* Whether a rule reads the plain word together with the words after it
   * (the first word of an abbreviation written with a space), so that the
   * stream does not cut after it before they have come (NULL: no word is
   * read so). */
  sx_norm_reads_on_t reads_on;

  /* Letter names for spelling (NULL and 0: the language spells nothing, and
   * an all-capital word is not read as an acronym). */
  const sx_phonemizer_letter_t* letters;
  int32_t letter_count;

  /* The marks whose symbol ids fill the acoustic window: the marks that end
   * a sentence and the phrase marks. */
  sx_text_string_table_t sentence_end_marks;
  sx_text_string_table_t phrase_marks;

  /* The character that separates words in the language's text (0: words are
   * written together and the tokeniser finds them). */
  char word_separator;
  sx_text_tokenizer_kind_t tokenizer;
  sx_text_g2p_input_t g2p_input;

  /* Characters read as another form before any rule looks at the text
   * (text/plain_text.h; NULL and 0: none). */
  const sx_text_plain_form_t* plain_forms;
  int32_t plain_form_count;
} sx_text_language_profile_t;

/* The profile of a language index, or NULL for an index no language has. */
const sx_text_language_profile_t* sx_text_language_profile(sx_text_language_t language);

/* The profile of a two-letter code, or NULL (nothing pushed). */
const sx_text_language_profile_t* sx_text_language_profile_of_code(const char* code);

/* The grapheme-to-phoneme input of the language with this code; letters for
 * a code no language has. */
sx_text_g2p_input_t sx_text_language_g2p_input(const char* code);

/* Registers a language defined outside the built-in table (a language being
 * developed, or one a test makes up) under the next free index, which it
 * stores in *out_language. Registration is for the process's lifetime and is
 * not synchronised: register before any engine is created. A full registry
 * or a code already taken: 111, INVALID_ARGUMENT. */
sx_status_t sx_text_language_register(const sx_text_language_profile_t* profile,
                                      sx_text_language_t* out_language);

/* The built-in profiles, one per language folder. */
extern const sx_text_language_profile_t sx_text_en_profile;
extern const sx_text_language_profile_t sx_text_de_profile;
extern const sx_text_language_profile_t sx_text_fr_profile;
extern const sx_text_language_profile_t sx_text_es_profile;
extern const sx_text_language_profile_t sx_text_it_profile;
extern const sx_text_language_profile_t sx_text_pt_profile;
extern const sx_text_language_profile_t sx_text_ko_profile;
extern const sx_text_language_profile_t sx_text_ja_profile;

#ifdef __cplusplus
}
#endif

#endif /* SX_TEXT_LANGUAGE_PROFILE_H */
