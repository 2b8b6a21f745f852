/* French number writers over a word buffer (one space before each word the
 * buffer already holds). The verbaliser rules use these; the sx_norm_fr_*
 * entries of fr.h keep the writers' two-pass and allocating contracts. A
 * writer given no digits says nothing. */
#ifndef SX_TEXT_NORMALIZERS_FR_FR_NUMBERS_H
#define SX_TEXT_NORMALIZERS_FR_FR_NUMBERS_H

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#include "text/normalizers/buffer.h"
#include "text/normalizers/engine.h"

/* Cardinal of the n bytes at `digits`. Up to fifteen nines, no leading "0",
 * not digit mode: the number (VINGT ET UN, SOIXANTE-DOUZE, QUATRE-VINGTS,
 * DEUX CENTS MILLIONS; UNE for gender 2 in the units and thousands groups).
 * Otherwise digit by digit (ZÉRO, UN or UNE, DEUX, ...). */
void sx_norm_fr_write_cardinal(sx_norm_buffer_t* out, const char* digits, size_t n,
                               int32_t gender, bool digit_mode, bool invariable);

/* Ordinal of the n digits at `digits`: the last element of the invariable
 * cardinal made ordinal (PREMIER / PREMIÈRE alone, UNIÈME after other
 * words; a lone UN before the last word dropped). False, nothing written,
 * when the digits are no readable number (a leading "0" with more digits,
 * above fifteen nines, none). */
bool sx_norm_fr_write_ordinal(sx_norm_buffer_t* out, const char* digits, size_t n,
                              int32_t gender);

/* Money reading of an amount text ("12,50€", "€5", "-5€") with currency row
 * `row`, in the words of `romance` (fr.h): its negative word for a negative
 * one, the amount (in `gender`, with the short form), the major word
 * (singular for "1"), then the cents word, the cents (one leading "0"
 * dropped, none when only zeros) and the minor word; no amount but
 * cents: the cents and the minor word alone. A whole number of millions
 * takes the language's joining word (`money`) before the major word. */
struct sx_norm_romance_t;
void sx_norm_fr_write_money(const struct sx_norm_romance_t* romance, const sx_norm_money_t* money,
                            sx_norm_buffer_t* out, const char* text, int32_t row, int32_t gender);

#endif /* SX_TEXT_NORMALIZERS_FR_FR_NUMBERS_H */
