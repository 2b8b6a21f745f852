/*
 * Turns strings of digits into German words for cardinals, ordinals, years and money.
 * sx_norm_de_cardinal_words is the core: it either reads digits singly or hands a value to
 * append_cardinal, and the other writers build on its result. The ordinal writer replaces the end
 * of a finished cardinal, and the year writer glues cardinals around HUNDERT. Compounds grow in a
 * scratch buffer and reach the output as one piece, while a failure travels in the buffers' failed
 * flag, not in a return value. Ordinal endings come from sx_norm_de_ending_row, which walks back
 * over the prev links and changes no token. No state is kept between calls.
 */
#include "text/normalizers/de/de_numbers.h"

#include <stdlib.h>
#include <string.h>

#include "base/error.h"
#include "text/normalizers/common/rule_helpers.h"
#include "text/normalizers/de/de_types.h"
#include "text/strings.h"
#include "text/utf8.h"

namespace {

/* Numbers above this are read digit by digit. */
const size_t kMaxDigits = 15;

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// True for n == 0 as well, so callers that need at least one digit test the length first.
bool all_digits(const char* s, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    if (!is_digit(s[i])) return false;
  }
  return true;
}

// The argument must be '0' to '9', since it indexes the table directly.
const char* digit_word(char digit) {
  return digit == '0' ? "NULL" : sx_norm_de_small_numbers[digit - '0'];
}

// Bytes that are no digit are skipped, not refused: "12-3" reads EINS ZWEI DREI.
void digit_by_digit(sx_norm_buffer_t* out, const char* digits, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    if (is_digit(digits[i])) sx_norm_buffer_word(out, digit_word(digits[i]));
  }
}

/* Where a group of three digits stands: it chooses the form of a final 1. */
enum GroupPlace { kHigher, kThousands, kUnits };

/* The last two digits r of a group, joined to the word so far. */
void append_two_digits(sx_norm_buffer_t* word, unsigned r, GroupPlace place) {
  if (r == 0) return;
  if (r == 1) {
    // 101 ends in EINS, 1000 starts with EIN before TAUSEND, and 1000000 takes EINE before its
    // scale word.
    sx_norm_buffer_append(word, place == kUnits ? "EINS" : place == kThousands ? "EIN" : "EINE");
  } else if (r < 20) {
    sx_norm_buffer_append(word, sx_norm_de_small_numbers[r]);
  } else {
    // German puts the unit before the ten: 21 gives EIN, UND and then the word for twenty.
    unsigned unit = r % 10;
    if (unit != 0) {
      sx_norm_buffer_append(word, unit == 1 ? "EIN" : sx_norm_de_small_numbers[unit]);
      sx_norm_buffer_append(word, "UND");
    }
    // The tens table starts at ten, so 20 is at index 1; r is at least 20 here.
    sx_norm_buffer_append(word, sx_norm_de_tens[r / 10 - 1]);
  }
}

/* Cardinal of a value from 20 to fifteen nines into `word` (spaces only
 * where the words part). */
void append_cardinal(sx_norm_buffer_t* word, uint64_t value) {
  static const uint64_t kScales[5] = {1000000000000ull, 1000000000ull, 1000000ull, 1000ull, 1ull};
  for (int g = 0; g < 5; ++g) {
    // Cuts out three digits at a time, highest first: 1234567 gives 0, 0, 1, 234 and 567. The
    // modulo would drop digits above the fifth group, so the value must stay within fifteen
    // digits, which kMaxDigits ensures.
    unsigned group = (unsigned)((value / kScales[g]) % 1000);
    if (group == 0) continue;
    GroupPlace place = g == 4 ? kUnits : g == 3 ? kThousands : kHigher;
    unsigned hundreds = group / 100;
    if (hundreds != 0) {
      sx_norm_buffer_append(word, hundreds == 1 ? "EIN" : sx_norm_de_small_numbers[hundreds]);
      sx_norm_buffer_append(word, "HUNDERT");
    }
    unsigned r = group % 100;
    append_two_digits(word, r, place);
    if (place == kHigher) {
      sx_norm_buffer_append(word, " ");
      // The same r == 1 made append_two_digits write EINE, so the number and its scale word agree.
      // Index g + 1 ties kScales to the scale word tables: their order must match.
      sx_norm_buffer_append(word, r == 1 ? sx_norm_de_scale_words[g + 1]
                                         : sx_norm_de_scale_words_plural[g + 1]);
      sx_norm_buffer_append(word, " ");
    } else if (place == kThousands) {
      sx_norm_buffer_append(word, sx_norm_de_scale_words[g + 1]);
      // The remainder below a million still holds the thousands group, so the space depends on
      // that group having three digits: 234567 is parted after TAUSEND, 34567 and 1034567 are not.
      if (value % 1000000ull >= 100000ull) sx_norm_buffer_append(word, " ");
    }
  }
  // A round number such as 2000000 or 200000 leaves the space written for a group that never came.
  // The ordinal writer looks for the last word from the end of the text and would find an empty
  // one if the space stayed.
  while (!word->failed && word->length > 0 && word->data[word->length - 1] == ' ') {
    word->data[--word->length] = '\0';
  }
}

// *stem_length is set even without a match, so it is of use only after a true result. The m <= n
// test comes first to keep the comparison from starting before the word.
bool ends_with(const char* word, size_t n, const char* stem, size_t* stem_length) {
  size_t m = strlen(stem);
  *stem_length = m;
  return m <= n && memcmp(word + n - m, stem, m) == 0;
}

/* Appends the cardinal of two digits to `word` with no space before it. */
void append_joined(sx_norm_buffer_t* word, const char* digits, size_t n) {
  // The cardinal writer adds its text as a separate word, with a space before it when something
  // precedes. Writing to an empty buffer first and appending the result avoids that space inside a
  // compound.
  sx_norm_buffer_t part;
  sx_norm_buffer_init(&part);
  sx_norm_de_cardinal_words(&part, digits, n, false);
  if (part.failed) word->failed = 1;
  if (part.data != NULL) sx_norm_buffer_append(word, part.data);
  sx_norm_buffer_free(&part);
}

}  // namespace

void sx_norm_de_cardinal_words(sx_norm_buffer_t* out, const char* digits, size_t n,
                               bool digit_mode) {
  if (n == 0) return;
  // The length test also protects the sum below: fifteen digits always fit in 64 bits. A lone "0"
  // takes this branch too and reads NULL.
  if (digit_mode || digits[0] == '0' || !all_digits(digits, n) || n > kMaxDigits) {
    digit_by_digit(out, digits, n);
    return;
  }
  uint64_t value = 0;
  for (size_t i = 0; i < n; ++i) value = value * 10 + (uint64_t)(digits[i] - '0');
  // append_cardinal expects at least 20; smaller values have a word of their own in the table.
  if (value < 20) {
    sx_norm_buffer_word(out, sx_norm_de_small_numbers[value]);
    return;
  }
  sx_norm_buffer_t word;
  sx_norm_buffer_init(&word);
  append_cardinal(&word, value);
  if (word.failed) {
    out->failed = 1;
  } else if (word.data != NULL) {
    sx_norm_buffer_word(out, word.data);
  }
  sx_norm_buffer_free(&word);
}

void sx_norm_de_amount_words(sx_norm_buffer_t* out, const char* digits, size_t n, bool feminine) {
  // Only the exact text "1" is special: "01" goes on to the cardinal writer and reads NULL EINS.
  if (n == 1 && digits[0] == '1') {
    sx_norm_buffer_word(out, feminine ? "EINE" : "EIN");
  } else {
    sx_norm_de_cardinal_words(out, digits, n, false);
  }
}

void sx_norm_de_ordinal_words(sx_norm_buffer_t* out, const char* digits, size_t n,
                              int32_t ending_row, sx_norm_de_gender_t gender) {
  if (n == 0 || !all_digits(digits, n)) return;
  // Without this test the cardinal writer would still read "05" digit by digit, and the code below
  // would then try to put an ordinal ending on the last digit word. A single "0" passes.
  if ((digits[0] == '0' && n > 1) || n > kMaxDigits) {
    digit_by_digit(out, digits, n);
    return;
  }
  sx_norm_buffer_t cardinal;
  sx_norm_buffer_init(&cardinal);
  sx_norm_de_cardinal_words(&cardinal, digits, n, false);
  if (cardinal.failed || cardinal.data == NULL) {
    if (cardinal.failed) out->failed = 1;
    sx_norm_buffer_free(&cardinal);
    return;
  }
  // Only the last word of the cardinal changes; the words before it, such as a count of millions,
  // are copied as they are.
  size_t start = cardinal.length;
  while (start > 0 && cardinal.data[start - 1] != ' ') --start;
  const char* last = cardinal.data + start;
  size_t last_length = cardinal.length - start;
  for (int32_t row = 0; row < SX_NORM_DE_ORDINAL_COUNT; ++row) {
    size_t stem = 0;
    // The second call runs only when the first fails, so stem holds the length of the one that
    // matched. The first matching row wins: where one stem is the tail of another, the longer one
    // must stand in an earlier row.
    if (!ends_with(last, last_length, sx_norm_de_ordinal_singular_stems[row], &stem) &&
        !ends_with(last, last_length, sx_norm_de_ordinal_stems[row], &stem)) {
      continue;
    }
    sx_norm_buffer_t ordinal;
    sx_norm_buffer_init(&ordinal);
    sx_norm_buffer_append_n(&ordinal, cardinal.data, cardinal.length - stem);
    sx_norm_buffer_append(&ordinal, sx_norm_de_ordinal_forms[row]);
    // A row outside the table leaves the ordinal form without a suffix, and the check also keeps
    // the index in bounds.
    if (ending_row >= 0 && ending_row < SX_NORM_DE_ENDING_ROWS) {
      sx_norm_buffer_append(&ordinal, sx_norm_de_ordinal_suffixes[ending_row][gender]);
    }
    if (ordinal.failed) {
      out->failed = 1;
    } else {
      sx_norm_buffer_word(out, ordinal.data);
    }
    sx_norm_buffer_free(&ordinal);
    break;
  }
  sx_norm_buffer_free(&cardinal);
}

void sx_norm_de_year_words(sx_norm_buffer_t* out, const char* text) {
  size_t n = strlen(text);
  if (n == 0 || text[0] == '-') return;
  // 1000 is left out and reads as a plain cardinal; 1066 is in and reads ZEHN, HUNDERT and the
  // cardinal of 66 in one word.
  bool century = n == 4 && all_digits(text, n) && text[0] == '1' &&
                 (text[1] != '0' || text[2] != '0' || text[3] != '0');
  if (!century) {
    sx_norm_de_cardinal_words(out, text, n, false);
    return;
  }
  /* 1001 to 1999: the hundreds as one word, NEUNZEHNHUNDERT + the rest. */
  sx_norm_buffer_t word;
  sx_norm_buffer_init(&word);
  append_joined(&word, text, 2);
  sx_norm_buffer_append(&word, "HUNDERT");
  // A zero in the tens must not reach append_joined, which would read "05" as NULL FÜNF. So 1905
  // adds just the word for 5, and 1900 adds nothing after HUNDERT.
  if (text[2] == '0') {
    if (text[3] != '0') sx_norm_buffer_append(&word, digit_word(text[3]));
  } else {
    append_joined(&word, text + 2, 2);
  }
  if (word.failed) {
    out->failed = 1;
  } else {
    sx_norm_buffer_word(out, word.data);
  }
  sx_norm_buffer_free(&word);
}

void sx_norm_de_money_words(sx_norm_buffer_t* out, const char* text, int32_t row, bool negative) {
  // Whatever stands before the first digit is skipped, a minus sign included, so the sign is
  // spoken only through `negative`.
  const char* p = text;
  while (*p != '\0' && !is_digit(*p)) ++p;
  size_t whole = 0;
  while (is_digit(p[whole])) ++whole;
  bool known = row >= 0 && row < SX_NORM_CURRENCY_COUNT;
  if (negative) sx_norm_buffer_word(out, "MINUS");
  const char* cents = NULL;
  size_t count = 0;
  const bool any_cents = sx_norm::cents_to_read(p + whole, &cents, &count);
  /* No whole amount: the cents alone (0,99 € reads NEUNUNDNEUNZIG CENT). */
  const bool amount = !(whole == 1 && p[0] == '0' && any_cents);
  if (amount) {
    sx_norm_de_amount_words(out, p, whole, known && sx_norm_de_currency_feminine[row]);
    // The same test as in sx_norm_de_amount_words, so that EIN or EINE always meets the singular
    // currency word.
    bool one = whole == 1 && p[0] == '1';
    if (known) {
      sx_norm_buffer_word(out, one ? sx_norm_de_currency_words[row]
                                   : sx_norm_de_currency_words_plural[row]);
    }
  }
  if (!any_cents) return;
  // UND joins two parts, so it is left out when the cents stand alone. For "1,01€" the order is
  // EIN, the major word, UND, EIN, the minor word.
  if (amount) sx_norm_buffer_word(out, "UND");
  sx_norm_de_amount_words(out, cents, count, false);
  if (known) sx_norm_buffer_word(out, sx_norm_de_minor_currency_words[row]);
}

/* Prepositions that make the DER after them dative (or genitive): in der
 * 2. Runde, nach der 3. Klasse, während der 1. Woche. */
static const char* const kDativePrepositions[] = {
    "IN",    "AN",     "AUF",     "AUS",    "BEI",     "MIT",      "NACH",   "VON",
    "ZU",    "SEIT",   "VOR",     "HINTER", "NEBEN",   "ÜBER",     "UNTER",  "ZWISCHEN",
    "AB",    "BIS",    "WÄHREND", "WEGEN",  "TROTZ",   "INNERHALB", "AUSSERHALB", "AUSSER",
    "LAUT",  "DANK",   "GEGENÜBER", "STATT", "ANSTATT", "SAMT",    "NEBST",  "GEMÄSS",
};

/* The token before `token`, one separator skipped. */
static const sx_text_token_t* word_before(const sx_text_token_t* token) {
  // Either the type or the kind may mark a separator. Just one is skipped, so the result can
  // itself be a separator, or NULL at the start of the list.
  const sx_text_token_t* word = token->prev;
  if (word != NULL && (word->type == SX_NORM_DE_SEPARATOR || word->kind == SX_TEXT_TOKEN_KIND_SEPARATOR)) {
    word = word->prev;
  }
  return word;
}

/* The number that ends the first end of a range of days or ordinals
 * before `word`, a range dash glued after its "." (1.–3. August) or BIS
 * after it (vom 1. bis 3. August, vom 15.3. bis 20.3.): its day; NULL
 * when none does. */
static const sx_text_token_t* first_end(const sx_text_token_t* word) {
  const bool dash = word->type == SX_TEXT_TOKEN_TYPE_RANGE_DASH;
  // A dash must be glued to the dot, so its direct neighbour is taken; before a word such as BIS
  // one separator may stand.
  const sx_text_token_t* dot = dash ? word->prev : word_before(word);
  if (dot == NULL || (dot->type != SX_NORM_DE_DATE_SEPARATOR && dot->type != SX_NORM_DE_ORDINAL_DOT)) return NULL;
  const sx_text_token_t* number = dot->prev;
  // In "15.3. bis" the number before the last dot is the month 3; two steps back, over the dot
  // between them, lead to the day 15.
  if (number != NULL && number->type == SX_NORM_DE_DATE_MONTH && number->prev != NULL) number = number->prev->prev;
  // The ordinal types are tested as one span, so this relies on their numbers lying together from
  // SX_NORM_DE_ORDINAL_LIST0 to SX_NORM_DE_NEGATIVE_ORDINAL_LIST2.
  if (number == NULL || (number->type != SX_NORM_DE_DATE_DAY && (number->type < SX_NORM_DE_ORDINAL_LIST0 ||
                                                                 number->type > SX_NORM_DE_NEGATIVE_ORDINAL_LIST2))) {
    return NULL;
  }
  return number;
}

sx_status_t sx_norm_de_ending_row(const sx_text_token_t* number, int32_t* row) {
  *row = SX_NORM_DE_ENDINGS_NONE;
  const sx_text_token_t* word = word_before(number);
  /* The second end of a range takes the first's ending; a day after BIS,
   * AB or SEIT alone the dative's (bis 20.3. as bis zum 20.3.). */
  const bool from_or_to = word != NULL && (sx_norm::same_letters(word->text, "BIS") ||
                                           sx_norm::same_letters(word->text, "AB") ||
                                           sx_norm::same_letters(word->text, "SEIT"));
  if (word != NULL && (word->type == SX_TEXT_TOKEN_TYPE_RANGE_DASH || from_or_to) &&
      (number->type == SX_NORM_DE_DATE_DAY || number->type == SX_NORM_DE_ORDINAL_LIST1)) {
    const sx_text_token_t* first = first_end(word);
    // In "vom 1. bis 3. August" the 3 passes the question on to the 1, whose preceding word VOM
    // then decides for both. The recursion ends because each step moves to an earlier token.
    if (first != NULL && first != number) return sx_norm_de_ending_row(first, row);
    if (word->type != SX_TEXT_TOKEN_TYPE_RANGE_DASH) *row = SX_NORM_DE_ENDINGS_DATIVE;
    return SX_STATUS_SUCCESS;
  }
  /* No article word is longer than seven letters (UNSEREM). */
  char upper[24];
  if (!sx_norm::upper_word(word, upper, 7)) return SX_STATUS_SUCCESS;
  int32_t found = sx_norm_table_find(sx_norm_de_article_words, SX_NORM_DE_ARTICLE_COUNT, upper);
  if (found < 0) return SX_STATUS_SUCCESS;
  *row = sx_norm_de_article_rows[found];
  const size_t n = strlen(upper);
  // The ending is tested while `upper` still holds the article; the preposition lookup below
  // overwrites it.
  if (*row != SX_NORM_DE_ENDINGS_DEFINITE || n < 2 || strcmp(upper + n - 2, "ER") != 0) return SX_STATUS_SUCCESS;
  /* DER, DIESER, JEDER after a preposition: the feminine dative. */
  const int32_t count = (int32_t)(sizeof(kDativePrepositions) / sizeof(kDativePrepositions[0]));
  // For "in der 2. Runde" the article is DER and the word before it IN, which is in the list, so
  // the definite row gives way to the dative one.
  if (sx_norm::upper_word(word_before(word), upper, sizeof(upper) - 1) &&
      sx_norm_table_find(kDativePrepositions, count, upper) >= 0) {
    *row = SX_NORM_DE_ENDINGS_DATIVE;
  }
  return SX_STATUS_SUCCESS;
}

static sx_status_t take_words(sx_norm_buffer_t* words, char** out) {
  sx_status_t status = sx_norm_buffer_take(words, out);
  if (status != SX_STATUS_SUCCESS) {
    SX_PUSH_TAG("443d6e8");
    SX_PUSH_TAG("30f1945");
  }
  return status;
}

sx_status_t sx_norm_de_cardinal(const char* digits, int32_t* length, bool digit_mode, bool measure,
                                char** out) {
  sx_norm_buffer_t words;
  sx_norm_buffer_init(&words);
  // Nothing is kept between the two passes: each builds the words anew. The write call therefore
  // needs the same digits and digit_mode as the measuring call, or *length no longer fits the
  // text.
  sx_norm_de_cardinal_words(&words, digits, strlen(digits), digit_mode);
  sx_status_t status = sx_norm_buffer_two_pass(&words, length, measure, out);
  if (status != SX_STATUS_SUCCESS) {
    SX_PUSH_TAG("443d6e8");
    SX_PUSH_TAG("30f1945");
  }
  return status;
}

sx_status_t sx_norm_de_digits(const char* text, bool measure, int32_t* length, char* buffer) {
  sx_norm_buffer_t words;
  sx_norm_buffer_init(&words);
  digit_by_digit(&words, text, strlen(text));
  sx_status_t status = sx_norm_buffer_into(&words, measure, length, buffer);
  // Only running out of memory pushes the tags here; any other failure is returned without them,
  // unlike in sx_norm_de_cardinal.
  if (status == SX_STATUS_OUT_OF_MEMORY) {
    SX_PUSH_TAG("443d6e8");
    SX_PUSH_TAG("30f1945");
  }
  return status;
}

sx_status_t sx_norm_de_ordinal(const sx_text_token_t* token, const char* digits, char** out,
                               int32_t type) {
  *out = NULL;
  int32_t row = SX_NORM_DE_ENDINGS_NONE;
  sx_status_t status = sx_norm_de_ending_row(token, &row);
  if (status != SX_STATUS_SUCCESS) return status;
  // Neuter stays for every type not named below. A negative ordinal takes the same gender as its
  // positive counterpart.
  sx_norm_de_gender_t gender = SX_NORM_DE_NEUTER;
  if (type == SX_NORM_DE_ORDINAL_LIST1 || type == SX_NORM_DE_NEGATIVE_ORDINAL_LIST1 ||
      type == SX_NORM_DE_DATE_DAY) {
    gender = SX_NORM_DE_MASCULINE;
  } else if (type == SX_NORM_DE_ORDINAL_LIST0 || type == SX_NORM_DE_NEGATIVE_ORDINAL_LIST0) {
    gender = SX_NORM_DE_FEMININE;
  }
  sx_norm_buffer_t words;
  sx_norm_buffer_init(&words);
  // The number comes from `digits` alone; the token serves only to find the ending from the words
  // before it.
  sx_norm_de_ordinal_words(&words, digits, strlen(digits), row, gender);
  return take_words(&words, out);
}

sx_status_t sx_norm_de_year(const sx_text_token_t* token, char** out) {
  *out = NULL;
  sx_norm_buffer_t words;
  sx_norm_buffer_init(&words);
  // A text that starts with "-" leaves the buffer empty, and that empty result is still handed to
  // take_words.
  sx_norm_de_year_words(&words, token->text);
  return take_words(&words, out);
}
