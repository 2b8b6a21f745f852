/* Tokens and token lists: the doubly linked list that every stage of the
 * text front end passes along (tokeniser, classifiers, verbalisers,
 * re-tokeniser, phonemiser, alignments).
 *
 * Every operation returns an sx_status_t unless noted; on failure it pushes
 * its error (base/error.h) and leaves its outputs unset. */
#ifndef SX_TEXT_TOKEN_H
#define SX_TEXT_TOKEN_H

#include <stddef.h>
#include <stdint.h>

#include "sx_vesk.h"

#ifdef __cplusplus
extern "C" {
#endif

/* How the phonemiser sounds a token. */
typedef enum sx_text_token_kind_t {
  SX_TEXT_TOKEN_KIND_WORD = 0,      /* lexicon, else the grapheme-to-phoneme network */
  SX_TEXT_TOKEN_KIND_CUSTOM = 1,    /* custom_phonemes are used unchanged */
  SX_TEXT_TOKEN_KIND_SYMBOL = 2,    /* the text is itself a symbol of the model (punctuation) */
  SX_TEXT_TOKEN_KIND_SEPARATOR = 3, /* a single space; removed before phonemisation */
  SX_TEXT_TOKEN_KIND_SPELL = 4      /* spelled letter by letter */
} sx_text_token_kind_t;

/* Token types 0-6 mean the same in every language; higher values are
 * numbered by each language's classifier. */
typedef enum sx_text_token_type_t {
  SX_TEXT_TOKEN_TYPE_NONE = 0,              /* not yet classified */
  SX_TEXT_TOKEN_TYPE_WORD = 1,              /* only word characters of the language */
  SX_TEXT_TOKEN_TYPE_CUSTOM = 2,            /* custom pronunciation */
  SX_TEXT_TOKEN_TYPE_PUNCTUATION = 3,       /* sentence or phrase punctuation */
  SX_TEXT_TOKEN_TYPE_CARDINAL = 4,          /* all digits */
  SX_TEXT_TOKEN_TYPE_NEGATIVE_CARDINAL = 5, /* "-" followed by digits */
  SX_TEXT_TOKEN_TYPE_RANGE_DASH = 6         /* dash between two numbers */
} sx_text_token_type_t;

/* Agreement class of a token (gender field). */
enum {
  SX_TEXT_GENDER_NONE = 0,
  SX_TEXT_GENDER_FEMININE = 2,
  SX_TEXT_GENDER_MASCULINE = 3
};

/* One token, allocated zero-filled. Every string is NUL-terminated UTF-8
 * owned by the token, except source_text: the pieces cut from one source run
 * hold one shared copy of it (sx_text_source_* below), so a run cut into
 * many pieces keeps its text once and its pieces compare as one run by the
 * pointer. */
typedef struct sx_text_token_t {
  char* text;            /* current written form; never NULL */
  char* source_text;     /* text of the source run it was cut from, shared by all its
                          * pieces; set only through the sx_text_source_* calls */
  char* normalized_text; /* spoken words written by a verbaliser, or NULL */
  char* reading;         /* Japanese reading (katakana), or NULL */
  int32_t type;          /* sx_text_token_type_t or a language's own type */
  int32_t kind;          /* sx_text_token_kind_t */
  int32_t pieces_after;  /* following tokens cut from the same source run */
  int32_t pieces_before; /* preceding tokens cut from the same source run */
  int32_t word_index;    /* row of a word table chosen by a rule; -1 when none (a
                          * normaliser's own marks below -1: normalizers/engine.h) */
  char* custom_phonemes; /* space-separated phoneme names, or NULL */
  uint8_t phrase_end;    /* the stream ended a phrase at this token */
  uint8_t space_follows; /* a space followed the token in the input */
  uint8_t noun_mark;     /* noun whose gender governs the numbers before it */
  uint8_t short_form;    /* number spoken in its short form */
  int32_t gender;        /* SX_TEXT_GENDER_* */
  uint8_t dash_follows;  /* "-", U+2212, U+2013 or U+2012 followed the token (a space
                          * token: the dash after the run of spaces) */
  struct sx_text_token_t* next;
  struct sx_text_token_t* prev;
} sx_text_token_t;

/* A list owns its tokens; an empty list has count 0 and no head or tail. */
typedef struct sx_text_token_list_t {
  int32_t count;
  sx_text_token_t* head;
  sx_text_token_t* tail;
} sx_text_token_list_t;

/* Pushes 200 "Failed to allocate, out of memory." and returns status 1. */
sx_status_t sx_text_report_out_of_memory(void);

/* Shared source texts: a NUL-terminated copy that counts its holders and is
 * freed with the last of them. A new one holds a copy of the first `n`
 * bytes of `text`, held once (NULL when memory runs out, with nothing
 * pushed). */
char* sx_text_source_create(const char* text, size_t n);

/* One more holder of `source` (NULL stays NULL); it never fails. */
char* sx_text_source_hold(char* source);

/* Drops one holder; the last frees it. Accepts NULL. */
void sx_text_source_release(char* source);

/* The token's source text becomes a new copy of the first `n` bytes of
 * `text`. Out of memory: 200, status 1, with the token as it was. */
sx_status_t sx_text_token_set_source(sx_text_token_t* token, const char* text, size_t n);

/* The token's source text becomes the one `from` holds (none when `from`
 * has none). `from` may be any token, the same one too; it never fails. */
void sx_text_token_share_source(sx_text_token_t* token, const sx_text_token_t* from);

/* Frees the token's strings and the token. Accepts NULL. Does not unlink. */
void sx_text_token_free(sx_text_token_t* token);

/* Frees every token and the list record. Accepts NULL. */
void sx_text_token_list_free(sx_text_token_list_t* list);

/* A new empty list (200, status 1 when memory runs out). */
sx_status_t sx_text_token_list_create(sx_text_token_list_t** out_list);

/* Links an unlinked token at the end of the list; count += 1. */
void sx_text_token_list_append(sx_text_token_list_t* list, sx_text_token_t* token);

/* Links an unlinked token right after `after` (NULL: at the front). */
void sx_text_token_list_insert_after(sx_text_token_list_t* list, sx_text_token_t* after,
                                     sx_text_token_t* token);

/* Unlinks a listed token (count -= 1) without freeing it. */
void sx_text_token_list_unlink(sx_text_token_list_t* list, sx_text_token_t* token);

/* Moves every token of `from` to the end of `list` and leaves `from` empty
 * (the record itself stays the caller's). */
void sx_text_token_list_move_all(sx_text_token_list_t* list, sx_text_token_list_t* from);

/* A token from the byte range start..end (both inclusive) of `text`.
 * custom clear: text and source_text are copies of the range. custom set:
 * the range holds a custom-pronunciation group with "{" at start and its
 * "}" at end + 1; text and source_text become the word, custom_phonemes the
 * phoneme string. A malformed group: 544, then 310 "d50f0b4", status 3. A
 * range outside the text: 111, status 3. kind: SYMBOL with `symbol`, else
 * CUSTOM with `custom`, else WORD; type 0; word_index -1. */
sx_status_t sx_text_token_create(int32_t start, int32_t end, const char* text, int symbol,
                                 int custom, uint8_t space_follows, sx_text_token_t** out_token);

/* Deep copy of the strings (the source text is shared) and of type, kind, the piece counters,
 * word_index, phrase_end and space_follows; noun_mark, short_form, gender and
 * dash_follows start clear; unlinked. */
sx_status_t sx_text_token_copy(const sx_text_token_t* token, sx_text_token_t** out_copy);

/* Cuts a listed token at byte `offset`: the token keeps the head, a copy
 * linked after it takes the tail; piece counters of the run are updated. An
 * offset outside 0..length-1: 111, status 3. A failed split leaves the list
 * unchanged. */
sx_status_t sx_text_token_split(int32_t offset, sx_text_token_t* token,
                                sx_text_token_list_t* list);

/* sx_text_token_split at offset 1; a text shorter than 2 bytes: 111,
 * status 3. */
sx_status_t sx_text_token_split_first(sx_text_token_t* token, sx_text_token_list_t* list);

/* Joins the first `n` bytes of `text` to the token's source text (its text
 * where it has none): in front of it where `in_front`, else after it. Out
 * of memory: 200, status 1, with the token as it was. */
sx_status_t sx_text_token_join_source(sx_text_token_t* token, const char* text, size_t n, bool in_front);

/* Replaces the token held in `*slot` by all tokens of `replacement`, frees
 * it and sets `*slot` to the first inserted token. The tokens move into
 * `list`; `replacement` is left empty and its record stays the caller's.
 * When the token before is a piece with pieces after it, the new tokens'
 * counters carry on from it; when the token is a later piece of a source
 * run and every new token has its source text, the whole run is numbered
 * again, so it stays one written word. An empty replacement: 111, status
 * 3, nothing changed. */
sx_status_t sx_text_token_list_replace(sx_text_token_list_t* list, sx_text_token_t** slot,
                                       sx_text_token_list_t* replacement);

/* A new list of deep copies of the tokens from `first` up to, not including,
 * `stop` (NULL: to the end). Failures: list record 200 then 310 "dd2160b";
 * a copy 310 "9120525". */
sx_status_t sx_text_token_list_copy_range(const sx_text_token_t* first,
                                          const sx_text_token_t* stop,
                                          sx_text_token_list_t** out_list);

/* Flag 1 when the token after `token` exists and its text begins with the
 * same character as `string`. A bad first character in either: 310
 * "88ddee3", status 3. */
sx_status_t sx_text_token_next_starts_with(const sx_text_token_t* token, const char* string,
                                           int* out_flag);

/* Merges the run first..last into `last`: it takes copies of `text` and
 * `source_text`; the tokens before it are freed (c of them); the
 * pieces_before of `last` and of the next last->pieces_after tokens drop by
 * c, never below 0 (the walk stops at the end of the list). `last` must
 * follow `first` in the list (else 111, status 3). */
sx_status_t sx_text_token_list_merge(sx_text_token_list_t* list, const char* text,
                                     const char* source_text, sx_text_token_t* first,
                                     sx_text_token_t* last, sx_text_token_t** out_token);

/* 1 when `token` is a later piece of the source run of the token before it:
 * it counts pieces before it and has that token's source text (the same
 * shared copy, or an equal one). */
int sx_text_token_continues_run(const sx_text_token_t* token);

/* The written text that the tokens first..last cover: the source text of
 * each source run they touch, once, in order (a token continues the run of
 * the token before it when it counts pieces before it and shares its source
 * text; separator tokens are runs of their own, so the spaces between words
 * are kept). `last` must follow `first` (else 111, status 3). */
sx_status_t sx_text_token_span_source(const sx_text_token_t* first, const sx_text_token_t* last,
                                      char** out_source);

/* Makes first..last one written word: they and the other pieces of the
 * source runs they cut through take the span those runs cover
 * (sx_text_token_span_source) as their source text and are numbered as its
 * pieces. Out of memory: 200, status 1, nothing changed. */
sx_status_t sx_text_token_list_share_span(sx_text_token_t* first, sx_text_token_t* last);

/* Merges the run first..last into `last`, which takes a copy of `text`; its
 * source text becomes the span of written text the run covers, each source
 * run once, and it stays one word with the pieces of runs the join cuts
 * through (sx_text_token_list_share_span). Failures as for merge; a failed
 * join changes nothing. */
sx_status_t sx_text_token_list_join(sx_text_token_list_t* list, const char* text,
                                    sx_text_token_t* first, sx_text_token_t* last,
                                    sx_text_token_t** out_token);

/* normalized_text becomes an upper-cased copy of text. Upper-casing failure:
 * 310 "25590ac", its status (the copy stays set). */
sx_status_t sx_text_token_normalize_upper(sx_text_token_t* token);

/* Whether the dash drops below remove the token: its text is one or more
 * "-" only and it is no custom pronunciation. */
bool sx_text_token_is_dash(const sx_text_token_t* token);

/* Removes and frees every token whose text is one or more "-" only; a custom
 * pronunciation stays. A space after a removed dash passes to the token
 * before it; a separator before it keeps the dash as written at the end of
 * its source text (" –"), so that no written text is lost to a word joined
 * across them. Out of memory: 200, status 1, with the dashes before the
 * failing one dropped. */
sx_status_t sx_text_token_list_drop_dashes(sx_text_token_list_t* list);

/* The same, except that tokens of type SX_TEXT_TOKEN_TYPE_RANGE_DASH stay. */
sx_status_t sx_text_token_list_drop_hyphens(sx_text_token_list_t* list);

#ifdef __cplusplus
}
#endif

#endif /* SX_TEXT_TOKEN_H */
