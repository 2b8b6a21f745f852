/* The text front end of an engine: built once for the model's language, it
 * holds the tokeniser, the classifier and the verbaliser, each a language
 * index with its context, and dispatches classification and verbalisation to
 * the language's normaliser.
 *
 * A language plugs in through its profile (text/language_profile.h): a
 * language whose profile has no normaliser entries yet cannot be opened and
 * fails at creation. */
#ifndef SX_TEXT_FRONTEND_H
#define SX_TEXT_FRONTEND_H

#include <stddef.h>
#include <stdint.h>

#include "model/langinf.h"
#include "sx_vesk.h"
#include "text/language.h"
#include "text/normalizers/context.h"
#include "text/token.h"
#include "text/tokenizer.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Classifier and verbaliser holders: a language index and its context. */
typedef struct sx_text_classifier_t {
  uint32_t language;
  sx_text_classifier_context_t* context; /* owned */
} sx_text_classifier_t;

typedef struct sx_text_verbalizer_t {
  uint32_t language;
  sx_text_verbalizer_context_t* context; /* owned */
} sx_text_verbalizer_t;

typedef struct sx_text_frontend_t {
  const sx_vesk_langinf_t* langinf; /* the model's language record, not owned */
  const uint32_t* rule_order;       /* the language's rule order (constant) */
  int32_t rule_count;
  sx_text_language_t language;
  sx_text_tokenizer_t* tokenizer;   /* owned */
  sx_text_classifier_t* classifier; /* owned */
  sx_text_verbalizer_t* verbalizer; /* owned */
} sx_text_frontend_t;

/* Builds the front end of the language in `langinf`. `word_lists` (the
 * lexicon's noun classes) are borrowed; `data` and `data_length` are the
 * model bytes after the lexicon parts (the Japanese analyser's data).
 * Failures: an unknown language code: its message, then "6312067"; a language
 * whose normaliser is not part of this build: entry 101 with "language",
 * INVALID_ARGUMENT; allocation: entry 200 with the step's tags ("179ef3c",
 * "3b7b1d4", "df5f0a9" and the language's), OUT_OF_MEMORY. Nothing is left
 * allocated on failure. */
sx_status_t sx_text_frontend_create(const sx_vesk_langinf_t* langinf, const sx_text_word_lists_t* word_lists,
                                    const uint8_t* data, size_t data_length, sx_text_frontend_t** out);

/* Frees the verbaliser, the classifier, the tokeniser and the record. NULL is
 * ignored. */
void sx_text_frontend_free(sx_text_frontend_t* frontend);

/* The tokeniser holder of a language. A morphological (Japanese) holder
 * also builds the analyser from `data` (the model bytes after the lexicon
 * parts, `data_length` of them) and owns it: no data, or data the analyser
 * cannot use, gives 311 and status 2; every failure of the Japanese
 * tokeniser then adds "9baa72c". */
sx_status_t sx_text_tokenizer_create(sx_text_language_t language, const sx_vesk_langinf_t* langinf,
                                     const uint8_t* data, size_t data_length, sx_text_tokenizer_t** out);

/* Release a holder with its context; NULL is ignored. */
void sx_text_tokenizer_free(sx_text_tokenizer_t* tokenizer);
void sx_text_classifier_free(sx_text_classifier_t* classifier);
void sx_text_verbalizer_free(sx_text_verbalizer_t* verbalizer);

/* Marks every " " token a separator, then runs the language's classifier on
 * the tokens from position `start` (split: break up tokens no rule typed).
 * A failure adds the language's tag; a language without a classifier gives
 * INVALID_STATE with no message. */
sx_status_t sx_text_classifier_classify(const sx_text_classifier_t* classifier, sx_text_token_list_t* list,
                                        int32_t start, int split);

/* Runs the language's verbaliser on the tokens from position `start`. A
 * failure adds the language's tag; a language without a verbaliser gives
 * INVALID_STATE with no message. */
sx_status_t sx_text_verbalizer_verbalize(const sx_text_verbalizer_t* verbalizer, sx_text_token_list_t* list,
                                         int32_t start);

#ifdef __cplusplus
}
#endif

#endif /* SX_TEXT_FRONTEND_H */
