/*
 * Turns a kana reading into phoneme names by longest match against a constant table, three bytes
 * at a time. The converter grows a match one character at a time through the prefix lookup, lets a
 * soundless character end it, and writes the row's names unless the row only lengthens the vowel
 * written last. A caller runs it once without an array to get a size, then again with one to fill.
 * Nothing is kept between calls.
 */
#include "text/kana.h"

#include <string.h>

#include "base/error.h"
#include "text/utf8.h"

namespace {

struct KanaRow {
  const char* key;
  // Entries of names in use, counted from the front.
  int32_t count;
  const char* names[4];
};

const KanaRow kKana[] = {
#include "text/kana_table.inc"
};
constexpr int32_t kKanaRows = static_cast<int32_t>(sizeof(kKana) / sizeof(kKana[0]));
static_assert(sizeof(kKana) / sizeof(kKana[0]) == 478, "kana table rows");

const char* const kKanaNames[] = {"a", "b", "bj", "d", "e", "f", "h", "i", "j", "k", "kj",
                                  "m", "mj", "n", "o", "p", "pj", "s", "t", "w", "ç", "ɕ",
                                  "ɡ", "ɡj", "ɯ", "ɲ", "ɴ", "ɾ", "ɾj", "ʣ", "ʤ", "ʦ", "ʧ"};
// Checks the number of names only: a new name in a table row has to be added here by hand.
static_assert(sizeof(kKanaNames) / sizeof(kKanaNames[0]) == 33, "kana phoneme names");

// Keys that add nothing after a vowel: they only lengthen it.
struct Fold {
  const char* vowel;
  const char* keys[4];
};
const Fold kFolds[] = {
    {"a", {"ア", "あ", nullptr, nullptr}},
    {"i", {"イ", "い", nullptr, nullptr}},
    {"ɯ", {"ウ", "う", nullptr, nullptr}},
    {"e", {"イ", "エ", "い", "え"}},
    {"o", {"ウ", "オ", "う", "お"}},
};

// The whole key has to match, so a longer key that merely starts with such a vowel still writes
// its names.
bool folds_into(const char* previous, const char* key) {
  for (const Fold& fold : kFolds) {
    if (strcmp(fold.vowel, previous) != 0) continue;
    for (const char* k : fold.keys) {
      if (k != nullptr && strcmp(k, key) == 0) return true;
    }
  }
  return false;
}

bool is_silent(uint32_t cp) {
  if (cp >= 0x4E00 && cp <= 0x9FFF) return true;
  switch (cp) {
    case 0x3040: case 0x3063: case 0x3097: case 0x3098: case 0x3099: case 0x309A:
    case 0x309B: case 0x309C: case 0x309D: case 0x309E: case 0x30C3: case 0x30FB:
    case 0x30FC: case 0x30FD: case 0x30FE:
      return true;
    default:
      return false;
  }
}

// Index of the first row whose key begins with text[0..bytes), -1 if none.
// Every prefix of a key is a key listed earlier, so when a row is found its
// key is exactly the candidate.
int32_t find_key(const char* candidate, size_t bytes) {
  for (int32_t r = 0; r < kKanaRows; ++r) {
    if (strncmp(kKana[r].key, candidate, bytes) == 0) return r;
  }
  return -1;
}

sx_status_t kana_error() {
  SX_PUSH(SX_ERR_ARG_INVALID, "kana_sequence");
  return SX_STATUS_INVALID_ARGUMENT;
}

sx_status_t lead_error() {
  SX_PUSH_TAG("88ddee3");
  return SX_STATUS_INVALID_ARGUMENT;
}

}  // namespace

extern "C" {

sx_status_t sx_phonemizer_kana_to_phonemes(const char* text, int32_t* count, const char** names,
                                           int32_t capacity) {
  SX_CHECK_ARG_NOT_NULL(text, "text");
  SX_CHECK_ARG_NOT_NULL(count, "count");
  *count = 0;
  const size_t length = strlen(text);
  int32_t written = 0;
  size_t p = 0;
  while (p < length) {
    int32_t match = -1;
    size_t matched = 0;  // bytes of the current match
    bool silent_after = false;
    bool restart = false;
    for (;;) {
      const size_t q = p + matched;
      if (q >= length) break;
      // A character cut short by the end counts as beginning none.
      const int32_t len = sx_text_utf8_char_length(text + q);
      if (len == 0) return lead_error();
      if (len != 3) return kana_error();
      const uint32_t cp = sx_text_utf8_decode(text + q, 3);
      // In front of a match a soundless character is skipped and matching starts over; behind one
      // it ends the match and is stepped over with it, so no key is matched across it. かっ moves p
      // by 6 bytes, 3 matched and 3 silent.
      if (is_silent(cp)) {
        if (match < 0) {
          p += 3;
          restart = true;
        } else {
          silent_after = true;
        }
        break;
      }
      const int32_t row = find_key(text + p, matched + 3);
      if (row < 0) break;
      match = row;
      matched += 3;
    }
    if (restart) continue;
    if (match < 0) return kana_error();
    const KanaRow& row = kKana[match];
    if (names != nullptr) {
      // Folding looks at the last name written, which the counting pass does not have. A silent
      // character in between changes nothing, so かーア folds just as かア does.
      const bool folded = written > 0 && folds_into(names[written - 1], row.key);
      if (!folded) {
        // On this failure *count is still 0, though names of earlier rows may already be in the
        // array.
        if (row.count > capacity - written) {
          SX_PUSH(SX_ERR_ARG_INVALID, "names");
          return SX_STATUS_INVALID_ARGUMENT;
        }
        for (int32_t k = 0; k < row.count; ++k) names[written++] = row.names[k];
      }
    } else {
      written += row.count;
    }
    p += matched + (silent_after ? 3 : 0);
  }
  *count = written;
  return SX_STATUS_SUCCESS;
}

// The length is tested before the character is read. One kana suffices for the lookup, since a
// key's first kana is itself a key.
int sx_phonemizer_kana_reads(const char* character, int32_t length) {
  if (length != 3 || sx_text_utf8_char_length(character) != 3) return 0;
  return is_silent(sx_text_utf8_decode(character, 3)) || find_key(character, 3) >= 0 ? 1 : 0;
}

const char* const* sx_phonemizer_kana_phoneme_names(int32_t* count) {
  if (count != nullptr) *count = static_cast<int32_t>(sizeof(kKanaNames) / sizeof(kKanaNames[0]));
  return kKanaNames;
}

int32_t sx_phonemizer_kana_table_size(void) { return kKanaRows; }

}  // extern "C"
