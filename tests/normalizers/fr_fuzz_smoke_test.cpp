// A bounded run of the French fuzz target over deterministic mutations of
// French texts, so that every sanitised test run exercises it.
#include <gtest/gtest.h>

#include "normalizers/fuzz/fr_target.h"
#include "normalizers/fuzz/smoke.h"

namespace {

TEST(FrenchFuzzSmoke, MutatedTextsPassThrough) {
  sx_fuzz::smoke_run({"le 12 mars 2020 à 14h30, 21 maisons coûtent 12,50€.",
                      "1.234.567 Mme Dupont 10:30 p.m. 3/4 5 KM/H 1ERE -3E",
                      "No. 5, (555) 123-4567, HTTP://www.exemple.fr 12/05/2020 2020-05-12 5 pm"},
                     3000, sx_fuzz::french_normalizer);
}

}  // namespace
