/* Korean script test shared by the character lookups and the Korean
 * normaliser. */
#ifndef SX_TEXT_NORMALIZERS_KO_HANGUL_H
#define SX_TEXT_NORMALIZERS_KO_HANGUL_H

#ifdef __cplusplus
extern "C" {
#endif

/* True when `text`, after sx_text_decompose_hangul, consists only of the 51
 * Hangul compatibility jamo (U+3131-U+3163): every character is a Hangul
 * syllable or such a jamo. The empty text is all Hangul. A byte that begins
 * no character answers false. Allocates nothing, so it cannot fail. */
int sx_norm_ko_is_all_hangul(const char* text);

#ifdef __cplusplus
}
#endif

#endif /* SX_TEXT_NORMALIZERS_KO_HANGUL_H */
