/*
 * Answers questions about characters for a language: which are valid, form words, are letters or
 * punctuation, and which symbols split off. An index or two-letter code is first resolved to a
 * profile, built-in rows before those registered at run time. Validity, word and letter lookups
 * then use the profile's own test if it has one, else its string table; symbol and punctuation
 * lookups fold full-width forms first where the profile asks for it. Registration changes the
 * shared registry, so it must come before any use of the new index or code. Hangul decomposition
 * stands apart and needs no profile.
 */
#include "text/language.h"

#include <stdlib.h>
#include <string.h>

#include "base/error.h"
#include "base/memory.h"
#include "text/language_profile.h"
#include "text/language_tables.h"
#include "text/utf8.h"

namespace {

// The registry: one line per language, indexed by sx_text_language_t.
const sx_text_language_profile_t* const kBuiltIn[] = {
    &sx_text_en_profile, &sx_text_de_profile, &sx_text_fr_profile, &sx_text_es_profile,
    &sx_text_it_profile, &sx_text_pt_profile, &sx_text_ko_profile, &sx_text_ja_profile,
};
// Checks the number of rows, not their order: each profile has to stand at the position of its
// SX_TEXT_LANGUAGE_ value, because lookups index the array directly.
static_assert(sizeof(kBuiltIn) / sizeof(kBuiltIn[0]) == SX_TEXT_LANGUAGE_COUNT,
              "one profile per language");

// Languages registered at run time take the indexes after the built-in ones.
constexpr int32_t kMaxRegistered = 8;
// Borrowed pointers, filled from the front; only the first g_registered_count are set. There is no
// removal, so an index once given out stays valid.
const sx_text_language_profile_t* g_registered[kMaxRegistered];
int32_t g_registered_count = 0;

}  // namespace

int sx_text_string_table_contains(const sx_text_string_table_t* table, const char* s) {
  // The first bytes, compared here, part most entries without a call.
  for (int32_t i = 0; i < table->count; ++i) {
    if (table->entries[i][0] == s[0] && strcmp(table->entries[i], s) == 0) return 1;
  }
  return 0;
}

// Shared failure of the lookups for an index or code that resolves to no profile; registration
// refuses a profile with it too.
sx_status_t sx_text_language_unknown(void) {
  SX_PUSH(SX_ERR_OUT_OF_RANGE);
  return SX_STATUS_INVALID_ARGUMENT;
}

namespace {

/* Full-width conversion of at most `max_chars` characters of `text` into
 * `out` (room for 4 * max_chars + 1 bytes), recording nothing. `offsets[i]`
 * is the source byte offset at which converted byte i begins a character, so
 * that a match in the converted text maps back to source bytes. Returns the
 * converted length, or -1 when a byte begins no character. */
int32_t fullwidth_prefix(const char* text, int32_t max_chars, char* out, int32_t* offsets) {
  int32_t length = 0;
  const char* p = text;
  for (int32_t i = 0; i < max_chars && *p != '\0'; ++i) {
    const int32_t n = sx_text_utf8_char_length(p);
    // One bad byte within the lookahead discards the whole conversion, including the characters
    // before it.
    if (n == 0) return -1;
    const uint32_t cp = sx_text_utf8_decode(p, n);
    const int32_t source = (int32_t)(p - text);
    // The full-width block runs parallel to ASCII from '!' on, so a fixed shift converts it: "（"
    // is U+FF08, and 0xFF08 - 0xFF01 + 0x21 gives 0x28, "(".
    if (n == 3 && cp >= 0xFF01 && cp <= 0xFF5E) {
      offsets[length] = source;
      out[length++] = (char)(cp - 0xFF01 + 0x21);
    } else if (n == 3 && cp == 0xFF64) {
      offsets[length] = source;
      out[length++] = ',';
    } else if (n == 3 && cp == 0x301C) {
      offsets[length] = source;
      out[length++] = '~';
    } else {
      // Every byte of a copied character maps to that character's start, which keeps offsets
      // aligned with out byte for byte.
      for (int32_t k = 0; k < n; ++k) offsets[length + k] = source;
      memcpy(out + length, p, (size_t)n);
      length += n;
    }
    p += n;
  }
  // The end gets an offset too, so a match that reaches the end of the converted text can still be
  // measured. For "（a" the converted text is "(a" and the offsets are 0, 3, 4.
  offsets[length] = (int32_t)(p - text);
  out[length] = '\0';
  return length;
}

/* Characters of lookahead for the Japanese symbol match: more than the
 * longest symbol needs after conversion. */
constexpr int32_t kSymbolLookahead = 8;

}  // namespace

// Gives NULL, and records no error, for a negative index or one past the last registered language;
// callers decide whether that is a failure. With one language registered, index 8 resolves and 9
// does not.
const sx_text_language_profile_t* sx_text_language_profile(sx_text_language_t language) {
  if ((int32_t)language < 0) return NULL;
  if ((int32_t)language < SX_TEXT_LANGUAGE_COUNT) return kBuiltIn[language];
  const int32_t extra = (int32_t)language - SX_TEXT_LANGUAGE_COUNT;
  return extra < g_registered_count ? g_registered[extra] : NULL;
}

const sx_text_language_tables_t* sx_text_language_tables(sx_text_language_t language) {
  const sx_text_language_profile_t* profile = sx_text_language_profile(language);
  return profile != NULL ? profile->tables : NULL;
}

namespace {

bool code_index(const char* code, sx_text_language_t* out_language) {
  // The tests run left to right and stop at the first NUL, so a shorter code is not read past its
  // end and a code field without a terminator not past its third byte.
  if (code == NULL || code[0] == '\0' || code[1] == '\0' || code[2] != '\0') return false;
  for (int32_t i = 0; i < SX_TEXT_LANGUAGE_COUNT + g_registered_count; ++i) {
    // The profile cannot be NULL here, as the loop stays within the built-in and registered rows.
    if (strcmp(sx_text_language_profile(i)->code, code) == 0) {
      *out_language = (sx_text_language_t)i;
      return true;
    }
  }
  return false;
}

}  // namespace

const sx_text_language_profile_t* sx_text_language_profile_of_code(const char* code) {
  sx_text_language_t language = 0;
  return code_index(code, &language) ? sx_text_language_profile(language) : NULL;
}

// An unknown code is no error here: it falls back to letters.
sx_text_g2p_input_t sx_text_language_g2p_input(const char* code) {
  const sx_text_language_profile_t* profile = sx_text_language_profile_of_code(code);
  return profile != NULL ? profile->g2p_input : SX_TEXT_G2P_INPUT_LETTERS;
}

sx_status_t sx_text_language_from_code(const char* code, sx_text_language_t* out_language) {
  if (code_index(code, out_language)) return SX_STATUS_SUCCESS;
  return sx_text_language_unknown();
}

// Stores the pointer without copying, so the profile and its tables must outlive every later
// lookup. A missing profile or missing tables, a full registry and a code already in use all give
// the same failure and leave the registry unchanged. The first language registered gets index 8,
// the last possible one 15.
sx_status_t sx_text_language_register(const sx_text_language_profile_t* profile,
                                      sx_text_language_t* out_language) {
  sx_text_language_t taken = 0;
  if (profile == NULL || profile->tables == NULL || g_registered_count == kMaxRegistered ||
      code_index(profile->code, &taken)) {
    return sx_text_language_unknown();
  }
  g_registered[g_registered_count] = profile;
  *out_language = (sx_text_language_t)(SX_TEXT_LANGUAGE_COUNT + g_registered_count);
  ++g_registered_count;
  return SX_STATUS_SUCCESS;
}

sx_status_t sx_text_is_valid_character(sx_text_language_t language, const char* character,
                                       int* out_valid) {
  const sx_text_language_profile_t* profile = sx_text_language_profile(language);
  if (profile == NULL) return sx_text_language_unknown();
  // The profile's own test replaces the table lookup entirely, and its status is passed on as it
  // is.
  if (profile->valid_character != NULL) {
    return profile->valid_character(profile->tables, character, out_valid);
  }
  *out_valid = sx_text_string_table_contains(&profile->tables->valid_characters, character);
  return SX_STATUS_SUCCESS;
}

namespace {

/* Symbol match; `source_length` chooses whether a match in full-width-folded
 * text is measured in source bytes or in the folded text. */
sx_status_t match_symbol(sx_text_language_t language, const char* text, bool source_length,
                         int* out_found, int32_t* out_length) {
  const sx_text_language_profile_t* profile = sx_text_language_profile(language);
  if (profile == NULL) return sx_text_language_unknown();
  const sx_text_language_tables_t* tables = profile->tables;
  *out_found = 0;
  *out_length = 0;
  const char* subject = text;
  char converted[4 * kSymbolLookahead + 1];
  int32_t offsets[4 * kSymbolLookahead + 1];
  if (profile->fullwidth_forms) {
    // A byte that begins no character, anywhere in the lookahead, counts as "no symbol" and not as
    // a failure.
    if (fullwidth_prefix(text, kSymbolLookahead, converted, offsets) < 0) {
      return SX_STATUS_SUCCESS;
    }
    subject = converted;
  }
  for (int32_t i = 0; i < tables->symbols.count; ++i) {
    const char* symbol = tables->symbols.entries[i];
    // Cheap first-byte test before the full comparison. An empty entry is let through; it would
    // match any text with length 0.
    if (symbol[0] != '\0' && symbol[0] != subject[0]) continue;
    const size_t n = strlen(symbol);
    // The first hit ends the search, so a symbol that begins a longer one hides it when listed
    // earlier. For "（a" and the symbol "(", n is 1: the folded length is 1, while offsets[1] gives
    // the 3 source bytes.
    if (strncmp(symbol, subject, n) == 0) {
      *out_found = 1;
      *out_length = subject != text && source_length ? offsets[n] : (int32_t)n;
      return SX_STATUS_SUCCESS;
    }
  }
  return SX_STATUS_SUCCESS;
}

}  // namespace

sx_status_t sx_text_match_symbol(sx_text_language_t language, const char* text, int* out_found,
                                 int32_t* out_length) {
  return match_symbol(language, text, false, out_found, out_length);
}

sx_status_t sx_text_match_symbol_span(sx_text_language_t language, const char* text,
                                      int* out_found, int32_t* out_length) {
  return match_symbol(language, text, true, out_found, out_length);
}

sx_status_t sx_text_is_punctuation(sx_text_language_t language, const char* character,
                                   int* out_punctuation) {
  const sx_text_language_profile_t* profile = sx_text_language_profile(language);
  if (profile == NULL) return sx_text_language_unknown();
  const sx_text_string_table_t* punctuation = &profile->tables->punctuation;
  if (profile->fullwidth_forms) {
    char converted[4 * 2 + 1];
    int32_t offsets[4 * 2 + 1];
    /* Two characters of lookahead tell a lone character from a longer
     * string, which is never punctuation. */
    if (fullwidth_prefix(character, 2, converted, offsets) < 0) {
      *out_punctuation = 0;
      return SX_STATUS_SUCCESS;
    }
    *out_punctuation = sx_text_string_table_contains(punctuation, converted);
    return SX_STATUS_SUCCESS;
  }
  *out_punctuation = sx_text_string_table_contains(punctuation, character);
  return SX_STATUS_SUCCESS;
}

sx_status_t sx_text_is_word_character(sx_text_language_t language, const char* character,
                                      int* out_word) {
  const sx_text_language_profile_t* profile = sx_text_language_profile(language);
  if (profile == NULL) return sx_text_language_unknown();
  if (profile->word_character != NULL) {
    return profile->word_character(profile->tables, character, out_word);
  }
  *out_word = sx_text_string_table_contains(&profile->tables->word_characters, character);
  return SX_STATUS_SUCCESS;
}

sx_status_t sx_text_is_letter(sx_text_language_t language, const char* character,
                              int* out_letter) {
  const sx_text_language_profile_t* profile = sx_text_language_profile(language);
  if (profile == NULL) return sx_text_language_unknown();
  // The profile's test may itself fail, as for a language that has no letters, so callers need to
  // check the status and not just the answer.
  if (profile->letter != NULL) return profile->letter(profile->tables, character, out_letter);
  *out_letter = sx_text_string_table_contains(&profile->tables->letters, character);
  return SX_STATUS_SUCCESS;
}

namespace {

// Binary search: the composition table has to stay sorted by ascending key. A key holds the ASCII
// letter in the upper half and the mark in the lower, so "a" with U+0301 is 0x00610301.
const char* find_composition(uint32_t key) {
  int32_t lo = 0;
  int32_t hi = SX_TEXT_MARK_COMPOSITION_COUNT - 1;
  while (lo <= hi) {
    const int32_t mid = lo + (hi - lo) / 2;
    const uint32_t k = sx_text_mark_compositions[mid].key;
    if (k == key) return sx_text_mark_compositions[mid].composed;
    if (k < key) {
      lo = mid + 1;
    } else {
      hi = mid - 1;
    }
  }
  return NULL;
}

// Writes no terminator and checks no room; the caller's buffer must be large enough. Returns the
// new end of the text.
size_t append(char* out, size_t at, const char* s) {
  const size_t n = strlen(s);
  memcpy(out + at, s, n);
  return at + n;
}

}  // namespace

// Makes one pass over the text, carrying the previous ASCII character so that a combining mark can
// still join it. *out_text is cleared first and stays NULL when the allocation fails.
sx_status_t sx_text_decompose_hangul(const char* text, char** out_text) {
  *out_text = NULL;
  const size_t length = strlen(text);
  /* A three-byte syllable writes at most three three-byte jamo. */
  char* out = (char*)sx_vesk_malloc(length * 9 + 1);
  if (out == NULL) {
    SX_PUSH(SX_ERR_NO_MEMORY);
    return SX_STATUS_OUT_OF_MEMORY;
  }
  size_t at = 0;
  int prev_ascii = -1; /* the previous input character when it was ASCII */
  for (const char* p = text; *p != '\0';) {
    const unsigned char lead = (unsigned char)p[0];
    int32_t n = sx_text_utf8_char_length(p);
    if (n == 0) {
      out[at++] = (char)lead; /* begins no character: copied as it is */
      p += 1;
      prev_ascii = -1;
      continue;
    }
    if (n == 1) {
      out[at++] = (char)lead;
      prev_ascii = lead;
      p += 1;
      continue;
    }
    const unsigned char second = (unsigned char)p[1];
    if (n == 2 && (lead == 0xCC || lead == 0xCD) && second >= 0x80 && second <= 0xAF &&
        prev_ascii >= 'A' && prev_ascii <= 'z') {
      const uint32_t mark = sx_text_utf8_decode(p, 2);
      const char* composed = find_composition(((uint32_t)prev_ascii << 16) | mark);
      if (composed != NULL) {
        // The letter has already been written as a single byte, so starting at at - 1 replaces it
        // with the composed character.
        at = append(out, at - 1, composed);
        p += 2;
        // The last output is no longer a lone ASCII byte; without this reset a second mark would
        // overwrite part of the composed character.
        prev_ascii = -1;
        continue;
      }
    }
    const uint32_t cp = sx_text_utf8_decode(p, n);
    if ((n == 3 || n == 4) && cp >= 0xAC00 && cp <= 0xD7A3) {
      // Syllables are laid out by initial, then medial, then final, with 28 finals to a medial and
      // 21 * 28 = 588 syllables to an initial. For 한 (U+D55C) i is 10588: initial 18, medial 4 /
      // 28 = 0, final 4.
      const uint32_t i = cp - 0xAC00;
      at = append(out, at, sx_text_hangul_initials[i / 588]);
      at = append(out, at, sx_text_hangul_medials[(i % 588) / 28]);
      at = append(out, at, sx_text_hangul_finals[i % 28]);
    } else {
      // Other characters are copied unchanged, including a combining mark that found no
      // composition.
      memcpy(out + at, p, (size_t)n);
      at += (size_t)n;
    }
    p += n;
    prev_ascii = -1;
  }
  out[at] = '\0';
  /* Giving back the unused room may fail harmlessly: the text stays in the
   * larger block (so this shrink is no allocation of the failure hook). */
  char* trimmed = (char*)realloc(out, at + 1);
  *out_text = trimmed != NULL ? trimmed : out;
  return SX_STATUS_SUCCESS;
}
