/*
 * Hands out the letter rows of a language, and their number, from a constant table indexed by
 * language.
 */
#include "text/phonemizer.h"

namespace {

#include "text/phonemizer_letters.inc"

struct LetterTable {
  const sx_phonemizer_letter_t* rows;
  int32_t count;
};

// N is deduced from the array itself, so the count follows the rows when letters are added or
// removed.
template <size_t N>
constexpr LetterTable table(const sx_phonemizer_letter_t (&rows)[N]) {
  return {rows, static_cast<int32_t>(N)};
}

// By language index: en, de, fr, es, it, pt; Korean and Japanese have none.
const LetterTable kTables[] = {table(k_letters_en), table(k_letters_de), table(k_letters_fr),
                               table(k_letters_es), table(k_letters_it), table(k_letters_pt),
                               {nullptr, 0},        {nullptr, 0}};
static_assert(sizeof(kTables) / sizeof(kTables[0]) == 8, "one letter table per language");

}  // namespace

extern "C" const sx_phonemizer_letter_t* sx_phonemizer_letter_table(int32_t language, int32_t* count) {
  // The bound 8 must agree with the size of kTables. An index out of range and a language without
  // letters give the same answer, null and 0.
  const bool known = language >= 0 && language < 8;
  if (count != nullptr) *count = known ? kTables[language].count : 0;
  return known ? kTables[language].rows : nullptr;
}
