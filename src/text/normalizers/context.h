/* The classifier and verbaliser contexts that the front end builds once per
 * engine and hands to the language's normaliser. Nothing in them changes
 * while a list is classified or verbalised. */
#ifndef SX_TEXT_NORMALIZERS_CONTEXT_H
#define SX_TEXT_NORMALIZERS_CONTEXT_H

#include <stdint.h>

#include "text/language.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct sx_vesk_langinf_t sx_vesk_langinf_t;
typedef struct sx_text_tokenizer_t sx_text_tokenizer_t;
typedef struct sx_text_char_trie_t sx_text_char_trie_t;
typedef struct sx_text_word_lists_t sx_text_word_lists_t;

typedef struct sx_text_classifier_context_t {
  const sx_vesk_langinf_t* langinf;       /* the model's language record (word tests) */
  sx_text_language_t language;
  int32_t rule_count;                     /* entries of rule_order */
  const uint32_t* rule_order;             /* the language's rule ids in order */
  sx_text_tokenizer_t* tokenizer;         /* for cutting tokens again; not owned */
  sx_text_char_trie_t* unit_trie;         /* unit abbreviations -> row, or NULL */
  const sx_text_word_lists_t* word_lists; /* noun classes (de, fr, es, it, pt), or NULL */
} sx_text_classifier_context_t;

typedef struct sx_text_verbalizer_context_t {
  int32_t rule_count;
  const uint32_t* rule_order;
  const sx_text_word_lists_t* word_lists; /* Italian only, else NULL */
} sx_text_verbalizer_context_t;

#ifdef __cplusplus
}
#endif

#endif /* SX_TEXT_NORMALIZERS_CONTEXT_H */
