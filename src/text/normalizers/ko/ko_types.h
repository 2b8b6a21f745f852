/* Korean token types (types 0 to 6 are shared by every language, text/token.h).
 * The numbers are an interface: the stream's phrase-boundary search and the
 * normaliser read the same names. */
#ifndef SX_TEXT_NORMALIZERS_KO_KO_TYPES_H
#define SX_TEXT_NORMALIZERS_KO_KO_TYPES_H

enum {
  SX_NORM_KO_TYPE_SYMBOL          = 7, /* one whole split-off symbol */
  SX_NORM_KO_TYPE_ALPHANUMERIC    = 8, /* ASCII letters mixed with digits */
  SX_NORM_KO_TYPE_DECIMAL_POINT   = 9, /* "." of a decimal number */
  SX_NORM_KO_TYPE_DECIMAL_DIGITS  = 10, /* digits after the decimal point */
  SX_NORM_KO_TYPE_UNIT            = 11, /* unit; word-table index = unit index */
  SX_NORM_KO_TYPE_UNIT_PER        = 12, /* "/" between two units */
  SX_NORM_KO_TYPE_TIME_COLON      = 13, /* ":" of a clock time */
  SX_NORM_KO_TYPE_TIME_MINUTES    = 14, /* minutes */
  SX_NORM_KO_TYPE_TIME_HOUR       = 15, /* hour */
  SX_NORM_KO_TYPE_AM_PM           = 16, /* AM/PM marker */
  SX_NORM_KO_TYPE_FRACTION_SLASH  = 17, /* "/" of a fraction */
  SX_NORM_KO_TYPE_URL_DOT         = 18, /* "." inside a web address */
  SX_NORM_KO_TYPE_URL_COLON       = 19, /* ":" inside a web address */
  SX_NORM_KO_TYPE_WEB_WORD        = 20, /* HTTP, HTTPS, WWW, HTML */
  SX_NORM_KO_TYPE_DOMAIN          = 21, /* domain word; word-table index = domain index */
  SX_NORM_KO_TYPE_MONEY           = 22, /* amount and currency in one token; word-table index = currency index */
  SX_NORM_KO_TYPE_CURRENCY        = 23, /* currency sign or code alone after an amount */
  SX_NORM_KO_TYPE_NEGATIVE_MONEY  = 24, /* "-", amount and currency in one token */
  SX_NORM_KO_TYPE_UNASSIGNED_25   = 25, /* no rule gives it; a phrase ends after it */
  SX_NORM_KO_TYPE_PHONE_DIGITS    = 26, /* digit group of a telephone number */
  SX_NORM_KO_TYPE_PHONE_AREA_CODE = 27, /* area code: three digits in parentheses */
  SX_NORM_KO_TYPE_PHONE_SEPARATOR = 28, /* separator inside a telephone number */
  SX_NORM_KO_TYPE_DATE_SEPARATOR  = 29, /* "-", "/" or "." of a numeric date */
  SX_NORM_KO_TYPE_DATE_DAY        = 30, /* day */
  SX_NORM_KO_TYPE_DATE_MONTH      = 31, /* month */
  SX_NORM_KO_TYPE_DATE_YEAR       = 32, /* year */
  SX_NORM_KO_TYPE_INITIAL         = 33, /* initial letter */
  SX_NORM_KO_TYPE_INITIAL_DOT     = 34, /* "." after an initial */
  SX_NORM_KO_TYPE_SPELL           = 35, /* ASCII letters only; after the spell pass one letter */
  SX_NORM_KO_TYPE_SPELL_DIGIT     = 36, /* one digit of a spelled token */
  SX_NORM_KO_TYPE_SEPARATOR_SPACE = 37, /* single-space separator */
  SX_NORM_KO_TYPE_COUNT = 38
};

/* Classifier and verbaliser rule ids (rules 0 to 5 are the shared ones of
 * ../engine.h: word, custom, punctuation, number, negative, range). */
enum {
  SX_NORM_KO_RULE_SYMBOL       = 6,
  SX_NORM_KO_RULE_DECIMAL      = 7,
  SX_NORM_KO_RULE_UNIT         = 8,
  SX_NORM_KO_RULE_ALPHANUMERIC = 9,
  SX_NORM_KO_RULE_TIME         = 10,
  SX_NORM_KO_RULE_FRACTION     = 11,
  SX_NORM_KO_RULE_WEB          = 12,
  SX_NORM_KO_RULE_MONEY        = 13,
  SX_NORM_KO_RULE_TELEPHONE    = 14,
  SX_NORM_KO_RULE_DATE         = 15,
  SX_NORM_KO_RULE_INITIAL      = 16,
  SX_NORM_KO_RULE_COUNT        = 17
};

#endif /* SX_TEXT_NORMALIZERS_KO_KO_TYPES_H */
