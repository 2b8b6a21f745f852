// A bounded run of the German fuzz target over deterministic mutations of
// German texts, so that every sanitised test run exercises it. Longer runs
// use the libFuzzer program of the shared fuzz build (tests/fuzz).
#include <gtest/gtest.h>

#include <string>

#include "normalizers/fuzz/de_target.h"

namespace {

TEST(GermanFuzzSmoke, MutatedTextsPassThrough) {
  const char* const seeds[] = {"am 5. Mai 2020 kostet es 5,50€.", "1.234.567 z. B. 10:30 Uhr 3/4 5 KM/H",
                               "die 3. Woche, Pkw, HTTPS://www.beispiel.de Ä4 -5,05€ 2020-12-25"};
  uint64_t state = 88172645463325252ull;
  auto next = [&state] {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return state;
  };
  for (int round = 0; round < 3000; ++round) {
    std::string text = seeds[round % 3];
    for (int e = 0, edits = 1 + (int)(next() % 4); e < edits && !text.empty(); ++e) {
      const size_t at = next() % text.size();
      switch (next() % 3) {
        case 0: text[at] = static_cast<char>(next()); break;
        case 1: text.insert(at, 1, "-.,/:'€ 0123456789"[next() % 18]); break;
        default: text.erase(at, 1 + next() % 3); break;
      }
    }
    sx_fuzz::german_normalizer(reinterpret_cast<const uint8_t*>(text.data()), text.size());
  }
}

}  // namespace
