// A bounded run of the English fuzz target over deterministic mutations of
// English texts, so that every sanitised test run exercises it. Longer runs
// use the libFuzzer program of the fuzz build (fuzz/CMakeLists.txt).
#include <gtest/gtest.h>

#include "normalizers/fuzz/en_target.h"
#include "normalizers/fuzz/smoke.h"

namespace {

TEST(EnglishFuzzSmoke, MutatedTextsPassThrough) {
  sx_fuzz::smoke_run({"Dr. Smith paid $3.50 on January 5, 2020 at 10:05 pm.",
                      "1,234,567 3-5 -7 3.14 500BC 1/2 25% 5km (555) 123-4567 the 3rd",
                      "St. John's Rd. www.example.com 12/25/2020 1990s £5.05 No. 7 -5° U.S.A."},
                     2000, sx_fuzz::english_normalizer);
}

}  // namespace
