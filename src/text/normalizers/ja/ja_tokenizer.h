/* Japanese tokeniser: runs the morphological analyser over a text and turns
 * its node chain into tokens. Japanese words carry their katakana reading
 * (the ninth feature field), kept to the characters the kana converter reads;
 * a Japanese node with none of them says nothing and is dropped.
 * Custom-pronunciation groups "{word|phonemes}" become custom tokens (with
 * the clean flag a malformed group is read as plain text), and every run of
 * non-Japanese text is cut by the basic tokeniser of the secondary context.
 *
 * The analyser's chain lives until the next parse with the same tagger, and
 * its surfaces point into the text that was parsed (no copy is made), so a
 * walk reads the chain only while that text is alive; node surfaces are not
 * NUL-terminated and are copied by length. */
#ifndef SX_NORM_JA_TOKENIZER_H
#define SX_NORM_JA_TOKENIZER_H

#include <stddef.h>
#include <stdint.h>

#include "model/langinf.h"
#include "sx_vesk.h"
#include "text/token.h"
#include "text/tokenizer.h"

#ifdef __cplusplus
namespace Morph {
class Tagger;
}
typedef Morph::Tagger sx_norm_ja_tagger_t;
struct morph_node_t;
extern "C" {
#else
typedef struct sx_norm_ja_tagger_t sx_norm_ja_tagger_t;
struct morph_node_t;
#endif

typedef struct sx_norm_ja_tokenizer_t {
  sx_text_language_t language;
  const sx_vesk_langinf_t* langinf; /* borrowed from the engine */
  sx_norm_ja_tagger_t* tagger;      /* owned */
  sx_text_basic_tokenizer_t secondary; /* non-Japanese runs and separator cuts */
} sx_norm_ja_tokenizer_t;

/* Builds the tagger from the analyser data at `*cursor` (bounded by `end`;
 * the cursor moves past what the analyser read). No cursor, or data the
 * analyser cannot use: 311, status 2. Memory: 200, status 1. The front end's
 * holder adds "9baa72c" to either. */
sx_status_t sx_norm_ja_tokenizer_create(sx_text_language_t language, const sx_vesk_langinf_t* langinf,
                                        const char** cursor, const char* end,
                                        sx_norm_ja_tokenizer_t** out);

/* Deletes the tagger and the context. Accepts NULL. */
void sx_norm_ja_tokenizer_free(sx_norm_ja_tokenizer_t* context);

/* Tokenises `text` (flags: spaces, clean, convert; see the tokeniser
 * holder). `*out_list` is NULL when the text is empty after the input
 * check; a text of spaces only gives an empty list. Failures free everything
 * built: the input check's entry then 310 "b14100d"; no analyser result
 * 311, status 7; a node beginning with "|", "}" or no character, or a
 * malformed group, 101 "text" (a group also 310 "99cfcba"), status 3. */
sx_status_t sx_norm_ja_tokenize(void* context, const char* text, int spaces, int clean, int convert,
                                sx_text_token_list_t** out_list);

/* The node walk of sx_norm_ja_tokenize over a chain that begins at `first`
 * (BOS and EOS nodes are skipped) whose surfaces point into `work`. Lets a
 * caller feed a hand-built chain. */
sx_status_t sx_norm_ja_tokenize_nodes(const sx_norm_ja_tokenizer_t* context, const char* work,
                                      const struct morph_node_t* first, int spaces, int clean,
                                      int convert, sx_text_token_list_t** out_list);

/* Whether bytes text[0..length) hold kana (U+3040-30FF) or an ideograph
 * (U+4E00-9FFF); only three-byte characters are tested. A byte that begins
 * no character: 310 "88ddee3", status 3. */
sx_status_t sx_text_scan_japanese(const char* text, int32_t length, int* out_kana, int* out_ideograph);

/* Appends a " " separator token unless the list already ends with one. */
sx_status_t sx_norm_ja_append_space_token(sx_text_token_list_t* list);

/* The stream's conversion pass: every token's text to half-width ASCII and
 * plain typography; tokens that become "゠" or "・" are dropped. */
sx_status_t sx_norm_ja_convert_token_texts(sx_text_token_list_t* list);

#ifdef __cplusplus
}
#endif

#endif /* SX_NORM_JA_TOKENIZER_H */
