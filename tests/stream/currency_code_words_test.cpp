// A currency code is a code only in capitals: common words that share its
// letters ("ils", "ves", "Zar", "try") are read as words, after a number
// too, while amounts written with a code in capitals are read as money; a
// code that is also an acronym (CAD, PHP, COP) is money before a price and
// a word before a version; capital words that spell a scale letter and a
// code (BAUD, MARS) are words; a minus by a sign is no range word.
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
      {"12.50 EUR", "TWELVE EUROS AND FIFTY CENTS"},
      {"It costs CAD 30.", "IT COSTS THIRTY CANADIAN DOLLARS ."},
      {"Rooms are SEK 30 or PHP 1,500.", "ROOMS ARE THIRTY SWEDISH KRONOR OR ONE THOUSAND FIVE HUNDRED PHILIPPINE PESOS ."},
      {"Upgrade to PHP 8.2 now.", "UPGRADE TO PHP EIGHT POINT TWO NOW ."},
      {"COP28 opens today.", "C O P TWENTY EIGHT OPENS TODAY ."},
      {"Set it to 9600 BAUD.", "SET IT TO NINE THOUSAND SIX HUNDRED BAUD ."},
      {"It raised 3B USD.", "IT RAISED THREE BILLION UNITED STATES DOLLARS ."},
      {"It costs €-5 or -$ 10.", "IT COSTS NEGATIVE FIVE EUROS OR NEGATIVE TEN DOLLARS ."}}},
    {"de",
     {{"Der Zar kam.", "DER ZAR KAM ."},
      {"Sek", "SEK"},
      {"cad", "CAD"},
      {"5usd", "FÜNF U S D"},
      {"Ich mag php.", "ICH MAG PHP ."},
      {"5 USD", "FÜNF US-DOLLAR"},
      {"USD5", "FÜNF US-DOLLAR"},
      {"-5 USD", "MINUS FÜNF US-DOLLAR"},
      {"12,50 EUR", "ZWÖLF EURO UND FÜNFZIG CENT"},
      {"Wir zahlten HUF 1000 pro Nacht.", "WIR ZAHLTEN EINTAUSEND UNGARISCHE FORINT PRO NACHT ."},
      {"Es kostet €-5.", "ES KOSTET MINUS FÜNF EURO ."}}},
    {"fr",
     {{"Ils sont là.", "ILS SONT LÀ ."},
      {"Elles et ils partent.", "ELLES ET ILS PARTENT ."},
      {"Il aime php.", "IL AIME PHP ."},
      {"5 USD", "CINQ DOLLARS AMÉRICAINS"},
      {"USD5", "CINQ DOLLARS AMÉRICAINS"},
      {"-5 USD", "MOINS CINQ DOLLARS AMÉRICAINS"},
      {"12,50 EUR", "DOUZE EUROS AVEC CINQUANTE CENTS"},
      {"Le 3 MARS 2024.", "LE TROIS MARS DEUX MILLE VINGT QUATRE ."},
      {"Ça coûte €-5.", "ÇA COÛTE MOINS CINQ EUROS ."}}},
    {"es",
     {{"¿Lo ves ahora?", "¿ LO VES AHORA ?"},
      {"Tú ves la casa.", "TÚ VES LA CASA ."},
      {"El zar ruso.", "EL ZAR RUSO ."},
      {"A las 3 ves la tele.", "A LAS TRES VES LA TELE ."},
      {"Usa php.", "USA PHP ."},
      {"5 USD", "CINCO DÓLARES ESTADOUNIDENSES"},
      {"USD5", "CINCO DÓLARES ESTADOUNIDENSES"},
      {"-5 USD", "NEGATIVO CINCO DÓLARES ESTADOUNIDENSES"},
      {"12,50 EUR", "DOCE EUROS CON CINCUENTA CÉNTIMOS"},
      {"Son COP 5000 por persona.", "SON CINCO MIL PESOS COLOMBIANOS POR PERSONA ."},
      {"Cuesta €-5.", "CUESTA NEGATIVO CINCO EUROS ."}}},
};

class CurrencyCodeWords : public sx_test::CutReadings {};

TEST_P(CurrencyCodeWords, ReadOneShotAndInEveryCut) {
  for (const ExpectedReading& r : GetParam().readings) sx_test::expect_read_in_every_cut(engine_, params_, r);
}

INSTANTIATE_TEST_SUITE_P(Languages, CurrencyCodeWords, ::testing::ValuesIn(kReadings),
                         sx_test::CutReadings::language_name);

}  // namespace
