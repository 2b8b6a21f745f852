/* Portuguese word tables. */
#include "text/normalizers/pt/pt_tables.h"

#include <stddef.h>

// Defines the constant word lists that the Portuguese classifier and verbaliser look words up in.
// Parallel tables share a row number: a rule finds or is handed a row in a key table, then reads
// the word or flag at that same row in the others, so rows must be added, moved or removed in all
// of them together. The unit and currency columns are cut from shared .inc row lists, while the
// other tables are written out here. The static_asserts compare row counts with the header's
// constants but cannot notice two rows swapped. The header must stay included, because its extern
// declarations give these const arrays external linkage, which C++ would otherwise make internal.
#define SX_ROWS(table) (sizeof(table) / sizeof((table)[0]))

/* ---- Units (rows of sx_norm_pt_unit_abbreviations) ---- */

#define SX_PT_UNIT(abbreviation, feminine, singular, plural) feminine,
// Each pass over unit_words.inc keeps one argument of every SX_PT_UNIT row and drops the rest, so
// the three unit tables have the same order by construction. The #undef after each pass lets the
// next one define the macro with another column. The comma inside the macro body separates the
// array elements.
const uint8_t sx_norm_pt_unit_feminine[] = {
#include "text/normalizers/pt/unit_words.inc"
};
#undef SX_PT_UNIT
#define SX_PT_UNIT(abbreviation, feminine, singular, plural) singular,
const char* const sx_norm_pt_unit_words[] = {
#include "text/normalizers/pt/unit_words.inc"
};
#undef SX_PT_UNIT
#define SX_PT_UNIT(abbreviation, feminine, singular, plural) plural,
const char* const sx_norm_pt_unit_words_plural[] = {
#include "text/normalizers/pt/unit_words.inc"
};
#undef SX_PT_UNIT
static_assert(SX_ROWS(sx_norm_pt_unit_feminine) == SX_NORM_PT_UNIT_COUNT, "pt unit flags");
static_assert(SX_ROWS(sx_norm_pt_unit_words) == SX_NORM_PT_UNIT_COUNT, "pt unit words");
static_assert(SX_ROWS(sx_norm_pt_unit_words_plural) == SX_NORM_PT_UNIT_COUNT, "pt unit plurals");

/* ---- Web addresses ---- */

const char* const sx_norm_pt_domains[] = {
    "COM", "NET", "CO", "PRO", "SITE", "SHOP", "LIVE", "MIL", "ORG", "INFO", "BIZ", "ONLINE",
    "CLUB", "STORE", "APP", "INT", "NEWS", "WIKI", "MOBI", "CAT", "CA", "UK", "EDU", "FR", "BR",
    "RU", "DE", "JP", "IT", "AU", "IN", "PL", "NL", "UA", "IR", "CZ", "ES", "IR", "SI", "TR",
    "VN", "CN", "GR", "TK", "TW", "ID", "IO", "XYZ", "ZA", "US", "EU", "MX", "CH", "ME", "IL",
    "BY", "NZ", "KR", "CZ", "RO", "CF", "AR", "MY", "TV", "AT", "BE", "SE", "AL", "CL", "SK",
    "LY", "CC", "TO", "NO", "AI", "XXX"};
// The repeated IR and CZ rows count towards the total, so dropping one changes the constant and
// shifts every later row. The assert does not cover the split after row 7 (MIL): a domain inserted
// among the first eight pushes MIL into the spelled group unless SX_NORM_PT_DOMAIN_SPOKEN_COUNT
// grows too.
static_assert(SX_ROWS(sx_norm_pt_domains) == SX_NORM_PT_DOMAIN_COUNT, "pt domains");

const char* const sx_norm_pt_web_words[] = {"HTTP", "HTTPS", "WWW", "HTML"};
static_assert(SX_ROWS(sx_norm_pt_web_words) == SX_NORM_PT_WEB_WORD_COUNT, "pt web words");

/* ---- Abbreviations ---- */

const char* const sx_norm_pt_abbreviations[] = {
    "EX.",   "ETC.", "SR.",   "SRA.", "SRAS.", "DR.",  "DRA.",  "PROF.", "PROFA.", "REV.",
    "LDA.",  "S.A.", "CIA.",  "GOV.", "UNIV.", "DEP.", "ADM.",  "AV.",   "R.",     "BL.",
    "APT.",  "AND.", "COND.", "CX.",  "DIR.",  "ESQ.", "LG.",   "LJ.",   "PÇ.",    "QD.",
    "TRAV.", "PÁG.", "PG.",   "CAP.", "VOL.",  "VOLS.", "TEL.", "REF.",  "BLVD.",  "E.G.",
    "ENG.",  "ENGA.", "P.EX."};
// Rule 14 reads this table by the token's word index. Several keys may share a reading, as EX.,
// E.G. and P.EX. do. A reading that begins with "POR " loses those four bytes when the text
// already has "por" before the abbreviation, so "por ex." gives EXEMPLO here; a new reading
// starting with POR gets the same treatment.
const char* const sx_norm_pt_abbreviation_words[] = {
    "POR EXEMPLO", "ET CETERA", "SENHOR", "SENHORA", "SENHORAS", "DOUTOR", "DOUTORA",
    "PROFESSOR", "PROFESSORA", "REVERENDO", "LIMITADA", "SOCIEDADE ANÔNIMA", "COMPANHIA",
    "GOVERNO", "UNIVERSIDADE", "DEPARTAMENTO", "ADMINISTRAÇÃO", "AVENIDA", "RUA", "BLOCO",
    "APARTAMENTO", "ANDAR", "CONDOMÍNIO", "CAIXA", "DIREITA", "ESQUERDA", "LARGO", "LOJA",
    "PRAÇA", "QUADRA", "TRAVESSA", "PÁGINA", "PÁGINA", "CAPÍTULO", "VOLUME", "VOLUMES",
    "TELEFONE", "REFERÊNCIA", "BOULEVARD", "POR EXEMPLO", "ENGENHEIRO", "ENGENHEIRA",
    "POR EXEMPLO"};
static_assert(SX_ROWS(sx_norm_pt_abbreviations) == SX_NORM_PT_ABBREVIATION_COUNT, "pt abbreviations");
static_assert(SX_ROWS(sx_norm_pt_abbreviation_words) == SX_NORM_PT_ABBREVIATION_COUNT,
              "pt abbreviation words");

// Both indicators take two bytes in UTF-8, and the ordinal rules rely on that: they cut the last
// two bytes of the token, so the four bytes of "12ª" leave "12". An indicator of another length
// would leave a stray byte or eat a digit.
const char* const sx_norm_pt_ordinal_indicators[] = {"º", "ª"};
const uint8_t sx_norm_pt_ordinal_indicator_feminine[] = {0, 1};
static_assert(SX_ROWS(sx_norm_pt_ordinal_indicators) == 2 &&
                  SX_ROWS(sx_norm_pt_ordinal_indicator_feminine) == 2,
              "pt ordinal indicators");

/* ---- Months ---- */

#define PT_MONTH_WORDS                                                                           \
  "JANEIRO", "FEVEREIRO", "MARÇO", "ABRIL", "MAIO", "JUNHO", "JULHO", "AGOSTO", "SETEMBRO",     \
      "OUTUBRO", "NOVEMBRO", "DEZEMBRO"

const char* const sx_norm_pt_months[] = {
    "janeiro", "fevereiro", "março", "abril", "maio", "junho", "julho", "agosto", "setembro",
    "outubro", "novembro", "dezembro", "Jan", "Fev", "Mar", "Abr", "Mai", "Jun", "Jul", "Ago",
    "Set", "Out", "Nov", "Dez"};
// The twelve names appear twice so that full and short forms reach the same word: "Mar" is row 14
// and reads MARÇO, as row 2 does. Calendar order matters as well, since month_row turns a numeric
// month into its value minus 1: month 5 becomes row 4, MAIO.
const char* const sx_norm_pt_month_words[] = {PT_MONTH_WORDS, PT_MONTH_WORDS};
static_assert(SX_ROWS(sx_norm_pt_months) == SX_NORM_PT_MONTH_COUNT, "pt months");
static_assert(SX_ROWS(sx_norm_pt_month_words) == SX_NORM_PT_MONTH_COUNT, "pt month words");
/* Mar (sea), Set (a set of a match) and Dez (ten). */
const uint8_t sx_norm_pt_month_is_word[] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                            0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 1};
// The flagged rows are 14, 20 and 23, all in the short-form half; the lower-case full names carry
// 0.
static_assert(SX_ROWS(sx_norm_pt_month_is_word) == SX_NORM_PT_MONTH_COUNT, "pt month word flags");

/* ---- Currencies ---- */

#define SX_PT_CURRENCY(sign, feminine, singular, plural, minor, minor_plural) sign,
// Six passes over currency_words.inc give six columns with one row order. As signs are matched by
// prefix in that order, a sign that begins another one has to come after it in the list, or the
// longer sign is never reached.
const char* const sx_norm_pt_currency_signs[] = {
#include "text/normalizers/pt/currency_words.inc"
};
#undef SX_PT_CURRENCY
#define SX_PT_CURRENCY(sign, feminine, singular, plural, minor, minor_plural) feminine,
const uint8_t sx_norm_pt_currency_feminine[] = {
#include "text/normalizers/pt/currency_words.inc"
};
#undef SX_PT_CURRENCY
#define SX_PT_CURRENCY(sign, feminine, singular, plural, minor, minor_plural) singular,
// Rule 13 takes this form for a sign with no amount before it or after a plain "1", and the plural
// table otherwise for numeric amounts. In "5,1 €" the token before the sign is also "1", but its
// type is decimal digits, so the plural is read.
const char* const sx_norm_pt_currency_words[] = {
#include "text/normalizers/pt/currency_words.inc"
};
#undef SX_PT_CURRENCY
#define SX_PT_CURRENCY(sign, feminine, singular, plural, minor, minor_plural) plural,
const char* const sx_norm_pt_currency_words_plural[] = {
#include "text/normalizers/pt/currency_words.inc"
};
#undef SX_PT_CURRENCY
#define SX_PT_CURRENCY(sign, feminine, singular, plural, minor, minor_plural) minor,
const char* const sx_norm_pt_minor_currency_words[] = {
#include "text/normalizers/pt/currency_words.inc"
};
#undef SX_PT_CURRENCY
#define SX_PT_CURRENCY(sign, feminine, singular, plural, minor, minor_plural) minor_plural,
const char* const sx_norm_pt_minor_currency_words_plural[] = {
#include "text/normalizers/pt/currency_words.inc"
};
#undef SX_PT_CURRENCY
// Four of the six currency checks share the message "pt words", so use the failing expression to
// tell which column is meant.
static_assert(SX_ROWS(sx_norm_pt_currency_signs) == SX_NORM_PT_CURRENCY_COUNT, "pt currencies");
static_assert(SX_ROWS(sx_norm_pt_currency_feminine) == SX_NORM_PT_CURRENCY_COUNT, "pt flags");
static_assert(SX_ROWS(sx_norm_pt_currency_words) == SX_NORM_PT_CURRENCY_COUNT, "pt words");
static_assert(SX_ROWS(sx_norm_pt_currency_words_plural) == SX_NORM_PT_CURRENCY_COUNT, "pt words");
static_assert(SX_ROWS(sx_norm_pt_minor_currency_words) == SX_NORM_PT_CURRENCY_COUNT, "pt words");
static_assert(SX_ROWS(sx_norm_pt_minor_currency_words_plural) == SX_NORM_PT_CURRENCY_COUNT,
              "pt words");

/* ---- Numbers ---- */

const char* const sx_norm_pt_small_numbers[] = {
    "ZERO", "UM",   "DOIS",  "TRÊS",  "QUATRO",  "CINCO",  "SEIS",      "SETE",      "OITO",    "NOVE",
    "DEZ",  "ONZE", "DOZE",  "TREZE", "CATORZE", "QUINZE", "DEZASSEIS", "DEZASSETE", "DEZOITO", "DEZANOVE"};
static_assert(SX_ROWS(sx_norm_pt_small_numbers) == SX_NORM_PT_SMALL_NUMBER_COUNT, "pt numbers");

// The digit itself is the index, so 4 gives QUARENTA. Rows 0 and 1 only hold the place, since 0 to
// 19 have whole words in the small-number table.
const char* const sx_norm_pt_tens[] = {"",         "",          "VINTE",    "TRINTA",  "QUARENTA",
                                       "CINQUENTA", "SESSENTA", "SETENTA", "OITENTA", "NOVENTA"};
// Row 1 is empty because one word could not serve: Portuguese says CEM for exactly 100 and CENTO
// when more follows.
const char* const sx_norm_pt_hundreds[] = {"",           "",           "DUZENTOS",  "TREZENTOS",
                                           "QUATROCENTOS", "QUINHENTOS", "SEISCENTOS", "SETECENTOS",
                                           "OITOCENTOS",   "NOVECENTOS"};
const char* const sx_norm_pt_hundreds_feminine[] = {
    "",           "",           "DUZENTAS",   "TREZENTAS",  "QUATROCENTAS",
    "QUINHENTAS", "SEISCENTAS", "SETECENTAS", "OITOCENTAS", "NOVECENTAS"};
static_assert(SX_ROWS(sx_norm_pt_tens) == SX_NORM_PT_DIGIT_ROWS &&
                  SX_ROWS(sx_norm_pt_hundreds) == SX_NORM_PT_DIGIT_ROWS &&
                  SX_ROWS(sx_norm_pt_hundreds_feminine) == SX_NORM_PT_DIGIT_ROWS,
              "pt tens and hundreds");

const char* const sx_norm_pt_one_two[] = {"", "UM", "DOIS"};
// Among the cardinals below 100 only one and two change with gender, so feminine needs just these
// rows and the hundreds from 200 up: 202 is DUZENTAS E DUAS.
const char* const sx_norm_pt_one_two_feminine[] = {"", "UMA", "DUAS"};
static_assert(SX_ROWS(sx_norm_pt_one_two) == 3 && SX_ROWS(sx_norm_pt_one_two_feminine) == 3,
              "pt one and two");

// Rows run from the largest scale down, and BILHÃO stands for 10^12, not 10^9. A group of 5 at
// 10^9 takes MIL from row 1 and MILHÕES from row 2, giving CINCO MIL MILHÕES.
const char* const sx_norm_pt_scale_words[] = {"BILHÃO", "MIL", "MILHÃO", "MIL", ""};
const char* const sx_norm_pt_scale_words_plural[] = {"BILHÕES", "MIL", "MILHÕES", "MIL", ""};
static_assert(SX_ROWS(sx_norm_pt_scale_words) == SX_NORM_PT_SCALE_COUNT &&
                  SX_ROWS(sx_norm_pt_scale_words_plural) == SX_NORM_PT_SCALE_COUNT,
              "pt scales");

/* The ordinal tables in both genders: the feminine words end in A. */
#define PT_ORDINAL_UNITS(E)                                                                      \
  "ZERÉSIM" E, "PRIMEIR" E, "SEGUND" E, "TERCEIR" E, "QUART" E, "QUINT" E, "SEXT" E, "SÉTIM" E, \
      "OITAV" E, "NON" E
// E must be a string literal, as it is joined to the stem at compile time: "DÉCIM" "O" becomes
// "DÉCIMO". Row 0 takes no E and so stays empty instead of turning into a lone "O" or "A". Row 1
// is filled, unlike in the cardinal tens, because 12th is built as DÉCIMO SEGUNDO.
#define PT_ORDINAL_TENS(E)                                                                       \
  "", "DÉCIM" E, "VIGÉSIM" E, "TRIGÉSIM" E, "QUADRAGÉSIM" E, "QUINQUAGÉSIM" E, "SEXAGÉSIM" E,    \
      "SEPTUAGÉSIM" E, "OCTOGÉSIM" E, "NONAGÉSIM" E
#define PT_ORDINAL_HUNDREDS(E)                                                                   \
  "", "CENTÉSIM" E, "DUCENTÉSIM" E, "TRICENTÉSIM" E, "QUADRINGENTÉSIM" E, "QUINGENTÉSIM" E,      \
      "SEXCENTÉSIM" E, "SEPTINGENTÉSIM" E, "OCTINGENTÉSIM" E, "NONINGENTÉSIM" E
// Same scale order as the cardinal scale words; the units row again leaves out E to stay empty.
#define PT_ORDINAL_SCALE(E) "BILIONÉSIM" E, "MILÉSIM" E, "MILIONÉSIM" E, "MILÉSIM" E, ""

const char* const sx_norm_pt_ordinal_units[] = {PT_ORDINAL_UNITS("O")};
const char* const sx_norm_pt_ordinal_units_feminine[] = {PT_ORDINAL_UNITS("A")};
const char* const sx_norm_pt_ordinal_tens[] = {PT_ORDINAL_TENS("O")};
const char* const sx_norm_pt_ordinal_tens_feminine[] = {PT_ORDINAL_TENS("A")};
const char* const sx_norm_pt_ordinal_hundreds[] = {PT_ORDINAL_HUNDREDS("O")};
const char* const sx_norm_pt_ordinal_hundreds_feminine[] = {PT_ORDINAL_HUNDREDS("A")};
const char* const sx_norm_pt_ordinal_scale[] = {PT_ORDINAL_SCALE("O")};
const char* const sx_norm_pt_ordinal_scale_feminine[] = {PT_ORDINAL_SCALE("A")};
static_assert(SX_ROWS(sx_norm_pt_ordinal_units) == SX_NORM_PT_DIGIT_ROWS &&
                  SX_ROWS(sx_norm_pt_ordinal_units_feminine) == SX_NORM_PT_DIGIT_ROWS &&
                  SX_ROWS(sx_norm_pt_ordinal_tens) == SX_NORM_PT_DIGIT_ROWS &&
                  SX_ROWS(sx_norm_pt_ordinal_tens_feminine) == SX_NORM_PT_DIGIT_ROWS &&
                  SX_ROWS(sx_norm_pt_ordinal_hundreds) == SX_NORM_PT_DIGIT_ROWS &&
                  SX_ROWS(sx_norm_pt_ordinal_hundreds_feminine) == SX_NORM_PT_DIGIT_ROWS,
              "pt ordinal words");
static_assert(SX_ROWS(sx_norm_pt_ordinal_scale) == SX_NORM_PT_SCALE_COUNT &&
                  SX_ROWS(sx_norm_pt_ordinal_scale_feminine) == SX_NORM_PT_SCALE_COUNT,
              "pt ordinal scales");

/* ---- Fractions (rows of sx_norm_fraction_denominators: 2 to 20, 30 to
 * 90, 100, 1000, 10^6, 10^9, 10^12) ---- */

#define PT_FRACTIONS(S)                                                                          \
  "MEIO" S, "TERÇO" S, "QUARTO" S, "QUINTO" S, "SEXTO" S, "SÉTIMO" S, "OITAVO" S, "NONO" S,     \
      "DÉCIMO" S, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, "VIGÉSIMO" S,            \
      "TRIGÉSIMO" S, "QUADRAGÉSIMO" S, "QUINQUAGÉSIMO" S, "SEXAGÉSIMO" S, "SEPTUAGÉSIMO" S,      \
      "OCTOGÉSIMO" S, "NONAGÉSIMO" S, "CENTÉSIMO" S, "MILÉSIMO" S, "MILIONÉSIMO" S,             \
      "MILÉSIMO" S " MILIONÉSIMO" S, "BILIONÉSIMO" S

const char* const sx_norm_pt_fraction_words[] = {PT_FRACTIONS("")};
// The NULL rows carry no suffix, so they are NULL in both tables. Rule 8 depends on this: it tests
// only the singular row before reading the plural one. For 3/4 the denominator is row 2 and gives
// QUARTOS; for 1/11 row 9 is NULL and the reading is ONZE AVOS. At 10^9 both words take the S.
const char* const sx_norm_pt_fraction_words_plural[] = {PT_FRACTIONS("S")};
static_assert(SX_ROWS(sx_norm_pt_fraction_words) == SX_NORM_FRACTION_DENOMINATOR_COUNT &&
                  SX_ROWS(sx_norm_pt_fraction_words_plural) == SX_NORM_FRACTION_DENOMINATOR_COUNT,
              "pt fraction words");

/* ---- Symbols (rows of sx_norm_pt_symbols) ---- */

const char* const sx_norm_pt_symbol_words[] = {
    "ARROBA", "POR CENTO", "E", ".", "SUBLINHADO", ",", ",", "GRAUS CELSIUS", "GRAUS FAHRENHEIT",
    "GRAUS", "METROS QUADRADOS", "METROS CÚBICOS", "CENTÍMETROS QUADRADOS", "CENTÍMETROS CÚBICOS",
    "MILÍMETROS QUADRADOS", "MILÍMETROS CÚBICOS", "QUILÓMETROS QUADRADOS", "QUILÓMETROS CÚBICOS",
    "DECÍMETROS QUADRADOS", "DECÍMETROS CÚBICOS", "PÉS QUADRADOS", "PÉS CÚBICOS",
    "JARDAS QUADRADAS", "JARDAS CÚBICAS", "MILHAS QUADRADAS", "MILHAS CÚBICAS",
    "KILOBITS POR SEGUNDO", "MEGABITS POR SEGUNDO", "MEGAHERTZ", "GIGAHERTZ",
    "REVOLUÇÕES POR MINUTO", "KILO CALORIAS", "SOBRESCRITO DOIS", "SOBRESCRITO TRÊS", ",", ",", ",",
    ",", "PELO MENOS", "NO MÁXIMO", "PELO MENOS", "NO MÁXIMO", "MAIOR QUE", "MENOR QUE", "POR", "PARÁGRAFOS", "PARÁGRAFO", "MAIS",
    "IGUAL", "BARRA", "Ó", "Á", "NÚMERO", "NÚMERO", ",", ",", ",", ",", ",", ".", "\"", "\""};
// A 1 stands exactly where the word table holds a mark: rows 3, 5, 6, 34 to 37 and 54 to 61. After
// copying the word, rule 11 retypes the token of such a row as punctuation, so a flag out of step
// would turn a spoken word like ARROBA into punctuation, or leave a comma typed as a symbol.
const uint8_t sx_norm_pt_symbol_punctuation[] = {
    0, 0, 0, 1, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    1, 1, 1, 1, 1, 1, 1,
    1};
static_assert(SX_ROWS(sx_norm_pt_symbol_words) == SX_NORM_PT_SYMBOL_COUNT, "pt symbol words");
static_assert(SX_ROWS(sx_norm_pt_symbol_punctuation) == SX_NORM_PT_SYMBOL_COUNT, "pt symbol flags");
