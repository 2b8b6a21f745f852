// A bounded run of the Italian fuzz target's input path over deterministic
// mutations of Italian texts, so that every sanitised test run exercises it.
// Longer runs use the libFuzzer program of the shared fuzz build
// (tests/normalizers/fuzz/it_normalizer_fuzz.cpp).
#include <gtest/gtest.h>

#include "normalizers/fuzz/normalizer_fuzz.h"

namespace {

TEST(ItalianFuzzSmoke, MutatedTextsPassThrough) {
  sx_vesk_t* engine = sx_fuzz::open_model(
      "it", {{{"CASA", "CASAS", "ORA"}, {"LIBRO", "STUDENTE", "ZAINO"}, {"GENTE"}}});
  sx_fuzz::run_mutations({"1 ora e 1 zaino costano 1,50€ il 12/03/2020 alle 10:30.",
                          "Dott. Rossi: (055) 123-4567, 1.000.000 di km/h, 3° e 3ª, 1/2 e 3/-4",
                          "È1 città2 www.sito.it 50% -5€ €5,50 2020-03-12 A. 5km -1° gennaio 5 2020"},
                         "-.,/:'€°ª 0123456789", 3000,
                         [engine](const uint8_t* data, size_t size) { sx_fuzz::run_input(engine, data, size); });
  sx_vesk_delete(engine);
}

}  // namespace
