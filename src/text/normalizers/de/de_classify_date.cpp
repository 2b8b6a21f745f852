/* German date rule: 5. Mai, 12.12.2020, 2020-12-25, Mai 2020. Numeric dates
 * prefer the day first. */
#include <string.h>

#include "base/error.h"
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


static sx_status_t classify_date(const sx_norm_classifier_t* classifier, sx_text_token_t* token,
                                 sx_text_token_list_t* list) {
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
