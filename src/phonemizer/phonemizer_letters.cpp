/*
 * Reads the letter rows straight from the language's profile, so nothing is allocated or freed;
 * `count` may be NULL.
 */
#include "phonemizer/phonemizer.h"

extern "C" const sx_phonemizer_letter_t* sx_phonemizer_letter_table(int32_t language, int32_t* count) {
  const sx_text_language_profile_t* profile = sx_text_language_profile(static_cast<sx_text_language_t>(language));
  if (count != nullptr) *count = profile != nullptr ? profile->letter_count : 0;
  return profile != nullptr ? profile->letters : nullptr;
}
