// The normaliser case files: tests/normalizers/cases/<lang>.tsv, one file
// per language, each row text in, TAB, the spoken words out, and an optional
// third column naming what the row pins; a line "#nouns K WORD ..." gives
// the model's noun-class list K for the file. One test per language file runs
// every row through the language's normaliser (as the synthesis driver
// does) and reports each failing row with its line.
#include <gtest/gtest.h>

#include <dirent.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "normalizers/normalizer_harness.h"

namespace {

const std::string kCaseDir = std::string(SX_TEST_SOURCE_DIR) + "/normalizers/cases";

// The language codes that have a case file, sorted.
std::vector<std::string> case_languages() {
  std::vector<std::string> out;
  DIR* dir = opendir(kCaseDir.c_str());
  if (dir == nullptr) return out;
  while (const dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (name.size() == 6 && name.compare(2, 4, ".tsv") == 0) out.push_back(name.substr(0, 2));
  }
  closedir(dir);
  std::sort(out.begin(), out.end());
  return out;
}

// "\t", "\n" and "\\" in a field.
std::string unescape(const std::string& field) {
  std::string out;
  for (size_t i = 0; i < field.size(); ++i) {
    if (field[i] == '\\' && i + 1 < field.size()) {
      const char c = field[++i];
      out += c == 't' ? '\t' : c == 'n' ? '\n' : c;
    } else {
      out += field[i];
    }
  }
  return out;
}

struct Row {
  int line;
  std::string in, out, pins;
};

// A line "#nouns K WORD WORD ..." adds the words to the model's noun-class
// list K (0, 1 or 2) for the whole file.
bool read_nouns(const std::string& text, std::array<std::vector<std::string>, 3>& nouns) {
  std::istringstream in(text);
  std::string directive;
  int k = -1;
  if (!(in >> directive) || directive != "#nouns") return false;
  if (!(in >> k) || k < 0 || k > 2) return false;
  for (std::string word; in >> word;) nouns[k].push_back(word);
  return true;
}

std::vector<Row> read_cases(const std::string& path, std::array<std::vector<std::string>, 3>& nouns) {
  std::vector<Row> rows;
  std::ifstream file(path);
  std::string text;
  for (int line = 1; std::getline(file, text); ++line) {
    if (!text.empty() && text.back() == '\r') text.pop_back();
    if (read_nouns(text, nouns)) continue;
    if (text.empty() || text[0] == '#') continue;
    const size_t tab = text.find('\t');
    if (tab == std::string::npos) {
      ADD_FAILURE() << path << ":" << line << ": no TAB between the text and its words";
      continue;
    }
    const size_t tab2 = text.find('\t', tab + 1);
    Row row{line, unescape(text.substr(0, tab)),
            unescape(text.substr(tab + 1, tab2 == std::string::npos ? std::string::npos : tab2 - tab - 1)),
            tab2 == std::string::npos ? "" : text.substr(tab2 + 1)};
    rows.push_back(row);
  }
  return rows;
}

class CaseFile : public ::testing::TestWithParam<std::string> {};

TEST_P(CaseFile, EveryRowSpeaksAsWritten) {
  const std::string path = kCaseDir + "/" + GetParam() + ".tsv";
  sx_test_norm::LanguageHarness harness(GetParam().c_str());
  ASSERT_TRUE(harness.ok()) << GetParam() << " has no normaliser";
  std::array<std::vector<std::string>, 3> nouns;
  const std::vector<Row> rows = read_cases(path, nouns);
  harness.set_noun_lists(nouns);
  EXPECT_FALSE(rows.empty()) << path;
  for (const Row& row : rows) {
    EXPECT_EQ(harness.speak(row.in.c_str()), row.out)
        << path << ":" << row.line << ": " << row.in << (row.pins.empty() ? "" : "  [" + row.pins + "]");
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, CaseFile, ::testing::ValuesIn(case_languages()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
