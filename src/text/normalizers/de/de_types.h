/* German token types (types 0 to 6 are shared by every language, text/token.h).
 * The numbers are an interface: the stream's phrase-boundary search and the
 * normaliser read the same names. */
#ifndef SX_TEXT_NORMALIZERS_DE_DE_TYPES_H
#define SX_TEXT_NORMALIZERS_DE_DE_TYPES_H

enum {
  SX_NORM_DE_ORDINAL_LIST0          = 7, /* ordinal before a noun of word list 0 */
  SX_NORM_DE_NEGATIVE_ORDINAL_LIST0 = 8, /* negative ordinal before a noun of word list 0 */
  SX_NORM_DE_ORDINAL_LIST1          = 9, /* ordinal before a noun of word list 1, a season, a month or a weekday */
  SX_NORM_DE_NEGATIVE_ORDINAL_LIST1 = 10, /* negative ordinal, as 9 */
  SX_NORM_DE_ORDINAL_LIST2          = 11, /* ordinal before a noun of word list 2, or before FRÜHLING */
  SX_NORM_DE_NEGATIVE_ORDINAL_LIST2 = 12, /* negative ordinal, as 11 */
  SX_NORM_DE_SYMBOL                 = 13, /* whole-token symbol */
  SX_NORM_DE_LETTERS_DIGITS         = 14, /* letters and digits mixed */
  SX_NORM_DE_DECIMAL_COMMA          = 15, /* decimal comma */
  SX_NORM_DE_DECIMAL_DIGITS         = 16, /* digits after a decimal comma */
  SX_NORM_DE_UNIT                   = 17, /* unit (word_index = row of the German unit list) */
  SX_NORM_DE_UNIT_SLASH             = 18, /* "/" between units */
  SX_NORM_DE_TIME_COLON             = 19, /* clock-time colon */
  SX_NORM_DE_TIME_MINUTES           = 20, /* clock-time minutes */
  SX_NORM_DE_TIME_HOUR              = 21, /* clock-time hour */
  SX_NORM_DE_TIME_UHR               = 22, /* UHR */
  SX_NORM_DE_FRACTION_SLASH         = 23, /* fraction slash */
  SX_NORM_DE_WEB_DOT                = 24, /* "." inside a web address */
  SX_NORM_DE_WEB_COLON              = 25, /* ":" inside a web address */
  SX_NORM_DE_WEB_ACRONYM            = 26, /* acronym of sx_norm_de_acronyms */
  SX_NORM_DE_WEB_DOMAIN             = 27, /* domain after a dot (row of sx_norm_domains) */
  SX_NORM_DE_MONEY                  = 28, /* amount with currency (row of sx_norm_currency_signs) */
  SX_NORM_DE_CURRENCY               = 29, /* currency sign or code */
  SX_NORM_DE_NEGATIVE_MONEY         = 30, /* negative amount with currency */
  SX_NORM_DE_ABBREVIATION           = 31, /* abbreviation (row of sx_norm_de_abbreviations) */
  SX_NORM_DE_PHONE_GROUP            = 32, /* telephone digit group */
  SX_NORM_DE_PHONE_AREA             = 33, /* telephone area code in parentheses */
  SX_NORM_DE_PHONE_SEPARATOR        = 34, /* telephone separator */
  SX_NORM_DE_DATE_SEPARATOR         = 35, /* numeric-date separator */
  SX_NORM_DE_DATE_DAY               = 36, /* day of month */
  SX_NORM_DE_DATE_MONTH             = 37, /* month (row of sx_norm_de_months when written as a name) */
  SX_NORM_DE_DATE_YEAR              = 38, /* year */
  SX_NORM_DE_INITIAL                = 39, /* initial letter */
  SX_NORM_DE_INITIAL_DOT            = 40, /* the "." after an initial */
  SX_NORM_DE_SPELLED_LETTER         = 41, /* spelled letter */
  SX_NORM_DE_SPELLED_DIGIT          = 42, /* spelled digit */
  SX_NORM_DE_ORDINAL_DOT            = 43, /* the "." of an ordinal */
  SX_NORM_DE_APOSTROPHE             = 44, /* lone apostrophe */
  SX_NORM_DE_SEPARATOR              = 45, /* separator (single space) */
  SX_NORM_DE_TYPE_COUNT = 46
};

/* Classifier and verbaliser rule ids (rules 0 to 5 are the shared ones of
 * ../engine.h: word, custom, punctuation, number, negative, range). */
enum {
  SX_NORM_DE_RULE_ORDINAL        = 6,
  SX_NORM_DE_RULE_SYMBOL         = 7,
  SX_NORM_DE_RULE_DECIMAL        = 8,
  SX_NORM_DE_RULE_UNIT           = 9,
  SX_NORM_DE_RULE_LETTERS_DIGITS = 10,
  SX_NORM_DE_RULE_TIME           = 11,
  SX_NORM_DE_RULE_FRACTION       = 12,
  SX_NORM_DE_RULE_WEB            = 13,
  SX_NORM_DE_RULE_MONEY          = 14,
  SX_NORM_DE_RULE_ABBREVIATION   = 15,
  SX_NORM_DE_RULE_TELEPHONE      = 16,
  SX_NORM_DE_RULE_DATE           = 17,
  SX_NORM_DE_RULE_INITIAL        = 18,
  SX_NORM_DE_RULE_COUNT          = 19
};

#endif /* SX_TEXT_NORMALIZERS_DE_DE_TYPES_H */
