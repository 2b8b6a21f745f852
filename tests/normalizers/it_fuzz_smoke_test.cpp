// A bounded run of the Italian fuzz target over deterministic mutations of
// Italian texts, so that every sanitised test run exercises it.
#include <gtest/gtest.h>

#include "normalizers/fuzz/it_target.h"
#include "normalizers/fuzz/smoke.h"

namespace {

TEST(ItalianFuzzSmoke, MutatedTextsPassThrough) {
  sx_fuzz::smoke_run({"1 ora e 1 zaino costano 1,50€ il 12/03/2020 alle 10:30.",
                      "Dott. Rossi: (055) 123-4567, 1.000.000 di km/h, 3° e 3ª, 1/2 e 3/-4",
                      "È1 città2 www.sito.it 50% -5€ €5,50 2020-03-12 A. 5km -1° gennaio 5 2020"},
                     3000, sx_fuzz::italian_normalizer);
}

}  // namespace
