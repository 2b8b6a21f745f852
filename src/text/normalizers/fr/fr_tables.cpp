/* French word tables. */
#include "text/normalizers/fr/fr_tables.h"

#include "text/normalizers/character_runs.h"

// Supplies the French words that tokens become when text is read aloud, as constant arrays indexed
// by row. A row is found in a key table or worked out from digits, and the parallel table holds
// the word in that same row. Singular and plural forms sit in twin tables, partly built from
// shared macros so that their rows stay in step. Array sizes come from the initialisers, so the
// static_asserts pin the lengths. They catch a missing row but not two swapped ones, which would
// compile and speak the wrong word.
#define COUNT(table) (sizeof(table) / sizeof((table)[0]))

// Expands to twelve comma-separated literals, so it can stand inside an initialiser. Both month
// tables use it, which keeps their first halves identical.
#define FR_MONTH_NAMES                                                                         \
  "JANVIER", "FÉVRIER", "MARS", "AVRIL", "MAI", "JUIN", "JUILLET", "AOÛT", "SEPTEMBRE",       \
      "OCTOBRE", "NOVEMBRE", "DÉCEMBRE"

// Rows 12 to 23 repeat the year in short form. MARS, MAI, JUIN and AOÛT have no shorter form and
// appear twice; whichever of the two rows a search returns, the spoken month is the same.
const char* const sx_norm_fr_months[] = {FR_MONTH_NAMES, "JAN", "FÉV", "MARS", "AVR", "MAI", "JUIN",
                                         "JUIL", "AOÛT", "SEPT", "OCT", "NOV", "DÉC"};
static_assert(COUNT(sx_norm_fr_months) == 24, "fr months");

// Doubled so that a row of sx_norm_fr_months indexes it directly, with no modulo: FÉV is row 13,
// and row 13 here is FÉVRIER. A month written in digits uses rows 0 to 11.
const char* const sx_norm_fr_month_words[] = {FR_MONTH_NAMES, FR_MONTH_NAMES};
static_assert(COUNT(sx_norm_fr_month_words) == 24, "fr month words");

const char* const sx_norm_fr_letters[] = {
    SX_RUN_LATIN_PAIRS, "À", "à", "Â", "â", "Ä", "ä", "Ç", "ç", "É", "é", "È", "è", "Ê", "ê",
    "Ë", "ë", "Î", "î", "Ï", "ï", "Ô", "ô", "Ö", "ö", "Ù", "ù", "Û", "û", "Ü", "ü", "Ÿ", "ÿ",
    "Œ", "œ", "'", "-"};
// SX_RUN_LATIN_PAIRS brings 52 entries (26 letters in two cases), the accented letters and Œ add
// 34, and the apostrophe and hyphen make 88.
static_assert(COUNT(sx_norm_fr_letters) == 88, "fr letters");

/* Compared case-folded; a row without "." is a whole written word. */
const char* const sx_norm_fr_abbreviations[] = {
    "E.G.", "I.E.", "ETC.", "E.A.", "MR.",  "M.",    "MRS.", "MME",  "MS.",     "MLLE",
    "DR.",  "PROF.", "REV.", "LTD.", "INC.", "CO.",   "CORP.", "GOVT.", "UNIV.", "DEPT.",
    "AVE.", "ST.",  "RD.",  "BLVD.", "APT.", "BLDG.", "HRS.", "MIN.", "VIZ.",    "APPROX.",
    "ABBR.", "INST.", "VS.", "P.S.", "FIG.", "AL.",   "PP.",  "CH.",  "ED.",     "REP.",
    "SEN.", "GOV.", "PRES.", "GEN.", "JR.",  "SR.",   "LT.",  "No.",
    "P.EX.", "C. À S.", "C. À C.", "C.-À-D.", "CUIL."};
static_assert(COUNT(sx_norm_fr_abbreviations) == 53, "fr abbreviations");

// Row for row the reading of sx_norm_fr_abbreviations, so a new abbreviation needs an entry at the
// same position in both: "No." is row 47 and so is NUMÉRO. Several keys may share a reading, as
// MR. and M. do. The spoon measures are singular here; sx_norm_fr_speak_abbreviation takes their
// plural from the measure record instead.
const char* const sx_norm_fr_abbreviation_words[] = {
    "PAR EXEMPLE", "C'EST-À-DIRE", "ET CETERA", "ENTRE AUTRES", "MONSIEUR", "MONSIEUR",
    "MADAME", "MADAME", "MADEMOISELLE", "MADEMOISELLE", "DOCTEUR", "PROFESSEUR", "RÉVÉREND",
    "LIMITED", "INCORPORATED", "COMPAGNIE", "CORPORATION", "GOUVERNEMENT", "UNIVERSITÉ",
    "DÉPARTEMENT", "AVENUE", "RUE", "ROAD", "BOULEVARD", "APPARTEMENT", "BÂTIMENT", "HEURES",
    "MINUTES", "VIDELICET", "APPROXIMATIVEMENT", "ABRÉVIATION", "INSTITUT", "CONTRE", "P S",
    "FIGURE", "AL", "PAGES", "CHAPITRE", "ÉDITION", "REPRÉSENTANT", "SÉNATEUR", "GOUVERNEUR",
    "PRÉSIDENT", "GÉNÉRAL", "JUNIOR", "SENIOR", "LIEUTENANT", "NUMÉRO",
    "PAR EXEMPLE", "CUILLÈRE À SOUPE", "CUILLÈRE À CAFÉ", "C'EST-À-DIRE", "CUILLÈRE"};
static_assert(COUNT(sx_norm_fr_abbreviation_words) == 53, "fr abbreviation words");

// The row is the number itself, up to 19, because French has separate words that far. Zero has no
// word here, so code that must say it needs another source. The clock-time rule indexes rows 2 to
// 9 directly for minutes such as "05".
const char* const sx_norm_fr_small_numbers[] = {
    "",      "UN",       "DEUX",   "TROIS",  "QUATRE", "CINQ",     "SIX",      "SEPT",
    "HUIT",  "NEUF",     "DIX",    "ONZE",   "DOUZE",  "TREIZE",   "QUATORZE", "QUINZE",
    "SEIZE", "DIX-SEPT", "DIX-HUIT", "DIX-NEUF"};
static_assert(COUNT(sx_norm_fr_small_numbers) == 20, "fr small numbers");

// Indexed by the tens digit; rows 0 and 1 are empty because 0 to 19 come from the small numbers.
// Rows 7 and 9 are right for exactly 70 and 90, but 75 is SOIXANTE-QUINZE, built on row 6 plus 15,
// so a unit word cannot simply follow row 7. The table has one row more than
// SX_NORM_FR_TENS_COUNT, so a loop bounded by that constant would miss row 9.
const char* const sx_norm_fr_tens[] = {"",          "",          "VINGT",        "TRENTE",
                                       "QUARANTE",  "CINQUANTE", "SOIXANTE",     "SOIXANTE-DIX",
                                       "QUATRE-VINGT", "QUATRE-VINGT-DIX"};
static_assert(COUNT(sx_norm_fr_tens) == 10, "fr tens");

// Largest group first, so five groups of three digits cover numbers of up to 15 digits. French
// uses the long scale: 10^9 is MILLIARD and BILLION is 10^12, not the English billion.
const char* const sx_norm_fr_scale_words[] = {"BILLION", "MILLIARD", "MILLION", "MILLE", ""};
// MILLE never takes an S, so it is the same in both tables: DEUX MILLE, but DEUX MILLIONS.
const char* const sx_norm_fr_scale_words_plural[] = {"BILLIONS", "MILLIARDS", "MILLIONS", "MILLE", ""};
static_assert(COUNT(sx_norm_fr_scale_words) == 5 && COUNT(sx_norm_fr_scale_words_plural) == 5,
              "fr scales");

// Keys are whole cardinal words, hyphens included, so DIX-SEPT and QUATRE-VINGT-DIX are rows of
// their own. They run from 0 to 19, then the tens from 20 to 90, then CENT and the scales: 20 + 8
// + 5 = 33.
const char* const sx_norm_fr_ordinal_keys[] = {
    "ZÉRO",     "UN",        "DEUX",     "TROIS",    "QUATRE",   "CINQ",     "SIX",
    "SEPT",     "HUIT",      "NEUF",     "DIX",      "ONZE",     "DOUZE",    "TREIZE",
    "QUATORZE", "QUINZE",    "SEIZE",    "DIX-SEPT", "DIX-HUIT", "DIX-NEUF", "VINGT",
    "TRENTE",   "QUARANTE",  "CINQUANTE", "SOIXANTE", "SOIXANTE-DIX", "QUATRE-VINGT",
    "QUATRE-VINGT-DIX", "CENT", "MILLE", "MILLION", "MILLIARD", "BILLION"};
// Listed in full because adding IÈME is not enough: CINQ gains a U, NEUF turns its F into V, and
// QUATRE loses its E. UN gives PREMIER, which fits the number one alone; French says VINGT ET
// UNIÈME for 21st. The feminine PREMIÈRE is not a row either.
const char* const sx_norm_fr_ordinal_words[] = {
    "ZÉROIÈME",     "PREMIER",      "DEUXIÈME",     "TROISIÈME",    "QUATRIÈME",
    "CINQUIÈME",    "SIXIÈME",      "SEPTIÈME",     "HUITIÈME",     "NEUVIÈME",
    "DIXIÈME",      "ONZIÈME",      "DOUZIÈME",     "TREIZIÈME",    "QUATORZIÈME",
    "QUINZIÈME",    "SEIZIÈME",     "DIX-SEPTIÈME", "DIX-HUITIÈME", "DIX-NEUVIÈME",
    "VINGTIÈME",    "TRENTIÈME",    "QUARANTIÈME",  "CINQUANTIÈME", "SOIXANTIÈME",
    "SOIXANTE-DIXIÈME", "QUATRE-VINGTIÈME", "QUATRE-VINGT-DIXIÈME", "CENTIÈME",
    "MILLIÈME",     "MILLIONIÈME",  "MILLIARDIÈME", "BILLIONIÈME"};
static_assert(COUNT(sx_norm_fr_ordinal_keys) == 33 && COUNT(sx_norm_fr_ordinal_words) == 33,
              "fr ordinal words");

// S must be a string literal, since it is joined to each word by literal concatenation: "" gives
// CINQUIÈME and "S" gives CINQUIÈMES. It yields 28 entries, which with the three irregular words
// before them make the 31 rows asserted below.
#define FR_FRACTIONS_FROM_5(S)                                                                   \
  "CINQUIÈME" S, "SIXIÈME" S, "SEPTIÈME" S, "HUITIÈME" S, "NEUVIÈME" S, "DIXIÈME" S,            \
      "ONZIÈME" S, "DOUZIÈME" S, "TREIZIÈME" S, "QUATORZIÈME" S, "QUINZIÈME" S, "SEIZIÈME" S,   \
      "DIX-SEPTIÈME" S, "DIX-HUITIÈME" S, "DIX-NEUVIÈME" S, "VINGTIÈME" S, "TRENTIÈME" S,       \
      "QUARANTIÈME" S, "CINQUANTIÈME" S, "SOIXANTIÈME" S, "SOIXANTE-DIXIÈME" S,                 \
      "QUATRE-VINGTIÈME" S, "QUATRE-VINGT-DIXIÈME" S, "CENTIÈME" S, "MILLIÈME" S,               \
      "MILLIONIÈME" S, "MILLIARDIÈME" S, "BILLIONIÈME" S

const char* const sx_norm_fr_fraction_words[] = {"DEMI", "TIERS", "QUART", FR_FRACTIONS_FROM_5("")};
// TIERS already ends in S and stays unchanged; the other rows add one. The fraction rule reads 3/4
// from here as QUARTS and 1/4 from the singular table as QUART.
const char* const sx_norm_fr_fraction_words_plural[] = {"DEMIS", "TIERS", "QUARTS",
                                                        FR_FRACTIONS_FROM_5("S")};
static_assert(COUNT(sx_norm_fr_fraction_words) == 31 && COUNT(sx_norm_fr_fraction_words_plural) == 31,
              "fr fraction words");

/* Parallel to sx_norm_fr_symbols. */
const char* const sx_norm_fr_symbol_words[] = {
    "AROBASE", "POUR CENT", "ET", ".", "TIRET BAS", ",", ",", ",", ",",
    "DEGRÉ CELSIUS", "DEGRÉ CELSIUS", "DEGRÉ FAHRENHEIT", "DEGRÉ FAHRENHEIT", "DEGRÉ",
    "SYMBOLE DE DEGRÉ", "MÈTRE CARRÉ", "MÈTRE CUBE", "CENTIMÈTRE CARRÉ", "CENTIMÈTRE CUBE",
    "MILLIMÈTRE CARRÉ", "MILLIMÈTRE CUBE", "KILOMÈTRE CARRÉ", "KILOMÈTRE CUBE",
    "DÉCIMÈTRE CARRÉ", "DÉCIMÈTRE CUBE", "PIED CARRÉ", "PIED CUBE", "YARD CARRÉ", "YARD CUBE",
    "MILLE CARRÉ", "MILLE CUBE", "KILOBITS PAR SECONDE", "MÉGABITS PAR SECONDE", "MÉGAHERTZ",
    "GIGAHERTZ", "TOURS PAR MINUTE", "KILOCALORIE", ",", ",", ",", ",", "AU MOINS",
    "AU PLUS", "AU MOINS", "AU PLUS", "SUPÉRIEUR À", "INFÉRIEUR À", "PAR",
    "PARAGRAPHES", "PARAGRAPHE", "PLUS", "ÉGAL", "BARRE OBLIQUE", "DIÈSE",
    "CROCHET OUVRANT", "CROCHET FERMANT", ",", ",", ",", ".", "\"", "\""};
// Symbols have no plural table, so the form written here is the one spoken whatever the count:
// KILOBITS PAR SECONDE is stored in the plural, DEGRÉ in the singular.
static_assert(COUNT(sx_norm_fr_symbol_words) == 62, "fr symbol words");

// True exactly where the word in sx_norm_fr_symbol_words is a punctuation mark, for example rows 5
// to 8, which hold commas. The symbol rule then turns the token into punctuation; with a wrong
// flag the comma would remain a symbol token, or a real word would be typed as punctuation.
const bool sx_norm_fr_symbol_punctuation[] = {
    false, false, false, true,  false, true,  true,  true,  true,  false, false, false, false,
    false, false, false, false, false, false, false, false, false, false, false, false, false,
    false, false, false, false, false, false, false, false, false, false, false,
    true,  true,  true,  true,                       /* arrows */
    false, false, false, false, false, false,        /* comparisons */
    false, false, false,                             /* × § */
    false, false,
    false, false, false, false, true,  true,  true,  true,  true,  true};
static_assert(COUNT(sx_norm_fr_symbol_punctuation) == 62, "fr symbol flags");

/* The eight lengths in five rows each: W, W2, W², W3, W³. */
#define FR_LENGTHS(S, C2, C3)                                                                    \
  "MÈTRE" S, "MÈTRE" S C2, "MÈTRE" S C2, "MÈTRE" S C3, "MÈTRE" S C3, "CENTIMÈTRE" S,             \
      "CENTIMÈTRE" S C2, "CENTIMÈTRE" S C2, "CENTIMÈTRE" S C3, "CENTIMÈTRE" S C3,                \
      "MILLIMÈTRE" S, "MILLIMÈTRE" S C2, "MILLIMÈTRE" S C2, "MILLIMÈTRE" S C3,                   \
      "MILLIMÈTRE" S C3, "KILOMÈTRE" S, "KILOMÈTRE" S C2, "KILOMÈTRE" S C2, "KILOMÈTRE" S C3,    \
      "KILOMÈTRE" S C3, "DÉCIMÈTRE" S, "DÉCIMÈTRE" S C2, "DÉCIMÈTRE" S C2, "DÉCIMÈTRE" S C3,     \
      "DÉCIMÈTRE" S C3, "PIED" S, "PIED" S C2, "PIED" S C2, "PIED" S C3, "PIED" S C3, "YARD" S,  \
      "YARD" S C2, "YARD" S C2, "YARD" S C3, "YARD" S C3, "MILLE" S, "MILLE" S C2,              \
      "MILLE" S C2, "MILLE" S C3, "MILLE" S C3
// Eight rows per use. END is glued straight to the prefix, so a hyphen must come with it: "BYTE"
// gives KILOBYTE, "-OCTET" gives KILO-OCTET.
#define FR_PREFIXED(END)                                                                         \
  "KILO" END, "MÉGA" END, "GIGA" END, "TÉRA" END, "PÉTA" END, "EXA" END, "ZETTA" END,            \
      "YOTTA" END
// Five rows per use. END carries the plural or the hour: "S" gives KILOWATTS, while " HEURES"
// gives KILOWATT HEURES with the S on the hour alone.
#define FR_WATTS(END) "KILOWATT" END, "MÉGAWATT" END, "GIGAWATT" END, "TÉRAWATT" END, "PÉTAWATT" END

// The six degree rows come first, so the lengths fill rows 6 to 45, five for each. KILOMÈTRE is
// the fourth length and starts at 6 + 3 * 5 = 21; its square is in rows 22 and 23, its cube in 24
// and 25. Inserting a unit shifts all rows after it, so both word tables and the abbreviation list
// must change together.
const char* const sx_norm_fr_unit_words[] = {
    "DEGRÉ", "DEGRÉ", "DEGRÉ CELSIUS", "DEGRÉ CELSIUS", "DEGRÉ FAHRENHEIT", "DEGRÉ FAHRENHEIT",
    FR_LENGTHS("", " CARRÉ", " CUBE"),
    "GRAMME", "KILOGRAMME", "MILLIGRAMME", "ONCE", "LIVRE", "LIVRE", "LITRE", "MILLILITRE",
    "GALLON", "QUART", "PINTE", "SECONDE", "MINUTE", "HEURE", FR_PREFIXED("BYTE"),
    FR_PREFIXED("-OCTET"), "KILOBIT PAR SECONDE", "MÉGABIT PAR SECONDE",
    "KILO-OCTET PAR SECONDE", "MÉGA-OCTET PAR SECONDE", "HERTZ", "MÉGAHERTZ", "GIGAHERTZ",
    "TÉRAHERTZ", FR_WATTS(""), FR_WATTS(" HEURE"), "PASCAL", "KILOPASCAL", "VOLT", "KILOVOLT",
    "RÉVOLUTION PAR MINUTE", "KILOCALORIE", "DÉCIBEL", "RADIAN", "MILLISECONDE", "NEWTON-MÈTRE",
    "NEWTON-MILLIMÈTRE"};
static_assert(COUNT(sx_norm_fr_unit_words) == 105, "fr unit words");

// The S goes on the counted noun and on its adjective, as in MÈTRES CARRÉS, but not on what
// follows PAR: KILOBITS PAR SECONDE. HERTZ and its multiples do not change.
const char* const sx_norm_fr_unit_words_plural[] = {
    "DEGRÉS", "DEGRÉS", "DEGRÉS CELSIUS", "DEGRÉS CELSIUS", "DEGRÉS FAHRENHEIT",
    "DEGRÉS FAHRENHEIT", FR_LENGTHS("S", " CARRÉS", " CUBES"),
    "GRAMMES", "KILOGRAMMES", "MILLIGRAMMES", "ONCES", "LIVRES", "LIVRES", "LITRES",
    "MILLILITRES", "GALLONS", "QUARTS", "PINTES", "SECONDES", "MINUTES", "HEURES",
    FR_PREFIXED("BYTES"), FR_PREFIXED("-OCTETS"), "KILOBITS PAR SECONDE", "MÉGABITS PAR SECONDE",
    "KILO-OCTETS PAR SECONDE", "MÉGA-OCTETS PAR SECONDE", "HERTZ", "MÉGAHERTZ", "GIGAHERTZ",
    "TÉRAHERTZ", FR_WATTS("S"), FR_WATTS(" HEURES"), "PASCALS", "KILOPASCALS", "VOLTS",
    "KILOVOLTS", "RÉVOLUTIONS PAR MINUTE", "KILOCALORIES", "DÉCIBELS", "RADIANS",
    "MILLISECONDES", "NEWTONS-MÈTRES",
    "NEWTONS-MILLIMÈTRES"};
static_assert(COUNT(sx_norm_fr_unit_words_plural) == 105, "fr unit words plural");

// Rows 0 to 12 are plain names and rows from 13 on mostly name the country too: row 0 is DOLLAR,
// row 13 DOLLAR AMÉRICAIN. EURO stands in both parts.
const char* const sx_norm_fr_currency_words[] = {
    "DOLLAR", "EURO", "YUAN", "SHEKEL", "LIVRE", "WON", "LIVRE", "PESO", "ROUBLE", "BAHT",
    "HRYVNIA", "ROUPIE", "CENT", "DOLLAR AMÉRICAIN", "EURO", "DOLLAR CANADIEN", "YEN JAPONAIS",
    "LIVRE STERLING", "DOLLAR AUSTRALIEN", "FRANC SUISSE", "YUAN CHINOIS", "COURONNE SUÉDOISE",
    "DOLLAR NÉO-ZÉLANDAIS", "PESO MEXICAIN", "DOLLAR DE SINGAPOUR", "DOLLAR DE HONG KONG",
    "COURONNE NORVÉGIENNE", "WON SUD-CORÉEN", "LIVRE TURQUE", "ROUBLE RUSSE", "ROUPIE INDIENNE",
    "RÉAL BRÉSILIEN", "RAND SUD-AFRICAIN", "COURONNE DANOISE", "ZŁOTY POLONAIS", "BAHT THAÏ",
    "ROUPIE INDONÉSIENNE", "RINGGIT MALAISIEN", "COURONNE TCHÈQUE", "FORINT HONGROIS",
    "SHEKEL ISRAËL", "PESO ARGENTIN", "PESO PHILIPPIN", "PESO CHILIEN", "PESO COLOMBIEN",
    "LIVRE ÉGYPTIENNE", "RIAL SAOUDIEN", "DIRHAM ÉMIRATI", "DINAR KOWEÏTIEN",
    "ROUPIE PAKISTANAISE", "TAKA BANGLADESH", "NAIRA NIGERIA", "BOLIVAR NUMÉRIQUE"};
static_assert(COUNT(sx_norm_fr_currency_words) == 53, "fr currency words");

// Some names keep their singular form, such as YUAN, WON and YEN JAPONAIS, but still need a row,
// because the caller uses one index for either table.
const char* const sx_norm_fr_currency_words_plural[] = {
    "DOLLARS", "EUROS", "YUAN", "SHEKELS", "LIVRES", "WON", "LIVRES", "PESOS", "ROUBLES", "BAHT",
    "HRYVNIAS", "ROUPIES", "CENTS", "DOLLARS AMÉRICAINS", "EUROS", "DOLLARS CANADIENS",
    "YEN JAPONAIS", "LIVRES STERLING", "DOLLARS AUSTRALIENS", "FRANCS SUISSES", "YUAN CHINOIS",
    "COURONNES SUÉDOISES", "DOLLARS NÉO-ZÉLANDAIS", "PESOS MEXICAINS", "DOLLARS DE SINGAPOUR",
    "DOLLARS DE HONG KONG", "COURONNES NORVÉGIENNES", "WON SUD-CORÉEN", "LIVRES TURQUES",
    "ROUBLES RUSSES", "ROUPIES INDIENNES", "RÉALS BRÉSILIENS", "RANDS SUD-AFRICAINS",
    "COURONNES DANOISES", "ZŁOTY POLONAIS", "BAHTS THAÏS", "ROUPIES INDONÉSIENNES",
    "RINGGITS MALAISIENS", "COURONNES TCHÈQUES", "FORINTS HONGROIS", "SHEKELS ISRAËL",
    "PESOS ARGENTINS", "PESOS PHILIPPINS", "PESOS CHILIENS", "PESOS COLOMBIENS",
    "LIVRES ÉGYPTIENNES", "RIALS SAOUDIENS", "DIRHAMS ÉMIRATIS", "DINARS KOWEÏTIENS",
    "ROUPIES PAKISTANAISES", "TAKAS BANGLADESH", "NAIRAS NIGERIA", "BOLIVARS NUMÉRIQUES"};
static_assert(COUNT(sx_norm_fr_currency_words_plural) == 53, "fr currency words plural");
