/* The phonemiser: the final token list of a request becomes the model ids
 * the acoustic network reads, with the number of ids each token produced.
 *
 * Id spaces. A symbol id is the 1-based position of a name in the model
 * language record's `symbols` (n names). Model ids are 0-based: with m = 1
 * symbol s is model id s - 1, with m = 2 it is the pair 2s - 2, 2s - 1.
 * Model ids from n*m on are the optional special ids, in this order and only
 * for the header flags that are set: word separator (flag 3), start (flag 1),
 * stop (flag 2).
 *
 * Each token is sounded by the first rule that applies: a " " token becomes
 * the separator; CUSTOM parses its phoneme string; SPELL spells it letter by
 * letter; SYMBOL is looked up in the symbols; a token with a reading
 * (Japanese) and a word missing from the lexicon go to the
 * grapheme-to-phoneme network; a lexicon word takes the pronunciation the
 * value tree chooses from its context; an all-capital word is spelled; a
 * word with a leading apostrophe is looked up without it. */
#ifndef SX_PHONEMIZER_PHONEMIZER_H
#define SX_PHONEMIZER_PHONEMIZER_H

#include <stdint.h>

#include "model/langinf.h"
#include "model/model_header.h"
#include "sx_vesk.h"
#include "text/language_profile.h"
#include "text/lexicon.h"

#ifdef __cplusplus
extern "C" {
#endif

struct sx_text_token_t;
struct sx_vesk_g2p_t;

/* Tags of the phonemiser's steps that callers may meet. */
#define SX_PHONEMIZER_TAG_NOT_A_SYMBOL "5ccf502"
#define SX_PHONEMIZER_TAG_NO_END_LIST "b3abaab"
#define SX_PHONEMIZER_TAG_END_SYMBOL "a3ec86e"

/* The spelling table of a language index: its profile's letter names (one
 * row is a sx_phonemizer_letter_t, text/language_profile.h). A language that
 * spells nothing and an unknown index have none: *count 0 and NULL.
 * Constant data. */
const sx_phonemizer_letter_t* sx_phonemizer_letter_table(int32_t language, int32_t* count);

typedef struct sx_phonemizer_t {
  struct sx_vesk_g2p_t* g2p;                 /* not owned */
  const sx_lexicon_word_list_t* word_list;   /* not owned */
  const sx_lexicon_sequences_t* sequences;   /* not owned */
  const sx_lexicon_value_tree_t* value_tree; /* not owned */
  const sx_vesk_langinf_t* langinf;          /* the model's record; not owned */
  int32_t symbol_count;    /* n */
  int32_t symbol_id_count; /* n*m, the first special model id */
  int32_t end_symbol_id;   /* symbol id of the sentence-final symbol, -1 without flag 0 */
  int32_t separator_id;    /* model id, -1 when absent */
  int32_t start_id;        /* model id, -1 when absent */
  int32_t stop_id;         /* model id, -1 when absent */
  int32_t mode;            /* m, model ids per symbol: 1 or 2 */
  int32_t language;        /* language index of the model's record */
  int32_t letter_count;    /* rows of `letters`; 0: the language spells nothing */
  const sx_phonemizer_letter_t* letters;
} sx_phonemizer_t;

/* Builds the phonemiser from the model header and the model's language
 * record; the other arguments are kept as borrowed pointers (the lexicon
 * parts may be NULL, meaning an empty lexicon).
 * Failures: flag 0 without an extra block or with an empty list_b: tags
 * "b3abaab", "a3ec86e"; list_b's first string not a symbol: "5ccf502",
 * "a3ec86e"; a language code that is not known: its messages and "6312067";
 * a count other than 1 or 2: entry 101 "mode". INVALID_ARGUMENT for these;
 * OUT_OF_MEMORY with entry 200. */
sx_status_t sx_phonemizer_create(const sx_vesk_model_header_t* header, const sx_vesk_langinf_t* langinf,
                                 struct sx_vesk_g2p_t* g2p, const sx_lexicon_word_list_t* word_list,
                                 const sx_lexicon_sequences_t* sequences,
                                 const sx_lexicon_value_tree_t* value_tree, sx_phonemizer_t** out);
/* Frees the record only; NULL is ignored. */
void sx_phonemizer_free(sx_phonemizer_t* phonemizer);

/* Turns `tokens` into model ids.
 *   tokens/token_count:       the request's tokens in order.
 *   following/following_count: tokens after them (the stream's); used only
 *                             as value-tree context. 0 and NULL otherwise.
 *   end_mark:   append the sentence-final symbol when the last token is not
 *               a SYMBOL token.
 *   first_chunk, last_chunk: write the start and stop ids (when the model has
 *               them).
 *   out_count, out_ids (malloc, the caller frees; NULL when the count is 0),
 *   out_token_counts (malloc, token_count entries; NULL for no tokens): the
 *               ids and the ids attributed to each token.
 * Spelled tokens keep their phoneme string in `custom_phonemes`. */
sx_status_t sx_phonemizer_phonemize_words(const sx_phonemizer_t* phonemizer, int32_t token_count,
                                          struct sx_text_token_t* const* tokens, int32_t following_count,
                                          struct sx_text_token_t* const* following, int end_mark,
                                          int first_chunk, int last_chunk, int32_t* out_count,
                                          int32_t** out_ids, int32_t** out_token_counts);

/* The ids that close a run of text phonemised in parts (a stream's run),
 * as sx_phonemizer_phonemize_words closes a whole request with `end_mark`
 * and `last_chunk` set: `last_kind` is the kind of the run's last token that
 * is not a space (-1 when the run had none) and `wrote_ids` tells whether
 * the run has ids already. The sentence-final symbol, after a separator,
 * when `end_mark` is set and that token is no SYMBOL token; then the stop
 * id; the start id first when `first_chunk` is set and the run has none
 * yet. Nothing for a run with neither ids nor an end symbol. At most
 * SX_PHONEMIZER_RUN_END_IDS ids go to `out_ids`; their number is returned. */
#define SX_PHONEMIZER_RUN_END_IDS 5
int32_t sx_phonemizer_run_end_ids(const sx_phonemizer_t* phonemizer, int32_t last_kind, int end_mark,
                                  int first_chunk, int wrote_ids, int32_t* out_ids);

/* Tests only: a function that sees every token list handed to
 * sx_phonemizer_phonemize_words, before it is sounded (NULL: none). One
 * observer for the process; set it while no synthesis runs. */
typedef void (*sx_phonemizer_word_observer_t)(void* context, int32_t token_count,
                                              struct sx_text_token_t* const* tokens);
void sx_phonemizer_set_word_observer(sx_phonemizer_word_observer_t observer, void* context);

/* For each name its model id: the symbol's 1-based position p gives p - 1
 * when m = 1 and 2p - 1 (the second id of its pair) when m = 2. An unknown
 * name or a record without symbols: tag "5ccf502", INVALID_ARGUMENT. */
sx_status_t sx_phonemizer_ids_from_names(const sx_phonemizer_t* phonemizer, int32_t count,
                                         const char* const* names, int32_t* out_ids);

/* The first pronunciation of a lexicon word (symbol ids; malloc, the caller
 * frees). A word that is absent or has no pronunciation: entry 101 "word",
 * INVALID_ARGUMENT. */
sx_status_t sx_phonemizer_lookup(const sx_phonemizer_t* phonemizer, const char* word, int32_t* out_count,
                                 int32_t** out_ids);

/* Splits `phonemes` at every space and looks each piece up in the symbols:
 * symbol ids (malloc, the caller frees). An empty string: entry 101
 * "phonemes"; a piece that is not a symbol: entry 543 with the piece. */
sx_status_t sx_phonemizer_parse_phonemes(const sx_phonemizer_t* phonemizer, const char* phonemes,
                                         int32_t* out_count, int32_t** out_ids);

/* Two-pass spelling of `text`: every character is upper-cased and replaced
 * by its letter's phoneme string (entry 0 for a character not in the table),
 * joined by single spaces. With `measure` set only *out_length (without the
 * NUL) is stored; otherwise `buffer` (at least length + 1 bytes) receives the
 * string. No letter table: entry 101 "letters". */
sx_status_t sx_phonemizer_spell(const sx_phonemizer_t* phonemizer, const char* text, int measure,
                                int32_t* out_length, char* buffer);

/* Spells a token's text, stores the phoneme string as its custom_phonemes
 * (the token owns it) and parses it into symbol ids (malloc). */
sx_status_t sx_phonemizer_spell_token(const sx_phonemizer_t* phonemizer, struct sx_text_token_t* token,
                                      int32_t* out_count, int32_t** out_ids);

#ifdef __cplusplus
}
#endif

#endif /* SX_PHONEMIZER_PHONEMIZER_H */
