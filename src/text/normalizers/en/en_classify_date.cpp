/* English telephone and date rules. */
#include <stdlib.h>
#include <string.h>

#include "base/error.h"
#include "text/char_trie.h"
#include "text/normalizer_helpers.h"
#include "text/normalizers/en/en_rules.h"
#include "text/normalizers/en/en_tables.h"
#include "text/strings.h"
#include "text/tokenizer.h"

using namespace sx_en;
using sx_norm::is_date_separator;
using sx_norm::is_four_digit_year;
using sx_norm::positive_value;

/* The words that decide whether a four-digit number in a sentence is a
 * year or a count. */
static const char* const kYearBefore[] = {
    "IN",     "SINCE",  "BY",    "FROM", "UNTIL", "TILL", "BEFORE", "AFTER", "DURING",
    "CIRCA",  "C.",     "CA.",   "AROUND", "EARLY", "LATE", "MID",  "YEAR", "YEARS"};
// YEAR and YEARS also stand in kYearBefore, and the four seasons again in kYearEvents, so weigh a
// change to one of these words in each table that holds it.
static const char* const kYearAlways[] = {"YEAR", "YEARS", "SPRING", "SUMMER", "AUTUMN", "WINTER"};
// Several prepositions here, such as IN, BY, FROM and SINCE, are in kYearBefore too, because they
// can stand on either side of a year.
static const char* const kYearFollows[] = {
    "THE",   "A",      "AN",    "AND",   "OR",     "TO",      "BUT",     "WHEN",   "AS",
    "HE",    "SHE",    "IT",    "WE",    "THEY",   "I",       "YOU",     "THERE",  "THIS",
    "THAT",  "THESE",  "THOSE", "HIS",   "HER",    "ITS",     "OUR",     "THEIR",  "MY",
    "YOUR",  "WAS",    "WERE",  "IS",    "ARE",    "HAD",     "HAS",     "HAVE",   "WILL",
    "WITH",  "AT",     "ON",    "IN",    "FOR",    "BY",      "FROM",    "OF",     "UNTIL",
    "TILL",  "THROUGH", "ONWARD", "ONWARDS", "ALONE", "ONLY", "ALREADY", "SO",     "THEN",
    "WHILE", "WHERE",  "WHICH", "WHO",   "AFTER",  "BEFORE",  "SINCE",   "DURING", "BECAUSE",
    "IF",    "ALSO",   "AGAIN", "NOW",   "AD",     "BC",      "CE",      "BCE"};
// Each entry is also in kYearBefore: this table marks out a part of that one and adds no new
// words, so keep the two in step.
static const char* const kYearLoose[] = {"BY", "FROM", "AROUND", "CIRCA", "C.", "CA."};
// FALL is here as a verb of change and again in kYearEvents, which is why the season words of
// kYearAlways have AUTUMN but not FALL. Nouns such as PAGE, ROOM and SEAT recur in kYearMeasures.
static const char* const kYearAmounts[] = {
    "GREW",     "GROW",      "GROWS",     "ROSE",     "RISE",      "RISES",    "FELL",      "FALL",
    "FALLS",    "DROPPED",   "DROP",      "DROPS",    "INCREASED", "INCREASE", "INCREASES", "DECREASED",
    "DECREASE", "DECREASES", "REDUCED",   "REDUCE",   "RAISED",    "RAISE",    "CUT",       "JUMPED",
    "CLIMBED",  "SHRANK",    "GAINED",    "UP",       "DOWN",      "EARN",     "EARNS",     "EARNED",
    "BUDGET",   "SALARY",    "INCOME",    "LENGTH",   "SIZE",      "RESOLUTION", "TOTAL",   "PRICE",
    "PRICES",   "COST",      "COSTS",     "MULTIPLY", "MULTIPLIED", "DIVIDE",  "DIVIDED",   "SCALED",
    "WIDTH",    "HEIGHT",    "DEPTH",     "WEIGHT",   "LIMIT",     "COUNT",    "SCORE",     "AVERAGE",
    "PAGES",    "LINES",     "ROWS",      "PAGE",     "LINE",      "ROW",      "ROOM",      "ROOMS",
    "RANGE",    "NUMBER",    "NUMBERS",   "PORT",     "PIN",       "CODE",     "OUT",       "SUM",
    "AMOUNT",   "SEAT",      "SEATS",     "CALL",      "DIAL",      "PHONE",    "TEL",       "FAX",      "FOR",       "SOLD",
    "SELL",     "SELLS",     "BOUGHT",    "PAID",     "PAY",       "PAYS",     "ADD",       "ADDS",
    "ADDED",    "SUBTRACT",  "CHAPTER",   "SECTION",  "PARAGRAPH", "ITEM",     "STEP",      "VERSION",
    "SAMPLE",   "SET",       "WEIGHS",    "WEIGH",    "WEIGHED",   "MEASURES", "MEASURED"};
// The joining word of a span of two years, as in 1914 to 1918.
static const char* const kYearSpans[] = {"TO", "THROUGH"};
// An opening word that needs a partner from kYearPairJoins, as in between 1914 and 1918.
static const char* const kYearPairs[] = {"BETWEEN"};
static const char* const kYearPairJoins[] = {"AND", "OR"};
static const char* const kYearEvents[] = {
    "WAR",       "WARS",       "TREATY",    "CLASS",      "SUMMER",     "WINTER",      "SPRING",
    "AUTUMN",    "FALL",       "BATTLE",    "REVOLUTION", "CRISIS",     "CRASH",       "PANIC",
    "ELECTION",  "ELECTIONS",  "CENSUS",    "OLYMPICS",   "GAMES",      "CUP",         "EXPO",
    "EXHIBITION", "EXPOSITION", "FAIR",     "CONSTITUTION", "DECLARATION", "CHARTER",  "ACT",
    "ACCORD",    "ACCORDS",    "AGREEMENT", "CONVENTION", "CONGRESS",   "COUNCIL",     "EDICT",
    "PEACE",     "ARMISTICE",  "UPRISING",  "REBELLION",  "RIOTS",      "MASSACRE",    "SIEGE",
    "EARTHQUAKE", "FLOOD",     "FIRE",      "STORM",      "HURRICANE",  "PANDEMIC",    "EPIDEMIC",
    "PLAGUE",    "FAMINE",     "LANDING",   "COUP",       "INVASION",   "EVENTS",      "RECESSION",
    "DEPRESSION", "EDITION",   "SEASON",    "VINTAGE",    "CAMPAIGN",   "STRIKE",      "REFERENDUM",
    "SUMMIT",    "WORLD",      "FLU",       "REVOLUTIONS", "BATTLES",   "TREATIES",    "UPRISINGS",
    "RIOT",      "FLOODS",     "FIRES",     "EARTHQUAKES"};
// Ties an event to its year: in "the war of 1812", WAR comes from kYearEvents and OF from here.
static const char* const kYearEventLinks[] = {"OF"};
static const char* const kYearPoints[] = {"END", "START", "BEGINNING", "MIDDLE", "TURN", "CLOSE", "EVE", "AS"};
static const char* const kYearDeterminers[] = {"THE", "A", "AN", "THIS", "THAT", "ITS", "HIS", "HER", "THEIR", "OUR"};
// Some entries are whole phrases because their first word proves too little: IS and WAS alone are
// in kYearFollows, while IS WHEN is the stronger sign of a year.
static const char* const kYearVerbsAfter[] = {"IS WHEN",      "WAS WHEN", "IS THE YEAR", "WAS THE YEAR",
                                              "SAW",          "MARKED",   "BROUGHT",     "WITNESSED",
                                              "BEGAN",        "ENDED"};
/* Verbs of a life, a reign or a work, right before a year or a period
 * (lived 1809-1865, reigned 1558-1603, was built 1890-1895). */
static const char* const kYearVerbsBefore[] = {"LIVED", "REIGNED", "RULED", "SERVED", "BUILT", "FLOURISHED"};
// Words after a number that make it a count, as in 1500 per or 1500 a month. Entries with a space
// span more than one word of the sentence. The table reaches year_counted_after through
// kYearWords.
static const char* const kYearCountedAfter[] = {"PER",    "A MONTH", "A YEAR",  "A WEEK",    "A DAY",
                                                "AN HOUR", "OUT OF", "OF",     "LEFT",    "REMAIN",
                                                "REMAINED", "REMAINING", "REMAINS", "SIGNED",  "CC",
                                                "MAH",     "RPM"};
// These four are a subset of kYearLoose, which in turn lies within kYearBefore, so a word added
// here usually belongs in those as well.
static const char* const kYearApproximations[] = {"AROUND", "CIRCA", "C.", "CA."};
/* Past forms, auxiliaries and adverbs that follow the subject of a
 * sentence a year opens (in 1969 astronauts landed, by 1900 cities had). */
static const char* const kYearSubjectVerbs[] = {
    "-ED",    "-LY",     "HAD",   "WERE",   "WAS",    "ARE",   "IS",     "HAVE",   "HAS",     "DID",
    "COULD",  "WOULD",   "WILL",  "CAN",    "MAY",    "MUST",  "SHOULD", "STILL",  "ALSO",    "FIRST",
    "SOON",   "OFTEN",   "ROSE",  "FELL",   "SPREAD", "SWEPT", "WON",    "LOST",   "TORE",    "TOOK",
    "MADE",   "CAME",    "WENT",  "BEGAN",  "GREW",   "SAW",   "LED",    "LEFT",   "BUILT",   "BROUGHT",
    "FOUGHT", "HELD",    "KEPT",  "MET",    "RAN",    "SOLD",  "TOLD",   "WROTE",  "BECAME",  "BROKE",
    "GAVE",   "GOT",     "KNEW",  "STOOD",  "STRUCK", "THREW", "FLED",   "FLEW",   "FOUND",   "PAID",
    "SAID",   "SENT",    "SET",   "SPENT",  "TAUGHT", "DROVE", "SANK",   "SHRANK",
    "SHOOK",  "WORE",    "BOUGHT", "CAUGHT", "FED",   "HID",   "LAID",   "MEANT",  "OVERRAN", "REBUILT"};
// Spoken words and written signs share one table, so that "1500 plus" and "1500 +" lead to the
// same reading.
static const char* const kYearCalculations[] = {"TIMES", "PLUS", "MINUS", "EQUALS", "EQUAL", "=", "+", "*", "\xC3\x97",
                                                "\xC3\xB7"};
// GREW, ROSE, FELL and others here are in kYearAmounts as well, so the same verb can speak for a
// period or for an amount, depending on the rule that looks it up.
static const char* const kYearPeriodVerbs[] = {"DOUBLED", "TRIPLED", "HALVED", "GREW", "ROSE", "FELL", "DROPPED",
                                               "INCREASED", "DECREASED", "DECLINED", "CHANGED", "SOARED", "JUMPED",
                                               "CLIMBED", "SHRANK", "PLUNGED", "SURGED"};
// Plurals that do not end in S. The regular ones are left to plural_endings in kYearWords, which
// is "S", so a plural with that ending needs no entry here.
static const char* const kYearPlurals[] = {"PEOPLE", "MEN",   "WOMEN",  "CHILDREN", "STAFF",  "PERSONNEL",
                                           "SHEEP",  "FISH",  "DEER",   "CATTLE",   "POLICE", "FEET",
                                           "TEETH",  "MICE",  "GEESE",  "AIRCRAFT", "CREW",   "LIVESTOCK"};
static const char* const kYearMeasureArticles[] = {"A", "AN"};
/* Singular nouns of a measure after A and a number (a 1200 calorie diet,
 * a 1500 word essay, a 1200 square foot flat). */
static const char* const kYearMeasures[] = {"CALORIE", "WORD",   "PAGE",   "PIECE",  "SQUARE", "ACRE",
                                            "POUND",   "DOLLAR", "SEAT",   "ROOM",   "PERSON", "MAN",
                                            "MEMBER",  "POINT",  "PLAYER", "STRONG", "BED",    "UNIT",
                                            "HORSEPOWER", "CARD", "STEP",  "LINE",   "ROW",    "YARD"};
// ABOUT stands here while AROUND is in kYearApproximations: the two mean nearly the same but are
// kept in separate tables, so moving a word changes how the number beside it is weighed.
static const char* const kYearRoughAmounts[] = {"OVER", "UNDER", "ABOUT"};
// One set of words for the year helpers called in this document. The members set to
// SX_TEXT_NO_TABLE have no English word list. C++ requires designated initialisers to follow the
// order in which the struct declares its members, so a new entry cannot go just anywhere.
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
    .determiners = SX_TEXT_TABLE(kYearDeterminers),
    .points = SX_TEXT_TABLE(kYearPoints),
    .verbs_before = SX_TEXT_TABLE(kYearVerbsBefore),
    .verbs_after = SX_TEXT_TABLE(kYearVerbsAfter),
    .reflexives = SX_TEXT_NO_TABLE,
    .participles = SX_TEXT_NO_TABLE,
    .auxiliaries = SX_TEXT_NO_TABLE,
    .participle_shapes = SX_TEXT_NO_TABLE,
    .counted_after = SX_TEXT_TABLE(kYearCountedAfter),
    .scores = SX_TEXT_NO_TABLE,
    .approximations = SX_TEXT_TABLE(kYearApproximations),
    .subject_verbs = SX_TEXT_TABLE(kYearSubjectVerbs),
    .calculations = SX_TEXT_TABLE(kYearCalculations),
    .period_verbs = SX_TEXT_TABLE(kYearPeriodVerbs),
    .plurals = SX_TEXT_TABLE(kYearPlurals),
    .measure_articles = SX_TEXT_TABLE(kYearMeasureArticles),
    .measures = SX_TEXT_TABLE(kYearMeasures),
    .rough_amounts = SX_TEXT_TABLE(kYearRoughAmounts),
    .nouns_capitalised = false,
    .plural_endings = "S"};

// Passes the same kYearWords that classify_date hands to year_in_prose and year_counted_after, so
// an edit to a word table can change this answer and the final classification together.
bool sx_norm_en_year_reads_on(const sx_text_token_t* token) {
  return sx_norm::year_reads_ahead(&sx_norm_en_settings, token, &kYearWords);
}

/* The words that name a Roman numeral (chapter III, World War II, the
 * XXI century, Henry VIII). */
static const char* const kRomanCounted[] = {"CHAPTER", "PART",    "VOLUME", "BOOK",  "ACT",  "WAR",
                                            "PHASE",   "TITLE",   "ARTICLE", "STAGE", "LEVEL", "SECTION"};
static const char* const kRomanCentury[] = {"CENTURY", "CENTURIES", "MILLENNIUM"};
static const char* const kRulers[] = {
    "HENRY",  "EDWARD",  "GEORGE",  "WILLIAM",   "ELIZABETH", "RICHARD",  "JAMES",    "CHARLES",
    "MARY",   "JOHN",    "PAUL",    "BENEDICT",  "PIUS",      "LEO",      "GREGORY",  "LOUIS",
    "PHILIP", "FREDERICK", "PETER", "CATHERINE", "ALEXANDER", "NICHOLAS", "FRANCIS",  "CLEMENT",
    "INNOCENT", "URBAN", "BONIFACE", "ANNE",     "VICTORIA",  "RAMESES",  "RAMSES",   "NAPOLEON"};
static const sx_norm::roman_words_t kRomanWords = {
    .counted = SX_TEXT_TABLE(kRomanCounted),
    .century_before = SX_TEXT_NO_TABLE,
    .century_after = SX_TEXT_TABLE(kRomanCentury),
    .names = SX_TEXT_TABLE(kRulers),
    .feminine_names = SX_TEXT_NO_TABLE,
    .lone_i_pronoun = true,
    .feminine_counted = SX_TEXT_NO_TABLE,
    .plural_after = SX_TEXT_NO_TABLE,
};

/* A number after a chapter or war word, an ordinal before the century
 * word, THE and an ordinal after a ruler's name. */
static const sx_norm::roman_reading_t kRomanReading = {
    &kRomanWords, SX_TEXT_NO_TABLE, 0, 39, 39, {"th", "th", "th", "th"}, SX_NORM_EN_ORDINAL, SX_NORM_EN_ORDINAL};

// Gives the row in sx_norm_en_months, or a negative value when the text names no month. Callers
// keep the row in word_index, so reordering that table changes what stored rows mean. The text is
// looked up as it stands, without the upper-case copy that the ordinal test in classify_date
// makes.
static int32_t month_row(const char* text) {
  return sx_norm_table_find(sx_norm_en_months, SX_NORM_EN_MONTH_COUNT, text);
}


/* Whether a text is one numeric date with two equal separators "-", "." or
 * "/": digit runs of 1-2, 1-2 and 2 or 4 digits; of 2, 1-2 and 1-2; of 4,
 * 1-2 and 1-2; or 1-2 digits, a month name and 2 or 4 digits. */
static bool is_one_token_date(const char* text, char* separator) {
  const char* a = text;
  const char* s1 = strpbrk(a, "-./");
  if (s1 == NULL) return false;
  *separator = *s1;
  const char* s2 = strchr(s1 + 1, *separator);
  if (s2 == NULL || strchr(s2 + 1, *separator) != NULL) return false;
  // For 5/12/2024 the lengths are 1, 2 and 4. They are counts of characters between the
  // separators, and the shape tests below use nothing else: values are not checked, so 99/99/2024
  // has a valid shape here.
  size_t la = (size_t)(s1 - a), lb = (size_t)(s2 - s1 - 1), lc = strlen(s2 + 1);
  const char* b = s1 + 1;
  const char* c = s2 + 1;
  if (!digits_n(a, la) || !digits_n(c, lc)) return false;
  if (digits_n(b, lb)) {
    bool day_month_year = la <= 2 && lb <= 2 && (lc == 2 || lc == 4);
    // Adds the case of a single last digit after two first ones: 24-1-5 has lengths 2, 1 and 1,
    // which day_month_year refuses because its last part must have 2 or 4 digits.
    bool two_first = la == 2 && lb <= 2 && lc <= 2;
    bool year_first = la == 4 && lb <= 2 && lc <= 2;
    return day_month_year || two_first || year_first;
  }
  // The middle part is not a number, so it has to be a month name. The limit of 9 fits September,
  // the longest English month name, and leaves room for the terminating zero in the 10-byte buffer
  // below.
  if (la > 2 || !(lc == 2 || lc == 4) || lb == 0 || lb > 9) return false;
  char month[10] = {0};
  memcpy(month, b, lb);
  return month_row(month) >= 0;
}

// Tries the readings from the most certain to the least: Roman numeral, month name, date in one
// token, date in five tokens, bare number, ordinal. Most matches return at once. Success with the
// type unchanged means that no rule applied. Several rules depend on types given to earlier
// tokens, and some retype those tokens, so tokens must come in sentence order.
static sx_status_t classify_date(const sx_norm_classifier_t* classifier, sx_text_token_t* token,
                                 sx_text_token_list_t* list) {
  if (token->type == SX_TEXT_TOKEN_TYPE_WORD) {
    sx_status_t status = sx_norm::read_roman(classifier->settings, token, &kRomanReading);
    // A changed type means that the numeral was read, and the date rules must not overwrite it. A
    // word that is still a plain word goes on, since it may be a month.
    if (status != SX_STATUS_SUCCESS || token->type != SX_TEXT_TOKEN_TYPE_WORD) return status;
  }
  const char* text = token->text;
  sx_text_token_t* p = before(token);

  int32_t row = month_row(text);
  if (row >= 0) {
    token->type = SX_NORM_EN_DATE_MONTH;
    token->word_index = row;
    if (p != NULL && p->type == SX_TEXT_TOKEN_TYPE_CARDINAL) {
      int64_t v = small_value(p->text);
      // The day was a plain cardinal until the month showed up, so it is retyped backwards: in "5
      // May" the 5 becomes a day here. In "45 May" the number is above 31 and stays a cardinal.
      if (v >= 0 && v <= 31) p->type = SX_NORM_EN_DATE_DAY;
    }
    return SX_STATUS_SUCCESS;
  }

  char separator = 0;
  // Has to come before the five-token test, which can match only when the parts and their
  // separators are tokens of their own.
  if (is_one_token_date(text, &separator)) {
    return cut_at_separators(classifier, token, list, separator, SX_TEXT_TOKEN_TYPE_CARDINAL,
                             SX_TEXT_TOKEN_TYPE_NONE, SX_TEXT_TOKEN_TYPE_NONE);
  }

  /* Five tokens ending here: A s B s Y, or Y s M s D. */
  sx_text_token_t* s2 = token->prev;
  // The chain follows the raw prev links and not before(), so the five tokens are direct
  // neighbours in the list. Each step guards against the start of the list, and a is NULL when
  // there are fewer than four tokens ahead.
  sx_text_token_t* b = s2 != NULL ? s2->prev : NULL;
  sx_text_token_t* s1 = b != NULL ? b->prev : NULL;
  sx_text_token_t* a = s1 != NULL ? s1->prev : NULL;
  bool five = a != NULL && is_date_separator(s1) && is_date_separator(s2) &&
              strcmp(s1->text, s2->text) == 0;
  // The year comes last. A leading zero rules it out, and the first part must be a positive
  // number.
  if (five && is_four_digit_year(text) && text[0] != '0' && positive_value(a) > 0) {
    int64_t av = positive_value(a);
    int32_t b_row = month_row(b->text);
    int64_t bv = positive_value(b);
    bool matched = false;
    // The day comes first when the number cannot be a month, as in 25/12/2024, or when the middle
    // part is a month name, as in 5-May-2024. A numeric month leaves b_row negative, and that is
    // stored in word_index to show that no table row belongs to it.
    if ((av >= 13 && av <= 31 && bv > 0 && bv <= 12) || (b_row >= 0 && av <= 31)) {
      a->type = SX_NORM_EN_DATE_DAY;
      b->type = SX_NORM_EN_DATE_MONTH;
      b->word_index = b_row;
      matched = true;
    } else if (av <= 12 && bv > 0 && bv <= 31) {
      a->type = SX_NORM_EN_DATE_MONTH;
      a->word_index = -1;
      b->type = SX_NORM_EN_DATE_DAY;
      matched = true;
    }
    // The separators and the year are retyped only after the day and month have been accepted, so
    // a failed match leaves no half-marked date behind.
    if (matched) {
      s1->type = SX_NORM_EN_DATE_SEPARATOR;
      s2->type = SX_NORM_EN_DATE_SEPARATOR;
      token->type = SX_NORM_EN_DATE_YEAR;
      return SX_STATUS_SUCCESS;
    }
  }
  // Year first, as in 2024-01-05: the order is fixed as year, month, day, so 2024-13-05 is refused
  // and not turned round. The bound of 31 holds for all months, with no check of the month's real
  // length.
  if (five && is_four_digit_year(a->text)) {
    int64_t mv = positive_value(b);
    int64_t dv = positive_value(token);
    if (mv > 0 && mv <= 12 && dv > 0 && dv <= 31) {
      a->type = SX_NORM_EN_DATE_YEAR;
      b->type = SX_NORM_EN_DATE_MONTH;
      b->word_index = -1;
      token->type = SX_NORM_EN_DATE_DAY;
      s1->type = SX_NORM_EN_DATE_SEPARATOR;
      s2->type = SX_NORM_EN_DATE_SEPARATOR;
      return SX_STATUS_SUCCESS;
    }
  }

  if (digits(text)) {
    int64_t v = positive_value(token);
    // Tested before the year rules, so "May 20" gives a day. In "May 1500" the value is above 31
    // and goes on to the tests below.
    if (v > 0 && v <= 31 && p != NULL && p->type == SX_NORM_EN_DATE_MONTH) {
      token->type = SX_NORM_EN_DATE_DAY;
      return SX_STATUS_SUCCESS;
    }
    bool year = false;
    sx_status_t status = sx_norm::year_in_prose(classifier, token, &kYearWords, &year);
    if (status != SX_STATUS_SUCCESS) return status;
    if (year) {
      token->type = SX_NORM_EN_DATE_YEAR;
      return SX_STATUS_SUCCESS;
    }
    if (is_four_digit_year(text)) {
      sx_text_token_t* pp = p != NULL ? before(p) : NULL;
      // This follows the raw prev links, while p and pp come from before(), which can pass over
      // tokens. The two ways of counting need not land on the same token.
      const sx_text_token_t* third = token->prev != NULL && token->prev->prev != NULL
                                         ? token->prev->prev->prev
                                         : NULL;
      // The day may be directly before the year, or one token further back with the month between
      // them, as in 5 May 2024.
      bool after_day = (p != NULL && p->type == SX_NORM_EN_DATE_DAY) ||
                       (pp != NULL && pp->type == SX_NORM_EN_DATE_DAY);
      // A date separator three links back suggests that the day closes a date already complete
      // with its own year, so the number that follows is not taken as a second year by this test.
      if (after_day && (third == NULL || third->type != SX_NORM_EN_DATE_SEPARATOR)) {
        token->type = SX_NORM_EN_DATE_YEAR;
        return SX_STATUS_SUCCESS;
      }
      // A day two steps back has already been accepted above unless a separator stood at third.
      // What is left for this test is that case, and it then asks for a comma and a year without a
      // leading zero.
      if (text[0] != '0' && p != NULL && text_is(p, ",") && pp != NULL && pp->type == SX_NORM_EN_DATE_DAY) {
        token->type = SX_NORM_EN_DATE_YEAR;
        return SX_STATUS_SUCCESS;
      }
      if (text[0] != '0' && p != NULL && p->type == SX_NORM_EN_DATE_MONTH) {
        /* After a month alone, a unit, a sign or a rate makes it a count
         * (May 1500 km); after a day and a month it ends a date (5 May
         * 2024). */
        bool counted = false;
        if (!sx_norm::day_before(classifier->settings, p)) {
          status = sx_norm::year_counted_after(classifier, token, &kYearWords, &counted);
          if (status != SX_STATUS_SUCCESS) return status;
        }
        // A counted number keeps its type and falls through to the end of the function.
        if (!counted) {
          token->type = SX_NORM_EN_DATE_YEAR;
          return SX_STATUS_SUCCESS;
        }
      }
    }
  }

  if (p != NULL && p->type == SX_NORM_EN_DATE_MONTH) {
    char* upper = NULL;
    // The ordinal test gets an upper-case copy, so "21st" and "21ST" are treated alike. The copy
    // belongs to this block, and there is no return between here and the free below.
    sx_status_t status = upper_copy(text, &upper);
    if (status != SX_STATUS_SUCCESS) return status;
    bool ordinal = is_ordinal_text(upper, false);
    if (ordinal) {
      char number[4] = {0, 0, 0, 0};
      // Takes off the two-letter suffix: "21ST" has length 4, so n is 2 and number becomes "21".
      // The buffer holds three digits and a terminating zero. Longer ordinals such as 1000TH are
      // not copied and get -1, which the range test refuses.
      size_t n = strlen(upper) - 2;
      if (n <= 3) memcpy(number, upper, n);
      int64_t v = n <= 3 ? small_value(number) : -1;
      if (v >= 0 && v <= 31) token->type = SX_NORM_EN_DATE_DAY;
    }
    free(upper);
  }
  return SX_STATUS_SUCCESS;
}

/* Rule 18: dates. */
sx_status_t sx_norm_en_classify_date(const sx_norm_classifier_t* classifier,
                                     sx_text_token_t* token, sx_text_token_list_t* list) {
  // A token that does not pass the class check is left as it is and counts as success, so a caller
  // cannot tell from the status whether a date was found.
  if (!sx_norm_class_below(classifier, token, 5.0f)) return SX_STATUS_SUCCESS;
  sx_status_t status = classify_date(classifier, token, list);
  if (status != SX_STATUS_SUCCESS) SX_PUSH_TAG("0499259");
  return status;
}
