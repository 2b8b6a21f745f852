// A bounded run of the German fuzz target over deterministic mutations of
// German texts, so that every sanitised test run exercises it. Longer runs
// use the libFuzzer program of the fuzz build (fuzz/CMakeLists.txt).
#include <gtest/gtest.h>

#include "normalizers/fuzz/de_target.h"
#include "normalizers/fuzz/smoke.h"

namespace {

TEST(GermanFuzzSmoke, MutatedTextsPassThrough) {
  sx_fuzz::smoke_run({"am 5. Mai 2020 kostet es 5,50€.", "1.234.567 z. B. 10:30 Uhr 3/4 5 KM/H",
                      "die 3. Woche, Pkw, HTTPS://www.beispiel.de Ä4 -5,05€ 2020-12-25"},
                     3000, sx_fuzz::german_normalizer);
}

}  // namespace
