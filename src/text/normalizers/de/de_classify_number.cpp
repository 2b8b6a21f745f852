/* German number rules: cardinals (with dot groups), negative numbers, the
 * ordinal recognised from the noun after it, and the decimal comma. */
#include <stdlib.h>
#include <string.h>

#include "base/error.h"
#include "text/lexicon.h"
#include "text/normalizer_helpers.h"
#include "text/normalizers/buffer.h"
#include "text/normalizers/common/rule_helpers.h"
#include "text/normalizers/common/rule_steps.h"
#include "text/normalizers/de/de_rules.h"
#include "text/normalizers/de/de_tables.h"
#include "text/strings.h"

using namespace sx_norm;

bool sx_norm_de_at_group_end(const sx_text_token_t* token) {
  const sx_text_token_t* next = token->next;
  if (token->space_follows || next == NULL) return true;
  if (text_is(next, "'") || plus_ends_word(next) || ends_before_dash_or_rate(token)) return true;
  if (text_is(next, ",") && !next->space_follows) return true;
  bool punctuation = next->kind == SX_TEXT_TOKEN_KIND_SYMBOL ||
                     next->type == SX_TEXT_TOKEN_TYPE_PUNCTUATION;
  if (punctuation && (next->space_follows || next->next == NULL)) return true;
  return next->text[0] == '-' || sx_norm_marks_end_word(token);
}

static bool is_group(int32_t type) {
  return type == SX_TEXT_TOKEN_TYPE_CARDINAL || type == SX_NORM_DE_PHONE_GROUP;
}

static bool first_group_fits(const sx_text_token_t* group) {
  size_t n = strlen(group->text);
  if (is_group(group->type)) return n >= 1 && n <= 3;
  if (group->type == SX_TEXT_TOKEN_TYPE_NEGATIVE_CARDINAL) return n <= 4;
  return group->type == SX_NORM_DE_MONEY || group->type == SX_NORM_DE_NEGATIVE_MONEY;
}

/* An ordinal keeps its own type; money is negative after a negative first
 * group; anything else takes the first group's type. */
static int32_t merged_type(int32_t last, int32_t first) {
  if (last >= SX_NORM_DE_ORDINAL_LIST0 && last <= SX_NORM_DE_NEGATIVE_ORDINAL_LIST2) return last;
  if (last == SX_NORM_DE_MONEY) {
    return first == SX_TEXT_TOKEN_TYPE_CARDINAL ? SX_NORM_DE_MONEY : SX_NORM_DE_NEGATIVE_MONEY;
  }
  return first;
}

/* Dot groups: "1", ".", "234", ".", "567". */
static const digit_groups_t kDigitGroups = {
    .separator = ".", .is_group = is_group, .first_fits = first_group_fits, .merged_type = merged_type,
    .first_gives_gender = nullptr};

/* Rule 3: all digits. A three-digit group at the end of a number written
 * with dots, or with single spaces (10 000), merges the groups. */
sx_status_t sx_norm_de_classify_number(const sx_norm_classifier_t* classifier,
                                       sx_text_token_t* token, sx_text_token_list_t* list) {
  if (!sx_norm_class_below(classifier, token, 1.0f) || !digits(token->text)) {
    return SX_STATUS_SUCCESS;
  }
  token->type = SX_TEXT_TOKEN_TYPE_CARDINAL;
  if (strlen(token->text) == 3 && sx_norm_de_at_group_end(token)) {
    sx_status_t status = sx_norm_de_merge_thousands(token, list);
    if (status != SX_STATUS_SUCCESS) {
      SX_PUSH_TAG("73cff54");
      return status;
    }
  }
  return SX_STATUS_SUCCESS;
}


sx_status_t sx_norm_de_merge_digit_groups(sx_text_token_t* token, sx_text_token_list_t* list) {
  return merge_digit_groups(&sx_norm_de_settings, &kDigitGroups, token, list);
}

sx_status_t sx_norm_de_merge_thousands(sx_text_token_t* token, sx_text_token_list_t* list) {
  sx_status_t status = sx_norm_de_merge_digit_groups(token, list);
  if (status != SX_STATUS_SUCCESS || token->type != SX_TEXT_TOKEN_TYPE_CARDINAL) return status;
  return merge_spaced_thousands(&sx_norm_de_settings, &kDigitGroups, token, list);
}

/* Nouns whose gender the language fixes, whatever the model's lists say:
 * the seasons, the months and the weekdays are masculine. */
static const char* const kMasculineNouns[] = {
    "FRÜHLING", "SOMMER",   "HERBST",  "WINTER",   "JANUAR",     "FEBRUAR", "MÄRZ",
    "APRIL",    "MAI",      "JUNI",    "JULI",     "AUGUST",     "SEPTEMBER", "OKTOBER",
    "NOVEMBER", "DEZEMBER", "MONTAG",  "DIENSTAG", "MITTWOCH",   "DONNERSTAG", "FREITAG",
    "SAMSTAG",  "SONNTAG",
};
static_assert(sizeof(kMasculineNouns) / sizeof(kMasculineNouns[0]) == 23, "rows");

/* Word list of the noun `token`: 0 feminine, 1 masculine, 2 neuter, -1 none. */
static sx_status_t noun_class(const sx_norm_classifier_t* classifier, const sx_text_token_t* token,
                              int32_t* list_number) {
  *list_number = -1;
  char* upper = NULL;
  sx_status_t status = upper_copy(token->text, &upper);
  if (status != SX_STATUS_SUCCESS) {
    SX_PUSH_TAG("9467115");
    return status;
  }
  int32_t count = (int32_t)(sizeof(kMasculineNouns) / sizeof(kMasculineNouns[0]));
  if (sx_norm_table_find(kMasculineNouns, count, upper) >= 0 ||
      (token->type == SX_NORM_DE_DATE_MONTH && token->word_index >= 0)) {
    *list_number = 1;
  } else {
    *list_number = sx_text_word_lists_find(classifier->context->word_lists, upper);
  }
  free(upper);
  return SX_STATUS_SUCCESS;
}

/* Capitalised words that open a sentence more often than they follow an
 * ordinal: after "3." they end the sentence before them (Er kam als 3. Der
 * Rest ...). */
static const char* const kSentenceOpeners[] = {
    "DER",    "DIE",    "DAS",     "DEN",   "DEM",    "DES",     "EIN",    "EINE",   "EINEN",
    "EINEM",  "EINER",  "ICH",     "DU",    "ER",     "SIE",     "ES",     "WIR",    "IHR",
    "MAN",    "DANN",   "DANACH",  "DORT",  "DA",     "DOCH",    "ABER",   "UND",    "ODER",
    "SO",     "AUCH",   "NUN",     "JETZT", "HEUTE",  "MORGEN",  "GESTERN", "HIER",  "DIES",
    "DIESE",  "DIESER", "DIESES",  "DAMIT", "DAHER",  "DESHALB", "DENN",   "WENN",   "ALS",
    "WIE",    "WAS",    "WER",     "WO",    "WARUM",  "BITTE",   "DANKE",  "JA",     "NEIN",
    "AM",     "IM",     "IN",      "AN",    "AUF",    "MIT",     "FÜR",    "VON",    "ZU",
    "BEI",    "NACH",   "SEIT",    "BIS",   "ALLE",   "VIELE",   "MEHR",   "KEIN",   "KEINE",
    "NICHT",  "NUR",    "SCHON",   "NOCH",  "ZUDEM",  "AUSSERDEM", "LEIDER", "VIELLEICHT",
    "MEIN",   "MEINE",  "UNSER",   "UNSERE", "SEIN",  "SEINE",   "IHRE",   "EUER",   "WIR",
    "DEIN",   "DEINE",  "HALLO",   "GUT",   "OK",     "OKAY",    "ALSO",   "INSGESAMT", "ZUERST",
    "ZUM",    "ZUR",    "BEIM",    "VOM",   "AB",     "UM",      "ÜBER",   "UNTER",  "VOR"};

/* The possessives and EIN without an ending, and ALS (als 3. Sieger): with
 * the article table's words, the words an ordinal before a noun follows. */
static const char* const kBareOpeners[] = {
    "EIN", "MEIN", "DEIN", "SEIN", "IHR", "UNSER", "EUER", "KEIN", "ALS",
};

/* Endings of nouns that are neuter (Album, Mädchen, Dokument), and nouns
 * that are neuter and end compounds (Schuljahr, Kinderbuch): a noun no
 * word list holds after EIN or a possessive without an ending is taken
 * for masculine unless it ends in one of these. */
static const char* const kNeuterEndings[] = {
    "UM", "CHEN", "LEIN", "MENT", "MA", "BUCH", "SPIEL", "KIND", "HAUS", "JAHR", "PROJEKT",
    "KAPITEL", "SEMESTER", "LEVEL", "RENNEN", "QUARTAL", "LIED", "KONZERT", "TREFFEN", "LAND",
    "ZIMMER", "STOCKWERK", "GESCHOSS", "TEAM", "ERGEBNIS", "ZEUGNIS", "VIDEO", "AUTO", "KINO",
    "BÜRO", "KONTO", "MODELL", "PROGRAMM", "TURNIER", "INTERVIEW",
};

static bool neuter_by_ending(const char* upper) {
  const size_t n = strlen(upper);
  for (const char* ending : kNeuterEndings) {
    const size_t k = strlen(ending);
    if (n >= k && strcmp(upper + n - k, ending) == 0) return true;
  }
  return false;
}

/* The gender column of an ordinal before a capitalised noun that no word
 * list holds (im 19. Jahrhundert, nach dem 2. Weltkrieg), from the word
 * before the number: masculine after DEN, EINEN and the other words in
 * -EN whose row ends only that column in N; after EIN or a possessive without an
 * ending, which no feminine noun follows, neuter for a noun of a neuter
 * ending and else masculine (ein 2. Versuch ZWEITER, ihr 1. Album
 * ERSTES); else feminine, whose ending is E alone (der 2. Weltkrieg) and N
 * after the dative words. -1: no such noun, or the number opens a list
 * item at a line start (1. Punkt). */
static int32_t unlisted_noun_gender(const sx_text_token_t* noun, const sx_text_token_t* number) {
  const unsigned char c = (unsigned char)noun->text[0];
  const unsigned char d = (unsigned char)noun->text[1];
  const bool capital = (c >= 'A' && c <= 'Z') || (c == 0xC3 && d >= 0x80 && d <= 0x9E);
  if (!capital || strlen(noun->text) < 2) return -1;
  char upper[24];
  /* A code in capitals (USD, PHP) or a month's short form is no such noun. */
  if (!upper_word(noun, upper, sizeof(upper) - 1) || strcmp(upper, noun->text) == 0 ||
      sx_norm_table_find(sx_norm_de_months, SX_NORM_DE_MONTH_COUNT, noun->text) >= 0 ||
      sx_norm_table_find(sx_norm_de_months, SX_NORM_DE_MONTH_COUNT, upper) >= 0 ||
      sx_norm_table_find(kSentenceOpeners, (int32_t)(sizeof(kSentenceOpeners) / sizeof(kSentenceOpeners[0])),
                         upper) >= 0) {
    return -1;
  }
  const bool neuter = neuter_by_ending(upper);
  const sx_text_token_t* p = number->prev;
  while (p != NULL && !sx_norm_de_is_separator(p) && p->kind == SX_TEXT_TOKEN_KIND_SYMBOL &&
         strchr(p->text, '\n') == NULL) {
    p = p->prev; /* opening marks glued before the number */
  }
  if (p == NULL || strchr(p->text, '\n') != NULL) return -1;
  /* Standing alone after an article or a preposition with its article
   * (the 3. Zimmer of "Nummer 3. Zimmer frei" ends a sentence). */
  if (!sx_norm_de_is_separator(number->prev)) return -1;
  const sx_text_token_t* word = sx_norm_de_before(number);
  if (word == NULL || !upper_word(word, upper, sizeof(upper) - 1)) return -1;
  const int32_t article = sx_norm_table_find(sx_norm_de_article_words, SX_NORM_DE_ARTICLE_COUNT, upper);
  const int32_t bare = sx_norm_table_find(kBareOpeners, (int32_t)(sizeof(kBareOpeners) / sizeof(kBareOpeners[0])),
                                          upper);
  if (article < 0 && bare < 0) return -1;
  const size_t n = strlen(upper);
  if (article >= 0 && sx_norm_de_article_rows[article] == SX_NORM_DE_ENDINGS_ACCUSATIVE &&
      strcmp(upper + n - 2, "EN") == 0) {
    return 1;
  }
  if (bare >= 0 && strcmp(upper, "ALS") != 0) return neuter ? 2 : 1;
  return 0;
}

/* Whether the digit groups of a number written with dots, ending at `number`,
 * are well formed: every group but the first three digits, the first one to
 * three (four with a leading "-"). A run without dots passes. */
static bool dot_groups_fit(const sx_text_token_t* number) {
  const sx_text_token_t* first = number;
  bool dots = false;
  while (first->prev != NULL && !first->prev->space_follows && !sx_norm_de_is_separator(first->prev)) {
    first = first->prev;
    if (text_is(first, ".")) dots = true;
  }
  if (!dots) return true;
  for (const sx_text_token_t* t = first;; t = t->next) {
    if (!text_is(t, ".")) {
      size_t n = strlen(t->text);
      bool fits = t == first ? n >= 1 && n <= (t->text[0] == '-' ? 4u : 3u) : n == 3;
      if (!fits) return false;
    }
    if (t == number) break;
  }
  return true;
}

/* Whether the word run ending at `number` holds "-" and digits. */
static bool negative_run(const sx_text_token_t* number) {
  for (const sx_text_token_t* t = number; t != NULL && !sx_norm_de_is_separator(t); t = t->prev) {
    if (t->text[0] == '-' && digits(t->text + 1)) return true;
    if (t->prev != NULL && t->prev->space_follows) break;
  }
  return false;
}

/* A decade: 1990er, 90er, 1990ern, 90ers; it reads as the years it names
 * (NEUNZIGER). */
static bool is_decade(const char* text) {
  size_t n = 0;
  while (text[n] >= '0' && text[n] <= '9') ++n;
  if ((n != 2 && n != 4) || text[n - 1] != '0') return false;
  const char* suffix = text + n;
  if (strcmp(suffix, "er") != 0 && strcmp(suffix, "ern") != 0 && strcmp(suffix, "ers") != 0) return false;
  if (n == 2) return true;
  const int64_t value = (text[0] - '0') * 1000 + (text[1] - '0') * 100 + (text[2] - '0') * 10;
  return value >= 1100 && value <= 2090;
}

/* Whether `number` stands alone after a plain word with a small letter
 * (wurde 3., als 2., vom 1.): not after another number, a code in capitals
 * (PHP 8.) or a mark (3:2., 10-20.). */
static bool after_plain_word(const sx_text_token_t* number) {
  if (number->prev == NULL || !sx_norm_de_is_separator(number->prev)) return false;
  const sx_text_token_t* word = sx_norm_de_before(number);
  if (word == NULL || word->type != SX_TEXT_TOKEN_TYPE_WORD) return false;
  for (const char* c = word->text; *c != '\0'; ++c) {
    if (*c >= 'a' && *c <= 'z') return true;
  }
  return false;
}

static sx_status_t classify_date_words(const sx_norm_classifier_t* classifier,
                                       sx_text_token_t* token, sx_text_token_list_t* list) {
  if (sx_norm_class_below(classifier, token, 1.0f) && is_decade(token->text)) {
    token->type = SX_NORM_DE_DATE_YEAR;
    return SX_STATUS_SUCCESS;
  }
  if (token->type != SX_TEXT_TOKEN_TYPE_WORD && token->type != SX_NORM_DE_DATE_MONTH) {
    return SX_STATUS_SUCCESS;
  }
  sx_text_token_t* separator = token->prev;
  sx_text_token_t* dot = separator != NULL ? separator->prev : NULL;
  sx_text_token_t* number = dot != NULL ? dot->prev : NULL;
  if (number == NULL || separator->type != SX_NORM_DE_SEPARATOR || !text_is(dot, ".") ||
      sx_norm_type_class(classifier->settings, dot) > 1.0f ||
      sx_norm_type_class(classifier->settings, number) > 2.5f || number->text[0] == '\0') {
    return SX_STATUS_SUCCESS;
  }
  int32_t gender = -1;
  sx_status_t status = noun_class(classifier, token, &gender);
  if (status != SX_STATUS_SUCCESS) return status;
  if (gender < 0) gender = unlisted_noun_gender(token, number);
  /* Before a word in small letters the "." ends no sentence: the number
   * is a place (Er wurde 3. im Rennen, vom 1. bis 3. August), said in the
   * masculine; a number that opens the text or a line is a list item's. */
  const unsigned char c = (unsigned char)token->text[0];
  const unsigned char d = c != 0 ? (unsigned char)token->text[1] : 0;
  const sx_text_token_t* opener = number->prev;
  while (opener != NULL && opener->kind == SX_TEXT_TOKEN_KIND_SYMBOL && strchr(opener->text, '\n') == NULL) {
    opener = opener->prev; /* opening marks glued before the number */
  }
  if (gender < 0 && ((c >= 'a' && c <= 'z') || (c == 0xC3 && d >= 0x9F && d <= 0xBF)) &&
      number->type == SX_TEXT_TOKEN_TYPE_CARDINAL && strlen(number->text) <= 3 && opener != NULL &&
      strchr(opener->text, '\n') == NULL && after_plain_word(number)) {
    gender = 1;
  }
  if (gender < 0) return SX_STATUS_SUCCESS;
  sx_text_token_t* written = number;
  status = sx_norm_de_cut_range_day(&number, list);
  if (status != SX_STATUS_SUCCESS) return status;
  const bool range_end = number != written;
  bool negative = negative_run(number);
  const char* text = number->text;
  if (!negative && (text[0] < '0' || text[0] > '9')) return SX_STATUS_SUCCESS;
  if (!digits(text + 1) && text[1] != '\0') return SX_STATUS_SUCCESS;
  if (!range_end && !dot_groups_fit(number)) return SX_STATUS_SUCCESS;
  if (strlen(text) == 3) {
    status = sx_norm_de_merge_digit_groups(number, list);
    if (status != SX_STATUS_SUCCESS) {
      SX_PUSH_TAG("5c3a6ab");
      return status;
    }
    text = number->text;
  }
  const char* number_digits = text[0] == '-' ? text + 1 : text;
  if (number_digits[0] == '\0' || sx_text_digits_exceed(number_digits, 999999999999999LL)) {
    return SX_STATUS_SUCCESS;
  }
  static const int32_t kTypes[3][2] = {
      {SX_NORM_DE_ORDINAL_LIST0, SX_NORM_DE_NEGATIVE_ORDINAL_LIST0},
      {SX_NORM_DE_ORDINAL_LIST1, SX_NORM_DE_NEGATIVE_ORDINAL_LIST1},
      {SX_NORM_DE_ORDINAL_LIST2, SX_NORM_DE_NEGATIVE_ORDINAL_LIST2},
  };
  dot->type = SX_NORM_DE_ORDINAL_DOT;
  number->type = kTypes[gender][negative || text[0] == '-' ? 1 : 0];
  if (!negative) sx_norm_de_first_day(number, number->type, SX_NORM_DE_ORDINAL_DOT);
  return SX_STATUS_SUCCESS;
}

/* Rule 6: the number before a noun, "." and a space is an ordinal whose
 * gender is the noun's (am 5. Mai, die 3. Woche). */
sx_status_t sx_norm_de_classify_date_words(const sx_norm_classifier_t* classifier,
                                           sx_text_token_t* token, sx_text_token_list_t* list) {
  sx_status_t status = classify_date_words(classifier, token, list);
  if (status != SX_STATUS_SUCCESS) SX_PUSH_TAG("0d066c1");
  return status;
}

/* Rule 8: digits after a decimal comma. */
sx_status_t sx_norm_de_rule_decimal(const sx_norm_classifier_t* classifier,
                                    sx_text_token_t* token, sx_text_token_list_t* list) {
  if (!sx_norm_class_below(classifier, token, 4.0f)) return SX_STATUS_SUCCESS;
  sx_text_token_t* comma = token->prev;
  if (comma == NULL || !text_is(comma, ",") || comma->space_follows) return SX_STATUS_SUCCESS;
  sx_text_token_t* whole = comma->prev;
  bool opens = whole == NULL || whole->space_follows ||
               whole->type == SX_TEXT_TOKEN_TYPE_CARDINAL ||
               whole->type == SX_TEXT_TOKEN_TYPE_NEGATIVE_CARDINAL ||
               whole->type == SX_NORM_DE_SEPARATOR;
  if (opens && digits(token->text)) {
    token->type = SX_NORM_DE_DECIMAL_DIGITS;
    comma->type = SX_NORM_DE_DECIMAL_COMMA;
  }
  return SX_STATUS_SUCCESS;
}
