/* Italian word tables. */
#include "text/normalizers/it/it_tables.h"

// Holds the Italian word tables that the normaliser reads by row number, so the position of a
// string is its meaning. Parallel tables stand together and share their row: a reader finds a row
// in one and takes the word from another. The unit, symbol and currency tables are cut column by
// column from shared .inc lists. A static_assert after each group ties the row counts to the
// header's constants. COUNT divides array sizes, so it needs the array itself and not a pointer to
// it.
#define COUNT(table) (sizeof(table) / sizeof((table)[0]))

// Keys for sx_norm_it_titles below, row by row: row 5 "DOTT." reads DOTTORE, row 17 "SEC." reads
// SECOLO. A new row must go into both tables at the same place.
const char* const sx_norm_it_abbreviations[] = {
    "SIG.", "SIG.RA", "SIG.NA", "SIGG.", "DR.",  "DOTT.", "DOTT.SSA", "PROF.", "PROF.SSA",
    "ECC.", "JR.",    "SR.",    "N.",    "NR.",  "ES.",   "A.C.",     "D.C.",  "SEC.",
    "Nº",   "N°",     "N.º"};
// NUMERO stands five times, at rows 12, 13, 18, 19 and 20, because each spelling of the
// abbreviation needs a row of its own; removing a repeat would shift the rows after it.
const char* const sx_norm_it_titles[] = {
    "SIGNOR",     "SIGNORA", "SIGNORINA", "SIGNORI", "DOTTOR",  "DOTTORE",
    "DOTTORESSA", "PROFESSORE", "PROFESSORESSA", "ECCETERA", "JUNIOR", "SENIOR",
    "NUMERO",     "NUMERO",  "ESEMPIO",   "AVANTI CRISTO", "DOPO CRISTO", "SECOLO",
    "NUMERO",     "NUMERO",  "NUMERO"};
// A lost comma between two strings would make C++ join them into one row; the count then drops by
// one and this fails the build. It checks lengths only, so two swapped rows would pass.
static_assert(COUNT(sx_norm_it_abbreviations) == SX_NORM_IT_ABBREVIATION_COUNT &&
                  COUNT(sx_norm_it_titles) == SX_NORM_IT_ABBREVIATION_COUNT,
              "it abbreviations");

// Calendar order matters: month_word in the verbaliser reads row m - 1, so month 3 gives row 2,
// MARZO.
const char* const sx_norm_it_month_words[] = {
    "GENNAIO", "FEBBRAIO", "MARZO",     "APRILE",  "MAGGIO",   "GIUGNO",
    "LUGLIO",  "AGOSTO",   "SETTEMBRE", "OTTOBRE", "NOVEMBRE", "DICEMBRE"};
static_assert(COUNT(sx_norm_it_month_words) == SX_NORM_IT_MONTH_COUNT, "it months");

// The list is included twice, and each time the macro keeps one column. Both tables thus get their
// row n from the same entry and can't drift apart. The comma after the column belongs to the
// macro, and the #undef is needed before it can be given a new body.
#define SX_IT_UNIT(singular, plural) singular,
const char* const sx_norm_it_unit_words[] = {
#include "text/normalizers/it/unit_words.inc"
};
#undef SX_IT_UNIT
#define SX_IT_UNIT(singular, plural) plural,
const char* const sx_norm_it_unit_words_plural[] = {
#include "text/normalizers/it/unit_words.inc"
};
#undef SX_IT_UNIT
// The unit count is not among the constants in this table's own header enum, so an entry added to
// the list must be matched by the count that the unit abbreviations use too.
static_assert(COUNT(sx_norm_it_unit_words) == SX_NORM_IT_UNIT_COUNT &&
                  COUNT(sx_norm_it_unit_words_plural) == SX_NORM_IT_UNIT_COUNT,
              "it unit words");

// The row is the number itself, so row 28 is VENTOTTO. All hundred are written out because joining
// tens and units isn't enough: the tens lose their last vowel before UNO and OTTO (VENTUNO, not
// VENTIUNO).
const char* const sx_norm_it_small_numbers[] = {
    "ZERO", "UNO", "DUE", "TRE", "QUATTRO",
    "CINQUE", "SEI", "SETTE", "OTTO", "NOVE",
    "DIECI", "UNDICI", "DODICI", "TREDICI", "QUATTORDICI",
    "QUINDICI", "SEDICI", "DICIASSETTE", "DICIOTTO", "DICIANNOVE",
    "VENTI", "VENTUNO", "VENTIDUE", "VENTITRE", "VENTIQUATTRO",
    "VENTICINQUE", "VENTISEI", "VENTISETTE", "VENTOTTO", "VENTINOVE",
    "TRENTA", "TRENTUNO", "TRENTADUE", "TRENTATRE", "TRENTAQUATTRO",
    "TRENTACINQUE", "TRENTASEI", "TRENTASETTE", "TRENTOTTO", "TRENTANOVE",
    "QUARANTA", "QUARANTUNO", "QUARANTADUE", "QUARANTATRE", "QUARANTAQUATTRO",
    "QUARANTACINQUE", "QUARANTASEI", "QUARANTASETTE", "QUARANTOTTO", "QUARANTANOVE",
    "CINQUANTA", "CINQUANTUNO", "CINQUANTADUE", "CINQUANTATRE", "CINQUANTAQUATTRO",
    "CINQUANTACINQUE", "CINQUANTASEI", "CINQUANTASETTE", "CINQUANTOTTO", "CINQUANTANOVE",
    "SESSANTA", "SESSANTUNO", "SESSANTADUE", "SESSANTATRE", "SESSANTAQUATTRO",
    "SESSANTACINQUE", "SESSANTASEI", "SESSANTASETTE", "SESSANTOTTO", "SESSANTANOVE",
    "SETTANTA", "SETTANTUNO", "SETTANTADUE", "SETTANTATRE", "SETTANTAQUATTRO",
    "SETTANTACINQUE", "SETTANTASEI", "SETTANTASETTE", "SETTANTOTTO", "SETTANTANOVE",
    "OTTANTA", "OTTANTUNO", "OTTANTADUE", "OTTANTATRE", "OTTANTAQUATTRO",
    "OTTANTACINQUE", "OTTANTASEI", "OTTANTASETTE", "OTTANTOTTO", "OTTANTANOVE",
    "NOVANTA", "NOVANTUNO", "NOVANTADUE", "NOVANTATRE", "NOVANTAQUATTRO",
    "NOVANTACINQUE", "NOVANTASEI", "NOVANTASETTE", "NOVANTOTTO", "NOVANTANOVE",
};
// Differs from the plain table in eight rows, 23 to 93 in steps of ten. Row 3 stays TRE and row 13
// TREDICI. É takes two bytes in UTF-8, so the byte length of those rows is not their letter count.
const char* const sx_norm_it_small_numbers_accented[] = {
    "ZERO", "UNO", "DUE", "TRE", "QUATTRO",
    "CINQUE", "SEI", "SETTE", "OTTO", "NOVE",
    "DIECI", "UNDICI", "DODICI", "TREDICI", "QUATTORDICI",
    "QUINDICI", "SEDICI", "DICIASSETTE", "DICIOTTO", "DICIANNOVE",
    "VENTI", "VENTUNO", "VENTIDUE", "VENTITRÉ", "VENTIQUATTRO",
    "VENTICINQUE", "VENTISEI", "VENTISETTE", "VENTOTTO", "VENTINOVE",
    "TRENTA", "TRENTUNO", "TRENTADUE", "TRENTATRÉ", "TRENTAQUATTRO",
    "TRENTACINQUE", "TRENTASEI", "TRENTASETTE", "TRENTOTTO", "TRENTANOVE",
    "QUARANTA", "QUARANTUNO", "QUARANTADUE", "QUARANTATRÉ", "QUARANTAQUATTRO",
    "QUARANTACINQUE", "QUARANTASEI", "QUARANTASETTE", "QUARANTOTTO", "QUARANTANOVE",
    "CINQUANTA", "CINQUANTUNO", "CINQUANTADUE", "CINQUANTATRÉ", "CINQUANTAQUATTRO",
    "CINQUANTACINQUE", "CINQUANTASEI", "CINQUANTASETTE", "CINQUANTOTTO", "CINQUANTANOVE",
    "SESSANTA", "SESSANTUNO", "SESSANTADUE", "SESSANTATRÉ", "SESSANTAQUATTRO",
    "SESSANTACINQUE", "SESSANTASEI", "SESSANTASETTE", "SESSANTOTTO", "SESSANTANOVE",
    "SETTANTA", "SETTANTUNO", "SETTANTADUE", "SETTANTATRÉ", "SETTANTAQUATTRO",
    "SETTANTACINQUE", "SETTANTASEI", "SETTANTASETTE", "SETTANTOTTO", "SETTANTANOVE",
    "OTTANTA", "OTTANTUNO", "OTTANTADUE", "OTTANTATRÉ", "OTTANTAQUATTRO",
    "OTTANTACINQUE", "OTTANTASEI", "OTTANTASETTE", "OTTANTOTTO", "OTTANTANOVE",
    "NOVANTA", "NOVANTUNO", "NOVANTADUE", "NOVANTATRÉ", "NOVANTAQUATTRO",
    "NOVANTACINQUE", "NOVANTASEI", "NOVANTASETTE", "NOVANTOTTO", "NOVANTANOVE",
};
// Both tables must hold exactly 100 rows, as any value from 0 to 99 is a valid row.
static_assert(COUNT(sx_norm_it_small_numbers) == SX_NORM_IT_SMALL_NUMBER_COUNT &&
                  COUNT(sx_norm_it_small_numbers_accented) == SX_NORM_IT_SMALL_NUMBER_COUNT,
              "it small numbers");

// Row n stands for 10^(15 - 3n), the largest scale first; the empty row 0 keeps that relation for
// the others.
const char* const sx_norm_it_scale_words[] = {"", "BILIONE", "MILIARDO", "MILIONE", "MILLE"};
// MILA is not a regular plural of MILLE: 1000 is MILLE, but 2000 is DUEMILA.
const char* const sx_norm_it_scale_words_plural[] = {"", "BILIONI", "MILIARDI", "MILIONI", "MILA"};
static_assert(COUNT(sx_norm_it_scale_words) == SX_NORM_IT_SCALE_COUNT &&
                  COUNT(sx_norm_it_scale_words_plural) == SX_NORM_IT_SCALE_COUNT,
              "it scale words");

// Keys are digit strings. Up to row 10 the row equals the number; after that it doesn't, as "1000"
// is row 11, so a number has to be looked up and not used as an index.
const char* const sx_norm_it_ordinal_numbers[] = {
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10",
    "1000", "1000000", "1000000000", "1000000000000"};
const char* const sx_norm_it_ordinal_words[] = {
    "ZERO",   "PRIMO",  "SECONDO", "TERZO",     "QUARTO",      "QUINTO",
    "SESTO",  "SETTIMO", "OTTAVO", "NONO",      "DECIMO",      "MILLESIMO",
    "MILIONESIMO", "MILIARDESIMO", "BILIONESIMO"};
// Same rows as the masculine table with the final O turned into A, except row 0, where ZERO has no
// feminine form.
const char* const sx_norm_it_ordinal_words_feminine[] = {
    "ZERO",   "PRIMA",  "SECONDA", "TERZA",     "QUARTA",      "QUINTA",
    "SESTA",  "SETTIMA", "OTTAVA", "NONA",      "DECIMA",      "MILLESIMA",
    "MILIONESIMA", "MILIARDESIMA", "BILIONESIMA"};
// Three tables move together here: a number added to the keys needs a masculine and a feminine
// word in the same row.
static_assert(COUNT(sx_norm_it_ordinal_numbers) == SX_NORM_IT_ORDINAL_COUNT &&
                  COUNT(sx_norm_it_ordinal_words) == SX_NORM_IT_ORDINAL_COUNT &&
                  COUNT(sx_norm_it_ordinal_words_feminine) == SX_NORM_IT_ORDINAL_COUNT,
              "it ordinals");

// sx_norm_it_fraction reads row d - 1, singular for a numerator of 1 or -1: 1/4 takes row 3,
// QUARTO, and 3/4 takes row 3 of the plural table, QUARTI.
const char* const sx_norm_it_fraction_words[] = {
    "INTERO", "MEZZO", "TERZO", "QUARTO", "QUINTO", "SESTO", "SETTIMO", "OTTAVO", "NONO", "DECIMO"};
const char* const sx_norm_it_fraction_words_plural[] = {
    "INTERI", "MEZZI", "TERZI", "QUARTI", "QUINTI", "SESTI", "SETTIMI", "OTTAVI", "NONI", "DECIMI"};
static_assert(COUNT(sx_norm_it_fraction_words) == SX_NORM_IT_FRACTION_COUNT &&
                  COUNT(sx_norm_it_fraction_words_plural) == SX_NORM_IT_FRACTION_COUNT,
              "it fractions");

// Strings and not single chars, since an accented vowel is two bytes in UTF-8.
const char* const sx_norm_it_vowels[] = {"A", "a", "E", "e", "I", "i", "O", "o", "U", "u", "À",
                                         "à", "È", "è", "É", "é", "Ì", "ì", "Ò", "ò", "Ù", "ù"};
static_assert(COUNT(sx_norm_it_vowels) == SX_NORM_IT_VOWEL_COUNT, "it vowels");

// A plain char array, so strchr can test one byte. strchr also finds the closing zero byte, so a
// caller has to rule out the end of its text first, as sx_norm_it_agree_one does.
const char sx_norm_it_consonants[] = "BbCcDdFfGgHhJjKkLlMmNnPpQqRrSsTtVvWwXxYyZz";
// The + 1 is the terminating zero byte that sizeof counts in a string literal.
static_assert(sizeof(sx_norm_it_consonants) == SX_NORM_IT_CONSONANT_COUNT + 1, "it consonants");

// Same two-pass scheme as the units, but the second column is a bool, so the flag table is not a
// table of strings.
#define SX_IT_SYMBOL(words, punctuation) words,
const char* const sx_norm_it_symbol_words[] = {
#include "text/normalizers/it/symbol_words.inc"
};
#undef SX_IT_SYMBOL
#define SX_IT_SYMBOL(words, punctuation) punctuation,
const bool sx_norm_it_symbol_punctuation[] = {
#include "text/normalizers/it/symbol_words.inc"
};
#undef SX_IT_SYMBOL
// A flag without its word, or the reverse, would give a symbol the wrong token type.
static_assert(COUNT(sx_norm_it_symbol_words) == SX_NORM_IT_SYMBOL_COUNT &&
                  COUNT(sx_norm_it_symbol_punctuation) == SX_NORM_IT_SYMBOL_COUNT,
              "it symbol words");

// Four passes over one list, one for each column. The argument order of the macro must stay the
// same in all four, or a column would land in another table.
#define SX_IT_CURRENCY(singular, plural, minor, minor_plural) singular,
const char* const sx_norm_it_currency_words[] = {
#include "text/normalizers/it/currency_words.inc"
};
#undef SX_IT_CURRENCY
#define SX_IT_CURRENCY(singular, plural, minor, minor_plural) plural,
const char* const sx_norm_it_currency_words_plural[] = {
#include "text/normalizers/it/currency_words.inc"
};
#undef SX_IT_CURRENCY
#define SX_IT_CURRENCY(singular, plural, minor, minor_plural) minor,
const char* const sx_norm_it_minor_currency_words[] = {
#include "text/normalizers/it/currency_words.inc"
};
#undef SX_IT_CURRENCY
#define SX_IT_CURRENCY(singular, plural, minor, minor_plural) minor_plural,
const char* const sx_norm_it_minor_currency_words_plural[] = {
#include "text/normalizers/it/currency_words.inc"
};
#undef SX_IT_CURRENCY
// The count comes from the currency table that is not specific to Italian, so a currency added
// there needs an Italian entry here before this builds.
static_assert(COUNT(sx_norm_it_currency_words) == SX_NORM_CURRENCY_COUNT &&
                  COUNT(sx_norm_it_currency_words_plural) == SX_NORM_CURRENCY_COUNT &&
                  COUNT(sx_norm_it_minor_currency_words) == SX_NORM_CURRENCY_COUNT &&
                  COUNT(sx_norm_it_minor_currency_words_plural) == SX_NORM_CURRENCY_COUNT,
              "it currency words");

// Stores the table's name as text beside its row count, because the count can no longer be had
// from the pointer. For sx_norm_it_letters, which is not defined here, COUNT takes the size from
// the header's declaration.
#define SX_IT_TABLE(table) {#table, table, (int32_t)COUNT(table)}
// Left out are the ordinal keys, the consonant string and the punctuation flags, which hold no
// spoken words.
const sx_norm_it_word_table_t sx_norm_it_word_tables[] = {
    SX_IT_TABLE(sx_norm_it_letters),
    SX_IT_TABLE(sx_norm_it_abbreviations),
    SX_IT_TABLE(sx_norm_it_titles),
    SX_IT_TABLE(sx_norm_it_month_words),
    SX_IT_TABLE(sx_norm_it_unit_words),
    SX_IT_TABLE(sx_norm_it_unit_words_plural),
    SX_IT_TABLE(sx_norm_it_small_numbers),
    SX_IT_TABLE(sx_norm_it_small_numbers_accented),
    SX_IT_TABLE(sx_norm_it_scale_words),
    SX_IT_TABLE(sx_norm_it_scale_words_plural),
    SX_IT_TABLE(sx_norm_it_ordinal_words),
    SX_IT_TABLE(sx_norm_it_ordinal_words_feminine),
    SX_IT_TABLE(sx_norm_it_fraction_words),
    SX_IT_TABLE(sx_norm_it_fraction_words_plural),
    SX_IT_TABLE(sx_norm_it_vowels),
    SX_IT_TABLE(sx_norm_it_symbol_words),
    SX_IT_TABLE(sx_norm_it_currency_words),
    SX_IT_TABLE(sx_norm_it_currency_words_plural),
    SX_IT_TABLE(sx_norm_it_minor_currency_words),
    SX_IT_TABLE(sx_norm_it_minor_currency_words_plural),
};
#undef SX_IT_TABLE
// A new word table has to be entered above and SX_NORM_IT_WORD_TABLE_COUNT raised with it.
static_assert(COUNT(sx_norm_it_word_tables) == SX_NORM_IT_WORD_TABLE_COUNT, "it word tables");
