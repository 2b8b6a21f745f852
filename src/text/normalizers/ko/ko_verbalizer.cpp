/* Korean verbaliser rules 3 to 16: numbers (Sino-Korean, native before
 * counters and for hours, ordinals with 번째), decimals, units, spelled letters, times,
 * fractions, web addresses, money, telephone numbers and dates. */
#include <stdlib.h>
#include <string.h>

#include "base/error.h"
#include "text/language_tables.h"
#include "text/normalizers/buffer.h"
#include "text/normalizers/common/rule_helpers.h"
#include "text/normalizers/ko/ko.h"
#include "text/normalizers/ko/ko_numbers.h"
#include "text/normalizers/ko/ko_rules.h"
#include "text/normalizers/ko/ko_tables.h"
#include "text/utf8.h"
#include "text/strings.h"

using namespace sx_norm;


namespace {

const sx_norm_language_t* const kKorean = &sx_norm_ko_settings;

bool is_ascii_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

bool begins_with(const char* text, const char* prefix) {
  return strncmp(text, prefix, strlen(prefix)) == 0;
}

const char* spoken_of(const sx_text_token_t* token) {
  return token != NULL && token->normalized_text != NULL ? token->normalized_text : "";
}

void write_number(sx_norm_buffer_t* out, const char* digits, sx_norm_ko_number_form_t form) {
  sx_norm_ko_write_cardinal(out, digits, strlen(digits), false, form);
}

/* The text without one leading "0". */
const char* drop_one_zero(const char* text) { return text[0] == '0' && text[1] != '\0' ? text + 1 : text; }

/* The word that a number counts: the first token after it that is no
 * separator, when that is a word (NULL otherwise). 2~3개: the number that
 * begins a range counts what the one that ends it counts. */
const sx_text_token_t* counted_word(const sx_text_token_t* token) {
  const sx_text_token_t* next = token->next;
  while (next != NULL && next->kind == SX_TEXT_TOKEN_KIND_SEPARATOR) next = next->next;
  if (next != NULL && next->type == SX_TEXT_TOKEN_TYPE_RANGE_DASH) {
    const sx_text_token_t* other = next->next;
    while (other != NULL && other->kind == SX_TEXT_TOKEN_KIND_SEPARATOR) other = other->next;
    return other != NULL && other->type == SX_TEXT_TOKEN_TYPE_CARDINAL ? counted_word(other) : NULL;
  }
  return next != NULL && next->type == SX_TEXT_TOKEN_TYPE_WORD ? next : NULL;
}

/* The unit word of a unit token, or "" for a row outside the table. */
const char* unit_word(const sx_text_token_t* token) {
  const int32_t row = token->word_index;
  return row >= 0 && row < SX_NORM_KO_UNIT_COUNT ? sx_norm_ko_unit_words[row] : "";
}

/* Whether the unit right after the number is hours (1h30 한 시간 삼십 분),
 * which are counted as 1시간 is. */
bool hours_follow(const sx_text_token_t* token) {
  const sx_text_token_t* next = token->next;
  while (next != NULL && next->kind == SX_TEXT_TOKEN_KIND_SEPARATOR) next = next->next;
  return next != NULL && next->type == SX_NORM_KO_TYPE_UNIT && strcmp(unit_word(next), "시간") == 0;
}

/* Whether a number before the token's next word takes native words: that
 * word begins with a counter (개월 never counts), or is the unit of hours. */
bool counter_follows(const sx_text_token_t* token) {
  if (hours_follow(token)) return true;
  const sx_text_token_t* next = counted_word(token);
  if (next == NULL || begins_with(next->text, "개월")) return false;
  for (int32_t i = 0; i < SX_NORM_KO_COUNTER_COUNT; ++i) {
    if (begins_with(next->text, sx_norm_ko_counters[i])) return true;
  }
  return false;
}

/* How a native number is said: right before the word it counts, or as the
 * first end of a range, apart from it (20~30명: 스물 에서 서른 명). */
sx_norm_ko_number_form_t native_form(const sx_text_token_t* token) {
  const sx_text_token_t* next = token->next;
  while (next != NULL && next->kind == SX_TEXT_TOKEN_KIND_SEPARATOR) next = next->next;
  return next != NULL && next->type == SX_TEXT_TOKEN_TYPE_RANGE_DASH ? SX_NORM_KO_NATIVE_APART
                                                                     : SX_NORM_KO_NATIVE_BEFORE_NOUN;
}

/* Whether the number is an ordinal: the word it counts begins with 번째. */
bool ordinal_follows(const sx_text_token_t* token) {
  const sx_text_token_t* next = counted_word(token);
  return next != NULL && begins_with(next->text, sx_norm_ko_ordinal_word);
}

bool is_amount(const sx_text_token_t* token) {
  return token != NULL && (token->type == SX_NORM_KO_TYPE_MONEY || token->type == SX_NORM_KO_TYPE_NEGATIVE_MONEY);
}

bool is_count(const sx_text_token_t* token) {
  return token != NULL && (token->type == SX_TEXT_TOKEN_TYPE_CARDINAL ||
                           token->type == SX_TEXT_TOKEN_TYPE_NEGATIVE_CARDINAL);
}

/* Joins `first` .. `token` into the unit token, which then reads `words`
 * and carries the written text it covers as its text and source text. */
sx_status_t join_unit(sx_text_token_list_t* list, sx_text_token_t* first, sx_text_token_t* token,
                      sx_norm_buffer_t* words) {
  sx_status_t status = sx_norm_buffer_status(words);
  if (status == SX_STATUS_SUCCESS && first != token) {
    sx_text_token_t* joined = NULL;
    status = sx_text_token_list_join(list, token->text, first, token, &joined);
    if (status != SX_STATUS_SUCCESS) SX_PUSH_TAG("7b72db5");
  }
  const char* source = token->source_text != NULL ? token->source_text : "";
  if (status == SX_STATUS_SUCCESS) status = set_text(token, source, strlen(source));
  if (status != SX_STATUS_SUCCESS) {
    sx_norm_buffer_free(words);
    return status;
  }
  char* text = NULL;
  status = sx_norm_buffer_take(words, &text);
  if (status != SX_STATUS_SUCCESS) return status;
  sx_norm_set_spoken(token, text);
  return SX_STATUS_SUCCESS;
}

/* Whether a spelled letter ends the name of a product or language written
 * in Latin letters (Python, iOS, Node.js, Go), as written: small letters in
 * it, a capital first where it has two. A name in capitals is mostly a
 * measure's (GDP, BMI, ERA 2.45), and so is pH. */
bool ends_latin_name(const sx_text_token_t* letter) {
  if (letter->type != SX_NORM_KO_TYPE_SPELL || letter->pieces_after != 0) return false;
  const char* source = letter->source_text != NULL ? letter->source_text : letter->text;
  /* The name ends its written run: what is glued before it (opening quotes
   * or brackets, “Go; a sentence before them, 입니다?“Node.js) is passed
   * over, but for digits, which make the letters part of a code (5Go). */
  const char* written = source + strlen(source);
  while (written > source && (is_ascii_letter(written[-1]) || written[-1] == '.')) --written;
  if (written > source && written[-1] >= '0' && written[-1] <= '9') return false;
  int letters = 0, small = 0;
  for (const char* p = written; *p != '\0'; ++p) {
    if (is_ascii_letter(*p)) {
      ++letters;
      if (*p >= 'a') ++small;
    } else if (*p != '.' || p[1] == '\0') {
      return false;
    }
  }
  return small > 0 && (letters > 2 || (letters == 2 && written[0] >= 'A' && written[0] <= 'Z'));
}

/* Whether the digits after a decimal point end a version number: the
 * word before the whole part is 버전, with a particle or not, or the name
 * of a product or language written in Latin letters (Python 3.12, Node.js
 * 20.11), where no unit or sign of a measure follows (CPU 2.45GHz, GDP
 * 2.35%). */
bool version_number(const sx_text_token_t* digits_token) {
  const sx_text_token_t* point = before(kKorean, digits_token);
  const sx_text_token_t* whole = point != NULL ? before(kKorean, point) : NULL;
  const sx_text_token_t* word = whole != NULL ? before(kKorean, whole) : NULL;
  if (word == NULL || whole->type != SX_TEXT_TOKEN_TYPE_CARDINAL) return false;
  const char* version = sx_norm_ko_version_word;
  if (begins_with(word->text, version) && sx_norm_ko_amount_ending(word->text + strlen(version))) return true;
  const sx_text_token_t* next = after(kKorean, digits_token);
  const bool measure = next != NULL && (next->type == SX_NORM_KO_TYPE_UNIT || text_is(next, "%"));
  return !measure && ends_latin_name(word);
}

/* Unit per unit: the token after a unit slash, after its first unit N. */
sx_status_t speak_unit_per_unit(sx_text_token_list_t* list, sx_text_token_t* token,
                                sx_text_token_t* slash) {
  sx_text_token_t* n = before(kKorean, slash);
  if (is_amount(n)) {
    /* A price per unit: 월당 만 원, 킬로그램당 삼천 원 (a word that is
     * no unit of the table reads as written). */
    sx_norm_buffer_t words;
    sx_norm_buffer_init(&words);
    sx_norm_buffer_append(&words, token->word_index >= 0 ? unit_word(token) : token->text);
    sx_norm_buffer_append(&words, "당 ");
    sx_norm_buffer_append(&words, spoken_of(n));
    return join_unit(list, n, token, &words);
  }
  if (n != NULL && (n->type == SX_TEXT_TOKEN_TYPE_WORD || n->type == SX_NORM_KO_TYPE_CURRENCY)) {
    /* A price per unit after an amount with a decimal part, read as the
     * number and the currency word or sign (1.5원/월, ₩1.5/월: 월당 일
     * 점 오 원); the classifier marked the slash only after such an
     * amount. */
    sx_text_token_t* decimals = n->prev;
    sx_text_token_t* point = decimals != NULL ? decimals->prev : NULL;
    sx_text_token_t* whole = point != NULL ? point->prev : NULL;
    if (whole == NULL) return SX_STATUS_SUCCESS;
    sx_norm_buffer_t words;
    sx_norm_buffer_init(&words);
    sx_norm_buffer_append(&words, token->word_index >= 0 ? unit_word(token) : token->text);
    sx_norm_buffer_append(&words, "당");
    const sx_text_token_t* const amount[] = {whole, point, decimals, n};
    for (const sx_text_token_t* t : amount) {
      sx_norm_buffer_word(&words, t->normalized_text != NULL ? t->normalized_text : t->text);
    }
    return join_unit(list, whole, token, &words);
  }
  if (n == NULL || n->type != SX_NORM_KO_TYPE_UNIT) return SX_STATUS_SUCCESS;
  sx_text_token_t* x = before(kKorean, n);
  sx_text_token_t* point = x != NULL ? before(kKorean, x) : NULL;
  sx_text_token_t* whole = point != NULL ? before(kKorean, point) : NULL;
  sx_norm_buffer_t words;
  sx_norm_buffer_init(&words);
  sx_norm_buffer_append(&words, unit_word(token));
  sx_norm_buffer_append(&words, "당 ");
  sx_text_token_t* first = n;
  if (is_count(x)) {
    sx_norm_buffer_append(&words, spoken_of(x));
    first = x;
  } else if (x != NULL && x->type == SX_NORM_KO_TYPE_DECIMAL_DIGITS && whole != NULL) {
    sx_norm_buffer_append(&words, spoken_of(whole));
    sx_norm_buffer_append(&words, spoken_of(point));
    sx_norm_buffer_append(&words, spoken_of(x));
    first = whole;
  }
  sx_norm_buffer_append(&words, unit_word(n));
  return join_unit(list, first, token, &words);
}

/* A unit whose word wraps the number (섭씨 이십오도) after number `q`. */
sx_status_t speak_two_part_unit(sx_text_token_list_t* list, sx_text_token_t* token,
                                sx_text_token_t* q) {
  const char* word = unit_word(token);
  const char* space = strchr(word, ' ');
  if (space == NULL) {
    sx_norm_buffer_t words;
    sx_norm_buffer_init(&words);
    sx_norm_buffer_append(&words, word);
    return speak(token, &words, "124c6ec");
  }
  /* Decimals without their whole part keep their own words: the unit
   * joins nothing then. */
  sx_text_token_t* first = q->type == SX_NORM_KO_TYPE_DECIMAL_DIGITS ? token : q;
  sx_norm_buffer_t words;
  sx_norm_buffer_init(&words);
  sx_norm_buffer_append_n(&words, word, (size_t)(space - word));
  sx_norm_buffer_append(&words, " ");
  if (q->type == SX_NORM_KO_TYPE_DECIMAL_DIGITS) {
    sx_text_token_t* point = before(kKorean, q);
    sx_text_token_t* whole = point != NULL ? before(kKorean, point) : NULL;
    if (whole != NULL) {
      sx_norm_buffer_append(&words, spoken_of(whole));
      sx_norm_buffer_append(&words, spoken_of(point));
      sx_norm_buffer_append(&words, spoken_of(q));
      first = whole;
    }
  } else {
    sx_norm_buffer_append(&words, spoken_of(q));
  }
  sx_norm_buffer_append(&words, space + 1);
  return join_unit(list, first, token, &words);
}

/* The AM/PM words of a marker: 오전 for a text beginning with "A" or "a". */
const char* am_pm_word(const sx_text_token_t* marker, bool before_hour) {
  const bool am = marker->text[0] == 'A' || marker->text[0] == 'a';
  if (before_hour) return am ? "오전 " : "오후 ";
  return am ? "오전" : "오후";
}

/* The marker that belongs to an hour: the next non-separator token, or the
 * third after "H" ":" "MM". */
const sx_text_token_t* marker_of_hour(const sx_text_token_t* hour) {
  const sx_text_token_t* first = after(kKorean, hour);
  if (first == NULL) return NULL;
  if (first->type == SX_NORM_KO_TYPE_AM_PM) return first;
  const sx_text_token_t* second = after(kKorean, first);
  const sx_text_token_t* third = second != NULL ? after(kKorean, second) : NULL;
  if (first->type == SX_NORM_KO_TYPE_TIME_COLON && second != NULL &&
      second->type == SX_NORM_KO_TYPE_TIME_MINUTES &&
      third != NULL && third->type == SX_NORM_KO_TYPE_AM_PM) {
    return third;
  }
  return NULL;
}

/* Whether a marker is carried by the hour before it. */
bool marker_has_hour(const sx_text_token_t* marker) {
  const sx_text_token_t* p = before(kKorean, marker);
  if (p == NULL) return false;
  if (p->type == SX_NORM_KO_TYPE_TIME_HOUR) return true;
  const sx_text_token_t* colon = before(kKorean, p);
  const sx_text_token_t* hour = colon != NULL ? before(kKorean, colon) : NULL;
  return p->type == SX_NORM_KO_TYPE_TIME_MINUTES && colon != NULL &&
         colon->type == SX_NORM_KO_TYPE_TIME_COLON &&
         hour != NULL && hour->type == SX_NORM_KO_TYPE_TIME_HOUR;
}


/* The form of a particle written after digits that the last spoken
 * syllable of `words` takes: the digits' reading chose it (₩2는: 이는), but
 * the currency word is said last (이 원은). Other endings stay as written. */
const char* particle_after(const char* words, const char* particle) {
  static const char* const kForms[][2] = {{"\xEB\x8A\x94", "\xEC\x9D\x80"},  /* 는 은 */
                                          {"\xEA\xB0\x80", "\xEC\x9D\xB4"},  /* 가 이 */
                                          {"\xEB\xA5\xBC", "\xEC\x9D\x84"},  /* 를 을 */
                                          {"\xEC\x99\x80", "\xEA\xB3\xBC"},  /* 와 과 */
                                          {"\xEB\xA1\x9C", "\xEC\x9C\xBC\xEB\xA1\x9C"}};  /* 로 으로 */
  const size_t n = words != NULL ? strlen(words) : 0;
  if (n < 3) return particle;
  const uint32_t c = sx_text_utf8_decode(words + n - 3, 3);
  if (c < 0xAC00 || c > 0xD7A3) return particle;
  const uint32_t final_consonant = (c - 0xAC00) % 28;
  for (size_t i = 0; i < sizeof(kForms) / sizeof(kForms[0]); ++i) {
    if (strcmp(particle, kForms[i][0]) != 0 && strcmp(particle, kForms[i][1]) != 0) continue;
    /* 로 after a vowel or a final ㄹ, 으로 after any other final consonant */
    const bool vowel_form = final_consonant == 0 || (i == 4 && final_consonant == 8);
    return kForms[i][vowel_form ? 0 : 1];
  }
  return particle;
}

/* Money: the amount after any leading sign, its cents after a ".", the
 * currency word and the minor unit's word. */
sx_status_t speak_amount(sx_text_token_t* token, const char* text, bool negative, const char* tag) {
  const int32_t row = token->word_index;
  if (row < 0 || row >= SX_NORM_CURRENCY_COUNT) return SX_STATUS_SUCCESS;
  while (*text != '\0' && !(*text >= '0' && *text <= '9')) ++text;
  size_t amount = 0;
  while (text[amount] >= '0' && text[amount] <= '9') ++amount;
  const char* cents = text[amount] == '.' ? text + amount + 1 : "";
  size_t n = 0;
  while (cents[n] >= '0' && cents[n] <= '9') ++n;
  const bool with_cents = n > 0 && !(n >= 2 && cents[0] == '0' && cents[1] == '0');
  if (with_cents && cents[0] == '0' && n > 1) {
    ++cents;
    --n;
  }
  sx_norm_buffer_t words;
  sx_norm_buffer_init(&words);
  if (negative) sx_norm_buffer_append(&words, "마이너스 ");
  /* Cents alone ($0.99) read as cents only. */
  const char* minor = sx_norm_ko_minor_currency_words[row];
  if (!with_cents || strspn(text, "0") < amount || minor[0] == '\0') {
    sx_norm_ko_write_cardinal(&words, text, amount, false, SX_NORM_KO_SINO);
    sx_norm_buffer_append(&words, " ");
    sx_norm_buffer_append(&words, sx_norm_ko_currency_words[row]);
    if (with_cents) sx_norm_buffer_append(&words, " ");
  }
  if (with_cents) {
    sx_norm_ko_write_cardinal(&words, cents, n, false, SX_NORM_KO_SINO);
    sx_norm_buffer_word(&words, minor);
  }
  /* A particle or copula glued after the digits (₩2입니다, $12.50은) goes
   * on the last word, as after a currency word written after the digits
   * (2원입니다), and says nothing of its own. */
  sx_text_token_t* particle = token->next;
  const unsigned char lead = particle != NULL ? (unsigned char)particle->text[0] : 0;
  /* a later piece of the same written word (the space flag of the word may
   * sit on the amount's piece) */
  const bool glued = particle != NULL && particle->pieces_before > 0 && token->source_text != NULL &&
                     particle->source_text != NULL && strcmp(token->source_text, particle->source_text) == 0 &&
                     particle->type == SX_TEXT_TOKEN_TYPE_WORD && sx_text_utf8_char_length(particle->text) == 3 &&
                     lead >= 0xEA && lead <= 0xED;
  if (glued) sx_norm_buffer_append(&words, particle_after(words.data, particle->text));
  const sx_status_t status = speak(token, &words, tag);
  if (status == SX_STATUS_SUCCESS && glued) {
    particle->type = SX_TEXT_TOKEN_TYPE_NONE;
    silence(particle);
  }
  return status;
}

/* Digit by digit (telephone groups). */
void write_digits(sx_norm_buffer_t* out, const char* text, size_t n) {
  sx_norm_ko_write_cardinal(out, text, n, true, SX_NORM_KO_SINO);
}

}  // namespace

sx_status_t sx_norm_ko_speak_cardinal(const sx_norm_verbalizer_t* verbalizer,
                                      sx_text_token_t* token, sx_text_token_list_t* list) {
  if (token->type != SX_TEXT_TOKEN_TYPE_CARDINAL) return SX_STATUS_SUCCESS;
  const sx_text_token_t* prev = token->prev;
  if (prev != NULL && prev->type == SX_NORM_KO_TYPE_FRACTION_SLASH &&
      prev->normalized_text == NULL) {
    return SX_STATUS_SUCCESS;
  }
  sx_norm_buffer_t words;
  sx_norm_buffer_init(&words);
  /* Chapter and verse after a book's name (요한복음 3:16): 삼 장 십육 절;
   * the verse may have been cut from a particle or mark glued after it. */
  const sx_text_token_t* next = token->next;
  const bool chapter = next != NULL && next->type == SX_TEXT_TOKEN_TYPE_CARDINAL &&
                       (next->word_index == SX_NORM_VERSE_NUMBER ||
                        sx_norm_verse_book_before(verbalizer->settings, token));
  const bool verse = token->word_index == SX_NORM_VERSE_NUMBER ||
                     (prev != NULL && prev->type == SX_TEXT_TOKEN_TYPE_CARDINAL &&
                      sx_norm_verse_book_before(verbalizer->settings, prev));
  if (chapter || verse) {
    write_number(&words, token->text, SX_NORM_KO_SINO);
    sx_norm_buffer_append(&words, verse ? " 절" : " 장");
    return speak(token, &words, "6f9396a");
  }
  if (ordinal_follows(token)) {
    /* 첫 번째, 두 번째, 스무 번째, 백 번째 */
    if (strcmp(token->text, "1") == 0) {
      sx_norm_buffer_append(&words, sx_norm_ko_ordinal_first);
    } else {
      write_number(&words, token->text, native_form(token));
    }
  } else {
    write_number(&words, token->text, counter_follows(token) ? native_form(token) : SX_NORM_KO_SINO);
  }
  return speak(token, &words, "6f9396a");
}

sx_status_t sx_norm_ko_speak_negative(const sx_norm_verbalizer_t* verbalizer,
                                      sx_text_token_t* token, sx_text_token_list_t* list) {
  if (token->type != SX_TEXT_TOKEN_TYPE_NEGATIVE_CARDINAL) return SX_STATUS_SUCCESS;
  sx_norm_buffer_t words;
  sx_norm_buffer_init(&words);
  sx_norm_buffer_append(&words, "마이너스 ");
  write_number(&words, token->text + 1, SX_NORM_KO_SINO);
  return speak(token, &words, "a903f78");
}

sx_status_t sx_norm_ko_speak_range(const sx_norm_verbalizer_t* verbalizer, sx_text_token_t* token,
                                   sx_text_token_list_t* list) {
  if (token->type != SX_TEXT_TOKEN_TYPE_RANGE_DASH) return SX_STATUS_SUCCESS;
  const char* word = token->word_index == SX_NORM_KO_SCORE_MARK  ? "대"
                     : token->word_index == SX_NORM_KO_JOIN_MARK ? "다시"
                                                                 : "에서";
  return speak_copy(token, word, "04ff159");
}

sx_status_t sx_norm_ko_speak_symbol(const sx_norm_verbalizer_t* verbalizer, sx_text_token_t* token,
                                    sx_text_token_list_t* list) {
  if (token->type != SX_NORM_KO_TYPE_SYMBOL) return SX_STATUS_SUCCESS;
  const int32_t row = sx_norm_table_find(sx_norm_ko_symbols, SX_NORM_KO_SYMBOL_COUNT, token->text);
  if (row < 0) return SX_STATUS_SUCCESS;
  if (sx_norm_ko_symbol_words[row] != NULL) {
    sx_status_t status = speak_copy(token, sx_norm_ko_symbol_words[row], "372ac7a");
    if (status != SX_STATUS_SUCCESS) return status;
  }
  if (sx_norm_ko_symbol_punctuation[row]) token->type = SX_TEXT_TOKEN_TYPE_PUNCTUATION;
  return SX_STATUS_SUCCESS;
}

sx_status_t sx_norm_ko_speak_decimal(const sx_norm_verbalizer_t* verbalizer,
                                     sx_text_token_t* token, sx_text_token_list_t* list) {
  if (token->type == SX_NORM_KO_TYPE_DECIMAL_POINT) return speak_copy(token, "점", "3fa8bdc");
  if (token->type != SX_NORM_KO_TYPE_DECIMAL_DIGITS) return SX_STATUS_SUCCESS;
  /* Each digit after the point on its own (삼 점 일사, 영 점 칠오), but
   * the parts of a version number read as numbers (버전 2.10, 이 점 십). */
  sx_norm_buffer_t words;
  sx_norm_buffer_init(&words);
  if (version_number(token)) {
    write_number(&words, token->text, SX_NORM_KO_SINO);
  } else {
    sx_norm_ko_write_fraction_digits(&words, token->text, strlen(token->text));
  }
  return speak(token, &words, "3fa8bdc");
}

sx_status_t sx_norm_ko_speak_units(const sx_norm_verbalizer_t* verbalizer, sx_text_token_t* token,
                                   sx_text_token_list_t* list) {
  if (token->type != SX_NORM_KO_TYPE_UNIT) return SX_STATUS_SUCCESS;
  sx_status_t status = sx_norm_ko_unit_ratio(list, token);
  if (status != SX_STATUS_SUCCESS) SX_PUSH_TAG("656128c");
  return status;
}

sx_status_t sx_norm_ko_unit_ratio(sx_text_token_list_t* list, sx_text_token_t* token) {
  sx_text_token_t* prev = token->prev;
  if (prev != NULL && prev->type == SX_NORM_KO_TYPE_UNIT_PER) {
    return speak_unit_per_unit(list, token, prev);
  }
  if (token->next != NULL && token->next->type == SX_NORM_KO_TYPE_UNIT_PER) {
    return SX_STATUS_SUCCESS;
  }
  sx_text_token_t* q = before(kKorean, token);
  const int32_t row = token->word_index;
  if (q != NULL && (is_count(q) || q->type == SX_NORM_KO_TYPE_DECIMAL_DIGITS) && row >= 0 &&
      row < SX_NORM_KO_UNIT_COUNT && sx_norm_ko_two_part_units[row]) {
    return speak_two_part_unit(list, token, q);
  }
  sx_norm_buffer_t words;
  sx_norm_buffer_init(&words);
  sx_norm_buffer_append(&words, unit_word(token));
  return speak(token, &words, "124c6ec");
}

sx_status_t sx_norm_ko_speak_spelled(const sx_norm_verbalizer_t* verbalizer,
                                     sx_text_token_t* token, sx_text_token_list_t* list) {
  if (token->type == SX_NORM_KO_TYPE_SPELL) {
    const char c = token->text[0];
    if (token->text[1] != '\0' || !((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) {
      return SX_STATUS_SUCCESS;
    }
    const int32_t row = (c & ~0x20) - 'A';
    sx_status_t status = speak_copy(token, sx_norm_ko_letter_names[row], "d206886");
    return status;
  }
  if (token->type != SX_NORM_KO_TYPE_SPELL_DIGIT) return SX_STATUS_SUCCESS;
  int32_t length = 0;
  sx_status_t status = sx_norm_ko_digits(token->text, true, &length, NULL);
  char* text = NULL;
  if (status == SX_STATUS_SUCCESS) {
    text = (char*)sx_text_calloc((size_t)length + 1, 1);
    if (text == NULL) status = sx_text_report_out_of_memory();
  }
  if (status == SX_STATUS_SUCCESS) status = sx_norm_ko_digits(token->text, false, &length, text);
  if (status != SX_STATUS_SUCCESS) {
    free(text);
    SX_PUSH_TAG("e992244");
    SX_PUSH_TAG("42bda6e");
    SX_PUSH_TAG("d206886");
    return status;
  }
  sx_norm_set_spoken(token, text);
  return SX_STATUS_SUCCESS;
}

sx_status_t sx_norm_ko_speak_time(const sx_norm_verbalizer_t* verbalizer, sx_text_token_t* token,
                                  sx_text_token_list_t* list) {
  sx_norm_buffer_t words;
  sx_norm_buffer_init(&words);
  switch (token->type) {
    case SX_NORM_KO_TYPE_TIME_COLON:
      silence(token);
      return SX_STATUS_SUCCESS;
    case SX_NORM_KO_TYPE_TIME_MINUTES:
      if (begins_with(token->text, "00")) return SX_STATUS_SUCCESS;
      write_number(&words, drop_one_zero(token->text), SX_NORM_KO_SINO);
      sx_norm_buffer_append(&words, "분");
      return speak(token, &words, "a2c203e");
    case SX_NORM_KO_TYPE_TIME_HOUR: {
      const char* hour = drop_one_zero(token->text);
      const bool sino = hour[0] == '1' && hour[1] >= '3';
      const sx_text_token_t* marker = marker_of_hour(token);
      if (marker != NULL) sx_norm_buffer_append(&words, am_pm_word(marker, true));
      write_number(&words, hour, sino ? SX_NORM_KO_SINO : SX_NORM_KO_NATIVE_BEFORE_NOUN);
      sx_norm_buffer_append(&words, "시");
      return speak(token, &words, "a2c203e");
    }
    case SX_NORM_KO_TYPE_AM_PM:
      if (marker_has_hour(token)) return SX_STATUS_SUCCESS;
      return speak_copy(token, am_pm_word(token, false), "a2c203e");
    default:
      return SX_STATUS_SUCCESS;
  }
}

sx_status_t sx_norm_ko_speak_fraction(const sx_norm_verbalizer_t* verbalizer,
                                      sx_text_token_t* token, sx_text_token_list_t* list) {
  if (token->type == SX_NORM_KO_TYPE_FRACTION_SLASH && is_count(token->next)) {
    sx_status_t status = speak_copy(token, "분의", "5c704f7");
    if (status != SX_STATUS_SUCCESS) return status;
  }
  return sx_norm_ko_fraction(token);
}

sx_status_t sx_norm_ko_fraction(sx_text_token_t* token) {
  /* t[i] is the token i places before `token`. */
  sx_text_token_t* t[7] = {token, NULL, NULL, NULL, NULL, NULL, NULL};
  for (int i = 1; i < 7 && t[i - 1] != NULL; ++i) t[i] = t[i - 1]->prev;
  int order[8];
  int count = 0;     /* the tokens read, in reading order; -1 is the space */
  int silent_to = 0; /* t[1] .. t[silent_to] become silent */
  if (is_count(token) && type_of(t[1]) == SX_NORM_KO_TYPE_FRACTION_SLASH &&
      type_of(token->next) != SX_NORM_KO_TYPE_DECIMAL_POINT && t[2] != NULL) {
    if (t[2]->type != SX_NORM_KO_TYPE_DECIMAL_DIGITS) {
      const int reading[] = {0, 1, -1, 2};
      memcpy(order, reading, sizeof(reading));
      count = 4;
      silent_to = 2;
    } else if (type_of(t[3]) == SX_NORM_KO_TYPE_DECIMAL_POINT && is_count(t[4])) {
      const int reading[] = {0, 1, -1, 4, 3, 2};
      memcpy(order, reading, sizeof(reading));
      count = 6;
      silent_to = 4;
    }
  } else if (token->type == SX_NORM_KO_TYPE_DECIMAL_DIGITS &&
             type_of(t[1]) == SX_NORM_KO_TYPE_DECIMAL_POINT && is_count(t[2]) &&
             type_of(t[3]) == SX_NORM_KO_TYPE_FRACTION_SLASH && t[4] != NULL) {
    if (t[4]->type != SX_NORM_KO_TYPE_DECIMAL_DIGITS) {
      const int reading[] = {2, 1, 0, 3, -1, 4};
      memcpy(order, reading, sizeof(reading));
      count = 6;
      silent_to = 4;
    } else if (type_of(t[5]) == SX_NORM_KO_TYPE_DECIMAL_POINT && is_count(t[6])) {
      const int reading[] = {2, 1, 0, 3, -1, 6, 5, 4};
      memcpy(order, reading, sizeof(reading));
      count = 8;
      silent_to = 6;
    }
  }
  if (count == 0) return SX_STATUS_SUCCESS;
  sx_norm_buffer_t words;
  sx_norm_buffer_init(&words);
  for (int i = 0; i < count; ++i) {
    sx_norm_buffer_append(&words, order[i] < 0 ? " " : spoken_of(t[order[i]]));
  }
  sx_status_t status = speak(token, &words, "e468b56");
  if (status != SX_STATUS_SUCCESS) return status;
  for (int i = 1; i <= silent_to; ++i) silence(t[i]);
  return SX_STATUS_SUCCESS;
}

sx_status_t sx_norm_ko_speak_web(const sx_norm_verbalizer_t* verbalizer, sx_text_token_t* token,
                                 sx_text_token_list_t* list) {
  switch (token->type) {
    case SX_NORM_KO_TYPE_URL_DOT: {
      const sx_text_token_t* p = before(kKorean, token);
      if (p != NULL && p->type == SX_NORM_KO_TYPE_UNIT) return SX_STATUS_SUCCESS;
      return speak_copy(token, "점", "bc571b1");
    }
    case SX_NORM_KO_TYPE_URL_COLON:
      return speak_copy(token, "쌍점", "d2224f7");
    case SX_NORM_KO_TYPE_DOMAIN:
      if (token->word_index < 0 || token->word_index >= SX_NORM_DOMAIN_SEARCH_COUNT) {
        return SX_STATUS_SUCCESS;
      }
      return speak_copy(token, sx_norm_ko_domain_words[token->word_index], "0ee68e8");
    default:
      return SX_STATUS_SUCCESS;
  }
}

sx_status_t sx_norm_ko_speak_money(const sx_norm_verbalizer_t* verbalizer, sx_text_token_t* token,
                                   sx_text_token_list_t* list) {
  switch (token->type) {
    case SX_NORM_KO_TYPE_MONEY:
      return speak_amount(token, token->text, false, "40df085");
    case SX_NORM_KO_TYPE_NEGATIVE_MONEY:
      /* Cents read as for a positive amount, not as written: the sign must not change them. */
      return speak_amount(token, token->text + 1, true, "e81f9a9");
    case SX_NORM_KO_TYPE_CURRENCY:
      if (before(kKorean, token) == NULL || token->word_index < 0 ||
          token->word_index >= SX_NORM_CURRENCY_COUNT) {
        return SX_STATUS_SUCCESS;
      }
      return speak_copy(token, sx_norm_ko_currency_words[token->word_index], "d2adee8");
    default:
      return SX_STATUS_SUCCESS;
  }
}

sx_status_t sx_norm_ko_speak_telephone(const sx_norm_verbalizer_t* verbalizer,
                                       sx_text_token_t* token, sx_text_token_list_t* list) {
  sx_norm_buffer_t words;
  sx_norm_buffer_init(&words);
  switch (token->type) {
    case SX_NORM_KO_TYPE_PHONE_DIGITS:
      write_digits(&words, token->text, strlen(token->text));
      return speak(token, &words, "a3862c4");
    case SX_NORM_KO_TYPE_PHONE_AREA_CODE: {
      const size_t n = strlen(token->text);
      sx_norm_buffer_append(&words, ", ");
      if (n >= 2) write_digits(&words, token->text + 1, n - 2);
      sx_norm_buffer_append(&words, ",");
      return speak(token, &words, "a3862c4");
    }
    case SX_NORM_KO_TYPE_PHONE_SEPARATOR: {
      sx_status_t status = speak_copy(token, ",", "a3862c4");
      if (status == SX_STATUS_SUCCESS) token->type = SX_TEXT_TOKEN_TYPE_PUNCTUATION;
      return status;
    }
    default:
      return SX_STATUS_SUCCESS;
  }
}

sx_status_t sx_norm_ko_speak_date(const sx_norm_verbalizer_t* verbalizer, sx_text_token_t* token,
                                  sx_text_token_list_t* list) {
  sx_norm_buffer_t words;
  sx_norm_buffer_init(&words);
  switch (token->type) {
    case SX_NORM_KO_TYPE_DATE_SEPARATOR:
      silence(token);
      return SX_STATUS_SUCCESS;
    case SX_NORM_KO_TYPE_DATE_DAY:
      write_number(&words, drop_one_zero(token->text), SX_NORM_KO_SINO);
      sx_norm_buffer_append(&words, "일");
      return speak(token, &words, "9b3d20e");
    case SX_NORM_KO_TYPE_DATE_MONTH: {
      const int64_t month = small_value(token->text);
      if (month >= 1 && month <= SX_NORM_KO_MONTH_COUNT) {
        sx_norm_buffer_append(&words, sx_norm_ko_month_words[month - 1]);
      } else {
        write_number(&words, drop_one_zero(token->text), SX_NORM_KO_SINO);
        sx_norm_buffer_append(&words, "월");
      }
      return speak(token, &words, "9b3d20e");
    }
    case SX_NORM_KO_TYPE_DATE_YEAR:
      write_number(&words, token->text, SX_NORM_KO_SINO);
      sx_norm_buffer_append(&words, "년");
      return speak(token, &words, "9b3d20e");
    default:
      return SX_STATUS_SUCCESS;
  }
}

sx_status_t sx_norm_ko_speak_initial(const sx_norm_verbalizer_t* verbalizer,
                                     sx_text_token_t* token, sx_text_token_list_t* list) {
  if (token->type == SX_NORM_KO_TYPE_INITIAL_DOT) silence(token);
  return SX_STATUS_SUCCESS;
}
