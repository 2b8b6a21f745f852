/* French token types (types 0 to 6 are shared by every language, text/token.h).
 * The numbers are an interface: the stream's phrase-boundary search and the
 * normaliser read the same names. */
#ifndef SX_TEXT_NORMALIZERS_FR_FR_TYPES_H
#define SX_TEXT_NORMALIZERS_FR_FR_TYPES_H

enum {
  SX_NORM_FR_ORDINAL          = 7, /* ordinal (digits + "ER", "ERE", "E" or "ÈME") */
  SX_NORM_FR_NEGATIVE_ORDINAL = 8, /* negative ordinal */
  SX_NORM_FR_SYMBOL           = 9, /* whole-token symbol */
  SX_NORM_FR_LETTERS_DIGITS   = 10, /* letters and digits mixed (spelled) */
  SX_NORM_FR_DECIMAL_COMMA    = 11, /* decimal comma */
  SX_NORM_FR_DECIMAL_DIGITS   = 12, /* digits after a decimal comma */
  SX_NORM_FR_UNIT             = 13, /* unit (word_index = row of the language's unit list) */
  SX_NORM_FR_UNIT_SLASH       = 14, /* "/" between units */
  SX_NORM_FR_TIME_COLON       = 15, /* clock-time colon */
  SX_NORM_FR_TIME_MINUTES     = 16, /* clock-time minutes */
  SX_NORM_FR_TIME_HOUR        = 17, /* clock-time hour */
  SX_NORM_FR_TIME_H           = 18, /* the letter "h" between hour and minutes */
  SX_NORM_FR_TIME_AM_PM       = 19, /* AM or PM */
  SX_NORM_FR_FRACTION_SLASH   = 20, /* fraction slash */
  SX_NORM_FR_WEB_DOT          = 21, /* "." inside a web address */
  SX_NORM_FR_WEB_COLON        = 22, /* ":" inside a web address */
  SX_NORM_FR_WEB_WORD         = 23, /* web word (HTTP, HTTPS, WWW, HTML; spelled) */
  SX_NORM_FR_WEB_DOMAIN       = 24, /* domain after a dot (row of sx_norm_domains) */
  SX_NORM_FR_MONEY            = 25, /* amount with currency (row of sx_norm_currency_signs) */
  SX_NORM_FR_CURRENCY         = 26, /* currency sign or code standing alone */
  SX_NORM_FR_NEGATIVE_MONEY   = 27, /* negative amount with currency */
  SX_NORM_FR_ABBREVIATION     = 28, /* abbreviation (row of the French or Spanish abbreviation list) */
  SX_NORM_FR_PHONE_GROUP      = 29, /* telephone digit group */
  SX_NORM_FR_PHONE_AREA       = 30, /* telephone area code in parentheses */
  SX_NORM_FR_PHONE_SEPARATOR  = 31, /* telephone separator */
  SX_NORM_FR_DATE_SEPARATOR   = 32, /* date separator */
  SX_NORM_FR_DATE_DAY         = 33, /* day of month */
  SX_NORM_FR_DATE_MONTH       = 34, /* month (row of the French or Spanish month list when written as a name, else -1) */
  SX_NORM_FR_DATE_YEAR        = 35, /* year */
  SX_NORM_FR_INITIAL          = 36, /* initial letter (spelled) */
  SX_NORM_FR_INITIAL_DOT      = 37, /* the "." after an initial */
  SX_NORM_FR_SPELLED_LETTER   = 38, /* spelled letter */
  SX_NORM_FR_SPELLED_DIGIT    = 39, /* spelled digit */
  SX_NORM_FR_APOSTROPHE       = 40, /* lone apostrophe */
  SX_NORM_FR_SEPARATOR        = 41, /* separator (single space) */
  SX_NORM_FR_TYPE_COUNT = 42
};

/* Classifier and verbaliser rule ids (rules 0 to 5 are the shared ones of
 * ../engine.h: word, custom, punctuation, number, negative, range). */
enum {
  SX_NORM_FR_RULE_ORDINAL          = 6,
  SX_NORM_FR_RULE_NEGATIVE_ORDINAL = 7,
  SX_NORM_FR_RULE_SYMBOL           = 8,
  SX_NORM_FR_RULE_DECIMAL          = 9,
  SX_NORM_FR_RULE_UNIT             = 10,
  SX_NORM_FR_RULE_LETTERS_DIGITS   = 11,
  SX_NORM_FR_RULE_TIME             = 12,
  SX_NORM_FR_RULE_FRACTION         = 13,
  SX_NORM_FR_RULE_WEB              = 14,
  SX_NORM_FR_RULE_MONEY            = 15,
  SX_NORM_FR_RULE_ABBREVIATION     = 16,
  SX_NORM_FR_RULE_TELEPHONE        = 17,
  SX_NORM_FR_RULE_DATE             = 18,
  SX_NORM_FR_RULE_INITIAL          = 19,
  SX_NORM_FR_RULE_COUNT            = 20
};

#endif /* SX_TEXT_NORMALIZERS_FR_FR_TYPES_H */
