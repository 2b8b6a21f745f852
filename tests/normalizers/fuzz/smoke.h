// A bounded, deterministic stand-in for a fuzz run, for the sanitised test
// suite: each round takes one seed text, makes one to four random edits
// (a byte replaced, a number or punctuation character inserted, a few
// bytes removed) and hands the result to the target. Longer runs use the
// libFuzzer programs of the shared fuzz build.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <string>
#include <vector>

namespace sx_fuzz {

template <typename Target>
void smoke_run(const std::vector<std::string>& seeds, int rounds, Target target) {
  uint64_t state = 88172645463325252ull;
  auto next = [&state] {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return state;
  };
  static const char kInserted[] = "-.,/:'€ 0123456789";
  for (int round = 0; round < rounds; ++round) {
    std::string text = seeds[static_cast<size_t>(round) % seeds.size()];
    for (int e = 0, edits = 1 + (int)(next() % 4); e < edits && !text.empty(); ++e) {
      const size_t at = next() % text.size();
      switch (next() % 3) {
        case 0: text[at] = static_cast<char>(next()); break;
        case 1: text.insert(at, 1, kInserted[next() % (sizeof(kInserted) - 1)]); break;
        default: text.erase(at, 1 + next() % 3); break;
      }
    }
    target(reinterpret_cast<const uint8_t*>(text.data()), text.size());
  }
}

}  // namespace sx_fuzz
