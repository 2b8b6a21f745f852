// A bounded run of the fuzz targets over deterministic mutations of valid
// inputs, so that every sanitised test run exercises them. Longer runs use
// the libFuzzer programs of the fuzz build (fuzz/CMakeLists.txt).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fuzz/targets.h"
#include "modelwriter/model.h"

namespace {

class Mutator {
 public:
  explicit Mutator(uint64_t seed) : state_(seed) {}
  uint64_t next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 7;
    state_ ^= state_ << 17;
    return state_;
  }
  size_t below(size_t n) { return n == 0 ? 0 : static_cast<size_t>(next() % n); }

  // One to four edits inside [first, last): flipped bytes, extreme 32-bit
  // values, or a cut at the end.
  std::vector<uint8_t> mutate(std::vector<uint8_t> bytes, size_t first, size_t last) {
    const size_t edits = 1 + below(4);
    for (size_t e = 0; e < edits && first < last && last <= bytes.size(); ++e) {
      const size_t at = first + below(last - first);
      switch (below(4)) {
        case 0: bytes[at] ^= static_cast<uint8_t>(1u << below(8)); break;
        case 1: bytes[at] = static_cast<uint8_t>(next()); break;
        case 2: {
          static const uint32_t extremes[] = {0u, 1u, 0x7fffffffu, 0x80000000u, 0xffffffffu, 0xffffu};
          const uint32_t v = extremes[below(6)];
          for (size_t i = 0; i < 4 && at + i < bytes.size(); ++i) bytes[at + i] = static_cast<uint8_t>(v >> (8 * i));
          break;
        }
        default: bytes.resize(at); last = std::min(last, bytes.size()); break;
      }
    }
    return bytes;
  }

 private:
  uint64_t state_;
};

TEST(JaFuzzSmoke, AnalyzerData) {
  sx_model::AnalyzerLayout layout;
  const std::vector<uint8_t> valid = sx_model::analyzer_data(sx_model::analyzer_ja_spec(), &layout).data();
  ASSERT_TRUE(sx_fuzz::analyzer_data(valid.data(), valid.size()));
  // Each part gets its share of edits: settings, unknown-word dictionary,
  // character properties (mostly its header), system dictionary, matrix.
  const size_t parts[][2] = {{layout.settings, layout.unknown}, {layout.unknown, layout.chars},
                             {layout.chars, layout.chars + 4096}, {layout.system, layout.connector},
                             {layout.connector, layout.end}};
  Mutator m(1);
  for (int i = 0; i < 300; ++i) {
    const auto& part = parts[i % 5];
    const std::vector<uint8_t> bytes = m.mutate(valid, part[0], part[1]);
    sx_fuzz::analyzer_data(bytes.data(), bytes.size());
  }
}

TEST(JaFuzzSmoke, Formats) {
  // Pieces that make directives, escapes and their cut-short forms.
  static const char* const pieces[] = {"%m", "%M", "%S", "%L", "%H", "%h", "%t", "%s", "%c", "%P", "%f[", "%F",
                                       "%p", "%pp", "%ppi", "%ppc", "%ppP", "%ph", "%phl", "%pC", "%pn", "%ps",
                                       "%pS", "%pe", "%", "\\", "\\n", "\\q", "[", "]", ",", "*", "0", "8", "63",
                                       "99999999999999999999", "x", "\"", "%%"};
  const size_t count = sizeof pieces / sizeof pieces[0];
  static const char* const types[] = {"", "", "", "wakati", "dump", "em", "none", "t"};
  static const char* const sentences[] = {"", "東京都に  猫パソコン", "abc  ", "今日は雨"};
  Mutator m(7);
  int accepted = 0;
  for (int i = 0; i < 2000; ++i) {
    std::string input = types[m.below(8)];
    for (int f = 0; f < 5; ++f) {
      input += '\0';
      const size_t n = m.below(6);
      for (size_t k = 0; k < n; ++k) input += pieces[m.below(count)];
    }
    input += '\0';
    input += sentences[m.below(4)];
    input += '\0';
    input += static_cast<char>(m.below(128));
    accepted += sx_fuzz::formats(reinterpret_cast<const uint8_t*>(input.data()), input.size());
  }
  EXPECT_GT(accepted, 1000);  // most settings open a writer
}

TEST(JaFuzzSmoke, ModelFile) {
  // An English model opens today; the Japanese one carries the analyser
  // data behind the same sections and opens once the engine builds the
  // Japanese front end.
  const std::vector<uint8_t> en = sx_model::build_model(sx_model::make_spec("en")).data();
  ASSERT_TRUE(sx_fuzz::model_file(en.data(), en.size()));
  const std::vector<uint8_t> ja = sx_model::build_model(sx_model::make_spec("ja")).data();
  sx_fuzz::model_file(ja.data(), ja.size());
  const size_t analyser = ja.size() - sx_model::analyzer_data(sx_model::analyzer_ja_spec()).size();
  // Edits go to the section headers at the front, to the rest of the file
  // and to the analyser data at the end.
  Mutator m(3);
  for (int i = 0; i < 60; ++i) {
    const std::vector<uint8_t>& valid = i % 3 == 2 ? ja : en;
    const size_t first = i % 3 == 0 ? 0 : i % 3 == 1 ? 512 : analyser;
    const size_t last = i % 3 == 0 ? 512 : valid.size();
    const std::vector<uint8_t> bytes = m.mutate(valid, std::min(first, valid.size()), std::min(last, valid.size()));
    sx_fuzz::model_file(bytes.data(), bytes.size());
  }
}

}  // namespace
