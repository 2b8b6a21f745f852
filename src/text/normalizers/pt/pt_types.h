/* Portuguese token types (types 0 to 6 are shared by every language, text/token.h).
 * The numbers are an interface: the stream's phrase-boundary search and the
 * normaliser read the same names. */
#ifndef SX_TEXT_NORMALIZERS_PT_PT_TYPES_H
#define SX_TEXT_NORMALIZERS_PT_PT_TYPES_H

enum {
  SX_NORM_PT_TYPE_DECIMAL_COMMA    = 7, /* "," of a decimal number */
  SX_NORM_PT_TYPE_DECIMAL_DIGITS   = 8, /* digits after the decimal comma */
  SX_NORM_PT_TYPE_ALPHANUMERIC     = 9, /* letters mixed with digits */
  SX_NORM_PT_TYPE_SPELL            = 10, /* letter to be spelled */
  SX_NORM_PT_TYPE_SPELL_DIGIT      = 11, /* digit of a spelled token */
  SX_NORM_PT_TYPE_FRACTION_SLASH   = 12, /* "/" of a fraction */
  SX_NORM_PT_TYPE_UNIT             = 13, /* unit abbreviation; word-table index = unit index */
  SX_NORM_PT_TYPE_UNIT_PER         = 14, /* "/" between units */
  SX_NORM_PT_TYPE_TIME_COLON       = 15, /* ":" of a clock time */
  SX_NORM_PT_TYPE_TIME_H           = 16, /* "h" of a clock time written 10h30 */
  SX_NORM_PT_TYPE_TIME_MINUTES     = 17, /* minutes */
  SX_NORM_PT_TYPE_TIME_HOUR        = 18, /* hour */
  SX_NORM_PT_TYPE_SYMBOL           = 19, /* token that is one whole split-off symbol */
  SX_NORM_PT_TYPE_URL_DOT          = 20, /* "." inside a web address */
  SX_NORM_PT_TYPE_URL_COLON        = 21, /* ":" inside a web address */
  SX_NORM_PT_TYPE_WEB_WORD         = 22, /* "HTTP", "HTTPS", "WWW", "HTML" */
  SX_NORM_PT_TYPE_DOMAIN           = 23, /* domain word after a web-address dot; word-table index = domain index */
  SX_NORM_PT_TYPE_MONEY            = 24, /* amount and currency sign or code in one token; word-table index = currency index */
  SX_NORM_PT_TYPE_CURRENCY         = 25, /* currency sign or code standing alone */
  SX_NORM_PT_TYPE_NEGATIVE_MONEY   = 26, /* negative amount with currency */
  SX_NORM_PT_TYPE_ABBREVIATION     = 27, /* abbreviation; word-table index = abbreviation index */
  SX_NORM_PT_TYPE_PHONE_DIGITS     = 28, /* digit group of a telephone number */
  SX_NORM_PT_TYPE_PHONE_AREA_CODE  = 29, /* area code *(ddd)* */
  SX_NORM_PT_TYPE_PHONE_SEPARATOR  = 30, /* separator inside a telephone number */
  SX_NORM_PT_TYPE_DATE_SEPARATOR   = 31, /* separator between date parts */
  SX_NORM_PT_TYPE_DATE_DAY         = 32, /* day */
  SX_NORM_PT_TYPE_DATE_MONTH       = 33, /* month (name or number) */
  SX_NORM_PT_TYPE_DATE_YEAR        = 34, /* year */
  SX_NORM_PT_TYPE_INITIAL          = 35, /* capital letter of an initial */
  SX_NORM_PT_TYPE_INITIAL_DOT      = 36, /* "." of an initial */
  SX_NORM_PT_TYPE_ORDINAL          = 37, /* ordinal */
  SX_NORM_PT_TYPE_NEGATIVE_ORDINAL = 38, /* negative ordinal */
  SX_NORM_PT_TYPE_APOSTROPHE       = 39, /* apostrophe standing alone */
  SX_NORM_PT_TYPE_SEPARATOR_SPACE  = 40, /* separator token */
  SX_NORM_PT_TYPE_COUNT = 41
};

/* Classifier and verbaliser rule ids (rules 0 to 5 are the shared ones of
 * ../engine.h: word, custom, punctuation, number, negative, range). */
enum {
  SX_NORM_PT_RULE_DECIMAL          = 6,
  SX_NORM_PT_RULE_ALPHANUMERIC     = 7,
  SX_NORM_PT_RULE_FRACTION         = 8,
  SX_NORM_PT_RULE_UNIT             = 9,
  SX_NORM_PT_RULE_TIME             = 10,
  SX_NORM_PT_RULE_SYMBOL           = 11,
  SX_NORM_PT_RULE_WEB              = 12,
  SX_NORM_PT_RULE_MONEY            = 13,
  SX_NORM_PT_RULE_ABBREVIATION     = 14,
  SX_NORM_PT_RULE_TELEPHONE        = 15,
  SX_NORM_PT_RULE_DATE             = 16,
  SX_NORM_PT_RULE_INITIAL          = 17,
  SX_NORM_PT_RULE_ORDINAL          = 18,
  SX_NORM_PT_RULE_NEGATIVE_ORDINAL = 19,
  SX_NORM_PT_RULE_COUNT            = 20
};

#endif /* SX_TEXT_NORMALIZERS_PT_PT_TYPES_H */
