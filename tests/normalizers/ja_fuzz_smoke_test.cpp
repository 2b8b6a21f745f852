// A bounded run of the Japanese fuzz target over deterministic mutations of
// Japanese texts, so that every sanitised test run exercises it.
#include <gtest/gtest.h>

#include "normalizers/fuzz/ja_target.h"
#include "normalizers/fuzz/smoke.h"

namespace {

TEST(JapaneseFuzzSmoke, MutatedTextsPassThrough) {
  sx_fuzz::smoke_run({"私は猫です。1,234,567 10:30a.m. 7pm 3/4 50%です 2024年4月20日",
                      "$12.50 -$5.05 5 $ -$ 5km/h 25°C 5 MPH example.com (045) 1234-5678 Mr. Ph.D.",
                      "2024/01/15 2024/ 01/ 15 2024/00/15 0:30 am 24:60 東京都に行く 3~5 -12 3.14 %（）"},
                     3000, sx_fuzz::japanese_normalizer);
}

}  // namespace
