/* Character trie over a language's valid-character list, used to recognise
 * unit abbreviations after numbers. A word maps to the path of the alphabet
 * positions of its upper-cased characters; each node has one child slot per
 * alphabet entry (113 to 206 slots, so a few hundred nodes take up to about
 * half a megabyte). */
#ifndef SX_TEXT_CHAR_TRIE_H
#define SX_TEXT_CHAR_TRIE_H

#include <stdint.h>

#include "sx_vesk.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct sx_text_char_trie_node_t {
  int32_t child_count;                        /* the alphabet size */
  struct sx_text_char_trie_node_t** children; /* by alphabet position; NULL when empty */
  int32_t value;                              /* value of the word ending here, -1 when none */
} sx_text_char_trie_node_t;

typedef struct sx_text_char_trie_t {
  int32_t alphabet_size;
  const char* const* alphabet; /* one character per entry; constant data, not owned */
  sx_text_char_trie_node_t* root;
} sx_text_char_trie_t;

/* A trie holding words[i] with value i for every i below `word_count`
 * (the whole unit list of a language). Failures: trie or root allocation
 * 200 then 310 "71d6220"; an insertion its own entries then 310 "73998c5".
 * Nothing stays allocated on failure. */
sx_status_t sx_text_char_trie_create(int32_t alphabet_size, const char* const* alphabet,
                                     const char* const* words, int32_t word_count,
                                     sx_text_char_trie_t** out_trie);

/* Stores `value` at the end node of `word` (the root for the empty word),
 * creating the path; a later insertion of the same word overwrites. A
 * character outside the alphabet: 310 "b467a24", status 3; a byte that
 * begins no character: 111 then 310 "0805f91", status 3; allocation: 200
 * then 310 "71d6220". Nodes made before a failure stay in the trie. */
sx_status_t sx_text_char_trie_insert(sx_text_char_trie_t* trie, const char* word, int32_t value);

/* The value of `word`, or -1 when a character lies outside the alphabet or
 * the path does not exist (status 0 in both cases). A byte that begins no
 * character: 111 then 310 "0805f91", status 3. */
sx_status_t sx_text_char_trie_find(const sx_text_char_trie_t* trie, const char* word,
                                   int32_t* out_value);

/* Frees a node's subtree, its slots and the node. Accepts NULL. */
void sx_text_char_trie_node_free(sx_text_char_trie_node_t* node);

/* Frees the trie's nodes and the trie record. Accepts NULL. */
void sx_text_char_trie_free(sx_text_char_trie_t* trie);

#ifdef __cplusplus
}
#endif

#endif /* SX_TEXT_CHAR_TRIE_H */
