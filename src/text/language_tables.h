/* Per-language constant tables of the front end. Each language defines its
 * tables in src/text/normalizers/<lang>/<lang>_characters.cpp and hands them
 * to the engine through its profile (text/language_profile.h), which the one
 * registry in language.cpp lists.
 *
 * Orders matter: the valid-character order is what sx_vesk_valid_characters
 * returns and is the unit-trie alphabet; the first split-off symbol that
 * matches wins; a unit's row is its word_index into the spoken unit tables. */
#ifndef SX_TEXT_LANGUAGE_TABLES_H
#define SX_TEXT_LANGUAGE_TABLES_H

#include <stdint.h>

#include "text/language.h"

#ifdef __cplusplus
extern "C" {
#endif

/* A constant list of NUL-terminated UTF-8 strings. */
typedef struct sx_text_string_table_t {
  const char* const* entries;
  int32_t count;
} sx_text_string_table_t;

/* Everything the front end knows about one language. Korean has no letter
 * or word-character list (a rule decides) and Japanese no letter list; those
 * tables have count 0. */
typedef struct sx_text_language_tables_t {
  sx_text_string_table_t valid_characters;   /* accepted input, in order */
  const uint32_t* rule_order;                /* classifier/verbaliser rule ids */
  int32_t rule_count;
  uint32_t unit_rule;                        /* the rule that needs the unit trie */
  sx_text_string_table_t unit_abbreviations; /* upper case; row = word_index */
  sx_text_string_table_t symbols;            /* split-off symbols, first match wins */
  sx_text_string_table_t letters;
  sx_text_string_table_t word_characters;
  sx_text_string_table_t punctuation;
} sx_text_language_tables_t;

/* The tables of a language, or NULL for an index no language has. */
const sx_text_language_tables_t* sx_text_language_tables(sx_text_language_t language);

/* 1 when `s` is one of the table's entries, else 0. */
int sx_text_string_table_contains(const sx_text_string_table_t* table, const char* s);

/* Pushes 111 and returns INVALID_ARGUMENT: the answer to a language index
 * no language has, or to a question the language has no answer for. */
sx_status_t sx_text_language_unknown(void);

/* Row counts of the per-language lists. */
enum {
  SX_TEXT_EN_VALID_COUNT = 137,
  SX_TEXT_DE_VALID_COUNT = 144,
  SX_TEXT_FR_VALID_COUNT = 173,
  SX_TEXT_ES_VALID_COUNT = 165,
  SX_TEXT_IT_VALID_COUNT = 159,
  SX_TEXT_PT_VALID_COUNT = 164,
  SX_TEXT_KO_VALID_COUNT = 191,
  SX_TEXT_JA_VALID_COUNT = 227,

  SX_NORM_EN_UNIT_COUNT = 108,
  SX_NORM_DE_UNIT_COUNT = 96,
  SX_NORM_FR_UNIT_COUNT = 105,
  SX_NORM_ES_UNIT_COUNT = 100,
  SX_NORM_IT_UNIT_COUNT = 95,
  SX_NORM_PT_UNIT_COUNT = 95,
  SX_NORM_KO_UNIT_COUNT = 95,
  SX_NORM_JA_UNIT_COUNT = 102,

  SX_NORM_EN_SYMBOL_COUNT = 60,
  SX_NORM_DE_SYMBOL_COUNT = 59,
  SX_NORM_FR_SYMBOL_COUNT = 62,
  SX_NORM_ES_SYMBOL_COUNT = 60,
  SX_NORM_IT_SYMBOL_COUNT = 61,
  SX_NORM_PT_SYMBOL_COUNT = 62,
  SX_NORM_KO_SYMBOL_COUNT = 61,
  SX_NORM_JA_SYMBOL_COUNT = 90
};

/* Valid characters, one character per entry. */
extern const char* const sx_text_en_valid_characters[SX_TEXT_EN_VALID_COUNT];
extern const char* const sx_text_de_valid_characters[SX_TEXT_DE_VALID_COUNT];
extern const char* const sx_text_fr_valid_characters[SX_TEXT_FR_VALID_COUNT];
extern const char* const sx_text_es_valid_characters[SX_TEXT_ES_VALID_COUNT];
extern const char* const sx_text_it_valid_characters[SX_TEXT_IT_VALID_COUNT];
extern const char* const sx_text_pt_valid_characters[SX_TEXT_PT_VALID_COUNT];
extern const char* const sx_text_ko_valid_characters[SX_TEXT_KO_VALID_COUNT];
extern const char* const sx_text_ja_valid_characters[SX_TEXT_JA_VALID_COUNT];

/* Unit abbreviations; the row is the word_index of the spoken unit tables. */
extern const char* const sx_norm_en_unit_abbreviations[SX_NORM_EN_UNIT_COUNT];
extern const char* const sx_norm_de_unit_abbreviations[SX_NORM_DE_UNIT_COUNT];
extern const char* const sx_norm_fr_unit_abbreviations[SX_NORM_FR_UNIT_COUNT];
extern const char* const sx_norm_es_unit_abbreviations[SX_NORM_ES_UNIT_COUNT];
extern const char* const sx_norm_it_unit_abbreviations[SX_NORM_IT_UNIT_COUNT];
extern const char* const sx_norm_pt_unit_abbreviations[SX_NORM_PT_UNIT_COUNT];
extern const char* const sx_norm_ko_unit_abbreviations[SX_NORM_KO_UNIT_COUNT];
extern const char* const sx_norm_ja_unit_abbreviations[SX_NORM_JA_UNIT_COUNT];

/* Split-off symbols in match order (the Japanese list is parallel to the
 * Japanese verbaliser's symbol words). */
extern const char* const sx_norm_en_symbols[SX_NORM_EN_SYMBOL_COUNT];
extern const char* const sx_norm_de_symbols[SX_NORM_DE_SYMBOL_COUNT];
extern const char* const sx_norm_fr_symbols[SX_NORM_FR_SYMBOL_COUNT];
extern const char* const sx_norm_es_symbols[SX_NORM_ES_SYMBOL_COUNT];
extern const char* const sx_norm_it_symbols[SX_NORM_IT_SYMBOL_COUNT];
extern const char* const sx_norm_pt_symbols[SX_NORM_PT_SYMBOL_COUNT];
extern const char* const sx_norm_ko_symbols[SX_NORM_KO_SYMBOL_COUNT];
extern const char* const sx_norm_ja_symbols[SX_NORM_JA_SYMBOL_COUNT];

/* Per-language tables, each named by its language's profile. */
extern const sx_text_language_tables_t sx_text_en_tables;
extern const sx_text_language_tables_t sx_text_de_tables;
extern const sx_text_language_tables_t sx_text_fr_tables;
extern const sx_text_language_tables_t sx_text_es_tables;
extern const sx_text_language_tables_t sx_text_it_tables;
extern const sx_text_language_tables_t sx_text_pt_tables;
extern const sx_text_language_tables_t sx_text_ko_tables;
extern const sx_text_language_tables_t sx_text_ja_tables;

/* Hangul compatibility jamo of a syllable's initial (19), medial (21) and
 * final (28, the first empty) sound. */
extern const char* const sx_text_hangul_initials[19];
extern const char* const sx_text_hangul_medials[21];
extern const char* const sx_text_hangul_finals[28];

/* Composition of an ASCII letter with a combining mark, sorted by key =
 * (letter << 16) | mark code point. */
typedef struct sx_text_mark_composition_t {
  uint32_t key;
  const char* composed;
} sx_text_mark_composition_t;
enum { SX_TEXT_MARK_COMPOSITION_COUNT = 53 };
extern const sx_text_mark_composition_t sx_text_mark_compositions[SX_TEXT_MARK_COMPOSITION_COUNT];

#ifdef __cplusplus
}
#endif

/* Builds a string table from a constant array. */
#define SX_TEXT_TABLE(array) \
  { (array), (int32_t)(sizeof(array) / sizeof((array)[0])) }
#define SX_TEXT_NO_TABLE \
  { 0, 0 }

#endif /* SX_TEXT_LANGUAGE_TABLES_H */
