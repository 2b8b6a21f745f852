/* Portuguese number writers. The word writers append to a word buffer (one
 * space before each word the buffer already holds) and are what the
 * verbaliser rules use; the sx_norm_pt_* entries give them the two-pass
 * contract of the number writers (a measuring call, then a writing call of
 * exactly the measured length). Gender 2 (SX_TEXT_GENDER_FEMININE) selects
 * the feminine forms; any other value the masculine ones. */
#ifndef SX_TEXT_NORMALIZERS_PT_PT_NUMBERS_H
#define SX_TEXT_NORMALIZERS_PT_PT_NUMBERS_H

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#include "sx_vesk.h"
#include "text/normalizers/buffer.h"
#include "text/token.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Cardinal of the n bytes at `digits`. Up to fifteen nines, without a
 * leading "0" and not in digit mode: the number (VINTE E UM, CEM, CENTO E
 * UM, MIL E CEM, DOIS MIL MILHÕES E CINCO MIL, UM BILHÃO), the gender
 * applying to the thousands and the last group (DUAS MIL, DUZENTAS; but
 * DOIS MILHÕES). Otherwise each digit's word (ZERO CINCO). */
void sx_norm_pt_write_cardinal(sx_norm_buffer_t* out, const char* digits, size_t n,
                               int32_t gender, bool digit_mode);

/* Ordinal of the n digits at `digits` (up to fifteen nines, else read as
 * digits): DÉCIMO PRIMEIRO, DUCENTÉSIMO QUINTO, SEGUNDO MILÉSIMO, MILÉSIMO
 * MILIONÉSIMO; a lone 1 before a scale word is not read (MILÉSIMO,
 * MILIONÉSIMO). Feminine: every word ends in A. */
void sx_norm_pt_write_ordinal(sx_norm_buffer_t* out, const char* digits, size_t n,
                              int32_t gender);

/* Money reading of an amount text ("1,05€", "$5", "-1,01€") with currency
 * row `row` of sx_norm_pt_currency_signs: MENOS for a negative text, the
 * first digit run in `gender`, the currency word (singular for "1"), then
 * E, the cents (one leading "0" dropped; none when they are 0) and the
 * minor word (singular for "1"). A text without digits or a row outside
 * the table writes nothing. */
void sx_norm_pt_write_money(sx_norm_buffer_t* out, const char* text, int32_t row,
                            int32_t gender);

/* Two-pass cardinal (the gender read through `gender`, NULL: masculine):
 * measure adds to *length the bytes of the words, each with its following
 * space; write allocates *length + 1 bytes into *out (caller frees). */
sx_status_t sx_norm_pt_cardinal(const char* digits, const int32_t* gender, int32_t* length,
                                bool digit_mode, bool measure, char** out);

/* Two-pass ordinal, in the same way. */
sx_status_t sx_norm_pt_ordinal(const char* digits, const int32_t* gender, int32_t* length,
                               bool measure, char** out);

/* Each digit of `text` read as its word, into a caller's buffer: measure
 * stores the byte length in *length; write fills `buffer` (*length + 1
 * bytes). */
sx_status_t sx_norm_pt_digits(const char* text, bool measure, int32_t* length, char* buffer);

/* The normalised text of a money token (type 24) and of a negative money
 * token (type 26); any other type is left alone. Failures: 200, status 1,
 * with the writers' tags then "40df085" / "e81f9a9". */
sx_status_t sx_norm_pt_money(sx_text_token_t* token);
sx_status_t sx_norm_pt_negative_money(sx_text_token_t* token);

#ifdef __cplusplus
}
#endif

#endif /* SX_TEXT_NORMALIZERS_PT_PT_NUMBERS_H */
