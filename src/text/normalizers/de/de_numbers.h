/* German number writers: cardinal, digit reading, ordinal, year and money.
 *
 * The *_words functions append their words to a buffer (one space before
 * each word the buffer already follows) and are what the verbaliser rules
 * use; the sx_norm_de_* entry points below them keep the writers' two-pass
 * or allocating contracts. A writer with nothing to say produces an empty
 * text; a writer given no digits says nothing. */
#ifndef SX_TEXT_NORMALIZERS_DE_DE_NUMBERS_H
#define SX_TEXT_NORMALIZERS_DE_DE_NUMBERS_H

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#include "sx_vesk.h"
#include "text/normalizers/buffer.h"
#include "text/normalizers/de/de_tables.h"
#include "text/token.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Cardinal of the n bytes at `digits`. Below a million a number is one
 * compound word (EINUNDZWANZIG, EINTAUSENDZWEIHUNDERT); TAUSEND is followed
 * by a space only when the rest is 100000 or more; higher scales read EINE
 * MILLION, ZWEI MILLIONEN. Digit mode, a leading "0", a byte that is no
 * digit or a value above fifteen nines: digit by digit (NULL, EINS, ...). */
void sx_norm_de_cardinal_words(sx_norm_buffer_t* out, const char* digits, size_t n,
                               bool digit_mode);

/* "1" as the counted word before a noun: EINE for a feminine noun, else
 * EIN; any other amount as the cardinal. */
void sx_norm_de_amount_words(sx_norm_buffer_t* out, const char* digits, size_t n, bool feminine);

/* Ordinal of the n digits at `digits` with the ending of `ending_row` (one
 * of the SX_NORM_DE_ENDINGS_* rows) and `gender`: DRITTER, DRITTE, DRITTES,
 * DRITTEN. A number with a leading "0" after its first digit, or above
 * fifteen nines, reads its digits one by one, so that it is never silent. */
void sx_norm_de_ordinal_words(sx_norm_buffer_t* out, const char* digits, size_t n,
                              int32_t ending_row, sx_norm_de_gender_t gender);

/* Year reading: 1001 to 1999 as NEUNZEHNHUNDERTVIERUNDACHTZIG, otherwise the
 * cardinal. A text starting with "-" says nothing. */
void sx_norm_de_year_words(sx_norm_buffer_t* out, const char* text);

/* Money reading of an amount text such as "5,50€" or "-5€" with the currency
 * row `row`: the amount (EIN or EINE for "1"), the major word (its plural
 * column for any amount but "1"), then UND, the cents and the minor word;
 * cents of only zeros are not read, one leading "0" of the cents is dropped.
 * `negative` puts MINUS first. A row outside the table reads the numbers. */
void sx_norm_de_money_words(sx_norm_buffer_t* out, const char* text, int32_t row, bool negative);

/* Ending row chosen by the word before `number` (one separator skipped),
 * upper-cased: the article table's row, else SX_NORM_DE_ENDINGS_NONE; DER,
 * DIESER or JEDER after a preposition takes the dative row (in der 2.
 * Runde). Always succeeds. */
sx_status_t sx_norm_de_ending_row(const sx_text_token_t* number, int32_t* row);

/* Two-pass cardinal: measure adds the needed bytes to *length; write
 * allocates *length + 1 bytes into *out (owned by the caller). */
sx_status_t sx_norm_de_cardinal(const char* digits, int32_t* length, bool digit_mode, bool measure,
                                char** out);

/* Two-pass digit reading into a caller buffer: measure stores the byte
 * length of the words in *length; write fills `buffer` (which holds
 * *length + 1 bytes) and its terminator. */
sx_status_t sx_norm_de_digits(const char* text, bool measure, int32_t* length, char* buffer);

/* Allocating ordinal of `digits` for the number token `token` (the word
 * before it chooses the ending row) and the ordinal type `type` (the gender
 * column; see sx_norm_de_type_gender). Owned by the caller, free(). */
sx_status_t sx_norm_de_ordinal(const sx_text_token_t* token, const char* digits, char** out,
                               int32_t type);

/* Allocating year reading of the token's text. */
sx_status_t sx_norm_de_year(const sx_text_token_t* token, char** out);

#ifdef __cplusplus
}
#endif

#endif /* SX_TEXT_NORMALIZERS_DE_DE_NUMBERS_H */
