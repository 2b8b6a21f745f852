// Helpers of the tests that draw numbers as a language writes them and
// compare the words a text reads as, word by word: the digits with a
// thousands mark, and the words of a reading split and joined again.
#ifndef SX_TESTS_STREAM_DRAWN_WORDS_H
#define SX_TESTS_STREAM_DRAWN_WORDS_H

#include <stdint.h>

#include <string>
#include <vector>

namespace sx_test {

// The digits of `value` with the language's thousands mark.
inline std::string grouped(uint64_t value, const char* group) {
  const std::string digits = std::to_string(value);
  std::string out;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += group;
    out += digits[i];
  }
  return out;
}

// The words of a reading, parted by spaces.
inline std::vector<std::string> split_words(const std::string& text) {
  std::vector<std::string> out;
  std::string word;
  for (const char c : text) {
    if (c == ' ') {
      if (!word.empty()) out.push_back(word);
      word.clear();
    } else {
      word += c;
    }
  }
  if (!word.empty()) out.push_back(word);
  return out;
}

inline std::string joined_words(const std::vector<std::string>& words) {
  std::string out;
  for (const std::string& w : words) out += (out.empty() ? "" : " ") + w;
  return out;
}

}  // namespace sx_test

#endif  // SX_TESTS_STREAM_DRAWN_WORDS_H
