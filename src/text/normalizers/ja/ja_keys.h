/* The Japanese classifier's key tables: the texts a rule looks up, whose row
 * becomes a token's word-table index. The verbaliser's word tables are
 * parallel to them (a row of a key table is the row of its reading; the
 * row counts are in ja_words.h). */
#ifndef SX_TEXT_NORMALIZERS_JA_JA_KEYS_H
#define SX_TEXT_NORMALIZERS_JA_JA_KEYS_H

#include "text/normalizers/ja/ja_words.h"
#include "text/normalizers/tables.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Month numbers "1" to "12", then "01" to "09" (so "01" is row 12). */
extern const char* const sx_norm_ja_month_numbers[SX_NORM_JA_MONTH_COUNT];

/* Day numbers "1" to "31", then "01" to "09" (the rows of a date's day). */
extern const char* const sx_norm_ja_hour_numbers[SX_NORM_JA_DAY_COUNT];

/* The spelling alphabet: "A" to "Z" (rows 0 to 25), "0" to "9" (26 to 35). */
extern const char* const sx_norm_ja_spell_alphabet[SX_NORM_JA_LETTER_COUNT];

/* The domain words Japanese reads: the first 20 rows of the shared domain
 * table, "COM" to "CAT". */
extern const char* const* const sx_norm_ja_domains;

#ifdef __cplusplus
}
#endif

#endif /* SX_TEXT_NORMALIZERS_JA_JA_KEYS_H */
