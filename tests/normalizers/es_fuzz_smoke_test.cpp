// A bounded run of the Spanish fuzz target's input path (a generated Spanish
// model with noun-class lists) over its kept inputs and deterministic
// mutations of them, so that every sanitised test run exercises it. Longer
// runs use the libFuzzer program of the shared fuzz build (tests/fuzz).
#include <gtest/gtest.h>

#include <dirent.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "normalizers/fuzz/normalizer_fuzz.h"

namespace {

std::vector<std::string> kept_inputs() {
  const std::string dir = std::string(SX_TEST_SOURCE_DIR) + "/normalizers/fuzz/corpus/es";
  std::vector<std::string> out;
  DIR* d = opendir(dir.c_str());
  if (d == nullptr) return out;
  while (const dirent* entry = readdir(d)) {
    if (entry->d_name[0] == '.') continue;
    std::ifstream file(dir + "/" + entry->d_name, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    out.push_back(text.str());
  }
  closedir(d);
  return out;
}

TEST(SpanishFuzzSmoke, MutatedTextsPassThrough) {
  sx_vesk_t* engine = sx_fuzz::open_model(
      "es", {{{"CASA", "CASAS", "HORA"}, {"KILOGRAMO", "KILÓMETRO", "LIBRO"}, {"GENTE"}}});
  const std::vector<std::string> seeds = kept_inputs();
  ASSERT_FALSE(seeds.empty());
  uint64_t state = 88172645463325252ull;
  auto next = [&state] {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return state;
  };
  for (const std::string& seed : seeds) {
    sx_fuzz::run_input(engine, reinterpret_cast<const uint8_t*>(seed.data()), seed.size());
  }
  for (int round = 0; round < 3000; ++round) {
    std::string text = seeds[round % seeds.size()] + " " + seeds[next() % seeds.size()];
    for (int e = 0, edits = 1 + (int)(next() % 4); e < edits && !text.empty(); ++e) {
      const size_t at = next() % text.size();
      switch (next() % 3) {
        case 0: text[at] = static_cast<char>(next()); break;
        case 1: text.insert(at, 1, "-.,/:'€$¿ 0123456789"[next() % 20]); break;
        default: text.erase(at, 1 + next() % 3); break;
      }
    }
    sx_fuzz::run_input(engine, reinterpret_cast<const uint8_t*>(text.data()), text.size());
  }
  sx_vesk_delete(engine);
}

}  // namespace
