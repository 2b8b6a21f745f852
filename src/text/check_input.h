/* Input check and custom-pronunciation syntax.
 *
 * A custom pronunciation is written "{word|PH1 PH2}": "{" opens a group, the
 * first "|" inside it starts the phonemes, "}" closes it. Phoneme names are
 * separated by exactly one space and must each equal an entry of the model's
 * symbol inventory. */
#ifndef SX_TEXT_CHECK_INPUT_H
#define SX_TEXT_CHECK_INPUT_H

#include <stdint.h>

#include "sx_vesk.h"
#include "text/language.h"
#include "text/token.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Checks `text` against the language's valid characters and the
 * custom-pronunciation syntax; `symbols` (`symbol_count` names, or NULL) is
 * the model's symbol inventory.
 *   out_cleaned NULL: check mode; nothing is returned.
 *   out_cleaned given: clean mode; on success it receives a new string (the
 *     caller's, free()) with runs of spaces collapsed, characters the model
 *     cannot speak outside groups turned into a space and bytes that begin
 *     no character dropped. An empty text gives status 0 and no copy.
 *   keep_leading_space: a space may stand at the very start of the output.
 *   keep_marks: "{", "|" and "}" are copied (word and phonemes always are).
 * Failures (status 3 unless noted): 101 "text" for a byte that begins no
 * character (check mode); 544 for a misplaced "}" or "|", an empty phoneme,
 * a phoneme part holding "{" or "|", a group closed before its bar, or a
 * group still open at the end; 543 with the name of a phoneme not in the
 * inventory; 552 with the character for an invalid character (check mode, or
 * inside a group); 200, status 1, when memory runs out. */
sx_status_t sx_text_check_input(sx_text_language_t language, const char* const* symbols,
                                int32_t symbol_count, const char* text, int keep_leading_space,
                                int keep_marks, char** out_cleaned);

/* The check mode of sx_text_check_input for the spoken words a verbaliser
 * wrote (keeping a leading space and the marks): the custom-pronunciation
 * syntax and phonemes are checked the same way, but every well-formed
 * character passes. The verbalisers' word tables hold letters that input
 * text may not contain (the "Ł" of ZŁOTY, the "Ø" of ØRE), and the words
 * they copy from the input were checked on the way in. */
sx_status_t sx_text_check_spoken_words(sx_text_language_t language, const char* const* symbols,
                                       int32_t symbol_count, const char* text);

/* sx_text_check_input with a cleaned copy (*out_cleaned) for text that was
 * checked before, rebuilt from what an earlier check let through: the
 * spaces, groups and phonemes are checked and cleaned the same way, but
 * every well-formed character passes without a look-up. */
sx_status_t sx_text_check_input_again(sx_text_language_t language, const char* const* symbols,
                                      int32_t symbol_count, const char* text,
                                      int keep_leading_space, int keep_marks, char** out_cleaned);

/* Removes every "{", "|" and "}" byte in place from the text of each token
 * from `first` to the end of its list that is not a custom pronunciation. */
void sx_text_token_list_strip_braces(sx_text_token_t* first);

#ifdef __cplusplus
}
#endif

#endif /* SX_TEXT_CHECK_INPUT_H */
