// A bounded run of the Korean fuzz target's input path over deterministic
// mutations of Korean texts, so that every sanitised test run exercises it.
// Longer runs use the libFuzzer program of the shared fuzz build
// (tests/normalizers/fuzz/ko_normalizer_fuzz.cpp).
#include <gtest/gtest.h>

#include "normalizers/fuzz/normalizer_fuzz.h"

namespace {

TEST(KoreanFuzzSmoke, MutatedTextsPassThrough) {
  static sx_vesk_t* engine = sx_fuzz::open_model("ko", {});
  sx_fuzz::run_mutations({"사과 3개, 오후 3 pm 12000원. 1,234,567 10:30a.m. 7pm 3/4 1/2.5",
                          "$12.50 -$5.05 5 ₩ 5km/h 25°C 3000RPM abc.com (031) 010-1234-5678",
                          "2024-01-05 2024. 01. 05 0:30 am 24:60 스물세살 3개월 3~5 -12 3.14 %"},
                         3000, "-.,/:~$ 0123456789amp",
                         [](const uint8_t* data, size_t size) { sx_fuzz::run_input(engine, data, size); });
}

}  // namespace
