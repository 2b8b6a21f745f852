/* Italian number writers. The sx_norm_it_write_* functions append to a word
 * buffer and are what the verbaliser rules use; the entries below them keep
 * the writers' two-pass and allocating contracts. */
#ifndef SX_TEXT_NORMALIZERS_IT_IT_NUMBERS_H
#define SX_TEXT_NORMALIZERS_IT_IT_NUMBERS_H

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#include "sx_vesk.h"
#include "text/normalizers/buffer.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Appends (without a space before) the cardinal words of the n digits at
 * `digits`. Up to fifteen nines without a leading "0", not digit mode: the
 * number, its groups joined without spaces up to the thousands (CENTOTRÉ,
 * DUEMILAVENTITRÉ, CENTOUNOMILA) and the larger scales as words of their
 * own (UN MILIONE, TRE MILIONI CINQUEMILA). Otherwise every digit as its
 * word, one space between them (ZERO CINQUE). No digits: nothing. */
void sx_norm_it_write_cardinal(sx_norm_buffer_t* out, const char* digits, size_t n,
                               bool digit_mode);

/* Appends the ordinal words of `digits` (masculine, or feminine): ZERO to
 * DECIMO and MILLESIMO, MILIONESIMO, MILIARDESIMO, BILIONESIMO by table,
 * otherwise the cardinal without its last vowel (SEI and a final TRÉ kept,
 * as TRE) and ESIMO / ESIMA. False, nothing written, for no digits, a
 * leading "0" before more digits, a non-digit, or more than fifteen nines. */
bool sx_norm_it_write_ordinal(sx_norm_buffer_t* out, const char* digits, size_t n,
                              bool feminine);

/* Two-pass cardinal of a digit string: with `measure` it adds the bytes the
 * words need to *length and hands out nothing; without, it allocates
 * *length + 1 bytes into *out (freed and cleared on entry). */
sx_status_t sx_norm_it_cardinal(const char* digits, int32_t* length, bool digit_mode, bool measure,
                                char** out);

/* Both passes of sx_norm_it_cardinal: the words in *out (caller frees).
 * Failure: the writer's entries, then 310 "443d6e8". */
sx_status_t sx_norm_it_cardinal_alloc(const char* digits, bool digit_mode, char** out);

/* Digit reading into a caller's buffer: every byte of `text` that is a digit
 * gives its word, and every byte but the last is followed by a space. With
 * `measure` only *length is set; without, `buffer` (*length + 1 bytes) is
 * filled. */
sx_status_t sx_norm_it_digits(const char* text, bool measure, int32_t* length, char* buffer);

/* Ordinal words of digits followed by "°" or "º" (feminine: "ª") into *out
 * (caller frees). A text without its sign, or digits that no ordinal reads,
 * give success and no text (*out NULL). */
sx_status_t sx_norm_it_ordinal(const char* text, char** out);
sx_status_t sx_norm_it_ordinal_feminine(const char* text, char** out);

#ifdef __cplusplus
}
#endif

#endif /* SX_TEXT_NORMALIZERS_IT_IT_NUMBERS_H */
