/*
 * Builds, cuts, joins and frees the tokens of a doubly linked list while tracking which neighbours
 * came from the same written text. That tracking rests on two things kept in step: a
 * reference-counted source text that pieces share, and the counters pieces_before and
 * pieces_after, which number the pieces of a run from 0. Copy and split add holders to a source;
 * replace, share_span and join renumber runs, so that span_source can rebuild the written text
 * without repeating it. Split, merge and join allocate before they change the list, while the dash
 * drops go token by token and can stop part way.
 */
#include "text/token.h"

#include <stdlib.h>
#include <string.h>

#include "base/error.h"
#include "text/strings.h"
#include "text/utf8.h"

sx_status_t sx_text_report_out_of_memory(void) {
  SX_PUSH(SX_ERR_NO_MEMORY);
  return SX_STATUS_OUT_OF_MEMORY;
}

namespace {

/* A shared source text is a count of its holders followed by its bytes; the
 * token points at the bytes. */
typedef struct source_block_t {
  // Starts at 1 for the creator; the block is freed when it falls to 0. It is a plain integer, so
  // tokens sharing a text must not be copied or freed on two threads at once.
  size_t holders;
} source_block_t;

// Steps back over the header: with an 8-byte size_t, text at address 1008 belongs to the block at
// 1000. This holds only for pointers that came from source_alloc, never for an ordinary string.
source_block_t* block_of(char* source) { return (source_block_t*)(source - sizeof(source_block_t)); }

/* A source held once, with room for `n` bytes and the NUL (written by the
 * caller), or NULL. */
char* source_alloc(size_t n) {
  // Header, text and NUL share one allocation: with an 8-byte header, "abc" takes 8 + 3 + 1 = 12
  // bytes. The pointer handed out lies inside the block, so it must go to sx_text_source_release
  // and not to free().
  source_block_t* block = (source_block_t*)sx_text_malloc(sizeof(source_block_t) + n + 1);
  if (block == NULL) return NULL;
  block->holders = 1;
  return (char*)(block + 1);
}

}  // namespace

char* sx_text_source_create(const char* text, size_t n) {
  char* source = source_alloc(n);
  if (source == NULL) return NULL;
  memcpy(source, text, n);
  // The range may lie in the middle of a longer text, so no NUL can be expected to come along with
  // the copied bytes.
  source[n] = '\0';
  return source;
}

char* sx_text_source_hold(char* source) {
  if (source != NULL) block_of(source)->holders += 1;
  return source;
}

void sx_text_source_release(char* source) {
  if (source == NULL) return;
  source_block_t* block = block_of(source);
  if (--block->holders == 0) free(block);
}

sx_status_t sx_text_token_set_source(sx_text_token_t* token, const char* text, size_t n) {
  // The copy is made before the old source is released, so `text` may point into the token's own
  // source text.
  char* source = sx_text_source_create(text, n);
  if (source == NULL) return sx_text_report_out_of_memory();
  sx_text_source_release(token->source_text);
  token->source_text = source;
  return SX_STATUS_SUCCESS;
}

void sx_text_token_share_source(sx_text_token_t* token, const sx_text_token_t* from) {
  // Holding comes before releasing: when both tokens share one block with no other holder, or are
  // the same token, the count must not touch 0 on the way, or the text about to be stored would be
  // freed.
  char* source = sx_text_source_hold(from->source_text);
  sx_text_source_release(token->source_text);
  token->source_text = source;
}

void sx_text_token_free(sx_text_token_t* token) {
  if (token == NULL) return;
  free(token->reading);
  free(token->normalized_text);
  free(token->custom_phonemes);
  // Other pieces may still hold this text, so only the token's own share is given up.
  sx_text_source_release(token->source_text);
  free(token->text);
  free(token);
}

void sx_text_token_list_free(sx_text_token_list_t* list) {
  if (list == NULL) return;
  sx_text_token_t* t = list->head;
  while (t != NULL) {
    sx_text_token_t* next = t->next;
    sx_text_token_free(t);
    t = next;
  }
  free(list);
}

sx_status_t sx_text_token_list_create(sx_text_token_list_t** out_list) {
  *out_list = (sx_text_token_list_t*)sx_text_calloc(1, sizeof(sx_text_token_list_t));
  if (*out_list == NULL) return sx_text_report_out_of_memory();
  return SX_STATUS_SUCCESS;
}

// A NULL neighbour on either side means an end of the list, where head or tail is set instead of a
// token's link. In an empty list both sides are NULL, so the token becomes head and tail at once.
// Piece counters are not touched; callers that cut runs adjust them.
void sx_text_token_list_insert_after(sx_text_token_list_t* list, sx_text_token_t* after,
                                     sx_text_token_t* token) {
  sx_text_token_t* next = after != NULL ? after->next : list->head;
  token->prev = after;
  token->next = next;
  if (after != NULL) {
    after->next = token;
  } else {
    list->head = token;
  }
  if (next != NULL) {
    next->prev = token;
  } else {
    list->tail = token;
  }
  list->count += 1;
}

void sx_text_token_list_append(sx_text_token_list_t* list, sx_text_token_t* token) {
  // In an empty list the tail is NULL, which insert_after takes as the front, so no separate case
  // is needed.
  sx_text_token_list_insert_after(list, list->tail, token);
}

void sx_text_token_list_unlink(sx_text_token_list_t* list, sx_text_token_t* token) {
  if (token->prev != NULL) {
    token->prev->next = token->next;
  } else {
    list->head = token->next;
  }
  if (token->next != NULL) {
    token->next->prev = token->prev;
  } else {
    list->tail = token->prev;
  }
  // With its links cleared the token can be inserted elsewhere, but a walk cannot go on from it:
  // loops that unlink must read `next` first.
  token->next = NULL;
  token->prev = NULL;
  list->count -= 1;
}

void sx_text_token_list_move_all(sx_text_token_list_t* list, sx_text_token_list_t* from) {
  // Without this return, the NULL tail of an empty `from` would overwrite the tail of a list that
  // still has tokens.
  if (from->head == NULL) return;
  if (list->tail != NULL) {
    list->tail->next = from->head;
    from->head->prev = list->tail;
  } else {
    list->head = from->head;
  }
  list->tail = from->tail;
  list->count += from->count;
  // The tokens now belong to `list`; emptying `from` keeps a later free of that record from
  // freeing them too.
  from->head = NULL;
  from->tail = NULL;
  from->count = 0;
}

namespace {

sx_status_t custom_format_error(void) {
  SX_PUSH(SX_ERR_CUSTOM_FORMAT);
  SX_PUSH_TAG("d50f0b4");
  return SX_STATUS_INVALID_ARGUMENT;
}

/* First position of `c` in start..last, or -1. */
int32_t find_byte(const char* text, int32_t start, int32_t last, char c) {
  for (int32_t i = start; i <= last; ++i) {
    if (text[i] == c) return i;
  }
  return -1;
}

/* Fills text, source_text and custom_phonemes of `token` from the group
 * "{word|phonemes}" whose "{" is at start and whose "}" belongs at end + 1. */
sx_status_t fill_custom(sx_text_token_t* token, int32_t start, int32_t end, const char* text) {
  // The searches reach end + 1, the place of the closing brace. For "{word|W ER}" with start 0 and
  // end 9 they give open 0, bar 5 and close 10.
  const int32_t open = find_byte(text, start, end + 1, '{');
  const int32_t bar = find_byte(text, start, end + 1, '|');
  const int32_t close = find_byte(text, start, end + 1, '}');
  /* The group begins at start, the word is not empty, at least one phoneme
   * byte lies between the bar and the first "}". */
  if (open != start || bar < 0 || close < 0 || bar == start + 1 || close <= bar + 1) {
    return custom_format_error();
  }
  const char* phonemes = text + bar + 1;
  // The phonemes fill bar + 1 to end, both included: 9 - 5 = 4 bytes for "W ER" in the example
  // above.
  const int32_t phoneme_length = end - bar;
  // find_byte reports only the first match, so a second bar or a "}" before end + 1 is caught
  // here. Once this loop passes, the first "}" is known to be the one at end + 1.
  for (int32_t i = 0; i < phoneme_length; ++i) {
    if (phonemes[i] == '{' || phonemes[i] == '|' || phonemes[i] == '}') {
      return custom_format_error();
    }
  }
  // The length is at least 1, because bar + 1 < close <= end + 1, so the last index is valid.
  if (phonemes[0] == ' ' || phonemes[phoneme_length - 1] == ' ') {
    SX_PUSH(SX_ERR_CUSTOM_FORMAT);
    SX_PUSH_TAG("e6f7e0e");
    SX_PUSH_TAG("d50f0b4");
    return SX_STATUS_INVALID_ARGUMENT;
  }
  const char* word = text + start + 1;
  const size_t word_length = (size_t)(bar - start - 1);
  token->text = sx_text_strndup(word, word_length);
  token->source_text = sx_text_source_create(word, word_length);
  token->custom_phonemes = sx_text_strndup(phonemes, (size_t)phoneme_length);
  // The three results are tested together; whatever was allocated stays in the token, and
  // sx_text_token_create frees it with the token.
  if (token->text == NULL || token->source_text == NULL || token->custom_phonemes == NULL) {
    sx_text_report_out_of_memory();
    SX_PUSH_TAG("8209ba6");
    SX_PUSH_TAG("d50f0b4");
    return SX_STATUS_OUT_OF_MEMORY;
  }
  return SX_STATUS_SUCCESS;
}

}  // namespace

sx_status_t sx_text_token_create(int32_t start, int32_t end, const char* text, int symbol,
                                 int custom, uint8_t space_follows, sx_text_token_t** out_token) {
  *out_token = NULL;
  const size_t length = strlen(text);
  /* custom: "}" at end + 1 must still lie within the text. */
  const int64_t limit = custom ? (int64_t)length - 2 : (int64_t)length - 1;
  // `end` may be start - 1, which makes an empty token from a plain range. In an 11-byte text the
  // largest `end` is 10, or 9 for a custom group, whose brace needs one more byte. The signed
  // 64-bit limit becomes -1 or -2 for an empty text instead of wrapping round.
  if (start < 0 || end < start - 1 || (int64_t)end > limit) {
    SX_PUSH(SX_ERR_OUT_OF_RANGE);
    return SX_STATUS_INVALID_ARGUMENT;
  }
  // Zero-filling leaves the string pointers NULL, so sx_text_token_free can take the token at
  // whatever stage a later step fails.
  sx_text_token_t* token = (sx_text_token_t*)sx_text_calloc(1, sizeof(sx_text_token_t));
  if (token == NULL) return sx_text_report_out_of_memory();
  // `symbol` wins when both flags are set, yet the range is still parsed as a custom group below.
  token->kind = symbol ? SX_TEXT_TOKEN_KIND_SYMBOL
                       : (custom ? SX_TEXT_TOKEN_KIND_CUSTOM : SX_TEXT_TOKEN_KIND_WORD);
  token->type = SX_TEXT_TOKEN_TYPE_NONE;
  token->word_index = -1;
  token->space_follows = space_follows;
  if (custom) {
    sx_status_t status = fill_custom(token, start, end, text);
    if (status != SX_STATUS_SUCCESS) {
      sx_text_token_free(token);
      return status;
    }
  } else {
    const size_t n = (size_t)(end - start + 1);
    token->text = sx_text_strndup(text + start, n);
    token->source_text = sx_text_source_create(text + start, n);
    if (token->text == NULL || token->source_text == NULL) {
      sx_text_token_free(token);
      return sx_text_report_out_of_memory();
    }
  }
  *out_token = token;
  return SX_STATUS_SUCCESS;
}

namespace {

/* Copies an optional string; false when memory ran out. */
bool copy_optional(const char* from, char** to) {
  *to = NULL;
  if (from == NULL) return true;
  *to = sx_text_strdup(from);
  return *to != NULL;
}

}  // namespace

sx_status_t sx_text_token_copy(const sx_text_token_t* token, sx_text_token_t** out_copy) {
  *out_copy = NULL;
  sx_text_token_t* copy = (sx_text_token_t*)sx_text_calloc(1, sizeof(sx_text_token_t));
  if (copy == NULL) return sx_text_report_out_of_memory();
  bool ok = copy_optional(token->text, &copy->text);
  // The call stands before `&& ok`, so it runs even after an earlier copy failed, while `ok` stays
  // false from the first failure on.
  ok = copy_optional(token->normalized_text, &copy->normalized_text) && ok;
  ok = copy_optional(token->reading, &copy->reading) && ok;
  ok = copy_optional(token->custom_phonemes, &copy->custom_phonemes) && ok;
  if (!ok) {
    sx_text_token_free(copy);
    return sx_text_report_out_of_memory();
  }
  // Holding cannot fail, so it waits until the copies that can are done. Sharing the pointer lets
  // later run checks skip the string comparison.
  copy->source_text = sx_text_source_hold(token->source_text);
  copy->type = token->type;
  copy->kind = token->kind;
  // The counters are taken over as they are, so the copy claims the original's place in its run;
  // sx_text_token_split corrects them once the copy is linked.
  copy->pieces_after = token->pieces_after;
  copy->pieces_before = token->pieces_before;
  copy->word_index = token->word_index;
  copy->phrase_end = token->phrase_end;
  copy->space_follows = token->space_follows;
  *out_copy = copy;
  return SX_STATUS_SUCCESS;
}

sx_status_t sx_text_token_split(int32_t offset, sx_text_token_t* token,
                                sx_text_token_list_t* list) {
  const size_t length = strlen(token->text);
  // Offset 0 is accepted and leaves the head with an empty text. The offset counts bytes, so the
  // caller has to choose one that does not fall inside a UTF-8 character.
  if (offset < 0 || (size_t)offset >= length) {
    SX_PUSH(SX_ERR_OUT_OF_RANGE);
    return SX_STATUS_INVALID_ARGUMENT;
  }
  sx_text_token_t* tail = NULL;
  sx_status_t status = sx_text_token_copy(token, &tail);
  if (status != SX_STATUS_SUCCESS) {
    SX_PUSH_TAG("9120525");
    return status;
  }
  // Both halves are read from the old text, so it can be freed only after both copies exist.
  char* head_text = sx_text_strndup(token->text, (size_t)offset);
  char* tail_text = sx_text_strdup(token->text + offset);
  if (head_text == NULL || tail_text == NULL) {
    free(head_text);
    free(tail_text);
    sx_text_token_free(tail);
    return sx_text_report_out_of_memory();
  }
  free(token->text);
  token->text = head_text;
  free(tail->text);
  tail->text = tail_text;
  sx_text_token_list_insert_after(list, token, tail);
  // What followed the original now follows the tail, which copied the old flag. The head is
  // followed by a space only if the tail is exactly one space.
  token->space_follows = strcmp(tail->text, " ") == 0 ? 1 : 0;
  // The head and the pieces before it gain one piece after them; the tail and the pieces behind it
  // gain one before. Cutting the second of two pieces, numbered before/after 0/1 and 1/0, gives
  // 0/2, 1/1 and 2/0. Each walk stops at the first neighbour with a different source text.
  for (sx_text_token_t* t = token; t != NULL && sx_text_str_equal(t->source_text, token->source_text);
       t = t->prev) {
    t->pieces_after += 1;
  }
  for (sx_text_token_t* t = tail; t != NULL && sx_text_str_equal(t->source_text, token->source_text);
       t = t->next) {
    t->pieces_before += 1;
  }
  return SX_STATUS_SUCCESS;
}

sx_status_t sx_text_token_split_first(sx_text_token_t* token, sx_text_token_list_t* list) {
  // Two bytes are the least that leave both halves non-empty.
  if (strlen(token->text) < 2) {
    SX_PUSH(SX_ERR_OUT_OF_RANGE);
    return SX_STATUS_INVALID_ARGUMENT;
  }
  return sx_text_token_split(1, token, list);
}

namespace {

void number_pieces(sx_text_token_t* first, sx_text_token_t* last);
bool continues_run(const sx_text_token_t* token);

/* Whether every token of the list carries `source` as its source text. */
bool all_from_source(const sx_text_token_list_t* list, const char* source) {
  for (const sx_text_token_t* t = list->head; t != NULL; t = t->next) {
    if (!sx_text_str_equal(t->source_text, source)) return false;
  }
  return true;
}

}  // namespace

sx_status_t sx_text_token_list_replace(sx_text_token_list_t* list, sx_text_token_t** slot,
                                       sx_text_token_list_t* replacement) {
  sx_text_token_t* x = *slot;
  if (replacement->head == NULL) {
    SX_PUSH(SX_ERR_OUT_OF_RANGE);
    return SX_STATUS_INVALID_ARGUMENT;
  }
  sx_text_token_t* first = replacement->head;
  sx_text_token_t* last = replacement->tail;
  sx_text_token_t* p = x->prev;
  /* A later piece of a source run cut again (a symbol split off, then the
   * "~", a script boundary or a unit) hands its place in the run to its
   * pieces, so that the run stays one written word. */
  sx_text_token_t* run_start = x;
  while (continues_run(run_start)) run_start = run_start->prev;
  sx_text_token_t* run_end = x;
  while (run_end->next != NULL && continues_run(run_end->next)) run_end = run_end->next;
  // Settled while `x` is still linked, because the run is found through its neighbours and its
  // source text goes when it is freed. Replacements with another source text are left out, since
  // one numbering would then cover tokens of different runs.
  const bool renumber = run_start != x && all_from_source(replacement, x->source_text);
  // With `p` at 0/1 and new tokens at 0/1 and 1/0, `p` becomes 0/2 and the new pieces_before are 1
  // and 2. The loop ends at the NULL behind the replacement's tail, so it must run before that
  // tail is linked to x->next. A renumbering below overwrites these values.
  if (p != NULL && p->pieces_after > 0) {
    p->pieces_after += first->pieces_after;
    for (sx_text_token_t* r = first; r != NULL; r = r->next) {
      r->pieces_before += p->pieces_before + 1;
    }
  }
  last->next = x->next;
  if (x->next != NULL) {
    x->next->prev = last;
  } else {
    list->tail = last;
  }
  first->prev = p;
  if (p != NULL) {
    p->next = first;
  } else {
    list->head = first;
  }
  // One token leaves as the others come in: three for one adds 2.
  list->count += replacement->count - 1;
  replacement->head = NULL;
  replacement->tail = NULL;
  replacement->count = 0;
  // If `x` was the end of the run, its place as the end passes to the last new token.
  if (renumber) number_pieces(run_start, run_end == x ? last : run_end);
  sx_text_token_free(x);
  *slot = first;
  return SX_STATUS_SUCCESS;
}

sx_status_t sx_text_token_list_copy_range(const sx_text_token_t* first,
                                          const sx_text_token_t* stop,
                                          sx_text_token_list_t** out_list) {
  *out_list = NULL;
  sx_text_token_list_t* list = NULL;
  sx_status_t status = sx_text_token_list_create(&list);
  if (status != SX_STATUS_SUCCESS) {
    SX_PUSH_TAG("dd2160b");
    return status;
  }
  // A `stop` that does not come after `first` is no error: the copy then runs to the end of the
  // list. A NULL `first` gives an empty list.
  for (const sx_text_token_t* t = first; t != NULL && t != stop; t = t->next) {
    sx_text_token_t* copy = NULL;
    status = sx_text_token_copy(t, &copy);
    if (status != SX_STATUS_SUCCESS) {
      SX_PUSH_TAG("9120525");
      sx_text_token_list_free(list);
      return status;
    }
    sx_text_token_list_append(list, copy);
  }
  *out_list = list;
  return SX_STATUS_SUCCESS;
}

sx_status_t sx_text_token_next_starts_with(const sx_text_token_t* token, const char* string,
                                           int* out_flag) {
  *out_flag = 0;
  // A length of 0 marks a bad character. `string` is checked before the next token is looked at,
  // so a bad one is reported even at the end of the list.
  const int32_t n = sx_text_utf8_char_length(string);
  if (n == 0) {
    SX_PUSH_TAG("88ddee3");
    return SX_STATUS_INVALID_ARGUMENT;
  }
  /* An empty string, or an empty next text, has no first character. */
  if (string[0] == '\0' || token->next == NULL || token->next->text[0] == '\0') {
    return SX_STATUS_SUCCESS;
  }
  const char* text = token->next->text;
  const int32_t m = sx_text_utf8_char_length(text);
  if (m == 0) {
    SX_PUSH_TAG("88ddee3");
    return SX_STATUS_INVALID_ARGUMENT;
  }
  *out_flag = (n == m && memcmp(string, text, (size_t)n) == 0) ? 1 : 0;
  return SX_STATUS_SUCCESS;
}

namespace {

/* Number of tokens from `first` up to `last` (excluded), or -1 when `last`
 * does not follow `first` in the list. */
int32_t run_length(const sx_text_token_t* first, const sx_text_token_t* last) {
  // 0 is a valid result, for first == last, so callers treat only a negative count as an error.
  int32_t c = 0;
  for (const sx_text_token_t* t = first; t != NULL; t = t->next) {
    if (t == last) return c;
    ++c;
  }
  return -1;
}

/* Unlinks and frees the tokens from `first` up to `last` (excluded). */
void free_run(sx_text_token_list_t* list, sx_text_token_t* first, sx_text_token_t* last) {
  sx_text_token_t* t = first;
  // There is no test for the end of the list, so callers first make sure with run_length that
  // `last` is reachable from `first`.
  while (t != last) {
    sx_text_token_t* next = t->next;
    sx_text_token_list_unlink(list, t);
    sx_text_token_free(t);
    t = next;
  }
}

}  // namespace

sx_status_t sx_text_token_list_merge(sx_text_token_list_t* list, const char* text,
                                     const char* source_text, sx_text_token_t* first,
                                     sx_text_token_t* last, sx_text_token_t** out_token) {
  *out_token = NULL;
  const int32_t c = run_length(first, last);
  if (c < 0) {
    SX_PUSH(SX_ERR_OUT_OF_RANGE);
    return SX_STATUS_INVALID_ARGUMENT;
  }
  // Both copies are taken before anything is freed, so the arguments may point into the tokens
  // being merged.
  char* new_text = sx_text_strdup(text);
  char* new_source = sx_text_source_create(source_text, strlen(source_text));
  if (new_text == NULL || new_source == NULL) {
    free(new_text);
    sx_text_source_release(new_source);
    return sx_text_report_out_of_memory();
  }
  free(last->text);
  last->text = new_text;
  sx_text_source_release(last->source_text);
  last->source_text = new_source;
  free_run(list, first, last);
  // Take four pieces with pieces_before 0, 1, 2, 3 and merge the first three: c is 2, `last` drops
  // from 2 to 0 and the fourth from 3 to 1. The floor at 0 matters when the merged tokens include
  // other runs, as c can then exceed the counter.
  last->pieces_before = last->pieces_before - c > 0 ? last->pieces_before - c : 0;
  sx_text_token_t* t = last->next;
  for (int32_t i = 0; i < last->pieces_after && t != NULL; ++i, t = t->next) {
    t->pieces_before = t->pieces_before - c > 0 ? t->pieces_before - c : 0;
  }
  *out_token = last;
  return SX_STATUS_SUCCESS;
}

namespace {

const char* source_of(const sx_text_token_t* token) {
  return token->source_text != NULL ? token->source_text : "";
}


/* Numbers the tokens first..last as the pieces of one run. */
void number_pieces(sx_text_token_t* first, sx_text_token_t* last) {
  // Three tokens get before/after 0/2, 1/1 and 2/0. `last` must be reachable from `first`, as
  // neither loop looks for the end of the list.
  int32_t count = 1;
  for (const sx_text_token_t* t = first; t != last; t = t->next) ++count;
  int32_t i = 0;
  for (sx_text_token_t* t = first;; t = t->next, ++i) {
    t->pieces_before = i;
    t->pieces_after = count - 1 - i;
    if (t == last) break;
  }
}

bool continues_run(const sx_text_token_t* token) { return sx_text_token_continues_run(token) != 0; }

}  // namespace

// Equal text alone is not enough: the same word written twice gives two tokens with equal sources,
// but the second counts no pieces before it and so starts its own run. A missing source text
// compares as an empty one.
int sx_text_token_continues_run(const sx_text_token_t* token) {
  /* The pieces of a run share one copy of its text, so the pointer decides
   * at once; equal copies made apart still count as one run. */
  return token->prev != NULL && token->pieces_before >= 1 &&
         (token->source_text == token->prev->source_text ||
          strcmp(source_of(token), source_of(token->prev)) == 0);
}

sx_status_t sx_text_token_span_source(const sx_text_token_t* first, const sx_text_token_t* last,
                                      char** out_source) {
  *out_source = NULL;
  if (run_length(first, last) < 0) {
    SX_PUSH(SX_ERR_OUT_OF_RANGE);
    return SX_STATUS_INVALID_ARGUMENT;
  }
  size_t total = 0;
  for (const sx_text_token_t* t = first;; t = t->next) {
    // The first token counts even if its run began earlier; further pieces of a run add nothing.
    // For "3" and "km" cut from "3km", then " " and "ok", the total is 3 + 1 + 2 = 6 bytes, for
    // "3km ok".
    if (t == first || !continues_run(t)) total += strlen(source_of(t));
    if (t == last) break;
  }
  char* span = (char*)sx_text_malloc(total + 1);
  if (span == NULL) return sx_text_report_out_of_memory();
  size_t at = 0;
  for (const sx_text_token_t* t = first;; t = t->next) {
    // This must stay the same test as in the sizing loop, or the bytes copied would no longer
    // match the buffer.
    if (t == first || !continues_run(t)) {
      const size_t n = strlen(source_of(t));
      memcpy(span + at, source_of(t), n);
      at += n;
    }
    if (t == last) break;
  }
  span[at] = '\0';
  *out_source = span;
  return SX_STATUS_SUCCESS;
}

namespace {

/* sx_text_token_list_share_span; the word's first and last tokens go to
 * `*out_start` and `*out_end`. */
sx_status_t share_span(sx_text_token_t* first, sx_text_token_t* last, sx_text_token_t** out_start,
                       sx_text_token_t** out_end) {
  if (run_length(first, last) < 0) {
    SX_PUSH(SX_ERR_OUT_OF_RANGE);
    return SX_STATUS_INVALID_ARGUMENT;
  }
  /* Reach out to the whole runs at both ends: pieces of a run cut through
   * are part of the word. */
  sx_text_token_t* start = first;
  while (continues_run(start)) start = start->prev;
  sx_text_token_t* end = last;
  while (end->next != NULL && continues_run(end->next)) end = end->next;
  *out_start = start;
  *out_end = end;
  /* Pieces of one run already share the text the span would be: only
   * their numbers change, and the run's text is not copied again for each
   * word made of its pieces. */
  bool one_run = start->source_text != NULL;
  for (const sx_text_token_t* t = start; one_run && t != end; t = t->next) {
    // Pointers are compared here, not contents: equal texts held in separate blocks take the
    // longer path below and end up in one block.
    one_run = t->next->pieces_before >= 1 && t->next->source_text == start->source_text;
  }
  if (one_run) {
    number_pieces(start, end);
    return SX_STATUS_SUCCESS;
  }
  char* span = NULL;
  sx_status_t status = sx_text_token_span_source(start, end, &span);
  if (status != SX_STATUS_SUCCESS) return status;
  /* The one copy is made before any token changes, so a failure leaves the
   * list as it was. */
  char* shared = sx_text_source_create(span, strlen(span));
  free(span);
  if (shared == NULL) return sx_text_report_out_of_memory();
  // Every token takes its own hold, and the creator's is dropped after the loop. For three tokens
  // the count goes from 1 to 4 and then to 3.
  for (sx_text_token_t* t = start;; t = t->next) {
    sx_text_source_release(t->source_text);
    t->source_text = sx_text_source_hold(shared);
    if (t == end) break;
  }
  sx_text_source_release(shared);
  number_pieces(start, end);
  return SX_STATUS_SUCCESS;
}

}  // namespace

sx_status_t sx_text_token_list_share_span(sx_text_token_t* first, sx_text_token_t* last) {
  sx_text_token_t* start = NULL;
  sx_text_token_t* end = NULL;
  return share_span(first, last, &start, &end);
}

sx_status_t sx_text_token_list_join(sx_text_token_list_t* list, const char* text,
                                    sx_text_token_t* first, sx_text_token_t* last,
                                    sx_text_token_t** out_token) {
  *out_token = NULL;
  if (run_length(first, last) < 0) {
    SX_PUSH(SX_ERR_OUT_OF_RANGE);
    return SX_STATUS_INVALID_ARGUMENT;
  }
  // Allocated before share_span, which rewrites sources and counters and is not undone afterwards.
  // The copy also lets `text` point into a token freed below.
  char* new_text = sx_text_strdup(text);
  if (new_text == NULL) return sx_text_report_out_of_memory();
  sx_text_token_t* start = NULL;
  sx_text_token_t* end = NULL;
  sx_status_t status = share_span(first, last, &start, &end);
  if (status != SX_STATUS_SUCCESS) {
    free(new_text);
    return status;
  }
  free(last->text);
  last->text = new_text;
  // If the word began at `first`, the numbering below has to start at `last`, the token that
  // remains. Joining B to D among pieces A B C D E leaves A, D and E, numbered 0/2, 1/1 and 2/0.
  free_run(list, first, last);
  /* The word's pieces are numbered again without the freed tokens. */
  number_pieces(start == first ? last : start, end);
  *out_token = last;
  return SX_STATUS_SUCCESS;
}

sx_status_t sx_text_token_normalize_upper(sx_text_token_t* token) {
  char* copy = sx_text_strdup(token->text);
  if (copy == NULL) return sx_text_report_out_of_memory();
  free(token->normalized_text);
  // The token owns the copy before it is upper-cased in place, so the failure path has nothing to
  // free.
  token->normalized_text = copy;
  sx_status_t status = sx_text_upper_inplace(copy);
  if (status != SX_STATUS_SUCCESS) {
    SX_PUSH_TAG("25590ac");
    return status;
  }
  return SX_STATUS_SUCCESS;
}

sx_status_t sx_text_token_join_source(sx_text_token_t* token, const char* text, size_t n, bool in_front) {
  const char* own = token->source_text != NULL ? token->source_text : token->text;
  const size_t m = strlen(own);
  // A new block is built rather than the old one changed, because other pieces may hold the old
  // text and must keep it as it is.
  char* both = source_alloc(n + m);
  if (both == NULL) return sx_text_report_out_of_memory();
  if (in_front) {
    memcpy(both, text, n);
    // m + 1 brings the NUL of `own` along; the other branch ends with `text`, which need not have
    // one at n, and writes its own.
    memcpy(both + n, own, m + 1);
  } else {
    memcpy(both, own, m);
    memcpy(both + m, text, n);
    both[m + n] = '\0';
  }
  // `own` may point into this block, so it is released only after its bytes have been copied.
  sx_text_source_release(token->source_text);
  token->source_text = both;
  return SX_STATUS_SUCCESS;
}

namespace {

bool all_dashes(const char* text) {
  // The loop finds nothing wrong with an empty text, so without this test empty tokens would be
  // dropped as dashes.
  if (text[0] == '\0') return false;
  for (const char* p = text; *p != '\0'; ++p) {
    if (*p != '-') return false;
  }
  return true;
}

// The space before a dash set apart by spaces keeps the dash as it was
// written after its own text, so that a word joined across the space (10 -
// 20 read as one range) still covers the text as written. Out of memory:
// 200, status 1, with the space as it was.
sx_status_t keep_written_dash(sx_text_token_t* space, const sx_text_token_t* dash) {
  const char* written = dash->source_text != NULL ? dash->source_text : dash->text;
  return sx_text_token_join_source(space, written, strlen(written), false);
}

// A custom pronunciation stays whatever its word: its phonemes are what the
// caller asked to hear.
sx_status_t drop_dash_tokens(sx_text_token_list_t* list, bool keep_range_dash) {
  sx_text_token_t* t = list->head;
  while (t != NULL) {
    sx_text_token_t* next = t->next;
    if (sx_text_token_is_dash(t) && !(keep_range_dash && t->type == SX_TEXT_TOKEN_TYPE_RANGE_DASH)) {
      sx_text_token_t* prev = t->prev;
      if (prev != NULL && (prev->kind == SX_TEXT_TOKEN_KIND_SEPARATOR || strcmp(prev->text, " ") == 0)) {
        // The written form is read from `t`, so this comes before `t` is freed. In "10 - 20" the
        // space's source grows from " " to " -", and a span across the words still contains the
        // dash. On failure `t` stays in the list.
        sx_status_t status = keep_written_dash(prev, t);
        if (status != SX_STATUS_SUCCESS) return status;
      }
      /* The space after a dash glued to the token before it ("네!- 12")
       * now follows that token, as if the dash had not been written. */
      if (t->space_follows && prev != NULL && prev->kind != SX_TEXT_TOKEN_KIND_SEPARATOR) {
        prev->space_follows = 1;
      }
      sx_text_token_list_unlink(list, t);
      sx_text_token_free(t);
    }
    t = next;
  }
  return SX_STATUS_SUCCESS;
}

}  // namespace

bool sx_text_token_is_dash(const sx_text_token_t* token) {
  return token->kind != SX_TEXT_TOKEN_KIND_CUSTOM && all_dashes(token->text);
}

sx_status_t sx_text_token_list_drop_dashes(sx_text_token_list_t* list) { return drop_dash_tokens(list, false); }

// Only the type spares a dash, so range dashes must be classified before this call; one still of
// type NONE is removed like the others.
sx_status_t sx_text_token_list_drop_hyphens(sx_text_token_list_t* list) { return drop_dash_tokens(list, true); }
