/* Character-level services of the text front end: UTF-8 stepping,
 * upper-casing, typographic clean-up, Unicode spaces, full-width forms and
 * the dash test.
 *
 * Lead-byte rule: 0xxxxxxx begins a one-byte character, 110xxxxx two bytes,
 * 1110xxxx three, 11110xxx four. Any other byte begins no character, and so
 * does a lead byte whose continuation bytes would run past the end of the
 * text (the terminating NUL, or the explicit end of a range). Continuation
 * bytes are otherwise not examined, except by sx_text_utf8_checked_length,
 * which takes only well-formed UTF-8. Every loop over characters treats "no
 * character" as an error; none of them spins on it.
 *
 * Two-pass writers take (input, buffer, out length, measure flag): with
 * measure set they store the output's byte length without the terminator and
 * write nothing; with measure clear they write the output and a NUL into the
 * buffer, which must hold length + 1 bytes. */
#ifndef SX_TEXT_UTF8_H
#define SX_TEXT_UTF8_H

#include <stdint.h>

#include "sx_vesk.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Byte length (1-4) of the character at the front of the NUL-terminated
 * string `s`, or 0 when its first byte begins no character or the character
 * is cut short by the terminator. The terminator itself has length 1. */
int32_t sx_text_utf8_char_length(const char* s);

/* The same for a character that must end at or before `end`; 0 when `s` is
 * at or past `end`. Bytes at and after `end` are never read. */
int32_t sx_text_utf8_char_length_in(const char* s, const char* end);

/* Length by the lead byte alone (1-4, 0 for a byte that begins no
 * character), without looking at the following bytes. */
int32_t sx_text_utf8_lead_length(unsigned char lead);

/* Strict form of sx_text_utf8_char_length_in: the byte length (1-4) of the
 * well-formed character at `s` that ends at or before `end` (continuation
 * bytes 10xxxxxx, the shortest form, no surrogate U+D800-U+DFFF, nothing
 * above U+10FFFF), else 0. When it gives 0, `*out_incomplete` (may be NULL)
 * tells whether the bytes from `s` to `end` are the first bytes of a
 * well-formed character that more bytes after `end` could complete. */
int32_t sx_text_utf8_checked_length(const char* s, const char* end, int* out_incomplete);

/* Steps over the character at `p`: NULL when `p` is at or past `end`; `p`
 * itself ("no step") when the byte begins no character or the character
 * would cross `end`; else the position after the character. */
const char* sx_text_utf8_next(const char* p, const char* end);

/* Steps back to the lead byte of the character before `p`: NULL when `p` is
 * at or before `start`; else the nearest earlier position at or after `start`
 * that does not hold a continuation byte. */
const char* sx_text_utf8_prev(const char* p, const char* start);

/* Code point of the well-formed-by-lead-byte character of `length` bytes at
 * `s` (the continuation bits as they are). */
uint32_t sx_text_utf8_decode(const char* s, int32_t length);

/* Writes the upper-case form of the character at the front of `c` into
 * `out` (at least 4 bytes; no terminator) and its byte length, which is
 * always the input character's length. Status 3, no message, when the first
 * byte begins no character. */
sx_status_t sx_text_upper_char(const char* c, char* out, int32_t* out_length);

/* Upper-cases every character of `text` in place. A byte that begins no
 * character: 310 "88ddee3", status 3. */
sx_status_t sx_text_upper_inplace(char* text);

/* Writes the upper-cased characters of `text` into `buffer`, which is
 * zero-filled and holds at least strlen(text) + 1 bytes; no terminator is
 * written. Status 3, no message, for a byte that begins no character. */
sx_status_t sx_text_upper_copy(const char* text, char* buffer);

/* Two-pass writer of the typographic clean-up: curly single quotes to "'",
 * the fraction slash to "/", wave dashes to "~", en dash, figure dash and
 * minus sign to "-", capital sharp s to "ß", the Greek small mu to the
 * micro sign "µ". A byte that begins no
 * character: 310 "88ddee3", status 3. */
sx_status_t sx_text_normalize_typography(const char* text, char* buffer, int32_t* out_length,
                                         int measure);

/* Measure, zero-filled allocation and write of the typographic clean-up;
 * the new string is the caller's (free()). Failures of either pass: 310
 * "30ce4bb" and their status; allocation: 200, status 1. */
sx_status_t sx_text_normalize_typography_alloc(const char* text, char** out_text);

/* Two-pass writer that replaces each Unicode space U+2000-U+200A by one
 * ASCII space. A byte that begins no character: 310 "88ddee3", status 3. */
sx_status_t sx_text_normalize_spaces(const char* text, char* buffer, int32_t* out_length,
                                     int measure);

/* A new string (the caller's, free()) with the full-width forms U+FF01-FF5E
 * turned into ASCII 0x21-0x7E, U+FF64 into "," and U+301C into "~". A byte
 * that begins no character: 310 "88ddee3", status 3; allocation: 200,
 * status 1. */
sx_status_t sx_text_fullwidth_to_ascii(const char* text, char** out_text);

/* The ASCII character sx_text_fullwidth_to_ascii writes for code point
 * `cp`, or 0 when it keeps the character as it is. */
char sx_text_fullwidth_ascii(uint32_t cp);

/* Whether the character at byte `position` of `text` is "-", U+2212, U+2013
 * or U+2012 (the em dash is not). `position` must lie within the string or
 * on its terminator. A byte that begins no character: 310 "88ddee3",
 * status 3. */
sx_status_t sx_text_is_dash_at(int32_t position, const char* text, int* out_dash);

#ifdef __cplusplus
}
#endif

#endif /* SX_TEXT_UTF8_H */
