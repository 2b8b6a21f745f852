// A currency code is a code only in capitals: common words that share its
// letters ("ils", "ves", "Zar", "try") are read as words, after a number
// too, while amounts written with a code in capitals are read as money.
// Each text is said one-shot and streamed in every usual cut.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "stream/cut_readings.h"
#include "support/error_stack.h"
#include "sx_vesk.h"

namespace {

using sx_test::ExpectedReading;

const sx_test::LanguageReadings kReadings[] = {
    {"en",
     {{"Give it 1 try.", "GIVE IT ONE TRY ."},
      {"We need 3 cop cars.", "WE NEED THREE COP CARS ."},
      {"5usd", "FIVE U S D"},
      {"5 USD", "FIVE UNITED STATES DOLLARS"},
      {"1 TRY", "ONE TURKISH LIRA"},
      {"USD5", "FIVE UNITED STATES DOLLARS"},
      {"-5 USD", "NEGATIVE FIVE UNITED STATES DOLLARS"},
      {"12.50 EUR", "TWELVE EUROS AND FIFTY CENTS"}}},
    {"de",
     {{"Der Zar kam.", "DER ZAR KAM ."},
      {"Sek", "SEK"},
      {"cad", "CAD"},
      {"5usd", "FÜNF U S D"},
      {"Ich mag php.", "ICH MAG PHP ."},
      {"5 USD", "FÜNF US-DOLLAR"},
      {"USD5", "FÜNF US-DOLLAR"},
      {"-5 USD", "MINUS FÜNF US-DOLLAR"},
      {"12,50 EUR", "ZWÖLF EURO UND FÜNFZIG CENT"}}},
    {"fr",
     {{"Ils sont là.", "ILS SONT LÀ ."},
      {"Elles et ils partent.", "ELLES ET ILS PARTENT ."},
      {"Il aime php.", "IL AIME PHP ."},
      {"5 USD", "CINQ DOLLARS AMÉRICAINS"},
      {"USD5", "CINQ DOLLARS AMÉRICAINS"},
      {"-5 USD", "MOINS CINQ DOLLARS AMÉRICAINS"},
      {"12,50 EUR", "DOUZE EUROS AVEC CINQUANTE CENTS"}}},
    {"es",
     {{"¿Lo ves ahora?", "¿ LO VES AHORA ?"},
      {"Tú ves la casa.", "TÚ VES LA CASA ."},
      {"El zar ruso.", "EL ZAR RUSO ."},
      {"A las 3 ves la tele.", "A LAS TRES VES LA TELE ."},
      {"Usa php.", "USA PHP ."},
      {"5 USD", "CINCO DÓLARES ESTADOUNIDENSES"},
      {"USD5", "CINCO DÓLARES ESTADOUNIDENSES"},
      {"-5 USD", "NEGATIVO CINCO DÓLARES ESTADOUNIDENSES"},
      {"12,50 EUR", "DOCE EUROS CON CINCUENTA CÉNTIMOS"}}},
};

class CurrencyCodeWords : public sx_test::CutReadings {};

TEST_P(CurrencyCodeWords, ReadOneShotAndInEveryCut) {
  for (const ExpectedReading& r : GetParam().readings) sx_test::expect_read_in_every_cut(engine_, params_, r);
}

INSTANTIATE_TEST_SUITE_P(Languages, CurrencyCodeWords, ::testing::ValuesIn(kReadings),
                         sx_test::CutReadings::language_name);

}  // namespace
