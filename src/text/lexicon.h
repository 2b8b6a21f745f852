/* The lexicon block at the end of a model file: four bit-packed parts that
 * follow one another.
 *
 *   1. the lexicon word list (words that have stored pronunciations);
 *   2. the pronunciation trie, flattened into the pronunciation table;
 *   3. the value tree that picks a pronunciation variant from context;
 *   4. three noun-class word lists for the normalisers.
 *
 * Every part starts with its i32 byte size S; the next part starts S bytes
 * later. Trees are stored as a balanced-parenthesis shape (2N bits, preorder:
 * 0 when a node is entered, 1 after its last child) plus payload areas
 * indexed by preorder number. Bit areas are runs of little-endian u32 words,
 * bit i being bit (i mod 32) of word i / 32; a field of width b at index k
 * occupies bits k*b .. k*b+b-1 and may straddle two words.
 *
 * The block is untrusted: every decoder takes the block length and checks
 * each size, count, index and cursor against it. A malformed part fails with
 * SX_STATUS_INVALID_ARGUMENT and the section's tag; decoding is iterative. */
#ifndef SX_TEXT_LEXICON_H
#define SX_TEXT_LEXICON_H

#include <stddef.h>
#include <stdint.h>

#include "sx_vesk.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Propagation tags of the four block sections. */
#define SX_LEXICON_TAG_WORD_LIST "568f99d"
#define SX_LEXICON_TAG_SEQUENCES "42c1ef5"
#define SX_LEXICON_TAG_SEQUENCES_SORT "076db30"
#define SX_LEXICON_TAG_VALUE_TREE "e9e6a87"
#define SX_LEXICON_TAG_VALUE_TREE_MEMORY "32faa3a"
#define SX_LEXICON_TAG_WORD_LISTS "2ccfbc2"

/* A sorted list of NUL-terminated words (strcmp order when the model was
 * written correctly), looked up by binary search. */
typedef struct sx_lexicon_word_list_t {
  char* text;          /* all words back to back, each with its NUL */
  int32_t count;       /* number of words */
  char** words;        /* `count` pointers into `text` */
  int32_t index_c_count;
  int32_t* index_c;    /* position in `words` of each list_c string, -1 if absent */
  int32_t index_b_count;
  int32_t* index_b;    /* the same for list_b */
} sx_lexicon_word_list_t;

/* The pronunciation table: per word a contiguous run of pronunciations, each
 * a run of symbol ids (1-based positions in the model's symbol list). */
typedef struct sx_lexicon_sequences_t {
  uint32_t reserved;                    /* kept as read, unused */
  const sx_lexicon_word_list_t* word_list; /* not owned */
  int32_t* ids;         /* all pronunciations' ids, grouped by word */
  int32_t id_count;     /* entries of `ids` */
  int32_t* offsets;     /* pronunciation p is ids[offsets[p]] .. ids[offsets[p+1]-1] */
  int32_t pronunciation_count; /* L; `offsets` has L + 1 entries */
  int32_t* first;       /* word w owns pronunciations first[w] .. first[w+1]-1 */
  int32_t word_count;   /* `first` has word_count + 1 entries */
} sx_lexicon_sequences_t;

/* The value tree. The root's children stand for lexicon words, deeper nodes
 * for context words (the word "*" stands for any word); a node's bit is the
 * variant chosen when a walk ends there. Arrays are indexed by preorder
 * number, the root being 0; links are -1 when absent. */
typedef struct sx_lexicon_value_tree_t {
  int32_t capacity;
  int32_t count;
  const sx_lexicon_word_list_t* word_list; /* not owned */
  int32_t* values;
  int32_t* bits;
  int32_t* first_child;
  int32_t* next_sibling;
} sx_lexicon_value_tree_t;

/* Three noun-class word lists. An empty list has count 0 and no buffers. */
typedef struct sx_text_word_lists_t {
  char* text[3];
  int32_t count[3];
  char** words[3];
} sx_text_word_lists_t;

/* Field `index` of width `width` (1..31) of a little-endian u32 bit array
 * starting at `words` (any alignment). The caller guarantees that the field
 * lies inside the array. */
uint32_t sx_lexicon_read_bits(const void* words, uint64_t index, int32_t width);

/* Each decoder reads one block section at block[*cursor], checks it
 * against `length` (the whole block's length) and advances *cursor by the
 * section's size. On failure it pushes its messages, leaves *cursor and
 * *out alone and returns the status. */

/* Block section 1. The word list's index arrays are empty; fill them with
 * sx_lexicon_word_list_build_indexes. */
sx_status_t sx_lexicon_word_list_decode(const uint8_t* block, size_t length, size_t* cursor,
                                        sx_lexicon_word_list_t** out);
/* Block section 2. `word_list` is the decoded block section 1. */
sx_status_t sx_lexicon_sequences_decode(const uint8_t* block, size_t length, size_t* cursor,
                                        const sx_lexicon_word_list_t* word_list,
                                        sx_lexicon_sequences_t** out);
/* Block section 3. */
sx_status_t sx_lexicon_value_tree_decode(const uint8_t* block, size_t length, size_t* cursor,
                                         const sx_lexicon_word_list_t* word_list,
                                         sx_lexicon_value_tree_t** out);
/* Block section 4. */
sx_status_t sx_lexicon_word_lists_decode(const uint8_t* block, size_t length, size_t* cursor,
                                         sx_text_word_lists_t** out);

/* Builds `index_c` and `index_b` of a word list: the position of each string
 * of `list_c` (then `list_b`) in the word list, -1 when absent. Lists may be
 * NULL with count 0. Returns OUT_OF_MEMORY (entry 200) on failure. */
sx_status_t sx_lexicon_word_list_build_indexes(sx_lexicon_word_list_t* word_list,
                                               const char* const* list_c, int32_t count_c,
                                               const char* const* list_b, int32_t count_b);

/* Position of `word` in a sorted word list by binary search, -1 if absent.
 * Accepts a NULL list. */
int32_t sx_lexicon_word_list_find(const sx_lexicon_word_list_t* word_list, const char* word);

/* Number of the first of the three lists that holds `word`, -1 if none.
 * Accepts NULL lists. */
int32_t sx_text_word_lists_find(const sx_text_word_lists_t* lists, const char* word);

/* Sort order of one word's pronunciations: the first differing id decides;
 * a prefix sorts before the longer sequence. */
int sx_lexicon_compare_sequences(const int32_t* a, int32_t a_count, const int32_t* b,
                                 int32_t b_count);

/* All four block sections decoded in order. */
typedef struct sx_lexicon_block_t {
  sx_lexicon_word_list_t* word_list;
  sx_lexicon_sequences_t* sequences;
  sx_lexicon_value_tree_t* value_tree;
  sx_text_word_lists_t* word_lists;
} sx_lexicon_block_t;

/* Decodes the four block sections from block[*cursor] and builds the word
 * list's indexes from `list_c` and `list_b` (the grapheme-to-phoneme
 * holder's language record lists; NULL with count 0 when it has none). On
 * success *cursor is past block section 4, where any further data (the
 * analyser's) starts. On failure nothing is left allocated and *out stays
 * cleared. */
sx_status_t sx_lexicon_block_decode(const uint8_t* block, size_t length, size_t* cursor,
                                    const char* const* list_c, int32_t count_c,
                                    const char* const* list_b, int32_t count_b,
                                    sx_lexicon_block_t* out);
/* Frees the members of a block record and clears them; NULL is fine. */
void sx_lexicon_block_free(sx_lexicon_block_t* block);

/* Frees a record with everything it owns; each accepts NULL. */
void sx_lexicon_word_list_free(sx_lexicon_word_list_t* word_list);
void sx_lexicon_sequences_free(sx_lexicon_sequences_t* sequences);
void sx_lexicon_value_tree_free(sx_lexicon_value_tree_t* tree);
void sx_lexicon_word_lists_free(sx_text_word_lists_t* lists);

#ifdef __cplusplus
}
#endif

#endif /* SX_TEXT_LEXICON_H */
