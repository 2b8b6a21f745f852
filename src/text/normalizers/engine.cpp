#include "text/normalizers/engine.h"

#include <stdlib.h>
#include <string.h>

#include "base/error.h"
#include "text/char_trie.h"
#include "text/language.h"
#include "text/normalizer_helpers.h"
#include "text/normalizers/buffer.h"
#include "text/normalizers/common/rule_helpers.h"
#include "text/normalizers/tables.h"
#include "text/strings.h"
#include "text/tokenizer.h"
#include "text/utf8.h"

float sx_norm_type_class(const sx_norm_language_t* settings, const sx_text_token_t* token) {
  if (token->type < 0 || token->type >= settings->type_count) return 1.0e9f;
  return settings->type_classes[token->type];
}

bool sx_norm_class_below(const sx_norm_classifier_t* classifier, const sx_text_token_t* token,
                         float threshold) {
  return sx_norm_type_class(classifier->settings, token) < threshold;
}

void sx_norm_set_spoken(sx_text_token_t* token, char* text) {
  free(token->normalized_text);
  token->normalized_text = text;
}

sx_status_t sx_norm_set_spoken_copy(sx_text_token_t* token, const char* text) {
  char* copy = sx_text_strdup(text);
  if (copy == NULL) return sx_text_report_out_of_memory();
  sx_norm_set_spoken(token, copy);
  return SX_STATUS_SUCCESS;
}

sx_status_t sx_norm_rule_word(const sx_norm_classifier_t* classifier, sx_text_token_t* token,
                              sx_text_token_list_t* list) {
  if (!sx_norm_class_below(classifier, token, 1.0f)) return SX_STATUS_SUCCESS;
  sx_status_t status = sx_text_token_mark_word(classifier->context->langinf, token);
  if (status != SX_STATUS_SUCCESS) {
    SX_PUSH_TAG("c06f16a");
    SX_PUSH_TAG("3a3d16f");
  }
  return status;
}

sx_status_t sx_norm_rule_custom(const sx_norm_classifier_t* classifier, sx_text_token_t* token,
                                sx_text_token_list_t* list) {
  if (!sx_norm_class_below(classifier, token, 100.0f)) return SX_STATUS_SUCCESS;
  if (token->custom_phonemes != NULL) token->type = SX_TEXT_TOKEN_TYPE_CUSTOM;
  return SX_STATUS_SUCCESS;
}

sx_status_t sx_norm_rule_punctuation(const sx_norm_classifier_t* classifier, sx_text_token_t* token,
                                     sx_text_token_list_t* list) {
  const sx_norm_language_t* settings = classifier->settings;
  if (sx_norm_class_below(classifier, token, 0.5f)) {
    int punctuation = 0;
    sx_status_t status = sx_text_is_punctuation(settings->language, token->text, &punctuation);
    if (status != SX_STATUS_SUCCESS) {
      SX_PUSH_TAG("3cc8da0");
      SX_PUSH_TAG("b463f07");
      return status;
    }
    if (punctuation) token->type = SX_TEXT_TOKEN_TYPE_PUNCTUATION;
  }
  if (settings->apostrophe_type >= 0 && sx_norm_class_below(classifier, token, 2.0f) &&
      strcmp(token->text, "'") == 0) {
    token->type = settings->apostrophe_type;
  }
  return SX_STATUS_SUCCESS;
}

sx_status_t sx_norm_speak_word(const sx_norm_verbalizer_t* verbalizer, sx_text_token_t* token,
                               sx_text_token_list_t* list) {
  if (token->type != SX_TEXT_TOKEN_TYPE_WORD) return SX_STATUS_SUCCESS;
  sx_status_t status = sx_text_token_normalize_upper(token);
  if (status != SX_STATUS_SUCCESS) {
    SX_PUSH_TAG("6b0bf4f");
    SX_PUSH_TAG("3edb217");
  }
  return status;
}

sx_status_t sx_norm_speak_custom(const sx_norm_verbalizer_t* verbalizer, sx_text_token_t* token,
                                 sx_text_token_list_t* list) {
  if (token->type != SX_TEXT_TOKEN_TYPE_CUSTOM) return SX_STATUS_SUCCESS;
  sx_norm_buffer_t spoken;
  sx_norm_buffer_init(&spoken);
  sx_norm_buffer_append(&spoken, "{");
  if (token->custom_phonemes != NULL) sx_norm_buffer_append(&spoken, token->custom_phonemes);
  sx_norm_buffer_append(&spoken, "}");
  char* text = NULL;
  sx_status_t status = sx_norm_buffer_take(&spoken, &text);
  if (status != SX_STATUS_SUCCESS) {
    SX_PUSH_TAG("83a1f62");
    return status;
  }
  sx_norm_set_spoken(token, text);
  return SX_STATUS_SUCCESS;
}

sx_status_t sx_norm_speak_punctuation(const sx_norm_verbalizer_t* verbalizer, sx_text_token_t* token,
                                      sx_text_token_list_t* list) {
  const char* text = NULL;
  if (token->type == SX_TEXT_TOKEN_TYPE_PUNCTUATION) {
    text = token->text;
  } else if (verbalizer->settings->apostrophe_type >= 0 &&
             token->type == verbalizer->settings->apostrophe_type) {
    text = "\"";
  } else {
    return SX_STATUS_SUCCESS;
  }
  sx_status_t status = sx_norm_set_spoken_copy(token, text);
  if (status != SX_STATUS_SUCCESS) SX_PUSH_TAG("20a7792");
  return status;
}

static void set_kinds(const sx_norm_language_t* settings, int32_t spelling_type,
                      sx_text_token_t* first) {
  for (sx_text_token_t* t = first; t != NULL; t = t->next) {
    const int32_t type = t->type;
    if (type == settings->separator_type) {
      t->kind = SX_TEXT_TOKEN_KIND_SEPARATOR;
    } else if (settings->apostrophe_type >= 0 && type == settings->apostrophe_type) {
      t->kind = SX_TEXT_TOKEN_KIND_SYMBOL;
    } else if (type == SX_TEXT_TOKEN_TYPE_PUNCTUATION) {
      t->kind = spelling_type == SX_TEXT_TOKEN_TYPE_PUNCTUATION ? SX_TEXT_TOKEN_KIND_SPELL
                                                                : SX_TEXT_TOKEN_KIND_SYMBOL;
    } else if (type == SX_TEXT_TOKEN_TYPE_CUSTOM) {
      t->kind = spelling_type == SX_TEXT_TOKEN_TYPE_CUSTOM ? SX_TEXT_TOKEN_KIND_SPELL
                                                           : SX_TEXT_TOKEN_KIND_CUSTOM;
    } else if (spelling_type > 0 && type == spelling_type) {
      t->kind = SX_TEXT_TOKEN_KIND_SPELL;
    } else if (!(spelling_type <= 0 && t->kind == SX_TEXT_TOKEN_KIND_SPELL)) {
      t->kind = SX_TEXT_TOKEN_KIND_WORD;
    }
  }
}

void sx_norm_set_kinds(const sx_norm_language_t* settings, sx_text_token_t* first) {
  set_kinds(settings, settings->kind_spelling_type, first);
}

sx_status_t sx_norm_classify_rules(const sx_norm_classifier_t* classifier, sx_text_token_t* token,
                                   sx_text_token_list_t* list) {
  const sx_norm_language_t* settings = classifier->settings;
  const sx_text_classifier_context_t* context = classifier->context;
  for (int32_t o = 0; o < context->rule_count; ++o) {
    uint32_t rule = context->rule_order[o];
    if (token->type == SX_TEXT_TOKEN_TYPE_NONE) {
      if (token->kind == SX_TEXT_TOKEN_KIND_SEPARATOR) {
        token->type = settings->separator_type;
      } else if (token->kind == SX_TEXT_TOKEN_KIND_SYMBOL) {
        token->type = SX_TEXT_TOKEN_TYPE_PUNCTUATION;
      } else if (token->kind == SX_TEXT_TOKEN_KIND_CUSTOM) {
        token->type = SX_TEXT_TOKEN_TYPE_CUSTOM;
      }
    }
    if (rule >= (uint32_t)settings->rule_count) return SX_STATUS_INVALID_ARGUMENT;
    sx_status_t status = settings->classify_rules[rule](classifier, token, list);
    if (status != SX_STATUS_SUCCESS) return status;
  }
  return SX_STATUS_SUCCESS;
}

sx_status_t sx_norm_split_scan(const sx_norm_classifier_t* classifier, const sx_text_token_t* token,
                               char* separator, int* split_symbols) {
  const sx_norm_language_t* settings = classifier->settings;
  *separator = 0;
  *split_symbols = 0;
  bool symbol = false;
  bool dash = false;
  bool tilde = false;
  for (const char* p = token->text; *p != '\0';) {
    int32_t n = sx_text_utf8_char_length(p);
    if (n == 0) {
      SX_PUSH(SX_ERR_ARG_INVALID, "text");
      return SX_STATUS_INVALID_ARGUMENT;
    }
    int found = 0;
    int32_t length = 0;
    sx_status_t status;
    if (settings->symbol_scan == SX_NORM_SYMBOL_SCAN_AT_POSITION) {
      status = sx_text_match_symbol(settings->language, p, &found, &length);
    } else {
      char character[5] = {0, 0, 0, 0, 0};
      memcpy(character, p, (size_t)n);
      status = sx_text_match_symbol(settings->language, character, &found, &length);
    }
    if (status != SX_STATUS_SUCCESS) {
      SX_PUSH_TAG("125460a");
      return status;
    }
    if (found) symbol = true;
    if (*p == '-') dash = true;
    if (*p == '~') tilde = true;
    p += n;
  }
  if (symbol) {
    *separator = ' ';
    *split_symbols = 1;
  } else if (dash) {
    *separator = '-';
  } else if (tilde && settings->split_on_tilde) {
    *separator = '~';
  }
  return SX_STATUS_SUCCESS;
}

sx_status_t sx_norm_rule_nothing(const sx_norm_classifier_t* classifier, sx_text_token_t* token,
                                 sx_text_token_list_t* list) {
  return SX_STATUS_SUCCESS;
}

sx_status_t sx_norm_speak_nothing(const sx_norm_verbalizer_t* verbalizer, sx_text_token_t* token,
                                  sx_text_token_list_t* list) {
  return SX_STATUS_SUCCESS;
}

namespace {

/* Turns the tokeniser's pieces into pieces of the replaced token: its source
 * text, piece counters by position, the replaced token's space flag on the
 * last piece, and no type, kind or table row yet. */
sx_status_t prepare_pieces(const sx_norm_language_t* settings, const sx_text_token_t* replaced,
                           sx_text_token_list_t* pieces) {
  int32_t count = pieces->count;
  int32_t i = 0;
  for (sx_text_token_t* piece = pieces->head; piece != NULL; piece = piece->next, ++i) {
    if (replaced->source_text != NULL) {
      sx_text_token_share_source(piece, replaced);
    } else if (sx_text_token_set_source(piece, "", 0) != SX_STATUS_SUCCESS) {
      SX_PUSH_TAG("dd2160b");
      return SX_STATUS_OUT_OF_MEMORY;
    }
    free(piece->normalized_text);
    piece->normalized_text = NULL;
    free(piece->custom_phonemes);
    piece->custom_phonemes = NULL;
    piece->type = SX_TEXT_TOKEN_TYPE_NONE;
    piece->kind = SX_TEXT_TOKEN_KIND_WORD;
    piece->word_index = -1;
    piece->pieces_before = i;
    piece->pieces_after = count - 1 - i;
    /* A stream's mark of text already handed on stays with every piece. */
    piece->phrase_end = replaced->phrase_end;
    if (!settings->pieces_take_dash_follows) piece->dash_follows = 0;
    if (piece->next == NULL) {
      piece->space_follows = replaced->space_follows;
    } else if (settings->pieces_space_follows) {
      piece->space_follows = 1;
    }
  }
  return SX_STATUS_SUCCESS;
}

bool is_separator(const sx_text_token_t* token) {
  return token->kind == SX_TEXT_TOKEN_KIND_SEPARATOR || strcmp(token->text, " ") == 0;
}

/* The nearest token before (after) the token that is not a separator. */
const sx_text_token_t* word_before(const sx_text_token_t* token) {
  const sx_text_token_t* t = token->prev;
  while (t != NULL && is_separator(t)) t = t->prev;
  return t;
}

const sx_text_token_t* word_after(const sx_text_token_t* token) {
  const sx_text_token_t* t = token->next;
  while (t != NULL && is_separator(t)) t = t->next;
  return t;
}

bool text_in(const char* text, const char* const* list, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    if (strcmp(text, list[i]) == 0) return true;
  }
  return false;
}

/* The signs of a comparison: at least, at most (each in two spellings),
 * greater, less. */
const char* const kComparisons[] = {">=", "<=", "≥", "≤", ">", "<"};


/* Whether read_comparison found the sign to open a phrase: it has no term
 * before it (>2x faster). */
bool opening_comparison(const sx_text_token_t* sign) {
  return sign->word_index == SX_NORM_OPENING_COMPARISON || sign->word_index == SX_NORM_OPENING_COMPARISON_PERCENT;
}

/* The signs that join the terms of a formula: the comparisons (but one
 * that opens a phrase), "=", "+",
 * "*", "/", "×", "^", the minus sign and the language's minus word that a
 * dash set apart by spaces became; a hyphen only where it stands apart,
 * since one glued between two multipliers is a range (10x-20x). */
bool formula_sign(const sx_norm_language_t* settings, const sx_text_token_t* token) {
  static const char* const kSigns[] = {"=", "+", "*", "/", "×", "^", "−"};
  if (sx_norm_comparison_sign(token)) return !opening_comparison(token);
  if (text_in(token->text, kSigns, sizeof(kSigns) / sizeof(kSigns[0]))) return true;
  if (settings->minus_word != NULL && strcmp(token->text, settings->minus_word) == 0) return true;
  if (strcmp(token->text, "-") != 0) return false;
  const sx_text_token_t* prev = token->prev;
  return token->space_follows && prev != NULL && (prev->space_follows || is_separator(prev));
}

/* The space token before a dash set apart by spaces between the two
 * tokens (the tokeniser keeps such a dash as the flag of the space before
 * it), or NULL. */
const sx_text_token_t* spaced_dash(const sx_text_token_t* first, const sx_text_token_t* last) {
  if (first == NULL || last == NULL) return NULL;
  for (const sx_text_token_t* t = first->next; t != NULL && t != last; t = t->next) {
    if (is_separator(t) && t->dash_follows) return t;
  }
  return NULL;
}

struct SignWalk;
bool formula_minus(const sx_norm_language_t* settings, const sx_text_token_t* space, SignWalk* walk = NULL);

bool multiplier_text(const char* text) {
  const size_t n = strlen(text);
  if (n < 2 || (text[n - 1] != 'x' && text[n - 1] != 'X')) return false;
  for (size_t i = 0; i + 1 < n; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
  }
  return true;
}

/* A multiplier or a range of them written as one word: digits, or two runs
 * of digits joined by a hyphen, then one "x" or "X" (10x, 2-3x). */
bool multiplier_or_range_text(const char* text) {
  const char* dash = strchr(text, '-');
  if (dash == NULL) return multiplier_text(text);
  if (dash == text || strchr(dash + 1, '-') != NULL) return false;
  for (const char* p = text; p < dash; ++p) {
    if (*p < '0' || *p > '9') return false;
  }
  return multiplier_text(dash + 1);
}

/* Whether two multipliers parted by a dash set apart by spaces are a range
 * (2x - 3x, 10x – 20x faster): the second is the larger, or a word follows
 * it; a falling pair before a mark is a difference of terms (4x - 2x.). The
 * first may already read as the multiplier's word. */
bool multiplier_range(const sx_norm_language_t* settings, const sx_text_token_t* first,
                      const sx_text_token_t* second) {
  if (first == NULL || second == NULL || !multiplier_text(second->text)) return false;
  const char* low = first->text;
  if (!multiplier_text(first->text)) {
    if (settings->multiplier_word == NULL || strcmp(first->text, settings->multiplier_word) != 0) return false;
    const sx_text_token_t* number = first->prev;
    if (number == NULL || number->text[0] < '0' || number->text[0] > '9') return false;
    low = number->text;
  }
  if (strtoul(low, NULL, 10) < strtoul(second->text, NULL, 10)) return true;
  const sx_text_token_t* tail = word_after(second);
  if (tail == NULL) return false;
  const unsigned char c = (unsigned char)tail->text[0];
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c >= 0x80;
}

/* Whether the token is digits and then one "x" or "X", or a range of them
 * (2-3x, whose "x" is cut off the range), the last piece of its written
 * word (a space, a mark or the end after it), with no word character right
 * before it (x10, 개1x are no multipliers), and no sign of a formula on
 * either side: there the "x" is the unknown (2x + 3 = 7,
 * y = 2x). */
bool multiplier_shape(const sx_norm_language_t* settings, const sx_text_token_t* token) {
  if (!multiplier_or_range_text(token->text)) return false;
  const sx_text_token_t* next = token->next;
  if (!(next == NULL || token->space_follows || next->kind == SX_TEXT_TOKEN_KIND_SYMBOL)) return false;
  const sx_text_token_t* before = word_before(token);
  const sx_text_token_t* after = word_after(token);
  if ((before != NULL && formula_sign(settings, before)) || (after != NULL && formula_sign(settings, after))) {
    return false;
  }
  const sx_text_token_t* dash_before = spaced_dash(before, token);
  const sx_text_token_t* dash_after = spaced_dash(token, after);
  if ((dash_before != NULL && formula_minus(settings, dash_before)) ||
      (dash_after != NULL && formula_minus(settings, dash_after))) {
    return false;
  }
  const sx_text_token_t* prev = token->prev;
  if (prev == NULL || (prev->space_follows && token->pieces_before == 0) || prev->text[0] == '\0') return true;
  size_t last = strlen(prev->text) - 1;
  while (last > 0 && ((unsigned char)prev->text[last] & 0xC0) == 0x80) --last;
  char character[8] = {0};
  const size_t length = strlen(prev->text + last);
  if (length >= sizeof(character)) return false;
  memcpy(character, prev->text + last, length);
  int word = 0;
  if (sx_text_is_word_character(settings->language, character, &word) != SX_STATUS_SUCCESS) return false;
  return word == 0;
}

bool ascii_digit(char c) { return c >= '0' && c <= '9'; }

/* The start of the last character of text[0..n), n > 0. */
size_t last_character(const char* text, size_t n) {
  size_t i = n - 1;
  while (i > 0 && ((unsigned char)text[i] & 0xC0) == 0x80) --i;
  return i;
}

/* Whether the character at text[at] (before text[n]) is a word character
 * of the language, or a Latin letter, which names the terms of a formula
 * in every language (x > 0 in a Korean sentence); `*length` its bytes. */
sx_status_t word_character(const sx_norm_language_t* settings, const char* text, size_t at, size_t n,
                           bool* word, size_t* length) {
  *word = false;
  *length = (size_t)sx_text_utf8_char_length_in(text + at, text + n);
  char character[8] = {0};
  if (*length == 0 || *length >= sizeof(character)) return SX_STATUS_SUCCESS;
  memcpy(character, text + at, *length);
  const char c = character[0];
  if (*length == 1 && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) {
    *word = true;
    return SX_STATUS_SUCCESS;
  }
  int found = 0;
  sx_status_t status = sx_text_is_word_character(settings->language, character, &found);
  *word = found != 0;
  return status;
}

/* Whether the token is a percent or degree sign or ends in one, after a
 * number (50% > 30%, 50 % > 30 %, 25° > 20°). */
bool after_number(const sx_text_token_t* token) {
  static const char* const kSigns[] = {"%", "°", "º"};
  const char* text = token->text;
  const size_t n = strlen(text);
  for (const char* sign : kSigns) {
    const size_t m = strlen(sign);
    if (n < m || strcmp(text + n - m, sign) != 0) continue;
    if (n > m) return ascii_digit(text[n - m - 1]);
    const sx_text_token_t* number = word_before(token);
    return number != NULL && number->text[0] != '\0' && ascii_digit(number->text[strlen(number->text) - 1]);
  }
  return false;
}

/* Whether the token is single quotes that begin a written word and are
 * glued to what follows them (‘>= 5’, ‚<3‘): an opening quote, which some
 * languages count among their word characters as an apostrophe, and no
 * term. A quote that ends a word ('x'>5) is no opening one. */
bool opening_single_quote(const sx_text_token_t* token) {
  static const char* const kQuotes[] = {"'", "‘", "‚", "‛"};
  const char* text = token->text;
  while (*text != '\0') {
    size_t length = 0;
    for (const char* quote : kQuotes) {
      if (strncmp(text, quote, strlen(quote)) == 0) length = strlen(quote);
    }
    if (length == 0) return false;
    text += length;
  }
  const bool glued =
      token->pieces_after > 0 || (!token->space_follows && token->next != NULL && !is_separator(token->next));
  return text != token->text && glued && token->pieces_before == 0;
}

/* The currency signs an amount may begin with ($5, € 5). */
const char* const kCurrencies[] = {"$", "€", "¥", "₪", "£", "₩", "₺", "₱", "₽", "฿", "₴", "₹", "¢"};

/* The byte length of the currency sign that begins `text`: one of
 * kCurrencies or of the language's own (R$); 0 for none. */
size_t currency_sign_at(const sx_norm_language_t* settings, const char* text) {
  for (const char* sign : kCurrencies) {
    if (strncmp(text, sign, strlen(sign)) == 0) return strlen(sign);
  }
  for (const char* const* own = settings->money.own_signs; own != NULL && *own != NULL; ++own) {
    if (strncmp(text, *own, strlen(*own)) == 0) return strlen(*own);
  }
  return 0;
}

bool signed_amount_ends(const sx_text_token_t* token);

/* Whether the token ends an amount, the last term of a calculation
 * before a sign (10 € - 2 €, $10 million - $2 million, 25,000원 -
 * 5,000원): a currency sign or code after a number or after a scale word
 * after one (2 Mio. €), a scale word of the language after an amount with
 * its sign ($10 million), digits and a sign glued after them (10€), or
 * digits and the currency word the language glues after them (000원). */
bool amount_word_after_number(const sx_norm_language_t* settings, const sx_text_token_t* token) {
  const char* text = token->text;
  const size_t n = strlen(text);
  if (settings->currency_word_at != NULL) {
    size_t d = 0;
    while (ascii_digit(text[d])) ++d;
    if (d > 0 && d < n && settings->currency_word_at(text + d) == n - d) return true;
  }
  int32_t length = 0;
  /* 10€: a sign glued after the digits */
  size_t d = 0;
  while (ascii_digit(text[d])) ++d;
  if (d > 0 && d < n && currency_sign_at(settings, text + d) == n - d) return true;
  const bool sign = currency_sign_at(settings, text) == n || (sx_norm_currency_prefix(text, &length) >= 0 && (size_t)length == n);
  if (!sign && sx_norm::money_scale(&settings->money, text) == NULL) return false;
  const sx_text_token_t* number = word_before(token);
  if (number == NULL || number->text[0] == '\0') return false;
  /* a scale word only after an amount with its sign ($10 million) */
  if (ascii_digit(number->text[strlen(number->text) - 1])) return sign || signed_amount_ends(number);
  const sx_text_token_t* digits = word_before(number);
  return sign && sx_norm::money_scale(&settings->money, number->text) != NULL && digits != NULL &&
         digits->text[0] != '\0' && ascii_digit(digits->text[strlen(digits->text) - 1]);
}

/* What stands on one side of a comparison sign: nothing a comparison
 * reads with, a word, one letter (a variable), a number or amount, or a
 * bracket that closes (before the sign) or opens (after it) a term. */
enum class Operand { kNone, kWord, kLetter, kNumber, kBracket };

sx_status_t operand(const sx_norm_language_t* settings, const sx_text_token_t* token, bool before,
                    Operand* out) {
  *out = Operand::kNone;
  if (token == NULL || token->text[0] == '\0' || token->text[0] == '\n') return SX_STATUS_SUCCESS;
  const char* text = token->text;
  const size_t n = strlen(text);
  if (before && opening_single_quote(token)) return SX_STATUS_SUCCESS;
  if (before ? text[n - 1] == ')' : text[0] == '(') {
    *out = Operand::kBracket;
    return SX_STATUS_SUCCESS;
  }
  /* A multiplier before the sign may read as its word already (2x >1x). */
  const bool multiplier = before && settings->multiplier_word != NULL && strcmp(text, settings->multiplier_word) == 0;
  if (multiplier || (before ? (ascii_digit(text[n - 1]) || after_number(token) ||
                                amount_word_after_number(settings, token))
                             : ascii_digit(text[0]))) {
    *out = Operand::kNumber;
    return SX_STATUS_SUCCESS;
  }
  if (!before) {
    /* An amount (a currency sign, whatever stands after it: $5, € 5, R$ 5),
     * or a sign glued to the digits (-5, +5). */
    if (currency_sign_at(settings, text) > 0) {
      *out = Operand::kNumber;
      return SX_STATUS_SUCCESS;
    }
    static const char* const kSigns[] = {"-", "−", "+"};
    for (const char* sign : kSigns) {
      const size_t m = strlen(sign);
      if (strncmp(text, sign, m) != 0) continue;
      const char* rest = text[m] != '\0' ? text + m : NULL;
      if (rest == NULL && token->next != NULL && !token->space_follows) rest = token->next->text;
      if (rest != NULL && ascii_digit(rest[0])) {
        *out = Operand::kNumber;
        return SX_STATUS_SUCCESS;
      }
    }
  }
  /* The character next to the sign decides whether a word stands there,
   * and the one beside that whether the word is one letter ("a" of "“a"). */
  const size_t at = before ? last_character(text, n) : 0;
  size_t length = 0;
  bool word = false;
  sx_status_t status = word_character(settings, text, at, n, &word, &length);
  if (status != SX_STATUS_SUCCESS || !word) return status;
  bool longer = false;
  size_t other_length = 0;
  if (before && at > 0) {
    status = word_character(settings, text, last_character(text, at), at, &longer, &other_length);
  } else if (!before && length < n) {
    status = word_character(settings, text, length, n, &longer, &other_length);
  }
  if (status != SX_STATUS_SUCCESS) return status;
  *out = longer ? Operand::kWord : Operand::kLetter;
  return SX_STATUS_SUCCESS;
}

/* Whether the number (the operand after a comparison sign) is a
 * percentage: 90%, 90 %. */
bool percentage(const sx_text_token_t* number) {
  const size_t n = strlen(number->text);
  if (n > 0 && number->text[n - 1] == '%') return true;
  const sx_text_token_t* after = word_after(number);
  return after != NULL && after->text[0] == '%';
}

/* Whether the token is a ">" of a quoted line that read_comparison made a
 * pause already (the first of "> > 5" or ">> 5"). */
bool quote_pause(const sx_text_token_t* token) {
  return token->kind == SX_TEXT_TOKEN_KIND_SYMBOL && strcmp(token->text, ",") == 0 &&
         token->source_text != NULL && token->source_text[0] == '>';
}

/* Whether the sign is the ">" of a quoted line: at the start of the text
 * or of a line, after the ">" of the quotes it is nested in or not, with a
 * space after it ("> 5 items shipped" and ">> 5 items" quote a line; ">5
 * items" opens a phrase with a comparison). */
bool quoted_line_mark(const sx_text_token_t* sign) {
  if (strcmp(sign->text, ">") != 0) return false;
  const sx_text_token_t* before = word_before(sign);
  while (before != NULL && quote_pause(before)) before = word_before(before);
  if (before != NULL && before->text[0] != '\n') return false;
  /* A piece cut from its word stands glued to the next piece, whatever
   * flag the language gives pieces. */
  return (sign->pieces_after == 0 && sign->space_follows) || (sign->next != NULL && is_separator(sign->next));
}

/* Whether the token ends a clause: it is or ends in a clause or sentence
 * mark, or holds a line end. */
bool ends_clause(const sx_text_token_t* token) {
  static const char* const kMarks[] = {",", ";", ":", ".", "!", "?", "…", "。", "、", "，", "；", "：", "！", "？"};
  const char* text = token->text;
  if (strchr(text, '\n') != NULL) return true;
  const size_t n = strlen(text);
  for (const char* mark : kMarks) {
    const size_t m = strlen(mark);
    if (n >= m && strcmp(text + n - m, mark) == 0) return true;
  }
  return false;
}

/* Whether the token makes its clause a formula: an "=" (not of an arrow,
 * =>), or a comparison sign, standing alone or glued (y=2x, x≥5). */
bool formula_cue(const sx_text_token_t* token) {
  const char* text = token->text;
  if (sx_norm_comparison_sign(token) || strstr(text, "≥") != NULL || strstr(text, "≤") != NULL) return true;
  return strchr(text, '=') != NULL && strstr(text, "=>") == NULL;
}

bool ascii_letter_or_digit(char c) { return ascii_digit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

/* Whether the token is a number glued to its unknown, opening and closing
 * marks aside: 3x, (2y, “4z”. A multiplier with a word after it (10x
 * faster) is none. */
bool unknown_term(const sx_text_token_t* token) {
  const char* text = token->text;
  while (*text != '\0' && !ascii_letter_or_digit(*text)) ++text;
  const char* p = text;
  while (ascii_digit(*p)) ++p;
  if (p == text || (*p != 'x' && *p != 'y' && *p != 'z')) return false;
  for (const char* q = p + 1; *q != '\0'; ++q) {
    if (ascii_letter_or_digit(*q)) return false;
  }
  if (!multiplier_text(token->text)) return true;
  const sx_text_token_t* tail = word_after(token);
  if (tail == NULL) return true;
  const unsigned char c = (unsigned char)tail->text[0];
  return !((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c >= 0x80);
}

/* Whether the operand is a term of a formula: a number, one letter or a
 * bracket, never a word. */
bool term_operand(Operand operand) { return operand != Operand::kNone && operand != Operand::kWord; }

/* The term after the spaced dash that follows `space`, the dash's own token
 * skipped where it still stands, or NULL when no term stands there. */
const sx_text_token_t* term_after_dash(const sx_norm_language_t* settings, const sx_text_token_t* space) {
  const sx_text_token_t* right = word_after(space);
  while (right != NULL && sx_text_token_is_dash(right)) right = word_after(right);
  Operand after = Operand::kNone;
  if (right == NULL || operand(settings, right, false, &after) != SX_STATUS_SUCCESS || !term_operand(after)) {
    return NULL;
  }
  return right;
}

/* Whether the text is one digit or more and nothing else. */
bool all_digits(const char* text) {
  if (text[0] == '\0') return false;
  for (const char* p = text; *p != '\0'; ++p) {
    if (!ascii_digit(*p)) return false;
  }
  return true;
}

/* The last token of the number or amount that begins with `term`: past the
 * groups and decimals glued after it (3,200 and $3,200: the 200; 1.5: the
 * 5). */
const sx_text_token_t* amount_end(const sx_text_token_t* term) {
  for (const sx_text_token_t* mark = term->next; mark != NULL && !term->space_follows; mark = term->next) {
    const sx_text_token_t* group = mark->next;
    if ((strcmp(mark->text, ",") != 0 && strcmp(mark->text, ".") != 0) || mark->space_follows || group == NULL ||
        !all_digits(group->text)) {
      break;
    }
    term = group;
  }
  return term;
}

/* The last token of the term that begins with `term` (or with a sign set
 * apart before its digits): the amount's end (amount_end), its last group glued to the currency word the language
 * writes after digits (3,000원: the 000원), and then a scale word and a
 * currency sign or code set apart after it ($2 million, 2 €, 2 Mio. €). */
const sx_text_token_t* term_end(const sx_norm_language_t* settings, const sx_text_token_t* term) {
  /* R$ 200: the sign set apart before the digits */
  const sx_text_token_t* digits = word_after(term);
  if (currency_sign_at(settings, term->text) == strlen(term->text) && digits != NULL && digits != term->next &&
      ascii_digit(digits->text[0])) {
    term = digits;
  }
  term = amount_end(term);
  const sx_text_token_t* mark = term->next;
  if (!term->space_follows && mark != NULL && (strcmp(mark->text, ",") == 0 || strcmp(mark->text, ".") == 0) &&
      !mark->space_follows && mark->next != NULL && settings->currency_word_at != NULL) {
    /* the word may have a particle glued after it (3,500원은) */
    const char* text = mark->next->text;
    size_t d = 0;
    while (ascii_digit(text[d])) ++d;
    if (d > 0 && settings->currency_word_at(text + d) > 0) term = mark->next;
  }
  for (int words = 0; words < 2; ++words) {
    const sx_text_token_t* next = word_after(term);
    if (next == NULL || (next == term->next && !term->space_follows) || !amount_word_after_number(settings, next)) {
      break;
    }
    term = next;
  }
  return term;
}

/* The last term of the chain of terms joined by dashes set apart by spaces
 * that begins with `term` (x - 5 - 3: the 3), at most a few links on. */
const sx_text_token_t* chain_end(const sx_norm_language_t* settings, const sx_text_token_t* term) {
  term = term_end(settings, term);
  for (int links = 0; links < 4; ++links) {
    const sx_text_token_t* space = term->next;
    if (space == NULL || !is_separator(space) || !space->dash_follows) break;
    const sx_text_token_t* next = term_after_dash(settings, space);
    if (next == NULL) break;
    term = term_end(settings, next);
  }
  return term;
}

/* Whether the token right after the term is a sign of a formula: "=", a
 * comparison or an arithmetic sign (4 - 2 = 2, x - 5 > 0, x - 5 + 3), or
 * the term itself has an "=" glued after it (4 - 2=2). */
bool sign_after_term(const sx_norm_language_t* settings, const sx_text_token_t* term) {
  static const char* const kArithmetic[] = {"+", "*", "×", "^", "−"};
  if (formula_cue(term)) return true;
  const sx_text_token_t* next = word_after(term);
  if (next == NULL || opening_comparison(next)) return false;
  if (term->next != NULL && is_separator(term->next) && term->next->dash_follows) return false;
  return formula_cue(next) || text_in(next->text, kArithmetic, sizeof(kArithmetic) / sizeof(kArithmetic[0])) ||
         (settings->minus_word != NULL && strcmp(next->text, settings->minus_word) == 0);
}

/* The walks of sign_before in one pass that reads the dashes set apart by
 * spaces in list order (read_signs): `clear` is a token whose clause holds
 * no sign of a formula from it back, as a walk from after it found. The
 * pass changes tokens only from the term before the dash it reads on, so
 * the token stays in the list as it was, and each walk stops there: the
 * pass walks each clause once, not once for every dash in it (1 - 1 - 1
 * ...). */
struct SignWalk {
  const sx_text_token_t* clear;
};

/* Whether the token is ">" or "<" glued to the text on either side of it
 * (x >3, x>3), as a phrase read earlier leaves it cut off: while the text
 * is read the sign is still part of the written word, which shows no
 * formula (an arrow, a tag or a sign that opens a phrase may hold it), so
 * the clause reads alike whether that phrase was read with it or before
 * it. */
bool glued_angle_sign(const sx_text_token_t* sign) {
  if (strcmp(sign->text, ">") != 0 && strcmp(sign->text, "<") != 0) return false;
  const sx_text_token_t* prev = sign->prev;
  const sx_text_token_t* next = sign->next;
  const bool glued_after = next != NULL && !sign->space_follows && !is_separator(next);
  const bool glued_before = prev != NULL && !prev->space_follows && !is_separator(prev);
  return glued_after || glued_before;
}

/* Whether a sign of a formula joins two terms in the clause before the
 * token `left` (x = 5 - 2, y = 2x - 1): "=", a comparison, an arithmetic
 * sign or a minus already read, each with a term on both sides (Cost = 10 -
 * 20 dollars holds none; >2 cores opens a phrase), or a token with an "="
 * or a comparison glued inside it (y=2x). */
sx_status_t sign_before(const sx_norm_language_t* settings, const sx_text_token_t* left, bool* found,
                        SignWalk* walk) {
  static const char* const kSigns[] = {"=", "+", "*", "×", "^", "−"};
  *found = false;
  for (const sx_text_token_t* t = left; t != NULL; t = t->prev) {
    if (is_separator(t)) continue;
    if (t != left && ends_clause(t)) break;
    /* An earlier walk of the pass found no sign from here back. */
    if (walk != NULL && t != left && t == walk->clear) break;
    const bool sign = sx_norm_comparison_sign(t) || text_in(t->text, kSigns, sizeof(kSigns) / sizeof(kSigns[0])) ||
                      (settings->minus_word != NULL && strcmp(t->text, settings->minus_word) == 0);
    if (!sign) {
      if (formula_cue(t)) {
        *found = true;
        return SX_STATUS_SUCCESS;
      }
      /* A word of the sentence parts the dash from a formula before it
       * (x = 3 and I recommend 1 - 2): a stream hands the words before it
       * on at once, and the dash reads alike without them. */
      Operand word = Operand::kNone;
      sx_status_t status = t != left ? operand(settings, t, true, &word) : SX_STATUS_SUCCESS;
      if (status != SX_STATUS_SUCCESS) return status;
      if (word == Operand::kWord) break;
      continue;
    }
    if (opening_comparison(t) || glued_angle_sign(t)) continue;
    Operand before = Operand::kNone, after = Operand::kNone;
    sx_status_t status = operand(settings, word_before(t), true, &before);
    if (status == SX_STATUS_SUCCESS) status = operand(settings, word_after(t), false, &after);
    if (status != SX_STATUS_SUCCESS) return status;
    if (term_operand(before) && term_operand(after)) {
      *found = true;
      return SX_STATUS_SUCCESS;
    }
  }
  /* The pass changes no token before `left` from here on. */
  if (walk != NULL) walk->clear = word_before(left);
  return SX_STATUS_SUCCESS;
}

const char* past_opening_marks(const char* text);

/* Whether the token is a number written in digits alone (3, 15; not 3x,
 * -5, 1.5 or 05), of at most `most` digits. */
bool bare_number(const char* text, size_t most) {
  const size_t n = strlen(text);
  return n > 0 && n <= most && sx_norm::digits(text) && (text[0] != '0' || n == 1);
}

/* The upper-case row word `word` of a row of words parted by single spaces
 * (WHICH IS), from `*row` on; *row moves past it. False at the row's end or
 * for a word longer than `size` - 1 bytes. */
bool next_row_word(const char** row, char* word, size_t size) {
  const char* start = *row;
  if (*start == '\0') return false;
  const char* end = strchr(start, ' ');
  const size_t n = end != NULL ? (size_t)(end - start) : strlen(start);
  if (n == 0 || n >= size) return false;
  memcpy(word, start, n);
  word[n] = '\0';
  *row = end != NULL ? end + 1 : start + n;
  return true;
}

/* Whether the words that end with `last` spell a row of `rows`, case
 * aside (WHAT IS before 15 - 7). */
bool row_before(const char* const* rows, const sx_text_token_t* last) {
  for (; rows != NULL && *rows != NULL; ++rows) {
    const char* words[4] = {NULL};
    char held[4][32];
    const char* row = *rows;
    int count = 0;
    while (count < 4 && next_row_word(&row, held[count], sizeof(held[count]))) words[count] = held[count], ++count;
    if (count == 0 || *row != '\0') continue;
    const sx_text_token_t* t = last;
    int i = count - 1;
    for (; i >= 0 && t != NULL && sx_norm::same_letters(i == 0 ? past_opening_marks(t->text) : t->text, words[i]);
         --i) {
      if (i > 0) t = word_before(t);
    }
    if (i < 0) return true;
  }
  return false;
}

/* Whether the token, with the pieces cut from the same written word after
 * it (c + ' + est), spells the row word `word`, case aside; `*last` becomes
 * the last of those tokens. `*pending`: the pieces so far begin the word
 * and the text ends, or reaches `whole_end`, before they tell. */
bool spelled_by_pieces(const sx_text_token_t* t, const char* word, const sx_text_token_t* whole_end,
                       const sx_text_token_t** last, bool* pending) {
  char written[32];
  size_t length = 0;
  for (;;) {
    const size_t n = strlen(t->text);
    if (length + n >= sizeof(written)) return false;
    memcpy(written + length, t->text, n);
    length += n;
    written[length] = '\0';
    if (sx_norm::same_letters(written, word)) {
      *last = t;
      return true;
    }
    if (t->pieces_after == 0 || length >= strlen(word)) return false;
    t = t->next;
    if (t == NULL || t == whole_end) {
      char start[32];
      memcpy(start, word, length);
      start[length] = '\0';
      if (sx_norm::same_letters(written, start)) *pending = true;
      return false;
    }
  }
}

/* The last token of a row of `rows` that the words from `first` on spell,
 * case aside (WHICH IS after "12 - 4,"), or NULL. `*pending`: the words
 * so far begin a row and the text ends, or reaches `whole_end`, a token
 * that may still grow, before it does. */
const sx_text_token_t* row_after(const char* const* rows, const sx_text_token_t* first,
                                 const sx_text_token_t* whole_end, bool* pending) {
  for (; rows != NULL && *rows != NULL; ++rows) {
    const char* row = *rows;
    const sx_text_token_t* t = first;
    const sx_text_token_t* last = NULL;
    char word[32];
    bool matched = true;
    while (matched && next_row_word(&row, word, sizeof(word))) {
      if (t == NULL || t == whole_end) {
        *pending = true;
        matched = false;
      } else if (!spelled_by_pieces(t, word, whole_end, &last, pending)) {
        matched = false;
      } else {
        t = word_after(last);
      }
    }
    if (matched && *row == '\0' && last != NULL) return last;
  }
  return NULL;
}

/* Whether the token after `last` is a number; `*pending` where the text
 * ends, or may still grow, there. */
bool number_after(const sx_norm_language_t* settings, const sx_text_token_t* last, const sx_text_token_t* whole_end,
                  bool* pending) {
  const sx_text_token_t* next = word_after(last);
  if (next == NULL || next == whole_end) {
    *pending = true;
    return false;
  }
  Operand after = Operand::kNone;
  return operand(settings, next, false, &after) == SX_STATUS_SUCCESS && after == Operand::kNumber;
}

}  // namespace

/* Whether two bare numbers parted by a dash set apart by spaces are a
 * calculation (the dash a minus), by the words of the language's
 * `spaced_dash`: a verb of calculating right before the first (past a
 * colon), a question before it that the second closes with "?", or after
 * the second a word of result and a number, or a comma, a row of
 * `which_is` and a number. The words before the first number and the
 * token after the second decide at once; the words after the second are
 * read only while they may still make a calculation. */
sx_norm_calculation_t sx_norm_spaced_calculation(const sx_norm_language_t* settings, const sx_text_token_t* left,
                                                 const sx_text_token_t* right, const sx_text_token_t* whole_end) {
  const sx_norm_spaced_dash_t* words = &settings->spaced_dash;
  /* The first number keeps the opening marks glued before it ("(12",
   * "“(12"): they part it from the words before, not from the dash. */
  if (left == NULL || right == NULL || right == whole_end || !bare_number(past_opening_marks(left->text), 9) ||
      !bare_number(right->text, 9)) {
    return SX_NORM_CALCULATION_NO;
  }
  const sx_text_token_t* before = word_before(left);
  if (before != NULL && strcmp(before->text, ":") == 0) before = word_before(before);
  if (before != NULL && row_before(words->calculating_verbs, before)) return SX_NORM_CALCULATION_YES;
  const sx_text_token_t* after = word_after(right);
  if (after == NULL || after == whole_end) return SX_NORM_CALCULATION_PENDING;
  if (strcmp(after->text, "?") == 0 && before != NULL && row_before(words->questions, before)) {
    return SX_NORM_CALCULATION_YES;
  }
  bool pending = false;
  const sx_text_token_t* result = row_after(words->results, after, whole_end, &pending);
  if (result != NULL && number_after(settings, result, whole_end, &pending)) return SX_NORM_CALCULATION_YES;
  if (strcmp(after->text, ",") == 0) {
    const sx_text_token_t* first = word_after(after);
    const sx_text_token_t* which = first == NULL || first == whole_end ? NULL : row_after(words->which_is, first, whole_end, &pending);
    if (first == NULL || first == whole_end) pending = words->which_is != NULL;
    /* A comma may part the words from the number (ou seja, 8). */
    const sx_text_token_t* comma = which != NULL ? word_after(which) : NULL;
    if (comma != NULL && comma != whole_end && strcmp(comma->text, ",") == 0) which = comma;
    if (which != NULL && number_after(settings, which, whole_end, &pending)) return SX_NORM_CALCULATION_YES;
  }
  return pending ? SX_NORM_CALCULATION_PENDING : SX_NORM_CALCULATION_NO;
}

bool sx_norm_answer_link(const sx_norm_language_t* settings, const char* text) {
  const char* const* links = settings->spaced_dash.answer_links;
  for (; links != NULL && *links != NULL; ++links) {
    const char* a = *links;
    const char* b = text;
    while (*a != '\0' && (*a == *b || (*a >= 'A' && *a <= 'Z' && *a + ('a' - 'A') == *b))) {
      ++a;
      ++b;
    }
    if (*a == '\0' && *b == '\0') return true;
  }
  return false;
}

bool sx_norm_answer_follows(const sx_norm_language_t* settings, const sx_text_token_t* term) {
  if (settings->spaced_dash.answer_links == NULL) return false;
  const char* rest = term->text;
  while (ascii_digit(*rest)) ++rest;
  /* 3,500원은: the currency word glued after the digits goes before the link */
  const size_t word = rest != term->text && settings->currency_word_at != NULL ? settings->currency_word_at(rest) : 0;
  if (word > 0 && rest[word] != '\0') rest += word;
  const sx_text_token_t* answer = NULL;
  if (rest != term->text && *rest != '\0') {
    if (!sx_norm_answer_link(settings, rest)) return false;
    answer = word_after(term);
  } else {
    const sx_text_token_t* link = word_after(term);
    if (link == NULL || !sx_norm_answer_link(settings, link->text)) return false;
    answer = word_after(link);
  }
  if (answer == NULL) return false;
  const char* text = answer->text;
  return ascii_digit(text[0]) || (text[0] == '-' && ascii_digit(text[1]));
}

namespace {

/* Whether a word of result and a number follow the term, or its sign set
 * apart after it; `*pending` where the text ends, or reaches `whole_end`,
 * before that is told. */
bool result_after_term(const sx_norm_language_t* settings, const sx_text_token_t* term,
                       const sx_text_token_t* whole_end, bool* pending) {
  if (settings->spaced_dash.results == NULL) return false;
  const sx_text_token_t* next = word_after(term);
  /* 10 € - 3 € ist 7 €: the sign set apart after the term's digits */
  if (next != NULL && next != whole_end && currency_sign_at(settings, next->text) == strlen(next->text)) {
    next = word_after(next);
    if (next == NULL || next == whole_end) *pending = true;
  }
  if (next == NULL || next == whole_end) return false;
  const sx_text_token_t* result = row_after(settings->spaced_dash.results, next, whole_end, pending);
  return result != NULL && number_after(settings, result, whole_end, pending);
}

}  // namespace

bool sx_norm_result_follows(const sx_norm_language_t* settings, const sx_text_token_t* term) {
  bool pending = false;
  return result_after_term(settings, term, NULL, &pending);
}

bool sx_norm_result_pending(const sx_norm_language_t* settings, const sx_text_token_t* first,
                            const sx_text_token_t* term, const sx_text_token_t* whole_end) {
  /* only an amount: its sign among its tokens ($3, 3 $ as the rules
   * typed it), or set apart after them (3 €) */
  const sx_text_token_t* next = word_after(term);
  bool amount = next != NULL && next != whole_end && currency_sign_at(settings, next->text) == strlen(next->text);
  for (const sx_text_token_t* t = first; !amount && t != NULL; t = t->next) {
    const char* text = t->text;
    while (*text == '-') ++text;
    amount = currency_sign_at(settings, text) > 0;
    /* or glued after its digits, as the rules join a sign set apart (3€,
     * 3,50€) */
    const char* rest = text;
    while (ascii_digit(*rest) || ((*rest == ',' || *rest == '.') && rest != text && ascii_digit(rest[1]))) ++rest;
    if (rest != text && *rest != '\0' && currency_sign_at(settings, rest) == strlen(rest)) amount = true;
    if (t == term) break;
  }
  bool pending = false;
  return amount && !result_after_term(settings, term, whole_end, &pending) && pending;
}

sx_status_t sx_norm_amounts_calculation(const sx_norm_language_t* settings, const sx_text_token_t* first,
                                        const sx_text_token_t* last, bool* calculation) {
  *calculation = sign_after_term(settings, last) || sx_norm_answer_follows(settings, last);
  if (*calculation) return SX_STATUS_SUCCESS;
  return sign_before(settings, first, calculation, NULL);
}

namespace {

/* Whether the token, the marks glued before it aside, is one letter that is
 * a word of the language, case aside (a, I; y, o, e), which a word after it makes a
 * word of the sentence (x = 5 - a safe default). Any other letter names a
 * term, whatever follows it (y = 3 - x here). */
bool one_letter_word(const sx_norm_language_t* settings, const sx_text_token_t* letter) {
  const char* const* words = settings->spaced_dash.one_letter_words;
  const char* text = letter->text;
  while (*text != '\0' && !ascii_letter_or_digit(*text) && (unsigned char)*text < 0x80) ++text;
  for (; words != NULL && *words != NULL; ++words) {
    char written[8] = {0};
    const size_t n = strlen(*words);
    if (n >= sizeof(written) || strlen(text) < n) continue;
    memcpy(written, text, n);
    if (sx_norm::same_letters(written, *words) && !ascii_letter_or_digit(text[n])) return true;
  }
  return false;
}

/* Whether the dash set apart by spaces after the space token `space` is the
 * minus of a formula. It needs a term on both sides (a number, one letter
 * or a bracket that closes before it and opens after it), which a word
 * never is (속도 - 10x, a dash); one letter with a word after it is a word
 * of its own (x = 5 - a safe default: the dash is a pause). The clause must
 * show a formula by the token right after the term after the dash (after
 * the last term where more terms follow with dashes, x - 5 - 3 = 0):
 * a sign of a formula there, one between terms earlier in the clause, or a
 * number glued to its unknown beside the dash (3x - 5, 4x - 2x). Nothing
 * further away decides it. Elsewhere a dash between numbers is no minus (a
 * range or a score, 10 - 20 minutes, 3 - 2), and two multipliers are a
 * range where the second is the larger or a word follows it (2x - 3x, 10x –
 * 20x faster). */
bool formula_minus(const sx_norm_language_t* settings, const sx_text_token_t* space, SignWalk* walk) {
  const sx_text_token_t* left = space->prev;
  /* The dash itself may still stand as a token of its own (a stream's
   * phrase keeps it until it is read). */
  const sx_text_token_t* right = word_after(space);
  while (right != NULL && sx_text_token_is_dash(right)) right = word_after(right);
  if (left == NULL || right == NULL || is_separator(left)) return false;
  Operand before = Operand::kNone, after = Operand::kNone;
  if (operand(settings, left, true, &before) != SX_STATUS_SUCCESS ||
      operand(settings, right, false, &after) != SX_STATUS_SUCCESS) {
    return false;
  }
  if (!term_operand(before) || !term_operand(after)) return false;
  /* The letters that name terms are those of alphabets; one syllable of
   * Korean or one ideograph is a word (앱 - x). */
  const unsigned char left_lead = (unsigned char)left->text[last_character(left->text, strlen(left->text))];
  if ((before == Operand::kLetter && left_lead >= 0xE0) ||
      (after == Operand::kLetter && (unsigned char)right->text[0] >= 0xE0)) {
    return false;
  }
  if (after == Operand::kLetter && one_letter_word(settings, right)) {
    const sx_text_token_t* following = word_after(right);
    Operand next = Operand::kNone;
    if (operand(settings, following, false, &next) != SX_STATUS_SUCCESS || next == Operand::kWord ||
        (next == Operand::kLetter && one_letter_word(settings, following))) {
      return false;
    }
  }
  if (sx_norm_spaced_calculation(settings, left, right, NULL) == SX_NORM_CALCULATION_YES) return true;
  const sx_text_token_t* last_term = chain_end(settings, right);
  bool cue = sign_after_term(settings, last_term) || sx_norm_answer_follows(settings, last_term);
  if (!cue && sign_before(settings, left, &cue, walk) != SX_STATUS_SUCCESS) return false;
  if (cue) return true;
  if (multiplier_range(settings, left, right)) return false;
  return unknown_term(left) || unknown_term(right);
}

/* Whether the token is the whole currency word the language writes after
 * an amount's digits, standing as a token of its own after its number (10
 * 円, as the analyser parts 10円). */
bool currency_word_apart(const sx_norm_language_t* settings, const sx_text_token_t* token) {
  if (settings->currency_word_at == NULL || token == NULL || token->text[0] == '\0' ||
      settings->currency_word_at(token->text) != strlen(token->text)) {
    return false;
  }
  const sx_text_token_t* number = word_before(token);
  return number != NULL && number->text[0] != '\0' && ascii_digit(number->text[strlen(number->text) - 1]);
}

/* Whether the token may end a range of numbers, times or amounts on the
 * left of a dash (10, 9:00, $10, 1,000): it ends in a digit, or in digits
 * and the currency word the language writes glued after them (25,000원),
 * the word alone after them. */
bool range_left(const sx_norm_language_t* settings, const sx_text_token_t* token) {
  const char* text = token->text;
  const size_t n = strlen(text);
  if (n > 0 && ascii_digit(text[n - 1])) return true;
  if (settings->currency_word_at == NULL) return false;
  size_t digits = 0;
  while (ascii_digit(text[digits])) ++digits;
  return digits > 0 && settings->currency_word_at(text + digits) == n - digits;
}

/* Whether the token may begin such a range's other end (20, 18:00, $20,
 * 20명): a digit, or a currency sign and a digit. A multiplier (10x) is
 * read as one of a pair of multipliers. */
bool range_right(const sx_text_token_t* token) {
  const char* text = token->text;
  if (multiplier_text(text)) return false;
  if (ascii_digit(text[0])) return true;
  for (const char* sign : kCurrencies) {
    const size_t m = strlen(sign);
    if (strncmp(text, sign, m) == 0) return ascii_digit(text[m]);
  }
  return false;
}

/* Whether the number or amount that ends at `token` begins with a currency
 * sign ($2.5, $1,000: the "$2" and "$1" before the glued marks and groups). */
bool signed_amount_ends(const sx_text_token_t* token) {
  const sx_text_token_t* first = token;
  while (first->prev != NULL && !first->prev->space_follows && first->prev->prev != NULL &&
         !first->prev->prev->space_follows &&
         (strcmp(first->prev->text, ",") == 0 || strcmp(first->prev->text, ".") == 0)) {
    first = first->prev->prev;
  }
  for (const char* sign : kCurrencies) {
    if (strncmp(first->text, sign, strlen(sign)) == 0) return true;
  }
  return false;
}

/* Whether a dash set apart by spaces stands right before (after) the token,
 * as the flag of a space or as a token of its own. */
bool spaced_dash_beside(const sx_text_token_t* token, bool before) {
  for (const sx_text_token_t* t = before ? token->prev : token->next;
       t != NULL && (is_separator(t) || sx_text_token_is_dash(t)); t = before ? t->prev : t->next) {
    if (sx_text_token_is_dash(t) || t->dash_follows) return true;
  }
  return false;
}

/* Whether a dash set apart by spaces stands right before (after) the token
 * with a term of a formula on its other side: a number, one letter or a
 * bracket, never a word. */
bool term_beyond_dash(const sx_norm_language_t* settings, const sx_text_token_t* token, bool before) {
  if (!spaced_dash_beside(token, before)) return false;
  const sx_text_token_t* t = before ? token->prev : token->next;
  while (t != NULL && (is_separator(t) || sx_text_token_is_dash(t))) t = before ? t->prev : t->next;
  Operand beyond = Operand::kNone;
  if (t == NULL || operand(settings, t, before, &beyond) != SX_STATUS_SUCCESS) return false;
  return term_operand(beyond);
}

/* The dash token made for the dash set apart by spaces that `space` flags
 * takes the dash as written for its source text, where the space or the
 * one before it keeps it in its own (" –" of a dropped dash's space, "– "),
 * so that its word alignment is the input's. Out of memory: 200, status 1,
 * with the token as it was. */
sx_status_t name_written_dash(const sx_text_token_t* space, sx_text_token_t* made) {
  static const char* const kDashes[] = {"-", "\xE2\x80\x93", "\xE2\x88\x92", "\xE2\x80\x92"};
  const sx_text_token_t* before = space->prev != NULL && is_separator(space->prev) ? space->prev : NULL;
  const sx_text_token_t* const spaces[] = {space, before};
  for (const sx_text_token_t* t : spaces) {
    const char* written = t != NULL ? t->source_text : NULL;
    if (written == NULL) continue;
    for (const char* dash : kDashes) {
      if (strstr(written, dash) == NULL) continue;
      return sx_text_token_set_source(made, dash, strlen(dash));
    }
  }
  return SX_STATUS_SUCCESS;
}

/* The dash set apart by spaces after the space token `space` becomes a
 * token of its own that reads as `word` (the minus word, the score word,
 * a range's dash): the dash's own token where it still stands (a stream's
 * pending text keeps it, and writes the phrase again from what was
 * written), else a token written as the dash put after the space that
 * follows the dash, with a space of its own after it; the space before the
 * dash may end the text a stream's phrase is read after ("x " + "- 5 >
 * 0"), and the phrase still begins with the space after the dash.
 * `*dash_token` is that token (type none, the caller types it), `*added`
 * the tokens put in. */
sx_status_t dash_word(sx_text_token_list_t* list, sx_text_token_t* space, const char* word,
                      sx_text_token_t** dash_token, int32_t* added) {
  *dash_token = NULL;
  *added = 0;
  char* text = sx_text_strdup(word);
  if (text == NULL) return sx_text_report_out_of_memory();
  sx_text_token_t* dash = space->next;
  if (dash != NULL && sx_text_token_is_dash(dash)) {
    free(dash->text);
    dash->text = text;
    space->dash_follows = 0;
    *dash_token = dash;
    return SX_STATUS_SUCCESS;
  }
  sx_text_token_t* after = dash != NULL && is_separator(dash) ? dash : space;
  sx_text_token_t* made = NULL;
  sx_text_token_t* gap = NULL;
  sx_status_t status = sx_text_token_create(0, 0, "-", 0, 0, 1, &made);
  if (status == SX_STATUS_SUCCESS) status = sx_text_token_copy(after, &gap);
  if (status != SX_STATUS_SUCCESS) {
    free(text);
    sx_text_token_free(made);
    return status;
  }
  free(made->text);
  made->text = text;
  status = name_written_dash(space, made);
  if (status != SX_STATUS_SUCCESS) {
    sx_text_token_free(made);
    sx_text_token_free(gap);
    return status;
  }
  gap->phrase_end = 0;
  sx_text_token_list_insert_after(list, after, made);
  sx_text_token_list_insert_after(list, made, gap);
  space->dash_follows = 0;
  *dash_token = made;
  *added = 2;
  return SX_STATUS_SUCCESS;
}

/* Whether the token is a number with a sign glued before it (-5, −5, +5). */
bool signed_number(const sx_text_token_t* token) {
  static const char* const kSigns[] = {"-", "−", "+"};
  for (const char* sign : kSigns) {
    const size_t m = strlen(sign);
    if (strncmp(token->text, sign, m) == 0 && ascii_digit(token->text[m])) return true;
  }
  return false;
}

/* Whether the word `token` holds, past the opening marks glued before it
 * and up to the first mark after its letters (Euro), "Stimmen“"), is a
 * row of `words` (upper case, NULL-terminated, or NULL), case aside. */
bool word_in(const sx_text_token_t* token, const char* const* words) {
  if (words == NULL) return false;
  const char* text = past_opening_marks(token->text);
  char word[32];
  size_t n = 0;
  /* Letters: ASCII ones and the bytes of any other character. */
  for (unsigned char c = (unsigned char)text[0]; c >= 0x80 || (unsigned)((c | 0x20) - 'a') < 26u;
       c = (unsigned char)text[n]) {
    if (n + 1 >= sizeof(word)) return false;
    word[n] = text[n];
    ++n;
  }
  word[n] = '\0';
  if (n == 0) return false;
  for (const char* const* w = words; *w != NULL; ++w) {
    if (sx_norm::same_letters(word, *w)) return true;
  }
  return false;
}

/* Whether the word after `number` keeps a falling pair a range: a unit,
 * a currency sign or code, or one of the language's `range_nouns`. */
sx_status_t range_after(const sx_norm_classifier_t* classifier, const sx_text_token_t* number, bool* range) {
  sx_status_t status = sx_norm::counts_amount(classifier, number, NULL, 0, range);
  if (status != SX_STATUS_SUCCESS || *range) return status;
  const sx_text_token_t* next = word_after(number);
  *range = next != NULL && word_in(next, classifier->settings->spaced_dash.range_nouns);
  return SX_STATUS_SUCCESS;
}

/* Whether two bare numbers read as a score (3 - 2, 2-1, 2-2 with the
 * language's `falling_pair_scores`): they fall or tie, each of at most
 * three digits. */
bool falling_pair(const sx_norm_language_t* settings, const char* left, const char* right);

/* Whether one of the language's `range_words_before` stands right before
 * the number (Nachtschicht 22 - 6): a span of the clock, no score. */
bool clock_span_before(const sx_norm_language_t* settings, const sx_text_token_t* number) {
  const sx_text_token_t* word = word_before(number);
  return word != NULL && word_in(word, settings->spaced_dash.range_words_before);
}

/* Whether the number may be an amount by the word before it: a currency
 * sign set apart (€ 3 - 2) or a money scale word, its full stop aside
 * (1,5 Mio. 3 - 2), but a lone scale letter, which is a letter there (z.
 * B. 3 - 2). There the pair keeps its reading as a range. */
bool after_amount_word(const sx_norm_language_t* settings, const sx_text_token_t* number) {
  const sx_text_token_t* word = word_before(number);
  if (word != NULL && strcmp(word->text, ".") == 0) word = word_before(word);
  if (word == NULL) return false;
  if (text_in(word->text, kCurrencies, sizeof(kCurrencies) / sizeof(kCurrencies[0]))) return true;
  return strlen(word->text) > 1 && sx_norm::money_scale(&settings->money, word->text) != NULL;
}

bool falling_pair(const sx_norm_language_t* settings, const char* left, const char* right) {
  if (!settings->spaced_dash.falling_pair_scores || settings->score_word == NULL) return false;
  if (!bare_number(left, 3) || !bare_number(right, 3)) return false;
  return strtoul(left, NULL, 10) >= strtoul(right, NULL, 10);
}

/* Whether the token is a mark that may open a word glued after it: a
 * bracket or quote that opens an aside, or a single quote, typographic
 * or not. */
bool opens_written_word(const sx_text_token_t* mark) {
  return sx_norm::opens_aside(mark) || strcmp(mark->text, "'") == 0 || strcmp(mark->text, "‘") == 0;
}

/* Whether the tokens from `first` to `last` are a whole written word:
 * opening marks may stand glued before it and closing ones after it, but no
 * letters or digits glued on, past a mark or not (1.840.890 and 6.984,90
 * are one number each, 9.30-13.00 and 1-2-3 no pair). A line end parts
 * words as a space does: the word ends before it (3 - 2?\n, a list's 3 -
 * 2\n2. Weiter) and begins after it. */
bool whole_written_number(const sx_text_token_t* first, const sx_text_token_t* last) {
  const sx_text_token_t* prev = first->prev;
  if (prev != NULL && !prev->space_follows && !is_separator(prev) && prev->text[0] != '\n' &&
      !opens_written_word(prev)) {
    return false;
  }
  for (const sx_text_token_t* t = last; t->next != NULL && !t->space_follows && !is_separator(t->next); t = t->next) {
    const char first_byte = t->next->text[0];
    if (first_byte == '\n') break;
    if (ascii_letter_or_digit(first_byte) || first_byte == '-') return false;
  }
  return true;
}

/* Whether digits stand one space before (`before`) or after the token: a
 * group of the same number where the language parts groups with spaces
 * (1 384-36 006), or another number that the pair is no score beside. */
bool digits_one_space_away(const sx_text_token_t* token, bool before) {
  const sx_text_token_t* space = before ? token->prev : token->next;
  if (space == NULL || !is_separator(space) || strchr(space->text, '\n') != NULL) return false;
  const sx_text_token_t* beyond = before ? space->prev : space->next;
  if (beyond == NULL || beyond->text[0] == '\0') return false;
  const char* text = beyond->text;
  return ascii_digit(before ? text[strlen(text) - 1] : text[0]);
}

/* A falling or tied pair of bare numbers written with a hyphen between
 * them as one word (2-1, 2-2; falling_pair) reads as a score: the hyphen
 * becomes the score word. A pair glued to more letters or digits stays as
 * written. `*added` counts the tokens put in. */
sx_status_t read_glued_score(const sx_norm_classifier_t* classifier, sx_text_token_list_t* list,
                             sx_text_token_t* token, int32_t* added) {
  const sx_norm_language_t* settings = classifier->settings;
  *added = 0;
  if (token->type != SX_TEXT_TOKEN_TYPE_NONE || token->kind == SX_TEXT_TOKEN_KIND_CUSTOM) return SX_STATUS_SUCCESS;
  const char* text = token->text;
  const char* dash = strchr(text, '-');
  if (dash == NULL || dash == text || dash - text > 3) return SX_STATUS_SUCCESS;
  char left[4] = {0};
  memcpy(left, text, (size_t)(dash - text));
  if (!falling_pair(settings, left, dash + 1)) return SX_STATUS_SUCCESS;
  /* The pair is a whole written word (9.30-13.00, 1-2-3 are not). */
  if (!whole_written_number(token, token) || digits_one_space_away(token, true) ||
      digits_one_space_away(token, false)) {
    return SX_STATUS_SUCCESS;
  }
  /* 10-3 = 7 is a calculation, which the range step reads */
  if (sx_norm::answer_after_term(settings, token)) return SX_STATUS_SUCCESS;
  bool amount = false;
  sx_status_t status = range_after(classifier, token, &amount);
  if (status != SX_STATUS_SUCCESS || amount) return status;
  status = sx_text_token_split((int32_t)(dash - text), token, list);
  if (status != SX_STATUS_SUCCESS) return status;
  ++*added;
  status = sx_text_token_split(1, token->next, list);
  if (status != SX_STATUS_SUCCESS) return status;
  ++*added;
  return sx_norm_number_link(token->next, settings->score_word);
}

/* The last token of the amount that begins with `number`: its currency
 * word where one stands apart after it (20 円), else its last group. */
const sx_text_token_t* amount_apart_end(const sx_norm_language_t* settings, const sx_text_token_t* number) {
  const sx_text_token_t* end = amount_end(number);
  const sx_text_token_t* word = word_after(end);
  return word != NULL && currency_word_apart(settings, word) ? word : end;
}

/* A dash set apart by spaces after an amount whose currency word stands as
 * a token of its own (10 円 - 20 円, as the analyser parts 10円 - 20円),
 * before a number with such a word after it, reads as the range's word
 * between the two amounts; where the amounts make a calculation (10円 -
 * 3円 = 7円, and over a chain of such dashes, 10円 - 2円 - 3円 = 5円), as
 * the minus word. Before anything else, and between three amounts or more
 * that make no calculation, it stays as it is. `*added` counts the tokens
 * put in. */
sx_status_t amounts_apart_dash(const sx_norm_classifier_t* classifier, sx_text_token_list_t* list,
                               sx_text_token_t* space, const sx_text_token_t* right, int32_t* added) {
  const sx_norm_language_t* settings = classifier->settings;
  const sx_text_token_t* last = amount_apart_end(settings, right);
  if (!all_digits(right->text) || !currency_word_apart(settings, last)) return SX_STATUS_SUCCESS;
  const sx_text_token_t* first = word_before(word_before(space));
  /* the end of the chain of amounts the dashes after the second join */
  const sx_text_token_t* end = last;
  for (int links = 0; links < 4 && spaced_dash_beside(end, false); ++links) {
    const sx_text_token_t* next = end->next;
    while (next != NULL && (is_separator(next) || sx_text_token_is_dash(next))) next = next->next;
    if (next == NULL || !all_digits(next->text)) break;
    end = amount_apart_end(settings, next);
  }
  bool calculation = false;
  sx_status_t status = sx_norm_amounts_calculation(settings, first, end, &calculation);
  if (status != SX_STATUS_SUCCESS) return status;
  if (!calculation && (term_beyond_dash(settings, first, true) || term_beyond_dash(settings, last, false))) {
    return SX_STATUS_SUCCESS;
  }
  sx_text_token_t* dash = NULL;
  status = dash_word(list, space, calculation ? settings->minus_word : "-", &dash, added);
  if (status != SX_STATUS_SUCCESS) return status;
  if (calculation) {
    dash->type = SX_TEXT_TOKEN_TYPE_WORD;
    dash->kind = SX_TEXT_TOKEN_KIND_WORD;
  } else {
    dash->type = SX_TEXT_TOKEN_TYPE_RANGE_DASH;
  }
  return SX_STATUS_SUCCESS;
}

/* A dash set apart by spaces between two numbers, times or amounts that is
 * no minus reads as the same text written without the spaces (10 - 20
 * minutes as 10-20 minutes, 9:00 - 18:00 as 9:00-18:00; 2x - 3x as
 * 2-3x), where no other such dash stands beside them: the two ends and the
 * dash become one token, untyped, that the rules read as they read the
 * text written so. `*token` (the space before the dash) becomes that
 * token. A falling or tied pair of bare numbers that the language reads
 * as a score (falling_pair) has the score word between them, and a first
 * end with its sign glued (-5 - 10 °C) keeps it, with a range's dash
 * between the two, read as a range's word. `*added` counts the tokens
 * put in (fewer than 0: taken out). */
sx_status_t join_spaced_range(const sx_norm_classifier_t* classifier, sx_text_token_list_t* list,
                              sx_text_token_t** token, int32_t* added) {
  const sx_norm_language_t* settings = classifier->settings;
  *added = 0;
  sx_text_token_t* space = *token;
  sx_text_token_t* left = space->prev;
  sx_text_token_t* right = (sx_text_token_t*)word_after(space);
  while (right != NULL && sx_text_token_is_dash(right)) right = (sx_text_token_t*)word_after(right);
  if (left == NULL || right == NULL || is_separator(left)) return SX_STATUS_SUCCESS;
  /* A range of multipliers (2x - 3x) reads as 2-3x: the first "x" goes. */
  const bool multipliers = multiplier_text(left->text) && multiplier_range(settings, left, right);
  if (!multipliers && (!range_left(settings, left) || !range_right(right))) return SX_STATUS_SUCCESS;
  /* Two amounts that each have their sign ($2.5 - $3 million) are read as
   * they stand: the money rule reads such a dash as the range word. */
  if (!ascii_digit(right->text[0]) && signed_amount_ends(left)) return SX_STATUS_SUCCESS;
  /* Three numbers or more in a row so are no range (10 - 20 - 30); a word
   * a dash sets apart before or after the two is no third term (가격 - 10
   * - 20명). */
  if (term_beyond_dash(settings, left, true) || term_beyond_dash(settings, right, false)) return SX_STATUS_SUCCESS;
  if (left->kind == SX_TEXT_TOKEN_KIND_CUSTOM || right->kind == SX_TEXT_TOKEN_KIND_CUSTOM) return SX_STATUS_SUCCESS;
  bool score = falling_pair(settings, left->text, right->text) && !after_amount_word(settings, left) &&
               !clock_span_before(settings, left) &&
               whole_written_number(left, left) && whole_written_number(right, right) &&
               !digits_one_space_away(left, true) && !digits_one_space_away(right, false);
  if (score) {
    bool amount = false;
    sx_status_t status = range_after(classifier, right, &amount);
    if (status != SX_STATUS_SUCCESS) return status;
    score = !amount;
  }
  if (score || (!multipliers && signed_number(left))) {
    sx_text_token_t* dash = NULL;
    sx_status_t status = dash_word(list, space, score ? settings->score_word : "-", &dash, added);
    if (status != SX_STATUS_SUCCESS) return status;
    if (score) return sx_norm_number_link(dash, settings->score_word);
    dash->type = SX_TEXT_TOKEN_TYPE_RANGE_DASH;
    return SX_STATUS_SUCCESS;
  }
  const size_t n = strlen(left->text) - (multipliers ? 1 : 0), m = strlen(right->text);
  char* joined = (char*)sx_text_malloc(n + m + 2);
  if (joined == NULL) return sx_text_report_out_of_memory();
  memcpy(joined, left->text, n);
  joined[n] = '-';
  memcpy(joined + n + 1, right->text, m + 1);
  sx_text_token_t* merged = NULL;
  const int32_t before = list->count;
  sx_status_t status = sx_text_token_list_join(list, joined, left, right, &merged);
  free(joined);
  if (status != SX_STATUS_SUCCESS) return status;
  *added = list->count - before;
  merged->type = SX_TEXT_TOKEN_TYPE_NONE;
  merged->kind = SX_TEXT_TOKEN_KIND_WORD;
  merged->word_index = -1;
  *token = merged;
  return SX_STATUS_SUCCESS;
}

/* Whether a unit, a currency or a counted noun (`range_nouns`) after the
 * second of two bare numbers that a dash set apart by spaces parts keeps
 * them a range where the words around them make a calculation (Calculate
 * 3 - 6 months, Rechne 3 - 6 Monate): no sign of a formula stands before
 * them in the clause (x = 5 - 2 kg keeps its minus). `space` is the
 * space before the dash. */
sx_status_t counted_after_terms(const sx_norm_classifier_t* classifier, const sx_text_token_t* space, bool* range) {
  *range = false;
  const sx_text_token_t* left = space->prev;
  const sx_text_token_t* right = word_after(space);
  while (right != NULL && sx_text_token_is_dash(right)) right = word_after(right);
  if (left == NULL || right == NULL || !bare_number(left->text, 9) || !bare_number(right->text, 9)) {
    return SX_STATUS_SUCCESS;
  }
  sx_status_t status = range_after(classifier, right, range);
  if (status != SX_STATUS_SUCCESS || !*range) return status;
  bool sign = false;
  status = sign_before(classifier->settings, left, &sign, NULL);
  *range = status == SX_STATUS_SUCCESS && !sign;
  return status;
}

/* A dash set apart by spaces that is the minus of a formula reads as the
 * language's minus word (dash_word). Where it is no minus and `join` is
 * set, it joins a range (join_spaced_range). `*added` counts the tokens
 * put in (fewer than 0: taken out), and `*token` becomes the joined
 * token. */
sx_status_t read_minus(const sx_norm_classifier_t* classifier, sx_text_token_list_t* list, sx_text_token_t** at,
                       bool join, int32_t* added, SignWalk* walk = NULL) {
  const sx_norm_language_t* settings = classifier->settings;
  *added = 0;
  sx_text_token_t* token = *at;
  if (settings->minus_word == NULL || !is_separator(token) || !token->dash_follows) return SX_STATUS_SUCCESS;
  bool formula = formula_minus(settings, token, walk);
  if (formula) {
    bool range = false;
    sx_status_t status = counted_after_terms(classifier, token, &range);
    if (status != SX_STATUS_SUCCESS) return status;
    formula = !range;
  }
  if (!formula) {
    /* Two amounts with their currency words apart change no token before
     * the dash: they are read wherever the first stands (a stream's left
     * context too). */
    const sx_text_token_t* right = word_after(token);
    while (right != NULL && sx_text_token_is_dash(right)) right = word_after(right);
    if (right != NULL && currency_word_apart(settings, word_before(token))) {
      return amounts_apart_dash(classifier, list, token, right, added);
    }
    if (!join) return SX_STATUS_SUCCESS;
    return join_spaced_range(classifier, list, at, added);
  }
  sx_text_token_t* minus = NULL;
  sx_status_t status = dash_word(list, token, settings->minus_word, &minus, added);
  if (status != SX_STATUS_SUCCESS) return status;
  /* The word is typed as rule 0 would type it: a minus put in before the
   * token the rules go on from (the space before the dash ends the text
   * before a piece the split step cut, "a)" of "(y = 3 - a) now") is read
   * by no rule, and must not be spelled as an untyped token. */
  minus->type = SX_TEXT_TOKEN_TYPE_WORD;
  minus->kind = SX_TEXT_TOKEN_KIND_WORD;
  return SX_STATUS_SUCCESS;
}

/* Whether the sign stands apart from the word before it and glued to
 * what follows it (have >1,000, not x > 0 or users>1000). */
bool glued_after_space(const sx_text_token_t* sign) {
  const sx_text_token_t* prev = sign->prev;
  const sx_text_token_t* next = sign->next;
  if (prev == NULL || next == NULL || is_separator(next)) return false;
  const bool glued = sign->pieces_after > 0 || !sign->space_follows;
  const bool apart = is_separator(prev) || (sign->pieces_before == 0 && prev->space_follows);
  return glued && apart;
}

/* The token becomes a pause, a comma: a sign that stands between no terms. */
sx_status_t sign_pause(sx_text_token_t* sign) {
  char* comma = sx_text_strdup(",");
  if (comma == NULL) return sx_text_report_out_of_memory();
  free(sign->text);
  sign->text = comma;
  sign->kind = SX_TEXT_TOKEN_KIND_SYMBOL;
  return SX_STATUS_SUCCESS;
}

/* A comparison sign reads as its words between two terms: a number on
 * either side (x > 0, values > 100), or letters or bracketed terms on both
 * (a < b, (a+b) > c). A sign that opens a phrase before a number (at the
 * start of the text or a line, after an opening bracket or quote, a colon
 * or a list mark: >90% of the cases, - <5 ms, (>= 18)) reads as its words
 * too, the language's words for an opening sign (MORE THAN); so does one
 * glued to its number with a word set apart before it (We have >1,000
 * users), which is no term of a formula. Anywhere else (a quoted line's
 * "> ", a menu path, Settings > Privacy) it is a pause: the token becomes
 * a comma. */
sx_status_t read_comparison(const sx_norm_language_t* settings, sx_text_token_t* token) {
  if (token->type != SX_TEXT_TOKEN_TYPE_NONE || !sx_norm_comparison_sign(token)) return SX_STATUS_SUCCESS;
  Operand left = Operand::kNone, right = Operand::kNone;
  sx_status_t status = operand(settings, word_before(token), true, &left);
  if (status == SX_STATUS_SUCCESS) status = operand(settings, word_after(token), false, &right);
  if (status != SX_STATUS_SUCCESS) return status;
  if (left == Operand::kWord && right == Operand::kNumber && glued_after_space(token)) left = Operand::kNone;
  const bool terms = left != Operand::kNone && right != Operand::kNone;
  const bool number = left == Operand::kNumber || right == Operand::kNumber;
  const bool short_terms = left != Operand::kWord && right != Operand::kWord;
  if (terms && (number || short_terms)) return SX_STATUS_SUCCESS;
  if (left == Operand::kNone && right == Operand::kNumber && !quoted_line_mark(token)) {
    token->word_index =
        percentage(word_after(token)) ? SX_NORM_OPENING_COMPARISON_PERCENT : SX_NORM_OPENING_COMPARISON;
    return SX_STATUS_SUCCESS;
  }
  return sign_pause(token);
}

bool term_before_sign(const sx_text_token_t* sign, bool glued_only);
bool ends_term(const char* text);

/* The count of digits in the text, and whether anything but digits and
 * the marks of a telephone number's groups stands in it. */
int32_t telephone_digits(const char* text, bool* other) {
  int32_t count = 0;
  *other = false;
  for (const char* p = text; *p != '\0'; ++p) {
    if (ascii_digit(*p)) {
      ++count;
    } else if (strchr("-.()/", *p) == NULL) {
      *other = true;
    }
  }
  return count;
}

/* Whether the digits glued after a "+" begin a telephone number: seven
 * digits or more, or a country code of up to three digits with, one space
 * or one line end after it (a pasted number, +33\n6 12 34 56 78), a group
 * of seven digits or more, a group written with a telephone's marks
 * (+82 10-1234-5678) or two groups (+44 20 7946 0958), or a word that asks
 * for a telephone number before the "+". */
bool plus_telephone(const sx_norm_language_t* settings, const sx_text_token_t* plus) {
  const sx_text_token_t* code = plus->next;
  if (!all_digits(code->text)) return false;
  const size_t n = strlen(code->text);
  if (n >= 7 || sx_norm::after_telephone_word(settings, plus)) return true;
  if (n > 3) return false;
  const sx_text_token_t* space = code->next;
  if (code->pieces_after > 0 || space == NULL || (strcmp(space->text, " ") != 0 && strcmp(space->text, "\n") != 0)) {
    return false;
  }
  const sx_text_token_t* group = space->next;
  if (group == NULL || (!ascii_digit(group->text[0]) && group->text[0] != '(')) return false;
  bool other = false;
  const int32_t digits = telephone_digits(group->text, &other);
  if (other) return false;
  /* A ")" that ends the group with no "(" in it closes an aside around the
   * number ((+527 264)), no mark of a telephone's. */
  const size_t length = strlen(group->text);
  const size_t marked = strchr(group->text, '(') == NULL && group->text[length - 1] == ')' ? length - 1 : length;
  if (digits >= 7 || strcspn(group->text, "-.()/") < marked) return true;
  const sx_text_token_t* space2 = group->next;
  return space2 != NULL && strcmp(space2->text, " ") == 0 && space2->next != NULL &&
         ascii_digit(space2->next->text[0]);
}

/* The last token of the run that begins at `token`, up to an "=" glued
 * after it (3 of 3=5, 3.5 of 3.5 = 9). */
const sx_text_token_t* run_end(const sx_text_token_t* token) {
  while (token->next != NULL && !is_separator(token->next) && token->next->text[0] != '=' &&
         (token->pieces_after > 0 || !token->space_follows)) {
    token = token->next;
  }
  return token;
}

/* Whether a time zone's name stands glued before the "+" (UTC+9, (GMT+1):
 * the offset's sign, no sum. */
bool zone_before(const sx_text_token_t* plus) {
  const sx_text_token_t* prev = plus->prev;
  if (prev == NULL) return false;
  const size_t n = strlen(prev->text);
  if (n < 3 || (n > 3 && ascii_letter_or_digit(prev->text[n - 4]))) return false;
  return strcmp(prev->text + n - 3, "UTC") == 0 || strcmp(prev->text + n - 3, "GMT") == 0;
}

/* A "+" glued before a number that no term stands glued before (+12%, a
 * line's +3.2%, (+1,200), 売上は+12%) is the number's sign and reads the
 * language's word for it; the number after it is read as alone. A "+"
 * between terms (2+2, x+1, and 2 +3 = 5 with a term one space before and
 * the answer after) stays the sum's, and one that begins a
 * telephone number keeps the telephone's reading. */
sx_status_t read_plus(const sx_norm_language_t* settings, sx_text_token_t* token) {
  if (token->type != SX_TEXT_TOKEN_TYPE_NONE || strcmp(token->text, "+") != 0) return SX_STATUS_SUCCESS;
  const sx_text_token_t* next = token->next;
  if (next == NULL || is_separator(next) || (token->space_follows && token->pieces_after == 0)) {
    return SX_STATUS_SUCCESS;
  }
  /* An amount with its sign first is a number too, the sign glued or set
   * apart (+$0.196, +₩1,000, +R$ 1.200). */
  int32_t sign = 0;
  if (sx_norm_currency_prefix(next->text, &sign) < 0) sign = (int32_t)currency_sign_at(settings, next->text);
  const size_t country = sx_norm::country_dollar_length(next->text);
  if (country > 0) sign = (int32_t)country;
  const sx_text_token_t* apart = next->text[sign] == '\0' && next->next != NULL && is_separator(next->next) &&
                                         strcmp(next->next->text, " ") == 0
                                     ? next->next->next
                                     : NULL;
  if (!ascii_digit(next->text[0]) && !(sign > 0 && ascii_digit(next->text[sign])) &&
      !(sign > 0 && apart != NULL && ascii_digit(apart->text[0]))) {
    return SX_STATUS_SUCCESS;
  }
  /* A term glued before the "+" (2+₩3, whatever a split left in its
   * space_follows) or an amount one space before it ($2 +$3 = $5) makes
   * it a sum's. */
  const sx_text_token_t* prev = token->prev;
  const sx_text_token_t* term = prev != NULL && is_separator(prev) && strcmp(prev->text, " ") == 0 ? prev->prev : prev;
  if (!ascii_digit(next->text[0]) && term != NULL && !is_separator(term) && term->text[0] != '\0' &&
      (term == prev ? ends_term(term->text) : ascii_digit(term->text[strlen(term->text) - 1]))) {
    return SX_STATUS_SUCCESS;
  }
  if ((term_before_sign(token, true) && !zone_before(token)) || plus_telephone(settings, token)) {
    return SX_STATUS_SUCCESS;
  }
  if (term_before_sign(token, false) && sx_norm::answer_after_term(settings, run_end(next))) return SX_STATUS_SUCCESS;
  token->type = settings->types.symbol;
  token->word_index = SX_NORM_SIGN_PLUS;
  return SX_STATUS_SUCCESS;
}

/* The "x" of a multiplier (10x, 2,5x) is cut off before any rule reads the
 * number, and reads as the language's word; `*token` becomes the "x". */
sx_status_t read_multiplier(const sx_norm_classifier_t* classifier, sx_text_token_list_t* list,
                            sx_text_token_t** token) {
  const sx_norm_language_t* settings = classifier->settings;
  sx_text_token_t* t = *token;
  if (t->type != SX_TEXT_TOKEN_TYPE_NONE || settings->multiplier_word == NULL || !multiplier_shape(settings, t)) {
    return SX_STATUS_SUCCESS;
  }
  sx_status_t status = sx_text_token_split((int32_t)strlen(t->text) - 1, t, list);
  if (status != SX_STATUS_SUCCESS) return status;
  sx_text_token_t* sign = t->next;
  char* word = sx_text_strdup(settings->multiplier_word);
  if (word == NULL) return sx_text_report_out_of_memory();
  free(sign->text);
  sign->text = word;
  *token = sign;
  return SX_STATUS_SUCCESS;
}

/* The byte length of the sign of a size, "x", "X" or "×", that begins
 * `text`, or 0. */
size_t size_sign_at(const char* text) {
  if (text[0] == 'x' || text[0] == 'X') return 1;
  return strncmp(text, "\xC3\x97", 2) == 0 ? 2 : 0;
}

/* Whether the term before a sign of a size ends in a digit, or is a short
 * word glued to no digit after a number that ends in one (the unit of 10
 * cm x 20 cm). */
bool size_term_before(const sx_text_token_t* term) {
  if (term == NULL || term->text[0] == '\0') return false;
  const size_t n = strlen(term->text);
  if (ascii_digit(term->text[n - 1])) return true;
  const sx_text_token_t* number = word_before(term);
  if (n > 4 || term->prev == NULL || !(is_separator(term->prev) || term->prev->space_follows) || number == NULL ||
      number->text[0] == '\0') {
    return false;
  }
  for (size_t i = 0; i < n; ++i) {
    const char c = (char)(term->text[i] | 0x20);
    if (c < 'a' || c > 'z') return false;
  }
  return ascii_digit(number->text[strlen(number->text) - 1]);
}

/* The sign of a size between two numbers (1920x1080, 4x4, 3840 × 2160)
 * or two lengths (10 cm x 20 cm) reads the language's size word, but
 * beside a sign of a formula (3 × 4 = 12, 2x3 + 1), where it is the
 * product. The glued form is cut into the two numbers and the word;
 * `*token` becomes the word. A hexadecimal 0x10 is no size. */
sx_status_t read_size(const sx_norm_classifier_t* classifier, sx_text_token_list_t* list, sx_text_token_t** token) {
  const sx_norm_language_t* settings = classifier->settings;
  sx_text_token_t* t = *token;
  if (t->type != SX_TEXT_TOKEN_TYPE_NONE || settings->size_word == NULL) return SX_STATUS_SUCCESS;
  const char* text = t->text;
  size_t first = 0;
  while (ascii_digit(text[first])) ++first;
  const size_t sign = size_sign_at(text + first);
  const sx_text_token_t* before = word_before(t);
  const sx_text_token_t* after = word_after(t);
  if ((before != NULL && formula_sign(settings, before)) || (after != NULL && formula_sign(settings, after))) {
    return SX_STATUS_SUCCESS;
  }
  if (first == 0 && sign > 0 && text[sign] == '\0') {
    /* Set apart: 3840 × 2160, 10 cm x 20 cm. */
    if (t->prev == NULL || !is_separator(t->prev) || !t->space_follows || !size_term_before(before) ||
        after == NULL || !ascii_digit(after->text[0])) {
      return SX_STATUS_SUCCESS;
    }
    /* The terms beyond the two numbers: a sign of a formula there makes
     * the product (3 × 4 = 12, 2 + 3 × 4). */
    const sx_text_token_t* past = word_after(after);
    const sx_text_token_t* ahead = word_before(before);
    if ((past != NULL && formula_sign(settings, past)) || (ahead != NULL && formula_sign(settings, ahead))) {
      return SX_STATUS_SUCCESS;
    }
    return sx_norm_number_link(t, settings->size_word);
  }
  if (first == 0 || sign == 0 || text[0] == '0') return SX_STATUS_SUCCESS;
  size_t second = 0;
  while (ascii_digit(text[first + sign + second])) ++second;
  if (second == 0 || text[first + sign + second] != '\0') return SX_STATUS_SUCCESS;
  /* Glued after a word (v4x4) it is no size; an opening mark may stand
   * before it. */
  const sx_text_token_t* prev = t->prev;
  if (prev != NULL && !prev->space_follows && !is_separator(prev) && prev->text[0] != '\0' &&
      ascii_letter_or_digit(prev->text[strlen(prev->text) - 1])) {
    return SX_STATUS_SUCCESS;
  }
  sx_status_t status = sx_text_token_split((int32_t)first, t, list);
  if (status == SX_STATUS_SUCCESS) status = sx_text_token_split((int32_t)sign, t->next, list);
  if (status != SX_STATUS_SUCCESS) return status;
  sx_text_token_t* mark = t->next;
  const bool score = settings->x_writes_scores && settings->score_word != NULL && first <= 2 && second <= 2 &&
                     strtoul(t->text, NULL, 10) > strtoul(mark->next->text, NULL, 10);
  status = sx_norm_number_link(mark, score ? settings->score_word : settings->size_word);
  if (status == SX_STATUS_SUCCESS) *token = mark->next;
  return status;
}

/* The count of digits a number of a score or ratio begins `text` with: up
 * to `longest`, with no leading zero but in a lone 0; 0 for any other
 * start. */
size_t score_digits(const char* text, size_t longest) {
  size_t n = 0;
  while (text[n] >= '0' && text[n] <= '9') ++n;
  if (n == 0 || n > longest || (n > 1 && text[0] == '0')) return 0;
  return n;
}

/* `text` past the opening brackets and quotes glued before a word. */
const char* past_opening_marks(const char* text) {
  static const char* const kOpening[] = {"(", "[", "{", "\"", "'", "\xC2\xBF", "\xC2\xA1", "\xC2\xAB",
                                         "\xE2\x80\x9C", "\xE2\x80\x9E", "\xE2\x80\x98", "\xE2\x80\x9A",
                                         "\xE2\x80\xB9"};
  for (bool found = true; found;) {
    found = false;
    for (const char* mark : kOpening) {
      const size_t n = strlen(mark);
      if (strncmp(text, mark, n) == 0) {
        text += n;
        found = true;
      }
    }
  }
  return text;
}

/* Whether `mark` is one of the marks that chain numbers into another shape
 * (1:23:45, 10.0.0.1:80, v2.1:3, 1:2.5) glued to the token on its side
 * `before`. */
bool chained_number(const sx_text_token_t* mark, bool before) {
  if (mark == NULL) return false;
  if (before ? mark->space_follows : mark->prev == NULL || mark->prev->space_follows) return false;
  static const char* const kChains[] = {":", ".", ",", "/"};
  if (!text_in(mark->text, kChains, sizeof(kChains) / sizeof(kChains[0]))) return false;
  const sx_text_token_t* beyond = before ? mark->prev : mark->next;
  if (beyond == NULL || (before ? beyond->space_follows : mark->space_follows)) return false;
  /* The digit beside the mark: the last of the token before it (v2.1:3),
   * the first of the one after it. */
  const size_t n = strlen(beyond->text);
  const char digit = before ? (n > 0 ? beyond->text[n - 1] : '\0') : beyond->text[0];
  return digit >= '0' && digit <= '9';
}

/* How a ":" glued between two numbers reads. */
enum class ColonReading {
  kKept,    /* as the rules read it: a time, a chain of numbers */
  kScore,   /* the language's score word */
  kSilent,  /* nothing: the two numbers one after the other */
  kSilentChain, /* nothing, and the ":" after the minutes too: h:mm:ss */
  kVerse,   /* nothing, between a chapter and its verse */
};

/* Whether `text` begins with two digits below 60 (05, 42). */
bool sixty_digits(const char* text) {
  return text[0] >= '0' && text[0] <= '5' && ascii_digit(text[1]) && !ascii_digit(text[2]);
}

/* Whether the ":" glued between a one-digit hour and two digits is the
 * first of a duration with hours, h:mm:ss with or without tenths (2:05:30,
 * 1:23:45.6), nothing glued before the hour but opening marks nor after
 * the seconds but letters or marks without digits. */
bool hours_duration(const sx_text_token_t* colon) {
  const sx_text_token_t* hour = colon->prev;
  const sx_text_token_t* minutes = colon->next;
  const char* h = past_opening_marks(hour->text);
  if (h[0] < '1' || h[0] > '9' || h[1] != '\0' || (h == hour->text && chained_number(hour->prev, true))) {
    return false;
  }
  if (!sixty_digits(minutes->text) || minutes->text[2] != '\0' || minutes->space_follows) return false;
  const sx_text_token_t* mark = minutes->next;
  if (mark == NULL || strcmp(mark->text, ":") != 0 || mark->space_follows || mark->next == NULL) return false;
  const char* seconds = mark->next->text;
  if (!sixty_digits(seconds)) return false;
  /* Tenths, or anything else but more of a chain (1:23:45:10, 1:23:45.6.7). */
  const char* rest = seconds + 2;
  if (rest[0] == '.' && ascii_digit(rest[1])) {
    for (++rest; ascii_digit(*rest); ++rest) {
    }
  }
  if ((rest[0] == '.' || rest[0] == ',' || rest[0] == ':') && ascii_digit(rest[1])) return false;
  if (rest[0] != '\0') return true;
  const sx_text_token_t* after = mark->next->next;
  /* Tenths as tokens of their own (45 . 6). */
  if (after != NULL && strcmp(after->text, ".") == 0 && chained_number(after, false)) {
    const sx_text_token_t* tenths = after->next;
    const char* digits = tenths->text;
    while (ascii_digit(*digits)) ++digits;
    if (*digits != '\0') return !((digits[0] == '.' || digits[0] == ',' || digits[0] == ':') && ascii_digit(digits[1]));
    after = tenths->next;
  }
  return !chained_number(after, false);
}

/* Whether the word before the number `first` (past the opening marks glued
 * before it) names a book that chapter and verse follow (Genesis 1:1). */
sx_status_t names_verse_book(const sx_norm_language_t* settings, const sx_text_token_t* first, bool* book) {
  *book = false;
  if (settings->verse_books == NULL || first->prev == NULL || !is_separator(first->prev)) return SX_STATUS_SUCCESS;
  const sx_text_token_t* word = word_before(first);
  if (word == NULL) return SX_STATUS_SUCCESS;
  const char* text = past_opening_marks(word->text);
  const size_t n = strlen(text);
  if (n == 0 || n > 31) return SX_STATUS_SUCCESS;
  char upper[32] = {0};
  if (sx_text_upper_copy(text, upper) != SX_STATUS_SUCCESS) return SX_STATUS_SUCCESS;
  /* A name is written with a capital (numbers 2:1 is no book's). */
  const int32_t lead = sx_text_utf8_char_length(text);
  if (lead <= 0 || memcmp(text, upper, (size_t)lead) != 0) return SX_STATUS_SUCCESS;
  for (const char* const* w = settings->verse_books; *w != NULL && !*book; ++w) *book = strcmp(*w, upper) == 0;
  if (*book || !settings->written_without_spaces) return SX_STATUS_SUCCESS;
  /* Written without spaces, a name may stand in more than one word of the
   * tokeniser's (創世 記): the words before the number, joined. */
  char name[64];
  size_t length = n;
  const sx_text_token_t* start = word;
  for (int words = 0; words < 3 && !*book; ++words) {
    start = word_before(start);
    if (start == NULL) break;
    const size_t m = strlen(start->text);
    if (length + m >= sizeof(name)) break;
    length += m;
    size_t at = 0;
    for (const sx_text_token_t* t = start;; t = word_after(t)) {
      const char* piece = t == word ? text : t->text;
      memcpy(name + at, piece, strlen(piece));
      at += strlen(piece);
      if (t == word) break;
    }
    name[at] = '\0';
    for (const char* const* w = settings->verse_books; *w != NULL && !*book; ++w) *book = strcmp(*w, name) == 0;
  }
  return SX_STATUS_SUCCESS;
}

/* Whether the word `token` holds, past the opening marks glued before it
 * and up to the first mark after its letters, is a row of `words` (upper
 * case), or begins with a row of `stems` (as written). */
bool colon_score_word(const sx_text_token_t* token, const char* const* words, const char* const* stems) {
  const char* text = past_opening_marks(token->text);
  for (const char* const* stem = stems; stem != NULL && *stem != NULL; ++stem) {
    if (strncmp(text, *stem, strlen(*stem)) == 0) return true;
  }
  return word_in(token, words);
}

/* Whether the token is a bracket, opening or closing, alone or the last
 * mark of its token: an aside begins or ends there. */
bool bracket(const sx_text_token_t* token) {
  static const char* const kBrackets[] = {"(", ")", "[", "]", "（", "）", "「", "」"};
  const char* text = token->text;
  const size_t n = strlen(text);
  for (const char* mark : kBrackets) {
    const size_t m = strlen(mark);
    if (n >= m && strcmp(text + n - m, mark) == 0) return true;
  }
  return false;
}

/* Whether a word of the settings' `colon_scores` stands in the clause of
 * the numbers `first` and `second` of a ":" pair: among the six words
 * before the first or the two after the second. */
bool colon_score_near(const sx_norm_language_t* settings, const sx_text_token_t* first,
                      const sx_text_token_t* second) {
  const sx_norm_colon_scores_t* cues = &settings->colon_scores;
  if (cues->words == NULL && cues->stems == NULL) return false;
  const sx_text_token_t* t = word_before(first);
  if (t != NULL && colon_score_word(t, cues->times_before, NULL)) return false;
  for (int32_t i = 0; i < 6 && t != NULL && !ends_clause(t) && !bracket(t); ++i, t = word_before(t)) {
    if (colon_score_word(t, cues->words, cues->stems)) return true;
  }
  if (ends_clause(second)) return false;
  t = word_after(second);
  for (int32_t i = 0; i < 2 && t != NULL; ++i, t = word_after(t)) {
    if (colon_score_word(t, cues->words, cues->stems)) return true;
    if (ends_clause(t) || bracket(t)) break;
  }
  return false;
}

/* A ":" glued between two numbers that no clock reads, the part after it
 * not two digits or the part before it above 24 (2:1, 16:9, 1:100,
 * 102:98), is the "to" of a score or ratio and reads as the language's
 * score word; but two digits below 60 after a number above 24 are minutes
 * and seconds (42:15, 90:00) unless a word of a score, a vote, a game or
 * a ratio stands in the clause (gewannen 28:25, 35:34 Stimmen:
 * `colon_scores`), and a chapter and verse after the name of
 * a book (Genesis 1:1, Psalm 119:105) is two numbers too: the ":" is
 * silent. Times and what reads as one (10:30, 3:10 pm, John 3:16) and
 * numbers chained on by another mark (1:23:45, 10.0.0.1:8080, 1:2.5) keep
 * their reading, and so does a time glued to the number after it where
 * the language writes no spaces (`written_without_spaces`: 12:3010km).
 * The number after the ":" may carry letters glued after it (3:1입니다,
 * 2:1-Sieg), the one before it opening brackets and quotes ((2:1)). */
sx_status_t colon_reading(const sx_norm_language_t* settings, const sx_text_token_t* colon, ColonReading* reading) {
  *reading = ColonReading::kKept;
  if (colon->type != SX_TEXT_TOKEN_TYPE_NONE || strcmp(colon->text, ":") != 0 || colon->space_follows) {
    return SX_STATUS_SUCCESS;
  }
  const sx_text_token_t* first = colon->prev;
  const sx_text_token_t* second = colon->next;
  if (first == NULL || second == NULL || first->space_follows) return SX_STATUS_SUCCESS;
  if (hours_duration(colon)) {
    *reading = ColonReading::kSilentChain;
    return SX_STATUS_SUCCESS;
  }
  const char* before = past_opening_marks(first->text);
  const size_t a = score_digits(before, 3);
  const size_t b = score_digits(second->text, 6);
  if (a == 0 || before[a] != '\0') return SX_STATUS_SUCCESS;
  /* Seconds may begin with a zero (42:05, 90:00). */
  const bool two_digits = second->text[0] >= '0' && second->text[0] <= '9' && second->text[1] >= '0' &&
                          second->text[1] <= '9' && (second->text[2] < '0' || second->text[2] > '9');
  if (b == 0 && !two_digits) return SX_STATUS_SUCCESS;
  const size_t digits_after = two_digits ? 2 : b;
  const char after = second->text[digits_after];
  if ((after == '.' || after == ',' || after == ':' || after == '/') && second->text[digits_after + 1] >= '0' &&
      second->text[digits_after + 1] <= '9') {
    return SX_STATUS_SUCCESS;
  }
  if (before == first->text && chained_number(first->prev, true)) return SX_STATUS_SUCCESS;
  if (after == '\0' && chained_number(second->next, false)) return SX_STATUS_SUCCESS;
  bool book = false;
  sx_status_t status = names_verse_book(settings, first, &book);
  if (status != SX_STATUS_SUCCESS || (book && b != 0)) {
    if (book) *reading = ColonReading::kVerse;
    return status;
  }
  if ((digits_after == 2 || (digits_after > 2 && settings->written_without_spaces)) && atoi(before) <= 24) {
    return SX_STATUS_SUCCESS;
  }
  if (two_digits && atoi(second->text) < 60 && (b == 0 || !colon_score_near(settings, first, second))) {
    *reading = ColonReading::kSilent;
  } else if (b != 0) {
    *reading = ColonReading::kScore;
  }
  return SX_STATUS_SUCCESS;
}

/* The ":" `*token` is joined into the number after it, silent with it;
 * *token becomes the joined token. */
sx_status_t join_silent_colon(sx_text_token_list_t* list, sx_text_token_t** token) {
  sx_text_token_t* number = (*token)->next;
  char* text = sx_text_strdup(number->text);
  if (text == NULL) return sx_text_report_out_of_memory();
  sx_text_token_t* merged = NULL;
  sx_status_t status = sx_text_token_list_join(list, text, *token, number, &merged);
  free(text);
  if (status != SX_STATUS_SUCCESS) return status;
  *token = merged;
  return SX_STATUS_SUCCESS;
}

/* A score's or ratio's ":" becomes the language's score word, a word no
 * rule reads further; the ":" of minutes and seconds or of a chapter and
 * verse is joined into the number after it, silent with it. *token
 * becomes the token that stands where the ":" stood. */
sx_status_t read_score(const sx_norm_language_t* settings, sx_text_token_list_t* list, sx_text_token_t** token) {
  if (settings->score_word == NULL) return SX_STATUS_SUCCESS;
  ColonReading reading = ColonReading::kKept;
  sx_status_t status = colon_reading(settings, *token, &reading);
  if (status != SX_STATUS_SUCCESS || reading == ColonReading::kKept) return status;
  if (reading == ColonReading::kScore) return sx_norm_number_link(*token, settings->score_word);
  status = join_silent_colon(list, token);
  if (status != SX_STATUS_SUCCESS) return status;
  if (reading == ColonReading::kVerse) (*token)->word_index = SX_NORM_VERSE_NUMBER;
  /* A duration with hours: the ":" before the seconds too (2:05:30). */
  if (reading == ColonReading::kSilentChain) {
    *token = (*token)->next;
    status = join_silent_colon(list, token);
  }
  return status;
}


/* The signs of sx_norm_sign_words_t cut off the words they are glued to:
 * "~", "±" and the fractions "½", "¼", "¾", in that order of the words,
 * then the signs of calculations "÷", "≈", "≠", "·", "π" and "^". */
const char* const kReadSigns[] = {"~",          "\xC2\xB1",     "\xC2\xBD", "\xC2\xBC", "\xC2\xBE", "\xC3\xB7",
                                  "\xE2\x89\x88", "\xE2\x89\xA0", "\xC2\xB7", "\xCF\x80", "^"};
const int32_t kReadSignCount = (int32_t)(sizeof(kReadSigns) / sizeof(kReadSigns[0]));
enum ReadSign {
  kSignTilde = 0,
  kSignPlusMinus = 1,
  kSignFirstFraction = 2,
  kSignLastFraction = 4,
  kSignDividedBy = 5,
  kSignApproximately = 6,
  kSignNotEqual = 7,
  kSignMiddleDot = 8,
  kSignPi = 9,
  kSignPower = 10
};
static_assert(sizeof(kReadSigns) / sizeof(kReadSigns[0]) == kSignPower + 1, "read signs");

/* The sign of kReadSigns at the front of `p`, or -1. */
int32_t read_sign_at(const char* p) {
  for (int32_t i = 0; i < kReadSignCount; ++i) {
    const size_t n = strlen(kReadSigns[i]);
    if (strncmp(p, kReadSigns[i], n) == 0) return i;
  }
  return -1;
}

/* Byte offset in the token's text of the first sign to cut off, or -1. A
 * language that reads a "~" glued after a word or number itself
 * (split_on_tilde: 9시~18시, 5〜10) keeps that one. The signs' bytes begin
 * no character but their own, so the text is searched byte by byte. */
int32_t find_read_sign(const sx_norm_language_t* settings, const char* text) {
  for (const char* p = text; *p != '\0'; ++p) {
    const int32_t sign = read_sign_at(p);
    if (sign < 0) continue;
    if (sign == kSignTilde && p != text && settings->split_on_tilde) continue;
    return (int32_t)(p - text);
  }
  return -1;
}

/* Whether `text` begins an amount: a digit, or a currency sign and a digit
 * (20, $20, R$20). */
bool amount_begins(const sx_norm_language_t* settings, const char* text) {
  const size_t sign = currency_sign_at(settings, text);
  return ascii_digit(text[0]) || (sign > 0 && ascii_digit(text[sign]));
}

/* Whether `text`, the end of a word, is a currency sign alone: the sign
 * set apart from the digits after it (the "R$" of 10~R$ 20). */
bool sign_ends_word(const sx_norm_language_t* settings, const char* text) {
  const size_t sign = currency_sign_at(settings, text);
  return sign > 0 && text[sign] == '\0';
}

/* Whether the text before `end` (inside `text`) ends an amount: a digit, a
 * scale letter glued after a digit (10k, 2M, 1bn), or a currency sign
 * written after a digit (10€). */
bool amount_ends_before(const sx_norm_language_t* settings, const char* text, const char* end) {
  if ((end > text && ascii_digit(end[-1])) || sx_norm::scale_letters_end(text, end)) return true;
  for (const char* p = end - 1; p > text; --p) {
    if (currency_sign_at(settings, p) == (size_t)(end - p)) return ascii_digit(p[-1]);
  }
  return false;
}

/* Whether the token begins a number: a digit, or a currency sign or code
 * before one (~$100, ~R$100). */
bool starts_number(const sx_norm_language_t* settings, const sx_text_token_t* token) {
  if (token == NULL) return false;
  int32_t length = 0;
  if (sx_norm_currency_prefix(token->text, &length) >= 0 || currency_sign_at(settings, token->text) > 0) return true;
  return ascii_digit(token->text[0]);
}

/* Whether the token opens a word: at the start, after a space, a mark or
 * an opening bracket or quote. A "~" there is a sign of its own, not the
 * mark between two amounts (9時~17時, 5万~10万). */
bool opens_word(const sx_norm_language_t* settings, const sx_text_token_t* token) {
  static const char* const kOpening[] = {"(", "[", "\"", "'", "“", "‘", "„", "«", "「", "『", "（", "［"};
  const sx_text_token_t* prev = token->prev;
  /* Where words stand apart only by the tokeniser's own separators, the
   * word before, not the separator, decides. */
  if (settings->written_without_spaces) {
    while (prev != NULL && is_separator(prev)) prev = prev->prev;
  }
  return prev == NULL || is_separator(prev) || prev->kind == SX_TEXT_TOKEN_KIND_SYMBOL || prev->text[0] == '\n' ||
         text_in(prev->text, kOpening, sizeof(kOpening) / sizeof(kOpening[0]));
}

/* The reading of a "~" cut off: glued before a number ABOUT (~5, ~$100);
 * anywhere else a pause (Thanks~, a "~" alone). A language that reads "~"
 * between amounts itself takes only ABOUT, where the "~" opens its word. */
sx_status_t read_tilde(const sx_norm_language_t* settings, sx_text_token_t* tilde) {
  const sx_text_token_t* next = tilde->next;
  const bool glued_number =
      !tilde->space_follows && next != NULL && !is_separator(next) && starts_number(settings, next);
  if (settings->split_on_tilde) {
    if (glued_number && opens_word(settings, tilde)) {
      tilde->type = settings->types.symbol;
      tilde->word_index = SX_NORM_SIGN_ABOUT;
    }
    return SX_STATUS_SUCCESS;
  }
  if (!glued_number) return sign_pause(tilde);
  tilde->type = settings->types.symbol;
  tilde->word_index = SX_NORM_SIGN_ABOUT;
  return SX_STATUS_SUCCESS;
}

/* Whether the text ends a term of a calculation glued to what follows it:
 * a digit, a Latin letter, a closing bracket or a percent sign (x^2,
 * (a+b)^2, 5%). */
bool ends_term(const char* text) {
  const size_t n = strlen(text);
  if (n == 0) return false;
  const char c = text[n - 1];
  return ascii_letter_or_digit(c) || c == ')' || c == ']' || c == '%';
}

/* Whether the text begins a term of a calculation: a digit, a Latin letter,
 * an opening bracket or a sign read beside numbers (2^10, x^(n+1), 2^-1). */
bool begins_term(const char* text) {
  return ascii_letter_or_digit(text[0]) || text[0] == '(' || text[0] == '-' || read_sign_at(text) == kSignPi;
}

/* Whether a term stands glued right before the sign (x^2, 5·3) or one
 * space before it (5 · 3). A piece cut from the same written run as the
 * sign is glued to it, whatever its space_follows says (2+3). */
bool term_before_sign(const sx_text_token_t* sign, bool glued_only) {
  const sx_text_token_t* prev = sign->prev;
  if (prev != NULL && !glued_only && is_separator(prev) && strcmp(prev->text, " ") == 0) prev = prev->prev;
  else if (prev != NULL && (is_separator(prev) || (prev->space_follows && prev->pieces_after == 0))) return false;
  return prev != NULL && !is_separator(prev) && ends_term(prev->text);
}

/* Whether a term stands glued right after the sign or one space after it. */
bool term_after_sign(const sx_text_token_t* sign, bool glued_only) {
  const sx_text_token_t* next = sign->next;
  if (next != NULL && !glued_only && is_separator(next) && strcmp(next->text, " ") == 0) next = next->next;
  else if (next != NULL && (is_separator(next) || sign->space_follows)) return false;
  return next != NULL && !is_separator(next) && begins_term(next->text);
}

/* The length of a term's text once the closing marks glued after it are
 * left out (2) of (x ^ 2), 2. of mc ^ 2.). */
size_t term_length(const char* text) {
  size_t n = strlen(text);
  while (n > 0 && strchr(")]}.,;:!?", text[n - 1]) != NULL) --n;
  return n;
}

/* Two terms set apart by single spaces on each side of the sign, without
 * the brackets that open before the first or close after the second ((x ^
 * 2), (a · b)): `*left` and `*right` get their texts, `*left_n` and
 * `*right_n` their lengths. */
bool terms_apart(const sx_text_token_t* sign, const char** left, size_t* left_n, const char** right,
                 size_t* right_n) {
  const sx_text_token_t* prev = sign->prev;
  const sx_text_token_t* next = sign->next;
  if (prev == NULL || next == NULL || !is_separator(prev) || !is_separator(next) ||
      !term_before_sign(sign, false) || !term_after_sign(sign, false)) {
    return false;
  }
  *left = prev->prev->text;
  while ((*left)[0] != '\0' && strchr("([{", (*left)[0]) != NULL) ++*left;
  *right = next->next->text;
  *left_n = strlen(*left);
  *right_n = term_length(*right);
  return *left_n > 0 && *right_n > 0;
}

/* Whether the sign stands set apart by single spaces between two short
 * terms, a number or a single letter on each side (5 · 3, a · b, x ^ y),
 * inside brackets too; between words it parts them (Home · About). */
bool short_terms_apart(const sx_text_token_t* sign) {
  const char *left = NULL, *right = NULL;
  size_t left_n = 0, right_n = 0;
  return terms_apart(sign, &left, &left_n, &right, &right_n) &&
         (ascii_digit(left[left_n - 1]) || left_n == 1) && (ascii_digit(right[0]) || right_n == 1);
}

/* Whether the first `n` bytes of the text are a number: digits, with
 * decimals after a point or comma (2, 2.5). */
bool plain_number(const char* text, size_t n) {
  size_t i = 0;
  while (i < n && ascii_digit(text[i])) ++i;
  if (i == 0) return false;
  if (i + 1 < n && (text[i] == '.' || text[i] == ',')) {
    ++i;
    while (i < n && ascii_digit(text[i])) ++i;
  }
  return i == n;
}

/* Whether a "^" set apart by single spaces stands between the two terms
 * of a power: two short terms (x ^ y, 2 ^ 10, (x ^ 2)), or a term of
 * small letters before a number (mc ^ 2); between words it is a pause
 * (See ^ above, See ^ 2). */
bool power_terms_apart(const sx_text_token_t* sign) {
  if (short_terms_apart(sign)) return true;
  const char *left = NULL, *right = NULL;
  size_t left_n = 0, right_n = 0;
  if (!terms_apart(sign, &left, &left_n, &right, &right_n) || !plain_number(right, right_n)) return false;
  for (size_t i = 0; i < left_n; ++i) {
    if (left[i] < 'a' || left[i] > 'z') return false;
  }
  return true;
}

/* The reading of a sign of a calculation cut off (kSignDividedBy on):
 * "÷", "≠" and "π" wherever they stand; "≈" before a number with no term
 * glued before it as "~" there (≈5% ABOUT FIVE PERCENT), else between its
 * terms; "·" glued between two terms or set apart between two short ones
 * TIMES, glued between two letters a product of units said as its units
 * side by side (N·m), elsewhere a pause; "^" glued between two terms or
 * set apart between two short ones the power (an exponent of 2 or 3 glued
 * is kept in the sign's token, x^2 SQUARED), elsewhere a pause. */
sx_status_t read_calculation_sign(const sx_norm_language_t* settings, int32_t sign, sx_text_token_t* t) {
  t->type = settings->types.symbol;
  switch (sign) {
    case kSignDividedBy:
      t->word_index = SX_NORM_SIGN_DIVIDED_BY;
      break;
    case kSignApproximately: {
      const sx_text_token_t* next = t->next;
      const bool glued_number =
          !t->space_follows && next != NULL && !is_separator(next) && starts_number(settings, next);
      t->word_index = glued_number && !term_before_sign(t, true) ? SX_NORM_SIGN_ABOUT : SX_NORM_SIGN_APPROXIMATELY;
      break;
    }
    case kSignNotEqual:
      t->word_index = SX_NORM_SIGN_NOT_EQUAL;
      break;
    case kSignPi:
      t->word_index = SX_NORM_SIGN_PI;
      break;
    case kSignMiddleDot: {
      const sx_text_token_t* prev = t->prev;
      const sx_text_token_t* next = t->next;
      const bool glued = term_before_sign(t, true) && term_after_sign(t, true);
      if (glued || short_terms_apart(t)) {
        const bool letters = !ascii_digit(prev->text[strlen(prev->text) - 1]) && !ascii_digit(next->text[0]);
        if (letters && glued) {
          /* A product of units: the dot becomes the space between them. */
          char* space = sx_text_strdup(" ");
          if (space == NULL) return sx_text_report_out_of_memory();
          free(t->text);
          t->text = space;
          t->type = SX_TEXT_TOKEN_TYPE_NONE;
          t->kind = SX_TEXT_TOKEN_KIND_SEPARATOR;
          return SX_STATUS_SUCCESS;
        }
        t->word_index = SX_NORM_SIGN_TIMES;
        break;
      }
      t->type = SX_TEXT_TOKEN_TYPE_NONE;
      return sign_pause(t);
    }
    default:
      if ((term_before_sign(t, true) && (t->text[1] != '\0' || term_after_sign(t, true))) ||
          (t->text[1] == '\0' && power_terms_apart(t))) {
        t->word_index = SX_NORM_SIGN_POWER;
        break;
      }
      t->type = SX_TEXT_TOKEN_TYPE_NONE;
      return sign_pause(t);
  }
  return SX_STATUS_SUCCESS;
}

/* The length of the exponent kept in the token of a "^" at `text`: one
 * for a lone 2 or 3 that no digit, letter or decimal goes on after (x^2,
 * 10^3.), read as SQUARED or CUBED; else 0. */
size_t kept_exponent(const char* text) {
  if (text[1] != '2' && text[1] != '3') return 0;
  if (ascii_letter_or_digit(text[2]) || ((text[2] == '.' || text[2] == ',') && ascii_digit(text[3]))) return 0;
  return 1;
}

/* The exponent of a power set apart by spaces (x ^ 2) when it is a lone 2
 * or 3 that nothing glued goes on after: the sign keeps it, as it keeps a
 * glued one (x^2), and reads SQUARED or CUBED; the exponent's token
 * becomes the space after the sign. `sign` is the "^" read as the power. */
sx_status_t keep_spaced_exponent(const sx_norm_language_t* settings, sx_text_token_t* sign) {
  sx_text_token_t* space = sign->next;
  if (sign->text[1] != '\0' || sign->word_index != SX_NORM_SIGN_POWER || sign->type != settings->types.symbol ||
      space == NULL || !is_separator(space)) {
    return SX_STATUS_SUCCESS;
  }
  sx_text_token_t* exponent = space->next;
  /* Closing marks glued after it (2) of (x ^ 2)) stay where they are. */
  if (exponent == NULL || is_separator(exponent) || (exponent->text[0] != '2' && exponent->text[0] != '3') ||
      term_length(exponent->text) != 1) {
    return SX_STATUS_SUCCESS;
  }
  const char* closing = exponent->text + 1;
  /* A letter, a digit or a decimal glued after it (x ^ 2.5) goes on with it. */
  const sx_text_token_t* glued = exponent->space_follows ? NULL : exponent->next;
  if (glued != NULL && !is_separator(glued)) {
    const sx_text_token_t* beyond = glued->space_follows ? NULL : glued->next;
    const bool decimal = (glued->text[0] == '.' || glued->text[0] == ',') &&
                         (ascii_digit(glued->text[1]) ||
                          (glued->text[1] == '\0' && beyond != NULL && ascii_digit(beyond->text[0])));
    if (ascii_letter_or_digit(glued->text[0]) || decimal) return SX_STATUS_SUCCESS;
  }
  const char kept[] = {'^', exponent->text[0], '\0'};
  char* power = sx_text_strdup(kept);
  const bool closed = closing[0] != '\0';
  char* rest = sx_text_strdup(closed ? closing : " ");
  if (power == NULL || rest == NULL) {
    free(power);
    free(rest);
    return sx_text_report_out_of_memory();
  }
  free(sign->text);
  sign->text = power;
  free(exponent->text);
  exponent->text = rest;
  exponent->type = SX_TEXT_TOKEN_TYPE_NONE;
  if (!closed) exponent->kind = SX_TEXT_TOKEN_KIND_SEPARATOR;
  return SX_STATUS_SUCCESS;
}

/* Whether the token is a unit the language lists with its middle dot (N·m)
 * and stands after a number: it stays whole for the unit rule, where a
 * dot between two other letters parts units said side by side (kg·m²). */
bool dotted_unit_after_number(const sx_norm_language_t* settings, const sx_text_token_t* t) {
  if (strstr(t->text, "\xC2\xB7") == NULL || t->prev == NULL || !is_separator(t->prev)) return false;
  const sx_text_token_t* number = word_before(t);
  if (number == NULL || number->text[0] == '\0' || !ascii_digit(number->text[strlen(number->text) - 1])) return false;
  /* The marks a phrase or a bracket closes with may still be glued on
   * (10 N·m).) */
  size_t n = strlen(t->text);
  while (n > 0 && strchr(")]}\"'.,;:!?", t->text[n - 1]) != NULL) --n;
  char written[16] = {0};
  char upper[16] = {0};
  if (n == 0 || n >= sizeof(written)) return false;
  memcpy(written, t->text, n);
  if (sx_text_upper_copy(written, upper) != SX_STATUS_SUCCESS) return false;
  for (int32_t i = 0; i < settings->units.count; ++i) {
    if (strcmp(settings->units.abbreviations[i], upper) == 0) return true;
  }
  return false;
}

/* Cuts the signs of kReadSigns off the token's text and types each: "±" and
 * the fractions as signs the verbaliser entry reads (a fraction glued
 * after a digit as a mixed number's, 1½), "~" by read_tilde, the signs of
 * calculations by read_calculation_sign. `*added` counts the tokens put
 * in; `*token` becomes the last piece. */
sx_status_t read_sign_characters(const sx_norm_language_t* settings, sx_text_token_list_t* list,
                                 sx_text_token_t** token, int32_t* added) {
  *added = 0;
  sx_text_token_t* t = *token;
  if (t->type != SX_TEXT_TOKEN_TYPE_NONE || t->kind != SX_TEXT_TOKEN_KIND_WORD ||
      dotted_unit_after_number(settings, t)) {
    return SX_STATUS_SUCCESS;
  }
  /* A "~" between two numbers or amounts is the range a dash writes (5~10
   * reads as 5-10, $10~$20 as $10-$20), where the language does not read
   * "~" itself. */
  for (char* p = t->text; !settings->split_on_tilde && *p != '\0'; ++p) {
    if (*p == '~' && p != t->text && amount_ends_before(settings, t->text, p) &&
        (amount_begins(settings, p + 1) || sign_ends_word(settings, p + 1))) {
      *p = '-';
    }
  }
  for (;;) {
    const int32_t offset = find_read_sign(settings, t->text);
    if (offset < 0) break;
    sx_status_t status = SX_STATUS_SUCCESS;
    const bool after_digit = offset > 0 && ascii_digit(t->text[offset - 1]);
    if (offset > 0) {
      status = sx_text_token_split(offset, t, list);
      if (status != SX_STATUS_SUCCESS) return status;
      t = t->next;
      ++*added;
    }
    const int32_t sign = read_sign_at(t->text);
    int32_t length = (int32_t)strlen(kReadSigns[sign]);
    if (sign == kSignPower && term_before_sign(t, true)) length += (int32_t)kept_exponent(t->text);
    const bool tail = t->text[length] != '\0';
    if (tail) {
      status = sx_text_token_split(length, t, list);
      if (status != SX_STATUS_SUCCESS) return status;
      ++*added;
    }
    if (sign == kSignTilde) {
      status = read_tilde(settings, t);
    } else if (sign >= kSignDividedBy) {
      status = read_calculation_sign(settings, sign, t);
      if (status == SX_STATUS_SUCCESS && sign == kSignPower && !tail) status = keep_spaced_exponent(settings, t);
    } else {
      t->type = settings->types.symbol;
      t->word_index = sign == kSignPlusMinus ? SX_NORM_SIGN_PLUS_MINUS
                      : after_digit          ? SX_NORM_SIGN_MIXED_FRACTION
                                             : SX_NORM_SIGN_FRACTION;
    }
    if (status != SX_STATUS_SUCCESS) return status;
    /* A hyphen glued between a fraction and a digit is a range's dash
     * (1½-2 hours: ONE AND A HALF TO TWO HOURS), not a minus before the
     * number after it. */
    if (sign >= kSignFirstFraction && sign <= kSignLastFraction && tail && t->next->text[0] == '-' &&
        ascii_digit(t->next->text[1])) {
      sx_text_token_t* dash = t->next;
      status = sx_text_token_split(1, dash, list);
      if (status != SX_STATUS_SUCCESS) return status;
      ++*added;
      dash->type = SX_TEXT_TOKEN_TYPE_RANGE_DASH;
      t = dash;
    }
    if (!tail) break;
    t = t->next;
  }
  *token = t;
  return SX_STATUS_SUCCESS;
}

/* read_sign_characters, then read_comparison, read_score, read_minus and
 * read_multiplier on `count` tokens from
 * `first` on. The signs are all read before any multiplier is cut off,
 * which would change the words beside them, and the comparisons before the
 * minus, whose formula they may make. `join`: ranges set apart by spaces
 * are joined (read_minus) where both ends stand from `first` on. */
sx_status_t read_signs(const sx_norm_classifier_t* classifier, sx_text_token_list_t* list,
                       sx_text_token_t* first, int32_t count, bool join = false) {
  sx_text_token_t* token = first;
  for (int32_t i = 0; token != NULL && i < count; ++i, token = token->next) {
    int32_t added = 0;
    sx_status_t status = read_sign_characters(classifier->settings, list, &token, &added);
    if (status != SX_STATUS_SUCCESS) return status;
    count += added;
    i += added;
  }
  token = first;
  for (int32_t i = 0; token != NULL && i < count; ++i, token = token->next) {
    sx_status_t status = read_comparison(classifier->settings, token);
    if (status == SX_STATUS_SUCCESS) status = read_plus(classifier->settings, token);
    if (status == SX_STATUS_SUCCESS) status = read_score(classifier->settings, list, &token);
    if (status != SX_STATUS_SUCCESS) return status;
  }
  /* The space before a dash may end the text before `first` (a stream's
   * left context, "4 " before "- 2 = 2"): the dash is read with `first`. */
  sx_text_token_t* before_first = first != NULL ? first->prev : NULL;
  for (token = before_first; token != NULL && is_separator(token); token = token->prev) {
    int32_t added = 0;
    sx_status_t status = read_minus(classifier, list, &token, false, &added);
    if (status != SX_STATUS_SUCCESS) return status;
  }
  token = first;
  SignWalk walk = {NULL};
  for (int32_t i = 0; token != NULL && i < count; ++i, token = token->next) {
    int32_t added = 0;
    int32_t split = 0;
    sx_status_t status = read_glued_score(classifier, list, token, &split);
    if (status == SX_STATUS_SUCCESS) status = read_minus(classifier, list, &token, join && i > 0, &added, &walk);
    if (status != SX_STATUS_SUCCESS) return status;
    count += split;
    count += added;
    /* A join took the tokens from the term before the space on: the walk
     * goes on after the joined token, which stands where that term stood. */
    if (added < 0) --i;
  }
  token = before_first != NULL ? before_first->next : list->head;
  for (int32_t i = 0; token != NULL && i < count; ++i, token = token->next) {
    sx_text_token_t* sized = token;
    sx_status_t status = read_size(classifier, list, &token);
    if (status == SX_STATUS_SUCCESS && token == sized) status = read_multiplier(classifier, list, &token);
    if (status != SX_STATUS_SUCCESS) return status;
  }
  return SX_STATUS_SUCCESS;
}

/* Whether a piece is digits, alone or with a word of another script glued
 * after them (80, 5에). */
bool digits_and_particle(const char* text) {
  const size_t n = strspn(text, "0123456789");
  return n > 0 && (text[n] == '\0' || (unsigned char)text[n] >= 0x80);
}

/* A number, a "/" and a number that the split cut apart where marks were
 * glued to them ((1/2), “8/10”, 9/10., “12/5에) join again into one piece,
 * so that the rules read them as they read them alone; a chain of them (a
 * date, 12/25/1990) stays cut, and so does a token that is the three alone,
 * so that every replacement stays shorter than the token it replaces.
 * `*first` is the first of the `*count` pieces; both follow the joins. */
sx_status_t join_cut_fractions(sx_text_token_list_t* list, sx_text_token_t** first, int32_t* count) {
  sx_text_token_t* t = *first;
  for (int32_t i = 0; t != NULL && i + 2 < *count && *count > 3; ++i, t = t->next) {
    sx_text_token_t* slash = t->next;
    sx_text_token_t* second = slash->next;
    const sx_text_token_t* ahead = second->next;
    const bool chained = (i > 0 && sx_norm::text_is(t->prev, "/")) || (i + 3 < *count && sx_norm::text_is(ahead, "/"));
    if (!sx_norm::digits(t->text) || !sx_norm::text_is(slash, "/") || !digits_and_particle(second->text) || chained) {
      continue;
    }
    sx_norm_buffer_t text;
    sx_norm_buffer_init(&text);
    sx_norm_buffer_append(&text, t->text);
    sx_norm_buffer_append(&text, "/");
    sx_norm_buffer_append(&text, second->text);
    sx_status_t status = sx_norm_buffer_status(&text);
    if (status != SX_STATUS_SUCCESS) return status;
    const bool was_first = t == *first;
    sx_text_token_t* merged = NULL;
    status = sx_text_token_list_join(list, text.data, t, second, &merged);
    sx_norm_buffer_free(&text);
    if (status != SX_STATUS_SUCCESS) return status;
    merged->type = SX_TEXT_TOKEN_TYPE_NONE;
    merged->kind = SX_TEXT_TOKEN_KIND_WORD;
    if (was_first) *first = merged;
    *count -= 2;
    t = merged;
  }
  return SX_STATUS_SUCCESS;
}

/* The end of digits with at most one decimal part (12, 4.5, 12,5). */
const char* past_decimal(const char* p) {
  const char* start = p;
  while (ascii_digit(*p)) ++p;
  if (p != start && (*p == '.' || *p == ',') && ascii_digit(p[1])) {
    for (++p; ascii_digit(*p);) ++p;
  }
  return p;
}

/* Where to cut a token that holds a fraction or rating with brackets or
 * quotes glued around it ((1/2, [3/4, "1/3), 4.5/5), 1/2컵)): after the
 * opening marks before it, else before the closing brackets and quotes
 * that end it; 0 for no cut. */
size_t fraction_mark_cut(const char* text) {
  static const char* const kClosing[] = {")", "]", "}", "\"", "'", "\xE2\x80\x9D", "\xE2\x80\x99", "\xC2\xBB",
                                         "\xE3\x80\x8D", "\xE3\x80\x8F", "\xEF\xBC\x89"};
  const char* core = past_opening_marks(text);
  const char* slash = past_decimal(core);
  if (slash == core || *slash != '/') return 0;
  const char* end = past_decimal(slash + 1);
  if (end == slash + 1) return 0;
  if (core != text) return (size_t)(core - text);
  /* The closing marks that end the token, after the fraction or after the
   * word glued to it (1/2컵)). */
  const char* closing = text + strlen(text);
  for (bool found = true; found && closing > end;) {
    found = false;
    for (const char* mark : kClosing) {
      const size_t n = strlen(mark);
      if ((size_t)(closing - end) >= n && strncmp(closing - n, mark, n) == 0) {
        closing -= n;
        found = true;
        break;
      }
    }
  }
  return *closing != '\0' && strchr(end, ' ') == NULL ? (size_t)(closing - text) : 0;
}

/* The split step for a token no rule typed. `*token` becomes the first
 * piece when the token was replaced (`*replaced` set). A fraction or
 * rating glued to opening or closing marks is cut from them first, so
 * that it reads as without them. */
sx_status_t split_token(const sx_norm_classifier_t* classifier, sx_text_token_list_t* list,
                        sx_text_token_t** token, bool* replaced) {
  const sx_norm_language_t* settings = classifier->settings;
  *replaced = false;
  const size_t cut = fraction_mark_cut((*token)->text);
  if (cut > 0) {
    sx_status_t status = sx_text_token_split((int32_t)cut, *token, list);
    if (status != SX_STATUS_SUCCESS) return status;
    *replaced = true;
    return SX_STATUS_SUCCESS;
  }
  char separator = 0;
  int split_symbols = 0;
  char* text_to_cut = NULL;
  sx_status_t status;
  if (settings->split_choice != NULL) {
    status = settings->split_choice(classifier, *token, &separator, &split_symbols, &text_to_cut);
    if (status != SX_STATUS_SUCCESS) return status;
  } else {
    status = sx_norm_split_scan(classifier, *token, &separator, &split_symbols);
    if (status != SX_STATUS_SUCCESS) return status;
  }
  if (separator == 0) {
    free(text_to_cut);
    return SX_STATUS_SUCCESS;
  }
  sx_text_token_list_t* pieces = NULL;
  status = sx_text_tokenizer_tokenize(classifier->context->tokenizer,
                                      text_to_cut != NULL ? text_to_cut : (*token)->text,
                                      separator, 0, 0, split_symbols, 0, &pieces);
  free(text_to_cut);
  if (status != SX_STATUS_SUCCESS) {
    SX_PUSH_TAG("9b4af73");
    return status;
  }
  /* No pieces, or the token itself again (a lone symbol no rule types):
   * nothing to replace. Every replacement is thus by shorter pieces, which
   * ends the splitting. */
  if (pieces == NULL || pieces->count == 0 ||
      (pieces->count == 1 && strcmp(pieces->head->text, (*token)->text) == 0)) {
    sx_text_token_list_free(pieces);
    return SX_STATUS_SUCCESS;
  }
  status = prepare_pieces(settings, *token, pieces);
  int32_t count = pieces->count;
  if (status == SX_STATUS_SUCCESS) status = sx_text_token_list_replace(list, token, pieces);
  sx_text_token_list_free(pieces);
  if (status == SX_STATUS_SUCCESS && split_symbols) status = join_cut_fractions(list, token, &count);
  /* The pieces may hold a multiplier ("(10x") or a comparison sign ("x>0"). */
  if (status == SX_STATUS_SUCCESS) status = read_signs(classifier, list, *token, count);
  if (status != SX_STATUS_SUCCESS) return status;
  *replaced = true;
  return SX_STATUS_SUCCESS;
}

}  // namespace

bool sx_norm_quote_mark(const sx_text_token_t* token) {
  return token->kind == SX_TEXT_TOKEN_KIND_SYMBOL && strcmp(token->text, "'") == 0;
}

namespace {

bool joins(const sx_norm_language_t* settings, const sx_text_token_t* last,
           const sx_text_token_t* next) {
  if (next == NULL || last->space_follows || last->dash_follows || sx_norm_quote_mark(next)) return false;
  if (next->type == SX_TEXT_TOKEN_TYPE_WORD || next->type == settings->apostrophe_type) return true;
  return settings->join_after_apostrophe_type >= 0 && last->type == settings->apostrophe_type &&
         next->type == settings->join_after_apostrophe_type;
}

/* Joins runs of words and lone apostrophes written together into one word
 * (a contraction cut as word, apostrophe, word). */
sx_status_t join_apostrophes(const sx_norm_language_t* settings, sx_text_token_list_t* list) {
  sx_text_token_t* token = list->head;
  while (token != NULL) {
    if ((token->type != SX_TEXT_TOKEN_TYPE_WORD && token->type != settings->apostrophe_type) ||
        sx_norm_quote_mark(token)) {
      token = token->next;
      continue;
    }
    sx_text_token_t* last = token;
    while (joins(settings, last, last->next)) last = last->next;
    if (last == token) {
      token = token->next;
      continue;
    }
    sx_norm_buffer_t text;
    sx_norm_buffer_init(&text);
    for (sx_text_token_t* t = token;; t = t->next) {
      sx_norm_buffer_append(&text, t->text);
      if (t == last) break;
    }
    sx_status_t status = sx_norm_buffer_status(&text);
    sx_text_token_t* merged = NULL;
    if (status == SX_STATUS_SUCCESS) {
      status = sx_text_token_list_join(list, text.data != NULL ? text.data : "", token, last, &merged);
    }
    sx_norm_buffer_free(&text);
    if (status != SX_STATUS_SUCCESS) return status;
    merged->type = SX_TEXT_TOKEN_TYPE_WORD;
    token = merged->next;
  }
  return SX_STATUS_SUCCESS;
}

bool is_spelled(const sx_norm_language_t* settings, const sx_text_token_t* token) {
  for (int32_t i = 0; i < settings->spelled_type_count; ++i) {
    if (token->type == settings->spelled_types[i]) return true;
  }
  if (token->type != settings->domain_type) return false;
  const int32_t row = token->word_index;
  if (settings->domain_spelled != NULL) {
    return row >= 0 && row < settings->domain_spelled_count && settings->domain_spelled[row];
  }
  return row >= settings->domain_spell_first && row <= settings->domain_spell_last;
}

/* Whether a character is a letter of the language or an ASCII letter or
 * digit. */
sx_status_t letter_or_digit(const sx_norm_language_t* settings, const char* p, int32_t n, bool* out) {
  const char c = *p;
  *out = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
  if (*out || n == 1 || settings->ascii_letters_only) return SX_STATUS_SUCCESS;
  char character[5] = {0, 0, 0, 0, 0};
  memcpy(character, p, (size_t)n);
  int letter = 0;
  sx_status_t status = sx_text_is_letter(settings->language, character, &letter);
  *out = letter != 0;
  return status;
}

/* Whether a word token that no rule typed holds a letter: then it is
 * spelled rather than left silent. A token of digits only stays: a rule
 * leaves digits untyped where they must not be heard (the zero cents of
 * "12,00 €"). */
sx_status_t untyped_to_spell(const sx_norm_language_t* settings, const sx_text_token_t* token, bool* spell) {
  *spell = false;
  if (token->type != SX_TEXT_TOKEN_TYPE_NONE || token->kind != SX_TEXT_TOKEN_KIND_WORD ||
      token->custom_phonemes != NULL || token->reading != NULL ||
      (token->text[0] != '\0' && token->text[strspn(token->text, "0123456789")] == '\0')) {
    return SX_STATUS_SUCCESS;
  }
  for (const char* p = token->text; *p != '\0' && !*spell;) {
    const int32_t n = sx_text_utf8_char_length(p);
    if (n == 0) return SX_STATUS_SUCCESS; /* malformed: left as it is */
    sx_status_t status = letter_or_digit(settings, p, n, spell);
    if (status != SX_STATUS_SUCCESS) return status;
    p += n;
  }
  return SX_STATUS_SUCCESS;
}

/* Cuts `token` into one token per character, each typed as a spelled
 * digit or letter; with `untyped`, a character that is neither a letter nor
 * a digit stays untyped (silent). *next: the token after the last piece.
 * Cuts fall on character boundaries, so a multi-byte letter is never cut
 * apart. */
sx_status_t spell_token(const sx_norm_language_t* settings, sx_text_token_list_t* list, sx_text_token_t* token,
                        bool untyped, sx_text_token_t** next) {
  for (;;) {
    int32_t n = sx_text_utf8_char_length(token->text);
    if (n == 0) {
      SX_PUSH(SX_ERR_ARG_INVALID, "text");
      SX_PUSH_TAG("b6de893");
      return SX_STATUS_INVALID_ARGUMENT;
    }
    bool last = token->text[0] == '\0' || token->text[n] == '\0';
    if (!last) {
      sx_status_t status = sx_text_token_split(n, token, list);
      if (status != SX_STATUS_SUCCESS) {
        SX_PUSH_TAG("b6de893");
        return status;
      }
    }
    bool spoken = true;
    if (untyped && token->text[0] != '\0') {
      sx_status_t status = letter_or_digit(settings, token->text, n, &spoken);
      if (status != SX_STATUS_SUCCESS) {
        SX_PUSH_TAG("b6de893");
        return status;
      }
    }
    if (spoken) {
      token->type = token->text[0] >= '0' && token->text[0] <= '9' ? settings->spelled_digit_type
                                                                    : settings->spelled_letter_type;
      if (settings->spelled_piece != NULL) {
        sx_status_t status = settings->spelled_piece(token);
        if (status != SX_STATUS_SUCCESS) return status;
      }
    }
    token = token->next;
    if (last) break;
  }
  *next = token;
  return SX_STATUS_SUCCESS;
}

/* Cuts every spelled token into one token per character. */
sx_status_t spell_tokens(const sx_norm_language_t* settings, sx_text_token_list_t* list) {
  sx_text_token_t* token = list->head;
  while (token != NULL) {
    if (!is_spelled(settings, token)) {
      token = token->next;
      continue;
    }
    sx_status_t status = spell_token(settings, list, token, false, &token);
    if (status != SX_STATUS_SUCCESS) return status;
  }
  return SX_STATUS_SUCCESS;
}

/* Spells, from position `start` on, every token that the rules and the
 * split step left untyped and that holds a letter: its letters and digits
 * are heard rather than the whole token dropped (2mãos, a word of
 * characters no rule reads). */
sx_status_t spell_untyped_tokens(const sx_norm_language_t* settings, sx_text_token_list_t* list, int32_t start) {
  sx_text_token_t* token = list->head;
  for (int32_t position = 0; token != NULL && position < start; ++position) token = token->next;
  while (token != NULL) {
    bool spell = false;
    sx_status_t status = untyped_to_spell(settings, token, &spell);
    if (status != SX_STATUS_SUCCESS) {
      SX_PUSH_TAG("b6de893");
      return status;
    }
    if (!spell) {
      token = token->next;
      continue;
    }
    status = spell_token(settings, list, token, true, &token);
    if (status != SX_STATUS_SUCCESS) return status;
  }
  return SX_STATUS_SUCCESS;
}

}  // namespace

sx_status_t sx_norm_classify(const sx_norm_language_t* settings,
                             const sx_text_classifier_context_t* context,
                             sx_text_token_list_t* list, int32_t start, bool split) {
  const sx_norm_classifier_t classifier = {settings, context};
  const sx_norm_entry_tags_t* tags = &settings->tags;
  sx_text_token_t* from = list->head;
  for (int32_t i = 0; from != NULL && i < start; ++i) from = from->next;
  sx_status_t cut = read_signs(&classifier, list, from, list->count, split);
  if (cut != SX_STATUS_SUCCESS) {
    SX_PUSH_TAG("b6de893");
    SX_PUSH_TAG(tags->passes);
    return cut;
  }
  int32_t position = 0;
  sx_text_token_t* token = list->head;
  while (token != NULL) {
    if (position < start) {
      token = token->next;
      ++position;
      continue;
    }
    sx_status_t status = sx_norm_classify_rules(&classifier, token, list);
    if (status != SX_STATUS_SUCCESS) {
      SX_PUSH_TAG(tags->rule_loop);
      return status;
    }
    if (split && token->type == SX_TEXT_TOKEN_TYPE_NONE) {
      bool replaced = false;
      status = split_token(&classifier, list, &token, &replaced);
      if (status != SX_STATUS_SUCCESS) {
        SX_PUSH_TAG(tags->split);
        return status;
      }
      if (replaced) continue; /* the first piece goes through the rules */
    }
    if (token->next != NULL) token->next->prev = token;
    token = token->next;
    ++position;
  }
  sx_status_t status =
      settings->no_apostrophe_join ? SX_STATUS_SUCCESS : join_apostrophes(settings, list);
  if (status != SX_STATUS_SUCCESS) {
    SX_PUSH_TAG("1f77f01");
    SX_PUSH_TAG(tags->join);
    SX_PUSH_TAG(tags->passes);
    return status;
  }
  status = spell_tokens(settings, list);
  /* With the split step, a token still untyped had every chance to be
   * read. */
  if (status == SX_STATUS_SUCCESS && split) status = spell_untyped_tokens(settings, list, start);
  if (status != SX_STATUS_SUCCESS) {
    SX_PUSH_TAG(tags->passes);
    return status;
  }
  sx_norm_set_kinds(settings, list->head);
  return SX_STATUS_SUCCESS;
}

namespace {

/* A comparison sign that opens a phrase before a number, read by the
 * symbol rule with the words it reads between two terms, takes the
 * language's words for an opening sign where it has them. */
sx_status_t speak_opening_comparison(const sx_norm_language_t* settings, sx_text_token_t* token) {
  if ((token->word_index != SX_NORM_OPENING_COMPARISON &&
       token->word_index != SX_NORM_OPENING_COMPARISON_PERCENT) ||
      token->normalized_text == NULL) {
    return SX_STATUS_SUCCESS;
  }
  const sx_norm_opening_comparison_t* words = &settings->opening_comparison;
  const bool percent = token->word_index == SX_NORM_OPENING_COMPARISON_PERCENT;
  const char* word = NULL;
  if (strcmp(token->text, ">") == 0) {
    word = percent && words->more_percent != NULL ? words->more_percent : words->more;
  } else if (strcmp(token->text, "<") == 0) {
    word = percent && words->less_percent != NULL ? words->less_percent : words->less;
  }
  if (word == NULL) return SX_STATUS_SUCCESS;
  char* copy = sx_text_strdup(word);
  if (copy == NULL) {
    sx_status_t status = sx_text_report_out_of_memory();
    SX_PUSH_TAG("8286169");
    return status;
  }
  free(token->normalized_text);
  token->normalized_text = copy;
  return SX_STATUS_SUCCESS;
}

/* Where the words of a comparison sign that opens a phrase end in a word
 * the language elides before the number's first word (PIÙ DELL'UNO PER
 * CENTO, MOINS D'UNE HEURE), the sign keeps the words before it and the
 * number's words begin with the elided form. The number is the next token
 * that speaks; tokens before `start` were spoken already. */
sx_status_t elide_opening_comparison(const sx_norm_language_t* settings, sx_text_token_t* sign) {
  const sx_norm_opening_comparison_t* words = &settings->opening_comparison;
  if (words->elidable == NULL || sign->normalized_text == NULL ||
      !opening_comparison(sign)) {
    return SX_STATUS_SUCCESS;
  }
  const char* text = sign->normalized_text;
  const size_t n = strlen(text);
  const size_t m = strlen(words->elidable);
  if (n <= m || text[n - m - 1] != ' ' || strcmp(text + n - m, words->elidable) != 0) return SX_STATUS_SUCCESS;
  sx_text_token_t* number = sign->next;
  while (number != NULL && is_separator(number)) number = number->next;
  if (number == NULL || number->normalized_text == NULL) return SX_STATUS_SUCCESS;
  bool elides = false;
  for (const char* const* w = words->elides_before; *w != NULL && !elides; ++w) {
    elides = strncmp(number->normalized_text, *w, strlen(*w)) == 0;
  }
  if (!elides) return SX_STATUS_SUCCESS;
  const size_t e = strlen(words->elided);
  const size_t k = strlen(number->normalized_text);
  char* joined = (char*)sx_text_calloc(e + k + 1, 1);
  char* kept = joined != NULL ? sx_text_strdup(text) : NULL;
  if (kept == NULL) {
    free(joined);
    sx_status_t status = sx_text_report_out_of_memory();
    SX_PUSH_TAG("3b91e27");
    return status;
  }
  memcpy(joined, words->elided, e);
  memcpy(joined + e, number->normalized_text, k);
  kept[n - m - 1] = '\0';
  free(number->normalized_text);
  number->normalized_text = joined;
  free(sign->normalized_text);
  sign->normalized_text = kept;
  return SX_STATUS_SUCCESS;
}

/* Whether the last syllable of a spoken text is a Hangul syllable with no
 * final consonant (이, 오: 와 rather than 과). */
bool ends_in_open_syllable(const char* spoken) {
  const size_t n = spoken != NULL ? strlen(spoken) : 0;
  if (n < 3) return false;
  const uint32_t cp = sx_text_utf8_decode(spoken + n - 3, 3);
  return cp >= 0xAC00 && cp <= 0xD7A3 && (cp - 0xAC00) % 28 == 0;
}

/* The words of a sign the read pass cut off and marked (sx_norm_sign_words_t);
 * a mixed fraction may change the number one before it (EINS: EIN). */
sx_status_t speak_sign(const sx_norm_language_t* settings, sx_text_token_t* token) {
  const int32_t index = token->word_index;
  if (token->type != settings->types.symbol ||
      !((index <= SX_NORM_SIGN_ABOUT && index >= SX_NORM_SIGN_MIXED_FRACTION) ||
        (index <= SX_NORM_SIGN_PLUS && index >= SX_NORM_SIGN_POWER))) {
    return SX_STATUS_SUCCESS;
  }
  const sx_norm_sign_words_t* words = &settings->sign_words;
  const int32_t sign = read_sign_at(token->text);
  const int32_t fraction = sign >= kSignFirstFraction && sign <= kSignLastFraction ? sign - kSignFirstFraction : 0;
  sx_text_token_t* number = token->prev;
  const char* word = NULL;
  switch (token->word_index) {
    case SX_NORM_SIGN_ABOUT: {
      /* ABOUT is said once where the word before the sign says it already
       * (약 ~20분). */
      const sx_text_token_t* said = word_before(token);
      if (said != NULL && words->about != NULL &&
          strcmp(said->normalized_text != NULL ? said->normalized_text : said->text, words->about) == 0) {
        sx_norm_set_spoken(token, NULL);
        return SX_STATUS_SUCCESS;
      }
      word = words->about;
      break;
    }
    case SX_NORM_SIGN_PLUS_MINUS:
      word = words->plus_minus;
      break;
    case SX_NORM_SIGN_PLUS:
      word = words->plus;
      break;
    case SX_NORM_SIGN_DIVIDED_BY:
      word = words->divided_by;
      break;
    case SX_NORM_SIGN_APPROXIMATELY:
      word = words->approximately_equals;
      break;
    case SX_NORM_SIGN_NOT_EQUAL:
      word = words->not_equal;
      break;
    case SX_NORM_SIGN_TIMES:
      word = words->times;
      break;
    case SX_NORM_SIGN_PI:
      word = words->pi;
      break;
    case SX_NORM_SIGN_POWER:
      word = token->text[1] == '2' ? words->squared : token->text[1] == '3' ? words->cubed : words->power_before;
      break;
    case SX_NORM_SIGN_FRACTION:
      word = words->fractions[fraction];
      break;
    default:
      word = words->mixed[fraction];
      if (number != NULL && words->mixed_after_vowel[fraction] != NULL &&
          ends_in_open_syllable(number->normalized_text)) {
        word = words->mixed_after_vowel[fraction];
      }
      if (number != NULL && words->one != NULL && number->normalized_text != NULL &&
          strcmp(number->normalized_text, words->one) == 0) {
        sx_status_t status = sx_norm_set_spoken_copy(number, words->one_before_mixed);
        if (status != SX_STATUS_SUCCESS) return status;
      }
      if (word != NULL && words->mixed_glued && number != NULL && number->normalized_text != NULL &&
          strchr(word, ' ') != NULL) {
        const char* rest = strchr(word, ' ');
        sx_norm_buffer_t glued;
        sx_norm_buffer_init(&glued);
        sx_norm_buffer_append(&glued, number->normalized_text);
        sx_norm_buffer_append_n(&glued, word, (size_t)(rest - word));
        char* spoken = NULL;
        sx_status_t status = sx_norm_buffer_take(&glued, &spoken);
        if (status != SX_STATUS_SUCCESS) return status;
        sx_norm_set_spoken(number, spoken);
        word = rest + 1;
      }
      break;
  }
  if (word == NULL) return SX_STATUS_SUCCESS;
  return sx_norm_set_spoken_copy(token, word);
}

/* Whether `b`, glued after `a`, goes on with the number that `a` is part
 * of: the language's decimal mark after its digits with digits glued
 * after the mark, or the digits after that mark (2.5 cut into 2, ".", 5). */
bool number_goes_on(const sx_norm_language_t* settings, const sx_text_token_t* a, const sx_text_token_t* b) {
  const char* mark = settings->money.decimal_mark;
  if (a == NULL || b == NULL || mark == NULL || a->space_follows || is_separator(a) || is_separator(b)) return false;
  const bool mark_a = strcmp(a->text, mark) == 0;
  const bool mark_b = strcmp(b->text, mark) == 0;
  if (mark_a) return ascii_digit(b->text[0]);
  const size_t n = strlen(a->text);
  return n > 0 && ascii_digit(a->text[n - 1]) && mark_b && !b->space_follows && b->next != NULL &&
         ascii_digit(b->next->text[0]);
}

/* The word a language says after the exponent of a power (제곱: 2^10 이
 * 의 십 제곱), after the exponent's own words, those of its decimals too
 * where its pieces are read one by one (2.5). */
sx_status_t speak_exponent(const sx_norm_language_t* settings, sx_text_token_t* token) {
  const char* after = settings->sign_words.power_after;
  if (after == NULL || number_goes_on(settings, token, token->next)) return SX_STATUS_SUCCESS;
  const sx_text_token_t* first = token;
  while (number_goes_on(settings, first->prev, first)) first = first->prev;
  const sx_text_token_t* sign = first->prev;
  if (sign != NULL && is_separator(sign)) sign = sign->prev;
  if (sign == NULL || sign->type != settings->types.symbol ||
      sign->word_index != SX_NORM_SIGN_POWER || sign->text[1] != '\0' || token->normalized_text == NULL ||
      token->normalized_text[0] == '\0') {
    return SX_STATUS_SUCCESS;
  }
  sx_norm_buffer_t words;
  sx_norm_buffer_init(&words);
  sx_norm_buffer_append(&words, token->normalized_text);
  sx_norm_buffer_append(&words, " ");
  sx_norm_buffer_append(&words, after);
  char* spoken = NULL;
  sx_status_t status = sx_norm_buffer_take(&words, &spoken);
  if (status != SX_STATUS_SUCCESS) return status;
  sx_norm_set_spoken(token, spoken);
  return SX_STATUS_SUCCESS;
}

}  // namespace

sx_status_t sx_norm_speak_micro(const sx_norm_language_t* settings, sx_text_token_t* token) {
  const char* micro = settings->sign_words.micro;
  const char* spoken = token->normalized_text;
  if (token->type != settings->types.unit || micro == NULL || spoken == NULL || spoken[0] == '\0' ||
      strncmp(token->text, "\xC2\xB5", 2) != 0 || strncmp(spoken, micro, strlen(micro)) == 0) {
    return SX_STATUS_SUCCESS;
  }
  sx_norm_buffer_t words;
  sx_norm_buffer_init(&words);
  sx_norm_buffer_append(&words, micro);
  if (settings->sign_words.micro_doubles && (spoken[0] == 'S' || spoken[0] == 'R')) {
    const char doubled[2] = {spoken[0], '\0'};
    sx_norm_buffer_append(&words, doubled);
  }
  sx_norm_buffer_append(&words, spoken);
  char* text = NULL;
  sx_status_t status = sx_norm_buffer_take(&words, &text);
  if (status != SX_STATUS_SUCCESS) return status;
  sx_norm_set_spoken(token, text);
  return SX_STATUS_SUCCESS;
}

/* A numbered reference (Nr. 12) reads the words of its row of the
 * settings' references, those for a range before one (S. 45–50). */
static sx_status_t speak_reference(const sx_norm_language_t* settings, sx_text_token_t* token) {
  if (token->type != settings->types.abbreviation || token->word_index > SX_NORM_REFERENCE_ROW ||
      settings->references == NULL) {
    return SX_STATUS_SUCCESS;
  }
  const int32_t row = SX_NORM_REFERENCE_ROW - token->word_index;
  for (int32_t i = 0; settings->references[i].written != NULL; ++i) {
    if (i != row) continue;
    /* An elided article glued before it (L'ART.) is said first: L'ARTICLE. */
    const char* elided = strrchr(token->text, '\'');
    const size_t head = elided != NULL ? (size_t)(elided + 1 - token->text) : 0;
    const sx_text_token_t* number = token->next != NULL ? token->next->next : NULL;
    const bool range = number != NULL && number->next != NULL &&
                       number->next->type == SX_TEXT_TOKEN_TYPE_RANGE_DASH;
    const char* words = range && settings->references[i].before_range != NULL ? settings->references[i].before_range
                                                                              : settings->references[i].spoken;
    const size_t n = strlen(words);
    char* spoken = (char*)sx_text_malloc(head + n + 1);
    if (spoken == NULL) return sx_text_report_out_of_memory();
    memcpy(spoken, token->text, head);
    memcpy(spoken + head, words, n + 1);
    sx_norm_set_spoken(token, spoken);
    return SX_STATUS_SUCCESS;
  }
  return SX_STATUS_SUCCESS;
}

sx_status_t sx_norm_verbalize(const sx_norm_language_t* settings,
                              const sx_text_verbalizer_context_t* context,
                              sx_text_token_list_t* list, int32_t start) {
  const sx_norm_verbalizer_t verbalizer = {settings, context};
  int32_t position = 0;
  for (sx_text_token_t* token = list->head; token != NULL; token = token->next, ++position) {
    if (position < start) continue;
    for (int32_t o = 0; o < context->rule_count; ++o) {
      uint32_t rule = context->rule_order[o];
      if (rule >= (uint32_t)settings->rule_count) return SX_STATUS_INVALID_ARGUMENT;
      sx_status_t status = settings->verbalize_rules[rule](&verbalizer, token, list);
      if (status != SX_STATUS_SUCCESS) return status;
    }
    sx_status_t status = speak_opening_comparison(settings, token);
    if (status == SX_STATUS_SUCCESS) status = speak_reference(settings, token);
    if (status == SX_STATUS_SUCCESS) status = speak_sign(settings, token);
    if (status == SX_STATUS_SUCCESS) status = speak_exponent(settings, token);
    if (status == SX_STATUS_SUCCESS) status = sx_norm_speak_micro(settings, token);
    if (status != SX_STATUS_SUCCESS) return status;
  }
  /* The number after a sign is spoken only once the loop has passed it. */
  sx_status_t status = sx_norm_elide_opening_comparisons(settings, list, start);
  if (status != SX_STATUS_SUCCESS) return status;
  set_kinds(settings, settings->verbalizer_spells_nothing ? -1 : settings->kind_spelling_type,
            list->head);
  return SX_STATUS_SUCCESS;
}

sx_status_t sx_norm_elide_opening_comparisons(const sx_norm_language_t* settings, sx_text_token_list_t* list,
                                              int32_t start) {
  int32_t position = 0;
  for (sx_text_token_t* token = list->head; token != NULL; token = token->next, ++position) {
    if (position < start) continue;
    sx_status_t status = elide_opening_comparison(settings, token);
    if (status != SX_STATUS_SUCCESS) return status;
  }
  return SX_STATUS_SUCCESS;
}

sx_status_t sx_norm_spaced_range_dash(sx_text_token_list_t* list, sx_text_token_t* space, sx_text_token_t** dash) {
  int32_t added = 0;
  sx_status_t status = dash_word(list, space, "-", dash, &added);
  if (status != SX_STATUS_SUCCESS) return status;
  (*dash)->type = SX_TEXT_TOKEN_TYPE_RANGE_DASH;
  (*dash)->kind = SX_TEXT_TOKEN_KIND_WORD;
  return SX_STATUS_SUCCESS;
}

bool sx_norm_verse_book_before(const sx_norm_language_t* settings, const sx_text_token_t* first) {
  bool book = false;
  return names_verse_book(settings, first, &book) == SX_STATUS_SUCCESS && book;
}

sx_status_t sx_norm_number_link(sx_text_token_t* token, const char* word) {
  char* copy = sx_text_strdup(word);
  if (copy == NULL) return sx_text_report_out_of_memory();
  free(token->text);
  token->text = copy;
  token->type = SX_TEXT_TOKEN_TYPE_WORD;
  token->kind = SX_TEXT_TOKEN_KIND_WORD;
  token->word_index = SX_NORM_NUMBER_LINK;
  return SX_STATUS_SUCCESS;
}

bool sx_norm_comparison_sign(const sx_text_token_t* token) {
  return token != NULL && text_in(token->text, kComparisons, sizeof(kComparisons) / sizeof(kComparisons[0]));
}
