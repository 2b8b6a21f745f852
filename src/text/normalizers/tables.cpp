/*
 * Matches text against constant string tables by walking the rows in order and returning the index
 * of the first that fits. That index is also the key into each language's parallel word tables, so
 * row order is part of the data. Comparison is by exact bytes, with no case folding, and nothing
 * is kept between calls.
 */
#include "text/normalizers/tables.h"

#include <string.h>

const char* const sx_norm_currency_signs[] = {
    "$",   "€",   "¥",   "₪",   "£",   "₩",   "₺",   "₱",   "₽",   "฿",   "₴",
    "₹",   "¢",   "USD", "EUR", "CAD", "JPY", "GBP", "AUD", "CHF", "CNY", "SEK",
    "NZD", "MXN", "SGD", "HKD", "NOK", "KRW", "TRY", "RUB", "INR", "BRL", "ZAR",
    "DKK", "PLN", "THB", "IDR", "MYR", "CZK", "HUF", "ILS", "ARS", "PHP", "CLP",
    "COP", "EGP", "SAR", "AED", "KWD", "PKR", "BDT", "NGN", "VES",
};
static_assert(sizeof(sx_norm_currency_signs) / sizeof(sx_norm_currency_signs[0]) == 53,
              "currency rows");

const char* const sx_norm_domains[] = {
    "COM", "ORG", "NET", "CO",  "INFO", "BIZ", "ONLINE", "CLUB", "PRO",  "SITE",
    "SHOP", "STORE", "APP", "LIVE", "INT", "MIL", "NEWS", "WIKI", "MOBI", "CAT",
    "CA",  "UK",  "EDU", "FR",  "BR",   "RU",  "DE",     "JP",   "IT",   "AU",
    "IN",  "PL",  "NL",  "UA",  "IR",   "CZ",  "ES",     "IR",   "SI",   "TR",
    "VN",  "CN",  "GR",  "TK",  "TW",   "ID",  "IO",     "XYZ",  "ZA",   "US",
    "EU",  "MX",  "CH",  "ME",  "IL",   "BY",  "NZ",     "KR",   "CZ",   "RO",
    "CF",  "AR",  "MY",  "TV",  "AT",   "BE",  "SE",     "AL",   "CL",   "SK",
    "LY",  "CC",  "TO",  "NO",  "AI",   "XXX", "HTTP",   "HTTPS", "WWW", "HTML",
};
// Dropping the repeated IR at row 37 would move every later row down by one, away from its partner
// in the parallel tables.
static_assert(sizeof(sx_norm_domains) / sizeof(sx_norm_domains[0]) == 80, "domain rows");

// For 2 to 20 the row is the number less 2 ("20" is row 18); for the tens it is the number / 10 +
// 16 ("90" is row 25).
const char* const sx_norm_fraction_denominators[] = {
    "2",  "3",  "4",  "5",  "6",  "7",  "8",  "9",  "10",  "11",   "12",
    "13", "14", "15", "16", "17", "18", "19", "20", "30",  "40",   "50",
    "60", "70", "80", "90", "100", "1000", "1000000", "1000000000", "1000000000000",
};
static_assert(sizeof(sx_norm_fraction_denominators) / sizeof(sx_norm_fraction_denominators[0]) ==
                  31,
              "denominator rows");

int32_t sx_norm_table_find(const char* const* table, int32_t count, const char* text) {
  // The first bytes, compared here, part most rows without a call.
  for (int32_t i = 0; i < count; ++i) {
    if (table[i][0] == text[0] && strcmp(table[i], text) == 0) return i;
  }
  return -1;
}

int32_t sx_norm_table_prefix(const char* const* table, int32_t count, const char* text,
                             int32_t* length) {
  for (int32_t i = 0; i < count; ++i) {
    // An empty row passes this test and then matches any text with length 0.
    if (table[i][0] != '\0' && table[i][0] != text[0]) continue;
    size_t n = strlen(table[i]);
    // What follows the match is not looked at: "USDA" gives row 13 (USD) with length 3.
    if (strncmp(text, table[i], n) == 0) {
      *length = (int32_t)n;
      return i;
    }
  }
  *length = 0;
  return -1;
}

int32_t sx_norm_currency_prefix(const char* text, int32_t* length) {
  return sx_norm_table_prefix(sx_norm_currency_signs, SX_NORM_CURRENCY_COUNT, text, length);
}
