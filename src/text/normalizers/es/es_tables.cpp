/* Spanish word tables. */
#include "text/normalizers/es/es_tables.h"

// Works only on a real array whose size is visible here; given a pointer it would yield a
// meaningless number. The checks built on it catch a missing row, and also a forgotten comma,
// because two adjacent literals then join into one. They cannot notice two rows that have been
// swapped.
#define COUNT(table) (sizeof(table) / sizeof((table)[0]))

// Twelve full names, then the twelve short forms in the same order, so row i and row i + 12 name
// the same month: "Mayo" is row 4 and "May" is row 16.
const char* const sx_norm_es_months[] = {
    "Enero", "Febrero", "Marzo", "Abril", "Mayo", "Junio", "Julio", "Agosto", "Septiembre",
    "Octubre", "Noviembre", "Diciembre", "Ene", "Feb", "Mar", "Abr", "May", "Jun", "Jul",
    "Ago", "Sep", "Oct", "Nov", "Dic"};
static_assert(COUNT(sx_norm_es_months) == 24, "es months");

// The twelve words are written once and expanded twice below, which keeps the full-name half and
// the short-form half from drifting apart.
#define ES_MONTH_WORDS                                                                          \
  "ENERO", "FEBRERO", "MARZO", "ABRIL", "MAYO", "JUNIO", "JULIO", "AGOSTO", "SEPTIEMBRE",         \
      "OCTUBRE", "NOVIEMBRE", "DICIEMBRE"
// Parallel to sx_norm_es_months. The second expansion serves the short forms: "Sep" is row 20, and
// row 20 here is the ninth word of the second copy, SEPTIEMBRE.
const char* const sx_norm_es_month_words[] = {ES_MONTH_WORDS, ES_MONTH_WORDS};
static_assert(COUNT(sx_norm_es_month_words) == 24, "es month words");

/* A row that does not end in "." or "/" (T.S) is a whole written word; a
 * row with a space (ET AL.) is compared with the word run before joined by
 * one space. The second SR. is never reached. */
const char* const sx_norm_es_abbreviations[] = {
    "P.EJ.", "EJ.",   "ETC.", "SR.",   "SRA.",  "SRTA.", "DR.",   "DRA.",  "PROF.",  "PROFA.",
    "REV.",  "LTDA.", "S.A.", "SRL.",  "CORP.", "GOB.",  "UNIV.", "DEPTO.", "AVE.",  "AV.",
    "C/",    "PJE.",  "BVD.", "EDIF.", "HRS.",  "MIN.",  "SEG.",  "EST.",  "V.GR.",  "APROX.",
    "ABREV.", "INST.", "VS.", "P.D.",  "FIG.",  "ET AL.", "PP.",  "CAP.",  "T.S",    "ED.",
    "REP.",  "SEN.",  "PRES.", "GRAL.", "JR.",  "SR.",   "TTE.",  "UD.",   "N.",     "ST.",
    "BLV.",  "BLVD.", "A.C.", "D.C.", "CDAS."};
// The same count is demanded of sx_norm_es_abbreviation_words, so an abbreviation added to one
// table alone stops the build.
static_assert(COUNT(sx_norm_es_abbreviations) == 55, "es abbreviations");

// Row i is the spoken form of row i in sx_norm_es_abbreviations. Different spellings of one word
// keep separate rows, as AVE. and AV. do at 18 and 19, both AVENIDA. The first SR. is row 3,
// SEÑOR, and the second is row 45, SENIOR; taking a row out of one table means taking the same row
// out of the other, or the later abbreviations get their neighbour's word.
const char* const sx_norm_es_abbreviation_words[] = {
    "POR EJEMPLO", "EJEMPLO", "ETCÉTERA", "SEÑOR", "SEÑORA", "SEÑORITA", "DOCTOR", "DOCTORA",
    "PROFESOR", "PROFESORA", "REVERENDO", "LIMITADA", "SOCIEDAD ANÓNIMA",
    "SOCIEDAD DE RESPONSABILIDAD LIMITADA", "CORPORACIÓN", "GOBIERNO", "UNIVERSIDAD",
    "DEPARTAMENTO", "AVENIDA", "AVENIDA", "CALLE", "PASAJE", "BULEVAR", "EDIFICIO", "HORAS",
    "MINUTOS", "SEGUNDOS", "ESTABLECIDO", "VERBIGRACIA", "APROXIMADO", "ABREVIATURA",
    "INSTITUTO", "VERSUS", "POSDATA", "FIGURA", "ET AL", "PÁGINAS", "CAPÍTULO", "TOMAS",
    "EDICIÓN", "REPRESENTANTE", "SENADOR", "PRESIDENTE", "GENERAL", "JUNIOR", "SENIOR",
    "TENIENTE", "USTED", "NÚMERO", "SANTO", "BULEVAR", "BULEVAR", "ANTES DE CRISTO",
    "DESPUÉS DE CRISTO", "CUCHARADAS"};
static_assert(COUNT(sx_norm_es_abbreviation_words) == 55, "es abbreviation words");

// Indexed by the value itself, so row 16 is DIECISÉIS and row 29 is VEINTINUEVE. The table runs to
// 29 because Spanish writes the twenties as single fused words, while from 31 on tens and units
// are separate words joined by Y, as in TREINTA Y UNO.
const char* const sx_norm_es_small_numbers[] = {
    "",           "UNO",          "DOS",         "TRES",        "CUATRO",     "CINCO",
    "SEIS",       "SIETE",        "OCHO",        "NUEVE",       "DIEZ",       "ONCE",
    "DOCE",       "TRECE",        "CATORCE",     "QUINCE",      "DIECISÉIS",  "DIECISIETE",
    "DIECIOCHO",  "DIECINUEVE",   "VEINTE",      "VEINTIUNO",   "VEINTIDÓS",  "VEINTITRÉS",
    "VEINTICUATRO", "VEINTICINCO", "VEINTISÉIS", "VEINTISIETE", "VEINTIOCHO", "VEINTINUEVE"};
// Thirty rows cover the values 0 to 29; an index of 30 is already past the end, and such values
// need sx_norm_es_tens.
static_assert(COUNT(sx_norm_es_small_numbers) == 30, "es small numbers");

// Starts at twenty, so the row is the tens digit minus 2: for 47 the digit 4 gives row 2,
// CUARENTA. A tens digit of 0 or 1 has no row and would index before the array. VEINTE repeats row
// 20 of sx_norm_es_small_numbers.
const char* const sx_norm_es_tens[] = {"VEINTE",  "TREINTA", "CUARENTA", "CINCUENTA",
                                       "SESENTA", "SETENTA", "OCHENTA",  "NOVENTA"};
static_assert(COUNT(sx_norm_es_tens) == 8, "es tens");

// The row is the hundreds digit minus 2: 500 gives row 3, QUINIENTOS. One hundred is absent
// because it has two forms, CIEN alone and CIENTO before a smaller number, so a digit of 1 must
// not be looked up here.
const char* const sx_norm_es_hundreds[] = {"DOSCIENTOS",  "TRESCIENTOS", "CUATROCIENTOS",
                                           "QUINIENTOS",  "SEISCIENTOS", "SETECIENTOS",
                                           "OCHOCIENTOS", "NOVECIENTOS"};
// Same rows as the masculine table, for counting feminine nouns: 200 with LIBRAS is DOSCIENTAS
// LIBRAS. Only the hundreds from 200 to 900 change this way, which is why the tens have no such
// twin.
const char* const sx_norm_es_hundreds_feminine[] = {"DOSCIENTAS",  "TRESCIENTAS", "CUATROCIENTAS",
                                                    "QUINIENTAS",  "SEISCIENTAS", "SETECIENTAS",
                                                    "OCHOCIENTAS", "NOVECIENTAS"};
// Both genders are checked together because the same digit offset has to be valid in either table.
static_assert(COUNT(sx_norm_es_hundreds) == 8 && COUNT(sx_norm_es_hundreds_feminine) == 8,
              "es hundreds");

// Groups of three digits from the largest down: 10^12, 10^9, 10^6, 10^3. Spanish uses the long
// scale, so 10^9 has no noun of its own and is read as thousands of millions: 5,000,000,000 is
// CINCO MIL MILLONES. That is why MIL stands in two rows, and why the order matters.
const char* const sx_norm_es_scale_words[] = {"BILLÓN", "MIL", "MILLÓN", "MIL"};
// Same group order as the singular table. MIL does not change after a number (DOS MIL), so both of
// its rows repeat the singular, while 2,000,000 takes MILLONES.
const char* const sx_norm_es_scale_words_plural[] = {"BILLONES", "MIL", "MILLONES", "MIL"};
static_assert(COUNT(sx_norm_es_scale_words) == 4 && COUNT(sx_norm_es_scale_words_plural) == 4,
              "es scales");

/* The cardinal words and their ordinals; CIENTO (CIENTO UNO) has its own
 * row. */
const char* const sx_norm_es_ordinal_keys[] = {
    "CERO", "UNO", "DOS", "TRES", "CUATRO", "CINCO", "SEIS", "SIETE", "OCHO", "NUEVE", "DIEZ",
    "ONCE", "DOCE", "TRECE", "CATORCE", "QUINCE", "DIECISÉIS", "DIECISIETE", "DIECIOCHO",
    "DIECINUEVE", "VEINTE", "VEINTIUNO", "VEINTIDÓS", "VEINTITRÉS", "VEINTICUATRO",
    "VEINTICINCO", "VEINTISÉIS", "VEINTISIETE", "VEINTIOCHO", "VEINTINUEVE", "TREINTA",
    "CUARENTA", "CINCUENTA", "SESENTA", "SETENTA", "OCHENTA", "NOVENTA", "CIEN", "CIENTO",
    "DOSCIENTOS", "TRESCIENTOS", "CUATROCIENTOS", "QUINIENTOS", "SEISCIENTOS", "SETECIENTOS",
    "OCHOCIENTOS", "NOVECIENTOS", "MIL", "MILLÓN", "MILLONES", "BILLÓN", "BILLONES"};
// Rows 0 to 29 match their values; after that the row is only a position: TREINTA is 30, CUARENTA
// is 31, CIEN is 37 and MIL is 47. New keys must go in at the same place in ES_ORDINALS.
static_assert(COUNT(sx_norm_es_ordinal_keys) == 52, "es ordinal keys");

// The argument must be a string literal, since the ending is attached by joining adjacent
// literals: "PRIMER" "O" becomes PRIMERO. Compounds take it in both parts, so "A" turns row 21
// into VIGÉSIMA PRIMERA. CERO takes no ending and is the same in both genders. CIEN and CIENTO
// share CENTÉSIM, and the singular and plural of the million and billion keys share one ordinal
// each, so these entries repeat on purpose to stay level with the keys.
#define ES_ORDINALS(o)                                                                          \
  "CERO", "PRIMER" o, "SEGUND" o, "TERCER" o, "CUART" o, "QUINT" o, "SEXT" o, "SÉPTIM" o,      \
      "OCTAV" o, "NOVEN" o, "DÉCIM" o, "UNDÉCIM" o, "DUODÉCIM" o, "DECIMOTERCER" o,            \
      "DECIMOCUART" o, "DECIMOQUINT" o, "DECIMOSEXT" o, "DECIMOSÉPTIM" o, "DECIMOCTAV" o,      \
      "DECIMONOVEN" o, "VIGÉSIM" o, "VIGÉSIM" o " PRIMER" o, "VIGÉSIM" o " SEGUND" o,          \
      "VIGÉSIM" o " TERCER" o, "VIGÉSIM" o " CUART" o, "VIGÉSIM" o " QUINT" o,                 \
      "VIGÉSIM" o " SEXT" o, "VIGÉSIM" o " SÉPTIM" o, "VIGÉSIM" o " OCTAV" o,                  \
      "VIGÉSIM" o " NOVEN" o, "TRIGÉSIM" o, "CUADRAGÉSIM" o, "QUINCUAGÉSIM" o, "SEXAGÉSIM" o,  \
      "SEPTUAGÉSIM" o, "OCTOGÉSIM" o, "NONAGÉSIM" o, "CENTÉSIM" o, "CENTÉSIM" o,               \
      "DUCENTÉSIM" o, "TRICENTÉSIM" o, "CUADRINGENTÉSIM" o, "QUINGENTÉSIM" o,                  \
      "SEISCENTÉSIM" o, "SEPTINGENTÉSIM" o, "OCTINGENTÉSIM" o, "NONINGENTÉSIM" o, "MILÉSIM" o, \
      "MILLONÉSIM" o, "MILLONÉSIM" o, "BILLONÉSIM" o, "BILLONÉSIM" o
// Row i is the ordinal of row i in sx_norm_es_ordinal_keys: TREINTA, row 30, gives TRIGÉSIMO.
const char* const sx_norm_es_ordinal_words[] = {ES_ORDINALS("O")};
// Built from the same list, so a row found for one gender is valid for the other: row 30 gives
// TRIGÉSIMA.
const char* const sx_norm_es_ordinal_words_feminine[] = {ES_ORDINALS("A")};
static_assert(COUNT(sx_norm_es_ordinal_words) == 52 && COUNT(sx_norm_es_ordinal_words_feminine) == 52,
              "es ordinal words");

// Denominators as digit text, not numbers: 2 to 12 without gaps, then the powers of ten from 100
// to 10^12. The row is not the value: "12" is row 10 and "100" is row 11. Denominators in between,
// such as 13 or 20, have no row.
const char* const sx_norm_es_fraction_denominators[] = {
    "2",  "3",   "4",    "5",     "6",      "7",       "8",        "9",
    "10", "11",  "12",   "100",   "1000",   "10000",   "100000",   "1000000",
    "10000000", "100000000", "1000000000", "10000000000", "100000000000", "1000000000000"};
static_assert(COUNT(sx_norm_es_fraction_denominators) == 22, "es fraction denominators");

// Fractions need their own list because they part from the ordinals in places: 2 is MEDIO and not
// SEGUNDO, 3 is TERCIO and not TERCERO, 11 is ONCEAVO and not UNDÉCIMO. Only the last word takes
// the ending, as in DIEZ MILÉSIMA for 10000.
#define ES_FRACTIONS(o)                                                                          \
  "MEDI" o, "TERCI" o, "CUART" o, "QUINT" o, "SEXT" o, "SÉPTIM" o, "OCTAV" o, "NOVEN" o,       \
      "DÉCIM" o, "ONCEAV" o, "DOCEAV" o, "CENTÉSIM" o, "MILÉSIM" o, "DIEZ MILÉSIM" o,          \
      "CIEN MILÉSIM" o, "MILLONÉSIM" o, "DIEZ MILLONÉSIM" o, "CIEN MILLONÉSIM" o,              \
      "MIL MILLONÉSIM" o, "DIEZ MIL MILLONÉSIM" o, "CIEN MIL MILLONÉSIM" o, "BILLONÉSIM" o
// Parallel to sx_norm_es_fraction_denominators, in the singular: "8" is row 6, OCTAVO. Plurals
// such as OCTAVOS are not stored.
const char* const sx_norm_es_fraction_words[] = {ES_FRACTIONS("O")};
// The same rows for feminine agreement: row 6 is OCTAVA.
const char* const sx_norm_es_fraction_words_feminine[] = {ES_FRACTIONS("A")};
static_assert(COUNT(sx_norm_es_fraction_words) == 22 && COUNT(sx_norm_es_fraction_words_feminine) == 22,
              "es fraction words");

/* Parallel to sx_norm_es_symbols: marks, degrees, areas and volumes, rates,
 * operators, the Spanish extras, quotes. */
const char* const sx_norm_es_symbol_words[] = {
    "ARROBA", "POR CIENTO", "Y", ".", "GUION BAJO", ",", ",",
    "GRADOS CELSIUS", "GRADOS CELSIUS", "GRADOS FAHRENHEIT", "GRADOS FAHRENHEIT", "GRADOS",
    "GRADOS",
    "METROS CUADRADOS", "METROS CÚBICOS", "CENTÍMETROS CUADRADOS", "CENTÍMETROS CÚBICOS",
    "MILÍMETROS CUADRADOS", "MILÍMETROS CÚBICOS", "KILÓMETROS CUADRADOS", "KILÓMETROS CÚBICOS",
    "DECÍMETROS CUADRADOS", "DECÍMETROS CÚBICOS", "PIES CUADRADOS", "PIES CÚBICOS",
    "YARDAS CUADRADAS", "YARDAS CÚBICAS", "MILLAS CUADRADAS", "MILLAS CÚBICAS",
    "KILOBIT POR SEGUNDO", "MEGABIT POR SEGUNDO", "MEGAHERCIOS", "GIGAHERCIOS",
    "REVOLUCIONES POR MINUTO", "KILOCALORÍAS",
    ",", ",", ",", ",",
    "AL MENOS", "COMO MÁXIMO", "AL MENOS", "COMO MÁXIMO", "MAYOR QUE", "MENOR QUE",
    "POR", "PÁRRAFOS", "PÁRRAFO",
    "MÁS", "ES IGUAL A", "DIAGONAL",
    "NUMERAL", ",", ",", ",", ",", ",",
    ".", "\"", "\""};
// Sixty is also the length of the two flag tables below, which share this table's rows; a new
// symbol needs a word and both flags at the same position.
static_assert(COUNT(sx_norm_es_symbol_words) == 60, "es symbol words");

// True exactly where the word in the same row of sx_norm_es_symbol_words is a punctuation mark (a
// full stop, a comma or a quote) and not something to be spoken. Row 3, ".", is true, while row 4,
// GUION BAJO, is false. Replacing a mark by a word, or the reverse, means changing the flag too.
const bool sx_norm_es_symbol_punctuation[] = {
    false, false, false, true,  false, true,  true,                 /* marks */
    false, false, false, false, false, false,                       /* degrees */
    false, false, false, false, false, false, false, false,         /* areas */
    false, false, false, false, false, false, false, false,
    false, false, false, false, false, false,                       /* rates */
    true,  true,  true,  true,                                      /* arrows */
    false, false, false, false, false, false,                       /* comparisons */
    false, false, false,                                            /* × § */
    false, false, false,                                            /* operators */
    false, true,  true,  true,  true,  true,                        /* # [ ] — ; ― */
    true,  true,  true};                                            /* quotes */
static_assert(COUNT(sx_norm_es_symbol_punctuation) == 60, "es symbol flags");

/* The rows a number before the symbol counts: their words are nouns, and a
 * final UNO before them takes the short form (VEINTIÚN POR CIENTO). Before
 * a mark, an arrow, a comparison or an operator the number reads as alone
 * (VEINTIUNO MÁS, UNO DIAGONAL MES). */
const bool sx_norm_es_symbol_counted[] = {
    false, true,  false, false, false, false, false,                /* marks: % */
    true,  true,  true,  true,  true,  true,                        /* degrees */
    true,  true,  true,  true,  true,  true,  true,  true,          /* areas */
    true,  true,  true,  true,  true,  true,  true,  true,
    true,  true,  true,  true,  true,  true,                        /* rates */
    false, false, false, false,                                     /* arrows */
    false, false, false, false, false, false,                       /* comparisons */
    false, true,  true,                                             /* × § */
    false, false, false,                                            /* operators */
    false, false, false, false, false, false,                       /* # [ ] — ; ― */
    false, false, false};                                           /* quotes */
// No row is true both here and in sx_norm_es_symbol_punctuation: a symbol that turns into a mark
// gives the number no noun to count.
static_assert(COUNT(sx_norm_es_symbol_counted) == 60, "es counted symbols");

/* Lengths: the plain unit, squared twice ("2", "²"), cubed twice. */
#define ES_LENGTH(w, square, cube) w, w " " square, w " " square, w " " cube, w " " cube
// Eight lengths of five rows each, forty in all. The adjectives are passed in because they agree
// with the noun: METRO CUADRADO but YARDA CUADRADA. The order of the lengths must be the same as
// in ES_LENGTHS_PLURAL.
#define ES_LENGTHS_SINGULAR                                                                      \
  ES_LENGTH("METRO", "CUADRADO", "CÚBICO"), ES_LENGTH("CENTÍMETRO", "CUADRADO", "CÚBICO"),       \
      ES_LENGTH("MILÍMETRO", "CUADRADO", "CÚBICO"), ES_LENGTH("KILÓMETRO", "CUADRADO", "CÚBICO"), \
      ES_LENGTH("DECÍMETRO", "CUADRADO", "CÚBICO"), ES_LENGTH("PIE", "CUADRADO", "CÚBICO"),       \
      ES_LENGTH("YARDA", "CUADRADA", "CÚBICA"), ES_LENGTH("MILLA", "CUADRADA", "CÚBICA")
// Plural twin of ES_LENGTHS_SINGULAR, with noun and adjective both inflected. A length added to
// only one of them shifts the later units of that table by five rows, which the count of 100 then
// reports.
#define ES_LENGTHS_PLURAL                                                                        \
  ES_LENGTH("METROS", "CUADRADOS", "CÚBICOS"), ES_LENGTH("CENTÍMETROS", "CUADRADOS", "CÚBICOS"), \
      ES_LENGTH("MILÍMETROS", "CUADRADOS", "CÚBICOS"),                                           \
      ES_LENGTH("KILÓMETROS", "CUADRADOS", "CÚBICOS"),                                           \
      ES_LENGTH("DECÍMETROS", "CUADRADOS", "CÚBICOS"), ES_LENGTH("PIES", "CUADRADOS", "CÚBICOS"), \
      ES_LENGTH("YARDAS", "CUADRADAS", "CÚBICAS"), ES_LENGTH("MILLAS", "CUADRADAS", "CÚBICAS")
// The argument is a literal appended to each of the eight names, so "S" gives KILOBYTES. One list
// for both numbers keeps the singular and plural rows in step.
#define ES_BYTES(s) "KILOBYTE" s, "MEGABYTE" s, "GIGABYTE" s, "TERABYTE" s, "PETABYTE" s,       \
                    "EXABYTE" s, "ZETTABYTE" s, "YOTTABYTE" s
#define ES_HERTZ(s) "HERCIO" s, "MEGAHERCIO" s, "GIGAHERCIO" s, "TERAHERCIO" s
// Also used for energy: with " HORA" the first row becomes KILOVATIO HORA and with "S HORA" it
// becomes KILOVATIOS HORA, the plural falling on the first noun only.
#define ES_WATTS(s) "KILOVATIO" s, "MEGAWATIO" s, "GIGAWATIO" s, "TERAWATIO" s, "PETAWATIO" s

// The position of a row depends on what the macros before it expand to. Six degree rows come
// first, the lengths fill 6 to 45, KILOBYTE is row 61, KILOVATIO is row 75 and KILOVATIO HORA is
// row 80. Repeated words such as GRADO or LIBRA hold rows of their own; merging them would move
// all the units that follow.
const char* const sx_norm_es_unit_words[] = {
    "GRADO", "GRADO", "GRADO CELSIUS", "GRADO CELSIUS", "GRADO FAHRENHEIT", "GRADO FAHRENHEIT",
    ES_LENGTHS_SINGULAR,
    "GRAMO", "KILOGRAMO", "MILIGRAMO", "ONZA", "LIBRA", "LIBRA", "LITRO", "MILILITRO",
    "DECILITRO",
    "GALÓN", "CUARTO", "PINTA", "SEGUNDO",
    "MINUTO", "HORA", ES_BYTES(""),
    "KILOBIT POR SEGUNDO", "MEGABIT POR SEGUNDO",
    ES_HERTZ(""),
    ES_WATTS(""), ES_WATTS(" HORA"), "PASCAL", "KILOPASCAL", "VOLTIO", "KILOVOLTIO",
    "REVOLUCIÓN POR MINUTO", "KILOCALORÍA", "DECIBELIO",
    "RADIÁN", "MILISEGUNDO", "CUCHARADA", "CUCHARADA", "CUCHARADITA", "CUCHARADITA", "NEWTON METRO",
    "NEWTON MILÍMETRO"};
static_assert(COUNT(sx_norm_es_unit_words) == 100, "es unit words");

// Row i is the plural of row i in sx_norm_es_unit_words, so both tables must use the same macros
// in the same order. Whole phrases are stored because the plural often falls inside them:
// REVOLUCIÓN POR MINUTO becomes REVOLUCIONES POR MINUTO, and NEWTON METRO becomes NEWTONS METRO.
const char* const sx_norm_es_unit_words_plural[] = {
    "GRADOS", "GRADOS", "GRADOS CELSIUS", "GRADOS CELSIUS", "GRADOS FAHRENHEIT",
    "GRADOS FAHRENHEIT",
    ES_LENGTHS_PLURAL,
    "GRAMOS", "KILOGRAMOS", "MILIGRAMOS", "ONZAS", "LIBRAS", "LIBRAS", "LITROS", "MILILITROS",
    "DECILITROS",
    "GALONES", "CUARTOS", "PINTAS", "SEGUNDOS",
    "MINUTOS", "HORAS", ES_BYTES("S"),
    "KILOBITS POR SEGUNDO", "MEGABITS POR SEGUNDO",
    ES_HERTZ("S"),
    ES_WATTS("S"), ES_WATTS("S HORA"), "PASCALES", "KILOPASCALES", "VOLTIOS", "KILOVOLTIOS",
    "REVOLUCIONES POR MINUTO", "KILOCALORÍAS", "DECIBELIOS",
    "RADIANES", "MILISEGUNDOS", "CUCHARADAS", "CUCHARADAS", "CUCHARADITAS", "CUCHARADITAS", "NEWTONS METRO",
    "NEWTONS MILÍMETRO"};
static_assert(COUNT(sx_norm_es_unit_words_plural) == 100, "es unit words plural");

/* Rows of sx_norm_currency_signs: the signs $ to ¢, then the codes USD to
 * VES. */
const char* const sx_norm_es_currency_words[] = {
    "DÓLAR", "EURO", "YUAN", "SHEKEL", "LIBRA", "WON", "LIRA", "PESO", "RUBLO", "BAHT", "GRIVNA",
    "RUPIA", "CENTAVO",
    "DÓLAR ESTADOUNIDENSE", "EURO", "DÓLAR CANADIENSE", "YEN JAPONÉS", "LIBRA ESTERLINA",
    "DÓLAR AUSTRALIANO", "FRANCO SUIZO", "YUAN CHINO", "CORONA SUECA", "DÓLAR NEOZELANDÉS",
    "PESO MEXICANO", "DÓLAR DE SINGAPUR", "DÓLAR DE HONG KONG", "CORONA NORUEGA",
    "WON SURCOREANO", "LIRA TURCA", "RUBLO RUSO", "RUPIA INDIA", "REAL BRASILEÑO",
    "RAND SURAFRICANO", "CORONA DANESA", "ZLOTY POLACO", "BAHT TAILANDÉS", "RUPIA INDONESIA",
    "RINGGIT MALASIO", "CORONA CHECA", "FORINTO HÚNGARO", "SHEKEL ISRAELÍ", "PESO ARGENTINO",
    "PESO FILIPINO", "PESO CHILENO", "PESO COLOMBIANO", "LIBRA EGIPCIA", "RIYAL SAUDÍ",
    "DIRHAM DE LOS EMIRATOS ÁRABES UNIDOS", "DINAR KUWAITÍ", "RUPIA PAQUISTANÍ",
    "TAKA BANGLADESHÍ", "NAIRA NIGERIANA", "BOLÍVAR SOBERANO"};
// The length comes from the shared currency count and not from a literal, so a currency added
// there breaks the build until this table and the three after it have a row for it.
static_assert(COUNT(sx_norm_es_currency_words) == SX_NORM_CURRENCY_COUNT, "es currency words");

// Same rows as sx_norm_es_currency_words. Full phrases are needed because a suffix would not do:
// in row 13 noun and adjective both change, DÓLARES ESTADOUNIDENSES, while in row 24 only the noun
// does, DÓLARES DE SINGAPUR.
const char* const sx_norm_es_currency_words_plural[] = {
    "DÓLARES", "EUROS", "YUANES", "SHEKELS", "LIBRAS", "WON", "LIRAS", "PESOS", "RUBLOS", "BAHTS",
    "GRIVNAS", "RUPIAS", "CENTAVOS",
    "DÓLARES ESTADOUNIDENSES", "EUROS", "DÓLARES CANADIENSES", "YENES JAPONESES",
    "LIBRAS ESTERLINAS", "DÓLARES AUSTRALIANOS", "FRANCOS SUIZOS", "YUANES CHINOS",
    "CORONAS SUECAS", "DÓLARES NEOZELANDESES", "PESOS MEXICANOS", "DÓLARES DE SINGAPUR",
    "DÓLARES DE HONG KONG", "CORONAS NORUEGAS", "WONES SURCOREANOS", "LIRAS TURCAS",
    "RUBLOS RUSOS", "RUPIAS INDIAS", "REALES BRASILEÑOS", "RAND SUDAFRICANOS", "CORONAS DANESAS",
    "ZLOTYS POLACOS", "BAHTS TAILANDESES", "RUPIAS INDONESIAS", "RINGGITS MALASIOS",
    "CORONAS CHECAS", "FORINTOS HÚNGAROS", "SHEKELS ISRAELÍES", "PESOS ARGENTINOS",
    "PESOS FILIPINOS", "PESOS CHILENOS", "PESOS COLOMBIANOS", "LIBRAS EGIPCIAS",
    "RIYALES SAUDÍES", "DIRHAMS DE LOS EMIRATOS ÁRABES UNIDOS", "DINARES KUWAITÍES",
    "RUPIAS PAQUISTANÍES", "TAKAS BANGLADESHÍES", "NAIRAS NIGERIANAS", "BOLÍVARES VENEZOLANOS"};
static_assert(COUNT(sx_norm_es_currency_words_plural) == SX_NORM_CURRENCY_COUNT,
              "es currency words plural");

// The subunit of the currency in the same row of sx_norm_es_currency_words: row 4, LIBRA, has
// PENIQUE, and so has row 17, LIBRA ESTERLINA. Row 12 belongs to ¢, itself a subunit, and must
// keep its place so that the codes still start at row 13.
const char* const sx_norm_es_minor_currency_words[] = {
    "CENTAVO", "CÉNTIMO", "FEN", "ÁGORA", "PENIQUE", "JEON", "KURUS", "CÉNTIMO", "KOPEK",
    "SATANG", "KOPIYKA", "PAISA", "",
    "CENTAVO", "CÉNTIMO", "CENTAVO", "SEN", "PENIQUE", "CENTAVO", "RAPPEN", "FEN", "ÖRE",
    "CENTAVO", "CENTAVO", "CENTAVO", "CENTAVO", "ÖRE", "JEON", "KURUS", "KOPEK", "PAISA",
    "CENTAVO", "CENTAVO", "ÖRE", "GROSZ", "SATANG", "SEN", "SEN", "HELLER", "FILLER", "ÁGORA",
    "CENTAVO", "CÉNTIMO", "CENTAVO", "CENTAVO", "PIASTRA", "HALALA", "FILS", "FILS", "PAISA",
    "POISHA", "KOBO", "CÉNTIMO"};
static_assert(COUNT(sx_norm_es_minor_currency_words) == SX_NORM_CURRENCY_COUNT,
              "es minor currency words");

// Row for row with the singular subunits. Adding an S would not produce it: CÉNTIMO becomes
// CÉNTIMOS, but FEN, ÖRE and GROSZ stay as they are and FILS becomes FULUS.
const char* const sx_norm_es_minor_currency_words_plural[] = {
    "CENTAVOS", "CÉNTIMOS", "FEN", "ÁGORAS", "PENIQUES", "JEON", "KURUS", "CÉNTIMOS", "KOPEKS",
    "SATANGS", "KOPIYKAS", "PAISAS", "",
    "CENTAVOS", "CÉNTIMOS", "CENTAVOS", "SEN", "PENIQUES", "CENTAVOS", "RAPPEN", "FEN", "ÖRE",
    "CENTAVOS", "CENTAVOS", "CENTAVOS", "CENTAVOS", "ÖRE", "JEON", "KURUS", "KOPEKS", "PAISAS",
    "CENTAVOS", "CENTAVOS", "ÖRE", "GROSZ", "SATANGS", "SEN", "SEN", "HELLER", "FILLER",
    "ÁGORAS", "CENTAVOS", "CÉNTIMOS", "CENTAVOS", "CENTAVOS", "PIASTRAS", "HALALAS", "FULUS",
    "FULUS", "PAISAS", "POISHA", "KOBO", "CÉNTIMOS"};
// This checks the length only; that singular and plural name the same subunit in each row has to
// be kept by hand.
static_assert(COUNT(sx_norm_es_minor_currency_words_plural) == SX_NORM_CURRENCY_COUNT,
              "es minor currency words plural");
