// A bounded run of the Korean fuzz target over deterministic mutations of
// Korean texts, so that every sanitised test run exercises it.
#include <gtest/gtest.h>

#include "normalizers/fuzz/ko_target.h"
#include "normalizers/fuzz/smoke.h"

namespace {

TEST(KoreanFuzzSmoke, MutatedTextsPassThrough) {
  sx_fuzz::smoke_run({"사과 3개, 오후 3 pm 12000원. 1,234,567 10:30a.m. 7pm 3/4 1/2.5",
                      "$12.50 -$5.05 5 ₩ 5km/h 25°C 3000RPM abc.com (031) 010-1234-5678",
                      "2024-01-05 2024. 01. 05 0:30 am 24:60 스물세살 3개월 3~5 -12 3.14 %"},
                     3000, sx_fuzz::korean_normalizer);
}

}  // namespace
