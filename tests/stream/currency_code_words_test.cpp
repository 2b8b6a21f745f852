// A currency code is a code only in capitals: common words that share its
// letters ("ils", "ves", "Zar", "try") are read as words, after a number
// too, while amounts written with a code in capitals are read as money.
// Each text is said one-shot and streamed in every usual cut.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "stream/stream_words.h"
#include "support/error_stack.h"
#include "support/generated_engine.h"
#include "sx_vesk.h"

namespace {

struct Reading {
  const char* text;
  const char* spoken;  // the words handed to the phonemiser, joined by spaces
};

struct LanguageReadings {
  const char* language;
  std::vector<Reading> readings;
};

const LanguageReadings kReadings[] = {
    {"en",
     {{"Give it 1 try.", "GIVE IT ONE TRY ."},
      {"We need 3 cop cars.", "WE NEED THREE COP CARS ."},
      {"5usd", "FIVE U S D"},
      {"5 USD", "FIVE UNITED STATES DOLLARS"},
      {"1 TRY", "ONE TURKISH LIRA"},
      {"USD5", "FIVE UNITED STATES DOLLARS"},
      {"-5 USD", "NEGATIVE FIVE UNITED STATES DOLLARS"},
      {"12.50 EUR", "TWELVE POINT FIVE ZERO EUROS"}}},
    {"de",
     {{"Der Zar kam.", "DER ZAR KAM ."},
      {"Sek", "SEK"},
      {"cad", "CAD"},
      {"5usd", "FÜNF U S D"},
      {"Ich mag php.", "ICH MAG PHP ."},
      {"5 USD", "FÜNF US-DOLLAR"},
      {"USD5", "FÜNF US-DOLLAR"},
      {"-5 USD", "MINUS FÜNF US-DOLLAR"},
      {"12,50 EUR", "ZWÖLF KOMMA FÜNF NULL EURO"}}},
    {"fr",
     {{"Ils sont là.", "ILS SONT LÀ ."},
      {"Elles et ils partent.", "ELLES ET ILS PARTENT ."},
      {"Il aime php.", "IL AIME PHP ."},
      {"5 USD", "CINQ DOLLARS AMÉRICAINS"},
      {"USD5", "CINQ DOLLARS AMÉRICAINS"},
      {"-5 USD", "MOINS CINQ DOLLARS AMÉRICAINS"},
      {"12,50 EUR", "DOUZE VIRGULE CINQUANTE EUROS"}}},
    {"es",
     {{"¿Lo ves ahora?", "¿ LO VES AHORA ?"},
      {"Tú ves la casa.", "TÚ VES LA CASA ."},
      {"El zar ruso.", "EL ZAR RUSO ."},
      {"A las 3 ves la tele.", "A LAS TRES VES LA TELE ."},
      {"Usa php.", "USA PHP ."},
      {"5 USD", "CINCO DÓLARES ESTADOUNIDENSES"},
      {"USD5", "CINCO DÓLARES ESTADOUNIDENSES"},
      {"-5 USD", "NEGATIVO CINCO DÓLARES ESTADOUNIDENSES"},
      {"12,50 EUR", "DOCE COMA CINCUENTA EUROS"}}},
};

class CurrencyCodeWords : public ::testing::TestWithParam<LanguageReadings> {
 protected:
  void SetUp() override {
    engine_ = sx_test::generated_engine(GetParam().language);
    ASSERT_NE(engine_, nullptr) << ::testing::PrintToString(sx_test::take_error_messages());
    ASSERT_EQ(sx_vesk_synthesize_params_init(&params_), SX_STATUS_SUCCESS);
    ASSERT_EQ(sx_vesk_synthesize_params_set_random_state(params_, 5), SX_STATUS_SUCCESS);
  }
  void TearDown() override {
    sx_vesk_synthesize_params_delete(params_);
    sx_vesk_delete(engine_);
  }

  sx_vesk_t* engine_ = nullptr;
  sx_vesk_synthesize_params_t* params_ = nullptr;
};

TEST_P(CurrencyCodeWords, ReadOneShotAndInEveryCut) {
  for (const Reading& r : GetParam().readings) {
    sx_test::Words whole;
    ASSERT_TRUE(sx_test::one_shot_words(engine_, params_, r.text, &whole))
        << r.text << ": " << ::testing::PrintToString(sx_test::take_error_messages());
    EXPECT_EQ(sx_test::joined(whole, " "), r.spoken) << "one-shot " << r.text;
    int wrong = 0;
    for (const sx_test::Cut& cut : sx_test::usual_cuts(r.text)) {
      int failed = 0;
      const sx_test::Words streamed = sx_test::streamed_words(engine_, params_, cut.pieces, &failed);
      EXPECT_EQ(failed, 0) << r.text << " (" << cut.name << ")";
      if (sx_test::joined(streamed, " ") != r.spoken && ++wrong <= 3) {
        ADD_FAILURE() << "\"" << sx_test::joined(cut.pieces, "\" + \"") << "\" (" << cut.name
                      << ") reads " << sx_test::joined(streamed, " ");
      }
    }
    EXPECT_EQ(wrong, 0) << r.text << ": cuts read otherwise";
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, CurrencyCodeWords, ::testing::ValuesIn(kReadings),
                         [](const ::testing::TestParamInfo<LanguageReadings>& info) {
                           return std::string(info.param.language);
                         });

}  // namespace
