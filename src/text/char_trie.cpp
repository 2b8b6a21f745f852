/*
 * Maps words to integers through a tree that branches on the position of each upper-cased
 * character in a fixed alphabet. Insert and find both walk from the root and let next_position
 * turn the next character into a child slot, so they agree on case and on what counts as a
 * character. Insert makes missing nodes, while find stops at the first gap. Creation builds the
 * root, then inserts the whole word list and frees everything if one word fails.
 */
#include "text/char_trie.h"

#include <stdlib.h>
#include <string.h>

#include "base/error.h"
#include "base/memory.h"
#include "text/utf8.h"

namespace {

// At least one slot is allocated, since a zero-size allocation may return NULL and an empty
// alphabet would then look like a memory failure. The value starts at -1, so a node that is only a
// prefix of longer words reads as no word.
sx_text_char_trie_node_t* node_create(int32_t child_count) {
  sx_text_char_trie_node_t* node =
      (sx_text_char_trie_node_t*)sx_vesk_calloc(1, sizeof(sx_text_char_trie_node_t));
  if (node == NULL) return NULL;
  node->children = (sx_text_char_trie_node_t**)sx_vesk_calloc(
      child_count > 0 ? (size_t)child_count : 1, sizeof(sx_text_char_trie_node_t*));
  if (node->children == NULL) {
    free(node);
    return NULL;
  }
  node->child_count = child_count;
  node->value = -1;
  return node;
}

/* Alphabet position of the upper-cased character at the front of `*word`,
 * -1 when it is not in the alphabet; advances `*word` past the character. */
sx_status_t next_position(const sx_text_char_trie_t* trie, const char** word,
                          int32_t* out_position) {
  const int32_t n = sx_text_utf8_char_length(*word);
  if (n == 0) {
    SX_PUSH(SX_ERR_OUT_OF_RANGE);
    SX_PUSH_TAG("0805f91");
    return SX_STATUS_INVALID_ARGUMENT;
  }
  // Holds four UTF-8 bytes and a NUL, so the character can be upper-cased and compared as a string
  // without touching the caller's word.
  char character[5] = {0};
  memcpy(character, *word, (size_t)n);
  sx_status_t status = sx_text_upper_inplace(character);
  if (status != SX_STATUS_SUCCESS) {
    SX_PUSH_TAG("25590ac");
    SX_PUSH_TAG("976a5b4");
    return status;
  }
  *word += n;
  *out_position = -1;
  for (int32_t i = 0; i < trie->alphabet_size; ++i) {
    if (strcmp(trie->alphabet[i], character) == 0) {
      *out_position = i;
      break;
    }
  }
  return SX_STATUS_SUCCESS;
}

}  // namespace

void sx_text_char_trie_node_free(sx_text_char_trie_node_t* node) {
  if (node == NULL) return;
  // Empty slots are NULL, which the callee ignores; the recursion goes as deep as the longest word
  // has characters.
  for (int32_t i = 0; i < node->child_count; ++i) sx_text_char_trie_node_free(node->children[i]);
  free(node->children);
  free(node);
}

void sx_text_char_trie_free(sx_text_char_trie_t* trie) {
  if (trie == NULL) return;
  sx_text_char_trie_node_free(trie->root);
  free(trie);
}

// With the alphabet K, M the word "km" takes slot 0 of the root, then slot 1 of that node, and
// `value` is stored there.
sx_status_t sx_text_char_trie_insert(sx_text_char_trie_t* trie, const char* word, int32_t value) {
  sx_text_char_trie_node_t* node = trie->root;
  const char* p = word;
  while (*p != '\0') {
    int32_t position = -1;
    sx_status_t status = next_position(trie, &p, &position);
    if (status != SX_STATUS_SUCCESS) return status;
    if (position < 0) {
      SX_PUSH_TAG("b467a24");
      return SX_STATUS_INVALID_ARGUMENT;
    }
    if (node->children[position] == NULL) {
      node->children[position] = node_create(trie->alphabet_size);
      if (node->children[position] == NULL) {
        SX_PUSH(SX_ERR_NO_MEMORY);
        SX_PUSH_TAG("71d6220");
        return SX_STATUS_OUT_OF_MEMORY;
      }
    }
    node = node->children[position];
  }
  node->value = value;
  return SX_STATUS_SUCCESS;
}

sx_status_t sx_text_char_trie_find(const sx_text_char_trie_t* trie, const char* word,
                                   int32_t* out_value) {
  *out_value = -1;
  const sx_text_char_trie_node_t* node = trie->root;
  const char* p = word;
  while (*p != '\0') {
    int32_t position = -1;
    sx_status_t status = next_position(trie, &p, &position);
    if (status != SX_STATUS_SUCCESS) return status;
    // With only "km" stored, "mk" stops here, while "k" walks to its end and finds the -1 of a
    // mere prefix.
    if (position < 0 || node->children[position] == NULL) return SX_STATUS_SUCCESS;
    node = node->children[position];
  }
  *out_value = node->value;
  return SX_STATUS_SUCCESS;
}

sx_status_t sx_text_char_trie_create(int32_t alphabet_size, const char* const* alphabet,
                                     const char* const* words, int32_t word_count,
                                     sx_text_char_trie_t** out_trie) {
  *out_trie = NULL;
  if (alphabet_size < 0 || word_count < 0) {
    SX_PUSH(SX_ERR_OUT_OF_RANGE);
    return SX_STATUS_INVALID_ARGUMENT;
  }
  sx_text_char_trie_t* trie = (sx_text_char_trie_t*)sx_vesk_calloc(1, sizeof(sx_text_char_trie_t));
  if (trie != NULL) trie->root = node_create(alphabet_size);
  if (trie == NULL || trie->root == NULL) {
    free(trie);
    SX_PUSH(SX_ERR_NO_MEMORY);
    SX_PUSH_TAG("71d6220");
    return SX_STATUS_OUT_OF_MEMORY;
  }
  // Must be set before the inserts, which read both fields to find positions and to size new
  // nodes.
  trie->alphabet_size = alphabet_size;
  trie->alphabet = alphabet;
  for (int32_t i = 0; i < word_count; ++i) {
    sx_status_t status = sx_text_char_trie_insert(trie, words[i], i);
    if (status != SX_STATUS_SUCCESS) {
      SX_PUSH_TAG("73998c5");
      sx_text_char_trie_free(trie);
      return status;
    }
  }
  *out_trie = trie;
  return SX_STATUS_SUCCESS;
}
