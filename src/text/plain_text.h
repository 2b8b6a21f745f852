/* Text as people paste it, read in its plain form before any rule looks at
 * it. One-shot synthesis maps the whole request (sx_text_plain_text), the
 * stream each character as it comes (sx_text_plain_character), so both read
 * the same text alike:
 *   - the Unicode space separators (U+00A0, U+1680, U+2000-U+200A, U+202F,
 *     U+205F, U+3000) and a tab read as " ";
 *   - a carriage return reads as a line feed, and a line feed right after
 *     one is left out: CR LF is one line end, and so is a CR alone;
 *   - the invisible format characters (U+00AD soft hyphen, U+200B, U+200C,
 *     U+200D, U+2060, U+FEFF) and the direction and isolate marks (U+200E,
 *     U+200F, U+202A-U+202E, U+2066-U+2069) are left out;
 *   - the hyphens U+2010 and U+2011 read as "-", the line and paragraph
 *     separators U+2028 and U+2029 as a line feed;
 *   - a typographic quote or bracket that the language does not accept
 *     reads as the ASCII quote every language has: "„ « » 《 》 『 』" as
 *     '"', "‚ ‹ › 〈 〉 「 」" as "'" (but "‚", which only opens a quote,
 *     as "‘" where the language has that);
 *   - the language's own plain forms (its profile's `plain_forms`).
 * Every other character is copied; whether the language can speak it is
 * the input check's to say. */
#ifndef SX_TEXT_PLAIN_TEXT_H
#define SX_TEXT_PLAIN_TEXT_H

#include <stddef.h>
#include <stdint.h>

#include "sx_vesk.h"
#include "text/language.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Most bytes the plain form of one character takes. */
#define SX_TEXT_PLAIN_CHARACTER_MAX 4

/* The plain form of the well-formed character of `length` bytes at
 * `character`: written to `out` (SX_TEXT_PLAIN_CHARACTER_MAX bytes, no
 * terminator), its byte length in *out_length (0: the character is left
 * out). `after_cr` carries whether the character before was a carriage
 * return, from one call to the next (start with 0). A failure of the
 * language's character test passes its status up with 310 "4f1f6b1". */
sx_status_t sx_text_plain_character(sx_text_language_t language, const char* character, int32_t length,
                                    uint8_t* after_cr, char* out, int32_t* out_length);

/* The plain form of a whole text: a new string (the caller's, free()) in
 * *out_text. The phonemes of a custom pronunciation ("{word|PH1 PH2}") are
 * copied as written. `out_origins` (may be NULL) receives a new array (the
 * caller's, free()) of two entries per byte of the plain text: the start
 * and the end, in `text`, of the character the byte stands for. A byte that
 * begins no character: 310 "88ddee3", status 3; allocation: 200, status 1;
 * the character test's failure as for sx_text_plain_character. Nothing is
 * handed out on failure. */
sx_status_t sx_text_plain_text(sx_text_language_t language, const char* text, char** out_text,
                               int32_t** out_origins);

/* Finds pieces of a plain text in the text it was made from, one after the
 * other: the words of a request in order, to name them as the caller wrote
 * them. */
typedef struct sx_text_plain_finder_t {
  const char* written;     /* the caller's text */
  const char* plain;       /* its plain form */
  const int32_t* origins;  /* as sx_text_plain_text hands them out */
  size_t cursor;           /* where the next piece is looked for */
  size_t last;             /* where the last piece found began */
} sx_text_plain_finder_t;

/* The caller's bytes of the next occurrence of `piece` in the plain text,
 * looked for from the end of the piece found before (else from its start),
 * as a new string (the caller's, free()); *out_written is NULL when the
 * piece is not there (nothing moves). With `skip_group` the next piece is
 * looked for after the "}" that follows this one (the word of a custom
 * pronunciation is followed by its phonemes). Out of memory: 200, status 1. */
sx_status_t sx_text_plain_find(sx_text_plain_finder_t* finder, const char* piece, int skip_group,
                               char** out_written);

#ifdef __cplusplus
}
#endif

#endif /* SX_TEXT_PLAIN_TEXT_H */
