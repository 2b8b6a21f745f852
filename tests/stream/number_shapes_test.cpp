// Everyday number shapes read whole, one-shot and streamed in every usual
// cut: French thousands parted by spaces (also glued to a closing mark, or
// to a price's sign and a slash) and a unit before a sentence-end dot,
// German and Italian clock times written with a dot, alone and in ranges,
// stepped runs of three-digit numbers and telephone groups that are no
// thousands; and their counterparts keep their readings (M. before a name,
// a dotted number that is no time).
#include <gtest/gtest.h>

#include <vector>

#include "stream/cut_readings.h"

namespace {

using sx_test::ExpectedReading;

const sx_test::LanguageReadings kReadings[] = {
    {"fr",
     {{"1 000 personnes", "MILLE PERSONNES"},
      {"Il a 2 500 euros.", "IL A DEUX MILLE CINQ CENTS EUROS ."},
      {"12 345 habitants", "DOUZE MILLE TROIS CENT QUARANTE CINQ HABITANTS"},
      {"12 345,67 €", nullptr},
      {"(1 234 567)", ", UN MILLION DEUX CENT TRENTE QUATRE MILLE CINQ CENT SOIXANTE SEPT ,"},
      {"Il gagne 2 500€/mois.", "IL GAGNE DEUX MILLE CINQ CENTS EUROS PAR MOIS ."},
      {"[1 000] personnes", "CROCHET OUVRANT MILLE CROCHET FERMANT PERSONNES"},
      {"Il y a 3 000 000 000 d'habitants.", "IL Y A TROIS MILLIARDS D'HABITANTS ."},
      {"J'ai couru 5 m.", "J'AI COURU CINQ MÈTRES ."},
      {"J'ai couru 5 km.", "J'AI COURU CINQ KILOMÈTRES ."},
      {"M. Dupont est là.", "MONSIEUR DUPONT EST LÀ ."}}},
    {"de",
     {{"Um 14.30 Uhr.", "UM VIERZEHN UHR DREISSIG ."},
      {"Um 9.05 Uhr", "UM NEUN UHR FÜNF"},
      {"Es kostet 14.30 Euro.", "ES KOSTET VIERZEHN PUNKT DREISSIG EURO ."},
      {"Öffnungszeiten: 9.00–18.00 Uhr.", "ÖFFNUNGSZEITEN : NEUN UHR BIS ACHTZEHN UHR ."},
      {"Die Zimmer 101 102 103 sind frei.", "DIE ZIMMER EINHUNDERTEINS EINHUNDERTZWEI EINHUNDERTDREI SIND FREI ."},
      {"Es kostet 250 000 000 Euro.", "ES KOSTET ZWEIHUNDERTFÜNFZIG MILLIONEN EURO ."}}},
    {"it",
     {{"Alle 14.30 arriva.", "ALLE QUATTORDICI E TRENTA ARRIVA ."},
      {"Alle ore 14.30 arriva.", "ALLE ORE QUATTORDICI E TRENTA ARRIVA ."},
      {"Costa 14.30 euro.", "COSTA QUATTORDICI PUNTO TRENTA EURO ."},
      {"Orario: 9.30-13.00.", "ORARIO : NOVE E TRENTA A TREDICI ."},
      {"Numero verde 800 123 456.", "NUMERO VERDE OTTOCENTO CENTOVENTITRÉ QUATTROCENTOCINQUANTASEI ."}}},
    {"es",
     {{"Llama al 91 123 45 67.", "LLAMA AL NOVENTA Y UNO CIENTO VEINTITRÉS CUARENTA Y CINCO SESENTA Y SIETE ."},
      {"Las salas 101 102 103 están libres.", "LAS SALAS CIENTO UNO CIENTO DOS CIENTO TRES ESTÁN LIBRES ."}}},
    {"pt",
     {{"Ligue para 210 123 456.",
       "LIGUE PARA DUZENTOS E DEZ CENTO E VINTE E TRÊS QUATROCENTOS E CINQUENTA E SEIS ."}}},
};

class NumberShapes : public sx_test::CutReadings {};

TEST_P(NumberShapes, ReadOneShotAndInEveryCut) {
  for (const ExpectedReading& r : GetParam().readings) sx_test::expect_read_in_every_cut(engine_, params_, r);
}

INSTANTIATE_TEST_SUITE_P(Languages, NumberShapes, ::testing::ValuesIn(kReadings),
                         sx_test::CutReadings::language_name);

}  // namespace
