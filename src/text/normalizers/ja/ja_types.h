/* Japanese token types (types 0 to 6 are shared by every language, text/token.h).
 * The numbers are an interface: the stream's phrase-boundary search and the
 * normaliser read the same names. */
#ifndef SX_TEXT_NORMALIZERS_JA_JA_TYPES_H
#define SX_TEXT_NORMALIZERS_JA_JA_TYPES_H

enum {
  SX_NORM_JA_TYPE_SYMBOL          = 7, /* token that is wholly one split-off symbol */
  SX_NORM_JA_TYPE_ALPHANUMERIC    = 8, /* ASCII letters and digits with at least one letter */
  SX_NORM_JA_TYPE_DECIMAL_POINT   = 9, /* "." of a decimal number */
  SX_NORM_JA_TYPE_DECIMAL_DIGITS  = 10, /* digits after the decimal point */
  SX_NORM_JA_TYPE_UNIT            = 11, /* unit abbreviation; word-table index = index in sx_norm_ja_unit_abbreviations */
  SX_NORM_JA_TYPE_UNIT_PER        = 12, /* "/" between two units */
  SX_NORM_JA_TYPE_TIME_COLON      = 13, /* ":" of a clock time */
  SX_NORM_JA_TYPE_TIME_SECONDS    = 14, /* seconds of h:mm:ss */
  SX_NORM_JA_TYPE_TIME_MINUTES    = 15, /* minutes */
  SX_NORM_JA_TYPE_TIME_HOUR       = 16, /* hour */
  SX_NORM_JA_TYPE_AM_PM           = 17, /* AM or PM */
  SX_NORM_JA_TYPE_FRACTION_SLASH  = 18, /* "/" of a fraction */
  SX_NORM_JA_TYPE_URL_DOT         = 19, /* "." inside a web address */
  SX_NORM_JA_TYPE_URL_COLON       = 20, /* ":" inside a web address */
  SX_NORM_JA_TYPE_WEB_WORD        = 21, /* "HTTP", "HTTPS", "WWW", "HTML" */
  SX_NORM_JA_TYPE_DOMAIN          = 22, /* domain word; word-table index = index in sx_norm_ja_domains */
  SX_NORM_JA_TYPE_MONEY           = 23, /* amount with its currency sign or code; word-table index = index in sx_norm_currency_signs */
  SX_NORM_JA_TYPE_CURRENCY        = 24, /* currency sign or code alone after an amount; index as 23 */
  SX_NORM_JA_TYPE_NEGATIVE_MONEY  = 25, /* "-" amount with sign or code; index as 23 */
  SX_NORM_JA_TYPE_ABBREVIATION    = 26, /* abbreviation; word-table index = index in sx_norm_abbreviations */
  SX_NORM_JA_TYPE_PHONE_DIGITS    = 27, /* digit group of a telephone number */
  SX_NORM_JA_TYPE_PHONE_AREA_CODE = 28, /* area code of three digits in parentheses */
  SX_NORM_JA_TYPE_PHONE_SEPARATOR = 29, /* separator inside a telephone number */
  SX_NORM_JA_TYPE_DATE_SEPARATOR  = 30, /* "-", "/" or "." of a numeric date */
  SX_NORM_JA_TYPE_DATE_DAY        = 31, /* day; word-table index = index in sx_norm_ja_hour_numbers (or -1) */
  SX_NORM_JA_TYPE_DATE_MONTH      = 32, /* month; word-table index = index in sx_norm_ja_month_numbers */
  SX_NORM_JA_TYPE_DATE_YEAR       = 33, /* year */
  SX_NORM_JA_TYPE_INITIAL         = 34, /* one capital letter followed by "." */
  SX_NORM_JA_TYPE_INITIAL_DOT     = 35, /* the "." after an initial */
  SX_NORM_JA_TYPE_SPELL           = 36, /* character spoken by its letter name */
  SX_NORM_JA_TYPE_SEPARATOR_SPACE = 37, /* single-space separator */
  SX_NORM_JA_TYPE_COUNT = 38
};

/* The word index of a range dash that parts the two numbers of a score or
 * a ratio (2-1で勝った): read タイ, not the range word; or the numbers of a
 * label or an address (図2-1, 道玄坂2-1): read ノ. */
enum { SX_NORM_JA_SCORE_MARK = 1, SX_NORM_JA_JOIN_MARK = 2 };

/* Classifier and verbaliser rule ids (rules 0 to 5 are the shared ones of
 * ../engine.h: word, custom, punctuation, number, negative, range). */
enum {
  SX_NORM_JA_RULE_SYMBOL       = 6,
  SX_NORM_JA_RULE_DECIMAL      = 7,
  SX_NORM_JA_RULE_UNIT         = 8,
  SX_NORM_JA_RULE_ALPHANUMERIC = 9,
  SX_NORM_JA_RULE_TIME         = 10,
  SX_NORM_JA_RULE_FRACTION     = 11,
  SX_NORM_JA_RULE_WEB          = 12,
  SX_NORM_JA_RULE_MONEY        = 13,
  SX_NORM_JA_RULE_ABBREVIATION = 14,
  SX_NORM_JA_RULE_TELEPHONE    = 15,
  SX_NORM_JA_RULE_DATE         = 16,
  SX_NORM_JA_RULE_INITIAL      = 17,
  SX_NORM_JA_RULE_COUNT        = 18
};

#endif /* SX_TEXT_NORMALIZERS_JA_JA_TYPES_H */
