/* Kana readings to phoneme names.
 *
 * A reading is matched left to right against a fixed table of 478 keys of one
 * to three kana, always taking the longest key that the following characters
 * spell. Ideographs, small tsu and the long-vowel mark carry no sound and are
 * skipped; a kana that only lengthens the previous vowel ("かア") adds
 * nothing. */
#ifndef SX_TEXT_KANA_H
#define SX_TEXT_KANA_H

#include <stdint.h>

#include "sx_vesk.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Converts the NUL-terminated kana `text` to phoneme names.
 *
 * Called twice: first with `names` NULL, which stores in *count an upper
 * bound of the number of names (no vowel folding); then with an array of
 * `capacity` pointers, which fills it and stores the exact count. The names
 * point into a constant table; the caller owns only the array.
 *
 * Statuses: INVALID_ARGUMENT with entry 101 "kana_sequence" for a character
 * that is not a three-byte character or begins no table key; with tag
 * "88ddee3" for a byte that begins no character or a character cut off by the
 * end of the text; with entry 101 "names" when `capacity` is too small. No
 * partial result is given on failure. */
sx_status_t sx_phonemizer_kana_to_phonemes(const char* text, int32_t* count, const char** names,
                                           int32_t capacity);

/* 1 when the converter takes the character at `character` (`length` bytes):
 * a kana that begins a table key, or a character it skips as soundless;
 * 0 for anything else, which the converter refuses. */
int sx_phonemizer_kana_reads(const char* character, int32_t length);

/* The 33 distinct phoneme names the table uses, for building a symbol
 * inventory. Constant; never freed. */
const char* const* sx_phonemizer_kana_phoneme_names(int32_t* count);

/* Number of table rows (478). */
int32_t sx_phonemizer_kana_table_size(void);

#ifdef __cplusplus
}
#endif

#endif /* SX_TEXT_KANA_H */
