/* Italian token types (types 0 to 6 are shared by every language, text/token.h).
 * The numbers are an interface: the stream's phrase-boundary search and the
 * normaliser read the same names. */
#ifndef SX_TEXT_NORMALIZERS_IT_IT_TYPES_H
#define SX_TEXT_NORMALIZERS_IT_IT_TYPES_H

enum {
  SX_NORM_IT_TYPE_ORDINAL                   = 7, /* digits followed by "°" or "º" */
  SX_NORM_IT_TYPE_ORDINAL_FEMININE          = 8, /* digits followed by "ª" */
  SX_NORM_IT_TYPE_SYMBOL                    = 9, /* the whole token is one split-off symbol */
  SX_NORM_IT_TYPE_ALPHANUMERIC              = 10, /* letters and digits in one token */
  SX_NORM_IT_TYPE_DECIMAL_COMMA             = 11, /* "," of a decimal number */
  SX_NORM_IT_TYPE_DECIMAL_DIGITS            = 12, /* digits after the decimal comma */
  SX_NORM_IT_TYPE_UNIT                      = 13, /* unit (index into the unit tables) */
  SX_NORM_IT_TYPE_UNIT_PER                  = 14, /* "/" between two units */
  SX_NORM_IT_TYPE_TIME_COLON                = 15, /* ":" of a clock time */
  SX_NORM_IT_TYPE_TIME_MINUTES              = 16, /* minutes of a clock time */
  SX_NORM_IT_TYPE_TIME_HOURS                = 17, /* hours of a clock time */
  SX_NORM_IT_TYPE_UNASSIGNED_18             = 18, /* no rule gives it */
  SX_NORM_IT_TYPE_FRACTION_SLASH            = 19, /* "/" of a fraction */
  SX_NORM_IT_TYPE_URL_DOT                   = 20, /* "." glued on both sides */
  SX_NORM_IT_TYPE_URL_COLON                 = 21, /* ":" glued on both sides */
  SX_NORM_IT_TYPE_URL_KEYWORD               = 22, /* "HTTP", "HTTPS", "WWW" or "HTML" in any case */
  SX_NORM_IT_TYPE_DOMAIN                    = 23, /* domain word after a type-20 dot (index into sx_norm_domains) */
  SX_NORM_IT_TYPE_MONEY                     = 24, /* amount with a currency sign or code (index into sx_norm_currency_signs) */
  SX_NORM_IT_TYPE_CURRENCY                  = 25, /* a currency sign or code alone (same index) */
  SX_NORM_IT_TYPE_NEGATIVE_MONEY            = 26, /* negative amount (same index) */
  SX_NORM_IT_TYPE_ABBREVIATION              = 27, /* abbreviation (index into sx_norm_it_abbreviations) */
  SX_NORM_IT_TYPE_PHONE_DIGITS              = 28, /* digit group of a telephone number */
  SX_NORM_IT_TYPE_PHONE_AREA                = 29, /* "(", three digits, ")" */
  SX_NORM_IT_TYPE_PHONE_SEPARATOR           = 30, /* separator inside a telephone number */
  SX_NORM_IT_TYPE_DATE_SEPARATOR            = 31, /* "-" or "/" inside a date */
  SX_NORM_IT_TYPE_DATE_DAY                  = 32, /* day */
  SX_NORM_IT_TYPE_DATE_MONTH                = 33, /* month number, or month name (index 0 to 11) */
  SX_NORM_IT_TYPE_DATE_YEAR                 = 34, /* four-digit year */
  SX_NORM_IT_TYPE_INITIAL                   = 35, /* one capital letter before "." */
  SX_NORM_IT_TYPE_INITIAL_PERIOD            = 36, /* the "." after an initial */
  SX_NORM_IT_TYPE_SPELL_LETTER              = 37, /* one character to be spelled */
  SX_NORM_IT_TYPE_SPELL_DIGIT               = 38, /* one digit read alone */
  SX_NORM_IT_TYPE_SEPARATOR_SPACE           = 39, /* token of kind SX_TEXT_TOKEN_KIND_SEPARATOR */
  SX_NORM_IT_TYPE_NEGATIVE_ORDINAL          = 40, /* "-", digits, "°" or "º" */
  SX_NORM_IT_TYPE_NEGATIVE_ORDINAL_FEMININE = 41, /* "-", digits, "ª" */
  SX_NORM_IT_TYPE_ONE                       = 42, /* the cardinal "1" */
  SX_NORM_IT_TYPE_MINUS_ONE                 = 43, /* the negative cardinal "-1" */
  SX_NORM_IT_TYPE_APOSTROPHE                = 44, /* a lone "'" */
  SX_NORM_IT_TYPE_COUNT = 45
};

/* Classifier and verbaliser rule ids (rules 0 to 5 are the shared ones of
 * ../engine.h: word, custom, punctuation, number, negative, range). */
enum {
  SX_NORM_IT_RULE_ORDINAL          = 6,
  SX_NORM_IT_RULE_NEGATIVE_ORDINAL = 7,
  SX_NORM_IT_RULE_SYMBOL           = 8,
  SX_NORM_IT_RULE_DECIMAL          = 9,
  SX_NORM_IT_RULE_UNIT             = 10,
  SX_NORM_IT_RULE_ALPHANUMERIC     = 11,
  SX_NORM_IT_RULE_TIME             = 12,
  SX_NORM_IT_RULE_FRACTION         = 13,
  SX_NORM_IT_RULE_WEB              = 14,
  SX_NORM_IT_RULE_MONEY            = 15,
  SX_NORM_IT_RULE_ABBREVIATION     = 16,
  SX_NORM_IT_RULE_TELEPHONE        = 17,
  SX_NORM_IT_RULE_DATE             = 18,
  SX_NORM_IT_RULE_INITIAL          = 19,
  SX_NORM_IT_RULE_COUNT            = 20
};

#endif /* SX_TEXT_NORMALIZERS_IT_IT_TYPES_H */
