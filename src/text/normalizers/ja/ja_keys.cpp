/* The Japanese classifier's key tables (ja_keys.h). */
#include "text/normalizers/ja/ja_keys.h"

// The row found becomes the token's word_index, so the order must stay that of the reading table.
// "7" is row 6 and "07" row 18; "00" and "13" have no row.
const char* const sx_norm_ja_month_numbers[] = {
    "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12",
    "01", "02", "03", "04", "05", "06", "07", "08", "09"};
// Checks the count only; two swapped entries would still compile and be read wrongly.
static_assert(sizeof(sx_norm_ja_month_numbers) / sizeof(char*) == SX_NORM_JA_MONTH_COUNT,
              "12 months and 9 written with a zero");

// The date rule looks up days here, whatever the name says: "31" is row 30, "01" row 31 and "09"
// row 39.
const char* const sx_norm_ja_hour_numbers[] = {
    "1",  "2",  "3",  "4",  "5",  "6",  "7",  "8",  "9",  "10", "11", "12", "13", "14",
    "15", "16", "17", "18", "19", "20", "21", "22", "23", "24", "25", "26", "27", "28",
    "29", "30", "31", "01", "02", "03", "04", "05", "06", "07", "08", "09"};
static_assert(sizeof(sx_norm_ja_hour_numbers) / sizeof(char*) == SX_NORM_JA_DAY_COUNT,
              "31 days and 9 written with a zero");

// Capitals only. A digit d is at row 26 + d, so "7" is row 33.
const char* const sx_norm_ja_spell_alphabet[] = {
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R",
    "S", "T", "U", "V", "W", "X", "Y", "Z", "0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
static_assert(sizeof(sx_norm_ja_spell_alphabet) / sizeof(char*) == SX_NORM_JA_LETTER_COUNT,
              "26 letters and 10 digits");

// The shared table itself, not a copy, so reordering its first rows changes the Japanese rows too.
const char* const* const sx_norm_ja_domains = sx_norm_domains;
static_assert((int)SX_NORM_JA_DOMAIN_COUNT <= (int)SX_NORM_DOMAIN_SEARCH_COUNT, "Japanese domains are shared domain rows");
