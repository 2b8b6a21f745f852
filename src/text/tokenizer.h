/* Tokeniser: cuts UTF-8 text into a token list (words, single-space
 * separator tokens, punctuation and split-off symbols, custom-pronunciation
 * groups), and re-tokenises a verbalised list into word tokens for the
 * phonemiser. Every list returned belongs to the caller
 * (sx_text_token_list_free). */
#ifndef SX_TEXT_TOKENIZER_H
#define SX_TEXT_TOKENIZER_H

#include <stdint.h>

#include "model/langinf.h"
#include "sx_vesk.h"
#include "text/language.h"
#include "text/token.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Context of the basic tokeniser. */
typedef struct sx_text_basic_tokenizer_t {
  sx_text_language_t language;
  const sx_vesk_langinf_t* langinf; /* borrowed; its symbols check custom pronunciations */
} sx_text_basic_tokenizer_t;

/* The Japanese morphological tokeniser: (its context, text, spacing flag,
 * clean flag, conversion flag, out list). */
typedef sx_status_t (*sx_text_japanese_tokenize_fn)(void* context, const char* text, int spacing,
                                                    int clean, int convert,
                                                    sx_text_token_list_t** out_list);

/* Tokeniser holder. Languages 0-6 use `basic`. Japanese uses `basic` as its
 * secondary context for cuts at a separator character, and `japanese_tokenize`
 * on `japanese` (owned by the Japanese tokeniser) for whole texts; until those
 * are set, a Japanese whole-text call fails with status 6. */
typedef struct sx_text_tokenizer_t {
  uint32_t language;
  sx_text_basic_tokenizer_t basic;
  void* japanese;
  sx_text_japanese_tokenize_fn japanese_tokenize;
} sx_text_tokenizer_t;

/* The value of `lenient` that cleans the text but keeps groups strict. */
#define SX_TEXT_TOKENIZE_CLEAN_ONLY 2
/* The value of `lenient` for text rebuilt from what an earlier lenient
 * call let through: read as lenient (1), with the input check's character
 * look-up left out (sx_text_check_input_again). */
#define SX_TEXT_TOKENIZE_CHECKED 3

/* Options of one call:
 *   separator: ASCII byte that ends a word (' ', '-', '~'), or 0 for none.
 *   keep_separators: a separator byte becomes a token of its own; also lets
 *     a leading space survive the input check.
 *   lenient: the input check cleans instead of failing; a malformed group is
 *     tokenised as plain text; brace counts are not compared.
 *     SX_TEXT_TOKENIZE_CLEAN_ONLY (2): the input check cleans, but groups
 *     are held to the strict rules (a stream reads characters it cannot
 *     speak as a space and refuses a group as one-shot synthesis does).
 *     SX_TEXT_TOKENIZE_CHECKED (3): as 1, for text checked before.
 *   split_symbols: the language's split-off symbols become tokens.
 *   quotes: "'", U+2018 and U+2019 become tokens.
 * A text without tokens (empty after cleaning, or only cut characters)
 * gives status 0 and no list (NULL). Failures free the partial list: the
 * input check's own entry then 310 "b14100d"; "{" right after a word in
 * strict mode 101 "text"; brace counts that differ in strict mode 544; a
 * malformed group in strict mode 544 then 310 "6e17dea"; 200 on memory. */
sx_status_t sx_text_tokenize_basic(const sx_text_basic_tokenizer_t* context, const char* text,
                                   char separator, int keep_separators, int lenient,
                                   int split_symbols, int quotes, sx_text_token_list_t** out_list);

/* Tokenises bytes start..end-1 of `text` leniently (cleaned without marks,
 * quotes off) and appends the tokens to `list`. */
sx_status_t sx_text_tokenize_range_append(const sx_text_basic_tokenizer_t* context, int32_t start,
                                          int32_t end, const char* text, char separator,
                                          int keep_separators, int split_symbols,
                                          sx_text_token_list_t* list);

/* Dispatch by the tokeniser kind of the holder's language profile: basic,
 * the basic tokeniser (310 "7787467" on failure); morphological (Japanese)
 * with a separator the basic tokeniser on the secondary context with quotes
 * off (310 "7787467", 310 "e2b965b"); morphological without one the
 * morphological tokeniser with (keep_separators, lenient, convert 1), after
 * which a trailing " " token is removed and the new last token's
 * space_follows cleared (310 "e2b965b" on failure). An index no language
 * has: status 6, no message. */
sx_status_t sx_text_tokenizer_tokenize(const sx_text_tokenizer_t* tokenizer, const char* text,
                                       char separator, int keep_separators, int lenient,
                                       int split_symbols, int quotes,
                                       sx_text_token_list_t** out_list);

/* The morphological (Japanese) tokeniser of the holder with its own flags
 * (spacing: a " " token after each unit; clean: the input check cleans;
 * convert: full-width forms and typography converted, "゠" and "・"
 * dropped). Nothing is removed from the result. No morphological tokeniser:
 * 101 "tokenizer", 310 "e2b965b", status 6; a failure 310 "e2b965b". */
sx_status_t sx_text_tokenizer_tokenize_morphological(const sx_text_tokenizer_t* tokenizer, const char* text,
                                                     int spacing, int clean, int convert,
                                                     sx_text_token_list_t** out_list);

/* Removes a trailing " " token and clears the new last token's
 * space_follows; a list left empty is freed (*list becomes NULL). */
void sx_text_token_list_drop_trailing_space(sx_text_token_list_t** list);

/* A new list (never NULL on success, possibly empty) of the spoken words of
 * a verbalised list: custom tokens and " " tokens are copied; every other
 * token's normalized_text is cut at spaces (strict, keeping the " "
 * tokens; checked as spoken words, in which every well-formed character
 * passes: the word tables hold letters that input text may not, as the "Ł"
 * of ZŁOTY). One piece: a copy of the token. Several: each piece keeps the
 * token's source_text, carries its own text as normalized_text, is CUSTOM
 * when it holds phonemes, and continues the token's piece counters. A token
 * without normalized_text contributes nothing. */
sx_status_t sx_text_token_list_retokenize(const sx_text_basic_tokenizer_t* context,
                                          const sx_text_token_list_t* list,
                                          sx_text_token_list_t** out_list);

/* Re-tokenising with the holder's context (morphological: the secondary
 * one); 310 "4cbd0fd" on failure (morphological also 310 "2055503"); an
 * index no language has: status 6. */
sx_status_t sx_text_tokenizer_retokenize(const sx_text_tokenizer_t* tokenizer,
                                         const sx_text_token_list_t* list,
                                         sx_text_token_list_t** out_list);

#ifdef __cplusplus
}
#endif

#endif /* SX_TEXT_TOKENIZER_H */
