/* Spanish number writers over a word buffer (one space before each word the
 * buffer already holds). The verbaliser rules use these; the sx_norm_es_*
 * entries of es.h keep the writers' two-pass and allocating contracts. A
 * writer given no digits says nothing. */
#ifndef SX_TEXT_NORMALIZERS_ES_ES_NUMBERS_H
#define SX_TEXT_NORMALIZERS_ES_ES_NUMBERS_H

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#include "text/normalizers/buffer.h"

/* Cardinal of the n bytes at `digits`. Up to fifteen nines, no leading "0",
 * not digit mode: the number, with gender 2 feminine (UNA, VEINTIUNA,
 * DOSCIENTAS in the units and thousands groups) and the short form before a
 * noun (UN, VEINTIÚN; a 1 alone with gender 2 stays UNA); a final 1 of a
 * group that a scale word follows reads UN. Otherwise digit by digit (CERO,
 * UNO, DOS, ...). Returns whether the reading is one word up to 29. */
bool sx_norm_es_write_cardinal(sx_norm_buffer_t* out, const char* digits, size_t n,
                               int32_t gender, bool digit_mode, bool short_form);

/* Every digit of `text` read alone as a number in the gender (CERO, UNA
 * or UNO, DOS, ...); other characters are skipped. */
void sx_norm_es_write_digits(sx_norm_buffer_t* out, const char* text, int32_t gender);

/* Ordinal of the n digits at `digits` in the gender: from the last scale
 * word on every cardinal word made ordinal (Y dropped), the words before it
 * kept (a lone UN dropped): TRIGÉSIMO PRIMERO, DOS MILÉSIMO VIGÉSIMO
 * PRIMERO, MILLONÉSIMO. False, nothing written, when the digits are no
 * readable number (a leading "0" with more digits, above fifteen nines,
 * none). */
bool sx_norm_es_write_ordinal(sx_norm_buffer_t* out, const char* digits, size_t n,
                              int32_t gender);

/* Ordinal words of an ordinal text (digits and a two-letter suffix, or 1ER
 * and 3ER: PRIMER, TERCER); false, nothing written, when the number is not
 * spoken as an ordinal. */
bool sx_norm_es_write_ordinal_text(sx_norm_buffer_t* out, const char* text, int32_t gender);

#endif /* SX_TEXT_NORMALIZERS_ES_ES_NUMBERS_H */
