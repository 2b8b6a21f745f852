/* German date rule: 5. Mai, 12.12.2020, 2020-12-25, Mai 2020, and a day and
 * month without a year, 24.12. Numeric dates prefer the day first. */
#include <ctype.h>
#include <stdlib.h>
#include <string.h>

#include "base/error.h"
#include "text/lexicon.h"
#include "text/normalizers/common/rule_helpers.h"
#include "text/normalizers/common/rule_steps.h"
#include "text/normalizers/de/de_rules.h"
#include "text/normalizers/de/de_tables.h"

using namespace sx_norm;

/* The words that decide whether a four-digit number in a sentence is a
 * year or a count. */
static const char* const kYearBefore[] = {"SEIT", "BIS",  "VON",   "AB",   "VOR",  "NACH", "ANFANG",
                                          "ENDE", "MITTE", "UM",   "JAHR", "JAHRE", "JAHRES", "JAHREN"};
static const char* const kYearAlways[] = {"JAHR",   "JAHRE",  "JAHRES",   "FRÜHJAHR", "SOMMER",
                                          "HERBST", "WINTER", "JAHRGANG", "BAUJAHR",  "MODELLJAHR", "JAHREN"};
static const char* const kYearFollows[] = {
    "DER", "DIE", "DAS", "DEN",  "DEM", "DES", "EIN", "EINE", "EINEN", "EINEM", "EINER", "ICH",
    "DU",  "ER",  "SIE", "ES",   "WIR", "IHR", "MAN", "UND",  "ODER",  "ABER",  "BIS",   "N.",
    "V.",  "CHR.", "HAT", "WAR", "IST", "WURDE", "GAB", "KAM"};
static const char* const kYearLoose[] = {"VON", "AB", "UM", "BIS"};
static const char* const kYearAmounts[] = {
    "STIEG",   "STIEGEN", "STEIGT",    "GESTIEGEN", "SANK",    "SINKT",     "GESUNKEN", "FIEL",
    "FÄLLT",   "GEFALLEN", "WUCHS",    "WÄCHST",    "ERHÖHT",  "ERHÖHTE",   "GESENKT",  "SENKTE",
    "KOSTET",  "KOSTETE", "KOSTEN",    "PREIS",     "PREISE",  "VERDIENT",  "VERDIENE", "GEHALT",
    "BUDGET",  "LÄNGE",   "GRÖSSE",    "AUFLÖSUNG", "SUMME",   "GESAMT",    "INSGESAMT", "BETRAG",
    "UMSATZ",  "GEWICHT", "HÖHE",      "BREITE",    "TIEFE",   "GRENZE",    "LIMIT",    "SEITEN",
    "ZEILEN",  "SEITE",   "ZEILE",     "ZIMMER",    "RAUM",    "SPANNE",    "BEREICH",  "NUMMER",
    "NR",      "DAVON",   "PIN",       "CODE",      "PORT",    "TEL",       "TELEFON",  "FAX",
    "ANRUFEN", "WÄHLEN",  "ZAHL",      "ZAHLEN",    "ADRESSE", "KAPITEL",   "ABSCHNITT", "VERSION",
    "FÜR",     "WIEGT",   "WOG"};
static const char* const kYearSpans[] = {"BIS"};
static const char* const kYearPairs[] = {"ZWISCHEN"};
static const char* const kYearPairJoins[] = {"UND", "ODER"};
static const char* const kYearEvents[] = {
    "SPIELE",    "OLYMPIA",   "WM",       "EM",        "WELTMEISTERSCHAFT", "EUROPAMEISTERSCHAFT",
    "WAHL",      "WAHLEN",    "BUNDESTAGSWAHL", "REVOLUTION", "KRIEG", "KRISE", "SAISON", "FRIEDEN",
    "VERTRAG",   "EXPO",      "WELTAUSSTELLUNG"};
static const char* const kYearEventLinks[] = {"VON"};
static const char* const kYearVerbsBefore[] = {"FIEL",     "ENDETE",   "BEGANN",   "STARB",  "ENTSTAND",
                                               "ERSCHIEN", "KAM",      "HEIRATETE", "ZOG",   "GRÜNDETE",
                                               "LÖSTE",    "EREIGNETE", "BILDETE",  "SPALTETE", "VEREINIGTE",
                                               "FORMIERTE", "TRENNTE",  "LEBTE",    "REGIERTE", "HERRSCHTE",
                                               "WIRKTE"};
static const char* const kYearVerbsAfter[] = {"BEGANN", "ENDETE",   "FIEL", "STARB", "ENTSTAND", "ERSCHIEN",
                                              "KAM",    "BRACH",    "GAB",  "WURDE", "ZOG",      "GRÜNDETE",
                                              "HEIRATETE", "ÄNDERTE", "LÖSTE", "EREIGNETE", "VEREINIGTE"};
static const char* const kYearReflexives[] = {"SICH"};
static const char* const kYearParticiples[] = {
    "GEBOREN",   "GESTORBEN",  "GEGRÜNDET",  "GEBAUT",      "ERBAUT",       "ERRICHTET",
    "ERÖFFNET",  "ERFUNDEN",   "ENTDECKT",   "VERÖFFENTLICHT", "UNTERZEICHNET", "GEWÄHLT",
    "ZERSTÖRT",  "EINGEFÜHRT", "ABGESCHAFFT", "BEENDET",    "ERSCHIENEN",   "ENTSTANDEN",
    "EINGEWEIHT", "GEKRÖNT",   "HERAUSGEGEBEN", "VERHEIRATET", "GETAUFT"};
static const char* const kYearAuxiliaries[] = {"WURDE", "IST", "WAR", "HAT", "HATTE"};
static const char* const kYearParticipleShapes[] = {"GE*T", "GE*EN", "*IERT"};
/* With them the singular nouns that count: money, a share, a degree, a
 * number of pieces or times. */
static const char* const kYearCountedAfter[] = {"PRO",     "JE",   "IM MONAT", "IM JAHR", "AM TAG", "IN DER WOCHE",
                                                "EURO",    "CENT", "DOLLAR",   "PROZENT", "GRAD",   "STÜCK",
                                                "MAL",     "MANN", "PAAR",     "DUTZEND", "KILO",   "PFUND"};
static const char* const kYearScores[] = {"ZU"};
static const char* const kYearCalculations[] = {"MAL", "PLUS", "MINUS", "GLEICH", "ERGIBT", "=", "+", "*", "\xC3\x97",
                                                "\xC3\xB7"};
static const char* const kYearPeriodVerbs[] = {"VERDOPPELTEN", "VERDOPPELTE", "VERDREIFACHTEN", "VERDREIFACHTE",
                                               "HALBIERTEN",   "HALBIERTE",   "STIEGEN",        "STIEG",
                                               "SANKEN",       "SANK",        "FIELEN",         "FIEL",
                                               "WUCHSEN",      "WUCHS",       "ÄNDERTEN",       "ÄNDERTE"};
static const sx_norm::year_words_t kYearWords = {
    .before = SX_TEXT_TABLE(kYearBefore),
    .always = SX_TEXT_TABLE(kYearAlways),
    .follows = SX_TEXT_TABLE(kYearFollows),
    .loose = SX_TEXT_TABLE(kYearLoose),
    .amounts = SX_TEXT_TABLE(kYearAmounts),
    .spans = SX_TEXT_TABLE(kYearSpans),
    .pairs = SX_TEXT_TABLE(kYearPairs),
    .pair_joins = SX_TEXT_TABLE(kYearPairJoins),
    .events = SX_TEXT_TABLE(kYearEvents),
    .event_links = SX_TEXT_TABLE(kYearEventLinks),
    .determiners = SX_TEXT_NO_TABLE,
    .points = SX_TEXT_NO_TABLE,
    .verbs_before = SX_TEXT_TABLE(kYearVerbsBefore),
    .verbs_after = SX_TEXT_TABLE(kYearVerbsAfter),
    .reflexives = SX_TEXT_TABLE(kYearReflexives),
    .participles = SX_TEXT_TABLE(kYearParticiples),
    .auxiliaries = SX_TEXT_TABLE(kYearAuxiliaries),
    .participle_shapes = SX_TEXT_TABLE(kYearParticipleShapes),
    .counted_after = SX_TEXT_TABLE(kYearCountedAfter),
    .scores = SX_TEXT_TABLE(kYearScores),
    .approximations = SX_TEXT_NO_TABLE,
    .subject_verbs = SX_TEXT_NO_TABLE,
    .calculations = SX_TEXT_TABLE(kYearCalculations),
    .period_verbs = SX_TEXT_TABLE(kYearPeriodVerbs),
    .plurals = SX_TEXT_NO_TABLE,
    .measure_articles = SX_TEXT_NO_TABLE,
    .measures = SX_TEXT_NO_TABLE,
    .rough_amounts = SX_TEXT_NO_TABLE,
    .nouns_capitalised = true,
    .plural_endings = "ENRSL"};

bool sx_norm_de_year_reads_on(const sx_text_token_t* token) {
  return sx_norm::year_reads_ahead(&sx_norm_de_settings, token, &kYearWords);
}

/* The words that name a Roman numeral (Kapitel III, XIX. Jahrhundert,
 * Heinrich VIII.). */
static const char* const kRomanCounted[] = {"KAPITEL", "TEIL",    "BAND",  "AKT",   "PHASE",
                                            "ARTIKEL", "STUFE",   "ABSCHNITT", "BUCH", "TITEL"};
static const char* const kRomanCentury[] = {"JAHRHUNDERT", "JAHRHUNDERTS", "JAHRTAUSEND", "JAHRTAUSENDS"};
static const char* const kRulers[] = {
    "HEINRICH", "KARL",     "LUDWIG",   "FRIEDRICH", "WILHELM",   "OTTO",    "MAXIMILIAN", "JOSEPH",
    "JOSEF",    "FRANZ",    "LEOPOLD",  "RUDOLF",    "ELISABETH", "BENEDIKT", "JOHANNES",  "PAUL",
    "PIUS",     "GREGOR",   "LEO",      "KONRAD",    "ALBRECHT",  "PHILIPP", "GEORG",      "EDUARD",
    "RICHARD",  "JAKOB",    "PETER",    "KATHARINA", "ALEXANDER", "NIKOLAUS", "FRANZISKUS", "NAPOLEON",
    "LOTHAR",   "SIGISMUND", "MARIA",   "ANNA",      "VIKTORIA",  "CLEMENS", "INNOZENZ",   "URBAN"};
static const sx_norm::roman_words_t kRomanWords = {
    .counted = SX_TEXT_TABLE(kRomanCounted),
    .century_before = SX_TEXT_NO_TABLE,
    .century_after = SX_TEXT_TABLE(kRomanCentury),
    .names = SX_TEXT_TABLE(kRulers),
    .feminine_names = SX_TEXT_NO_TABLE,
    .lone_i_pronoun = false,
    .feminine_counted = SX_TEXT_NO_TABLE,
    .plural_after = SX_TEXT_NO_TABLE,
};

/* A number after a chapter word; before the century word the number that
 * the ordinal rule reads with its "." and noun; after a ruler's name DER
 * and an ordinal, whose "." says nothing when the sentence goes on after
 * it. */
static const roman_reading_t kRomanReading = {
    &kRomanWords, SX_TEXT_NO_TABLE, 0, 0, 39, {"", "", "", ""}, SX_NORM_DE_ORDINAL_LIST0, SX_NORM_DE_ORDINAL_LIST0};

static sx_status_t read_roman(const sx_norm_classifier_t* classifier, sx_text_token_t* token) {
  sx_status_t status = read_roman(classifier->settings, token, &kRomanReading);
  sx_text_token_t* dot = token->next;
  if (status != SX_STATUS_SUCCESS || token->word_index != kRegnalOrdinal || !text_is(dot, ".") ||
      !dot->space_follows || dot->next == NULL) {
    return status;
  }
  const sx_text_token_t* word = sx_norm_de_after(dot);
  const unsigned char c = word != NULL ? (unsigned char)word->text[0] : 0;
  if (c >= 'a' && c <= 'z') dot->type = SX_NORM_DE_ORDINAL_DOT;
  return SX_STATUS_SUCCESS;
}

static int32_t month_row(const char* text) {
  return sx_norm_table_find(sx_norm_de_months, SX_NORM_DE_MONTH_COUNT, text);
}


/* One or two digits of a value from 1 to `most`: a day (31) or a month (12)
 * written with dots. */
static bool day_or_month(const sx_text_token_t* token, int64_t most) {
  const size_t n = strlen(token->text);
  if (n < 1 || n > 2 || !digits(token->text)) return false;
  const int64_t value = small_value(token->text);
  return value >= 1 && value <= most;
}

/* Whether a day written with dots starts a word: at the start, after a
 * space or a line end, or glued after an opening mark. */
static bool opens_day(const sx_text_token_t* day) {
  const sx_text_token_t* p = day->prev;
  return p == NULL || p->space_follows || sx_norm_de_is_separator(p) || strchr(p->text, '\n') != NULL ||
         opens_aside(p);
}

sx_status_t sx_norm_de_cut_range_day(sx_text_token_t** day, sx_text_token_list_t* list) {
  sx_text_token_t* token = *day;
  const sx_text_token_t* dot = token->prev;
  const sx_text_token_t* first = dot != NULL ? dot->prev : NULL;
  if (first == NULL || token->text[0] != '-' || first->space_follows || dot->space_follows || !text_is(dot, ".") ||
      !day_or_month(first, 31) || !opens_day(first)) {
    return SX_STATUS_SUCCESS;
  }
  sx_text_token_t second = *token;
  second.text = token->text + 1;
  if (!day_or_month(&second, 31)) return SX_STATUS_SUCCESS;
  sx_status_t status = split_at(token, list, 1);
  if (status != SX_STATUS_SUCCESS) {
    SX_PUSH_TAG("0499259");
    return status;
  }
  token->next->type = SX_TEXT_TOKEN_TYPE_CARDINAL;
  token->next->word_index = -1;
  *day = token->next;
  return SX_STATUS_SUCCESS;
}

bool sx_norm_de_first_day(sx_text_token_t* second, int32_t day_type, int32_t dot_type) {
  sx_text_token_t* dash = second->prev;
  sx_text_token_t* dot = dash != NULL ? dash->prev : NULL;
  sx_text_token_t* first = dot != NULL ? dot->prev : NULL;
  if (first == NULL || first->space_follows || dot->space_follows || dash->space_follows ||
      !(text_is(dash, "-") || text_is(dash, "\xE2\x80\x93")) || !text_is(dot, ".") || !day_or_month(first, 31) ||
      !opens_day(first)) {
    return false;
  }
  first->type = day_type;
  dot->type = dot_type;
  dash->type = SX_TEXT_TOKEN_TYPE_RANGE_DASH;
  return true;
}

/* Whether the "." that ends a date written with dots ends its sentence
 * too: the text or its line ends there, or a capitalised word follows
 * that no noun list holds and no month names (am 24.12. Dann ...); a
 * lower-case word, a noun, a number or a mark goes on with the sentence
 * (Am 24.12. ist Heiligabend). */
static sx_status_t date_dot_ends(const sx_norm_classifier_t* classifier, const sx_text_token_t* dot, bool* ends) {
  *ends = true;
  const sx_text_token_t* word = sx_norm_de_after(dot);
  if (word == NULL || strchr(word->text, '\n') != NULL) return SX_STATUS_SUCCESS;
  const unsigned char c = (unsigned char)word->text[0];
  const unsigned char d = c != 0 ? (unsigned char)word->text[1] : 0;
  const bool capital = (c >= 'A' && c <= 'Z') || (c == 0xC3 && d >= 0x80 && d <= 0x9E);
  if (!capital) {
    *ends = false;
    return SX_STATUS_SUCCESS;
  }
  char* upper = NULL;
  sx_status_t status = upper_copy(word->text, &upper);
  if (status != SX_STATUS_SUCCESS) {
    SX_PUSH_TAG("9467115");
    return status;
  }
  *ends = month_row(word->text) < 0 && sx_text_word_lists_find(classifier->context->word_lists, upper) < 0;
  free(upper);
  return SX_STATUS_SUCCESS;
}

/* Whether the word before `number` asks for a clock time there (um 10.12.,
 * gegen 9.10.), or a time ends right before it with BIS or a dash between
 * (von 9.10 bis 11.10.). */
static sx_status_t time_before(const sx_norm_classifier_t* classifier, const sx_text_token_t* number, bool* time) {
  static const char* const kTimeWords[] = {"UM", "GEGEN"};
  const sx_text_token_t* word = sx_norm_de_before(number);
  if (word != NULL && (text_is(word, "-") || text_is(word, "\xE2\x80\x93") ||
                       same_letters(word->text, "BIS"))) {
    const int32_t type = type_of(sx_norm_de_before(word));
    if (type == SX_NORM_DE_TIME_MINUTES || type == SX_NORM_DE_TIME_UHR) {
      *time = true;
      return SX_STATUS_SUCCESS;
    }
  }
  return follows_word_of(classifier, number, kTimeWords, 2, time);
}

/* A day alone after AM, ZUM or VOM whose "." ends the text or its line
 * (Wir sehen uns am 5.): the day of a date, an ordinal in the
 * preposition's case (AM FÜNFTEN); the "." still ends the sentence, and
 * says nothing before a closing mark (am 5.). Before a word the noun rule
 * reads it (am 5. Mai, zum 1. Mal, am 5. im Park). */
static sx_status_t read_lone_day(const sx_norm_classifier_t* classifier, sx_text_token_t* last) {
  static const char* const kDayWords[] = {"AM", "ZUM", "VOM"};
  sx_text_token_t* day = last->prev;
  if (day == NULL || day->space_follows || day->type != SX_TEXT_TOKEN_TYPE_CARDINAL || !day_or_month(day, 31) ||
      day->prev == NULL || !sx_norm_de_is_separator(day->prev)) {
    return SX_STATUS_SUCCESS;
  }
  bool dated = false;
  sx_status_t status = follows_word_of(classifier, day, kDayWords, 3, &dated);
  if (status != SX_STATUS_SUCCESS || !dated) return status;
  /* a closing mark after it goes on with the sentence: the "." says nothing */
  const sx_text_token_t* next = sx_norm_de_after(last);
  const bool ends = next == NULL || strchr(next->text, '\n') != NULL;
  const unsigned char c = next != NULL ? (unsigned char)next->text[0] : 0;
  const bool mark = !ends && c != 0 && c < 0x80 && !isalnum(c);
  if (!ends && !mark) return SX_STATUS_SUCCESS;
  day->type = SX_NORM_DE_DATE_DAY;
  last->type = ends ? (int32_t)SX_TEXT_TOKEN_TYPE_PUNCTUATION : (int32_t)SX_NORM_DE_DATE_SEPARATOR;
  return SX_STATUS_SUCCESS;
}

/* A day and a month written with dots and no year (am 24.12., bis zum
 * 15.3.) that end at the "." `last`: ordinals, the month's with the day's
 * ending (AM VIERUNDZWANZIGSTEN ZWÖLFTEN); the "." between them says
 * nothing, nor does the last unless it ends the sentence. The second end
 * of a range (1.–5.6.) takes its first end along. */
static sx_status_t read_dotted_date(const sx_norm_classifier_t* classifier, sx_text_token_t* last,
                                    sx_text_token_list_t* list) {
  sx_text_token_t* month = last->prev;
  sx_text_token_t* dot = month != NULL ? month->prev : NULL;
  sx_text_token_t* day = dot != NULL ? dot->prev : NULL;
  if (day == NULL || day->space_follows || dot->space_follows || month->space_follows || !text_is(dot, ".") ||
      !day_or_month(month, 12)) {
    return read_lone_day(classifier, last);
  }
  /* Nothing glued after it carries the number on (3.10.2, 1.2.3.). */
  const sx_text_token_t* next = last->next;
  if (next != NULL && !last->space_follows && !sx_norm_de_is_separator(next)) {
    const unsigned char c = (unsigned char)next->text[0];
    if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == 0xC3 || c == '.') {
      return SX_STATUS_SUCCESS;
    }
  }
  sx_status_t status = sx_norm_de_cut_range_day(&day, list);
  if (status != SX_STATUS_SUCCESS || !day_or_month(day, 31)) return status;
  const bool second = sx_norm_de_first_day(day, SX_NORM_DE_DATE_DAY, SX_NORM_DE_DATE_SEPARATOR);
  if (!second && !opens_day(day)) return SX_STATUS_SUCCESS;
  bool time = false;
  status = second ? SX_STATUS_SUCCESS : time_before(classifier, day, &time);
  if (status != SX_STATUS_SUCCESS || time) return status;
  bool ends = true;
  status = date_dot_ends(classifier, last, &ends);
  if (status != SX_STATUS_SUCCESS) return status;
  day->type = SX_NORM_DE_DATE_DAY;
  dot->type = SX_NORM_DE_DATE_SEPARATOR;
  month->type = SX_NORM_DE_DATE_MONTH;
  month->word_index = SX_NORM_DE_ORDINAL_MONTH;
  last->type = ends ? (int32_t)SX_TEXT_TOKEN_TYPE_PUNCTUATION : (int32_t)SX_NORM_DE_DATE_SEPARATOR;
  return SX_STATUS_SUCCESS;
}

static sx_status_t classify_date(const sx_norm_classifier_t* classifier, sx_text_token_t* token,
                                 sx_text_token_list_t* list) {
  if (text_is(token, ".")) return read_dotted_date(classifier, token, list);
  if (token->type == SX_TEXT_TOKEN_TYPE_WORD) {
    sx_status_t status = read_roman(classifier, token);
    if (status != SX_STATUS_SUCCESS || token->type != SX_TEXT_TOKEN_TYPE_WORD) return status;
  }
  const char* text = token->text;
  sx_text_token_t* p = sx_norm_de_before(token);

  int32_t row = month_row(text);
  if (row >= 0) {
    token->type = SX_NORM_DE_DATE_MONTH;
    token->word_index = row;
    if (p != NULL && p->type == SX_TEXT_TOKEN_TYPE_CARDINAL) {
      int64_t v = positive_value(p);
      if (v > 0 && v <= 31) p->type = SX_NORM_DE_DATE_DAY;
    }
    return SX_STATUS_SUCCESS;
  }

  /* Five tokens ending here: A s B s Y (day first), or Y s M s D. */
  if (classify_numeric_date(classifier->settings, token, true)) return SX_STATUS_SUCCESS;
  if (!is_four_digit_year(text)) return SX_STATUS_SUCCESS;
  if (p != NULL && p->type == SX_NORM_DE_DATE_MONTH) {
    /* After a month alone, a unit, a sign or a rate makes it a count (Mai
     * 1500 km); after a day and a month it ends a date (3. Mai 2024). */
    bool counted = false;
    sx_status_t status = SX_STATUS_SUCCESS;
    if (!day_before(classifier->settings, p)) status = year_counted_after(classifier, token, &kYearWords, &counted);
    if (status == SX_STATUS_SUCCESS && !counted) token->type = SX_NORM_DE_DATE_YEAR;
    return status;
  }
  bool year = false;
  sx_status_t status = year_in_prose(classifier, token, &kYearWords, &year);
  if (status == SX_STATUS_SUCCESS && year) token->type = SX_NORM_DE_DATE_YEAR;
  return status;
}

/* Rule 17: dates. */
sx_status_t sx_norm_de_classify_date(const sx_norm_classifier_t* classifier,
                                     sx_text_token_t* token, sx_text_token_list_t* list) {
  if (!sx_norm_class_below(classifier, token, 5.0f)) return SX_STATUS_SUCCESS;
  sx_status_t status = classify_date(classifier, token, list);
  if (status != SX_STATUS_SUCCESS) SX_PUSH_TAG("0499259");
  return status;
}
