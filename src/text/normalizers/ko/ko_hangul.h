/* Korean script test shared by the character lookups and the Korean
 * normaliser. */
#ifndef SX_TEXT_NORMALIZERS_KO_HANGUL_H
#define SX_TEXT_NORMALIZERS_KO_HANGUL_H

#include "sx_vesk.h"

#ifdef __cplusplus
extern "C" {
#endif

/* True when `text`, after sx_text_decompose_hangul, consists only of the 51
 * Hangul compatibility jamo (U+3131-U+3163). The empty text is all Hangul.
 * A failed decomposition or a byte that begins no character answers false. */
int sx_norm_ko_is_all_hangul(const char* text);

/* The same test, reporting a failed decomposition (its entries and status)
 * instead of answering false. */
sx_status_t sx_norm_ko_test_all_hangul(const char* text, int* out_all);

#ifdef __cplusplus
}
#endif

#endif /* SX_TEXT_NORMALIZERS_KO_HANGUL_H */
