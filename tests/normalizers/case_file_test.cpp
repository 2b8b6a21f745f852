// The normaliser case files: tests/normalizers/cases/<lang>.tsv, one file
// per language, each row text in, TAB, the spoken words out, and an optional
// third column naming what the row pins. One test per language file runs
// every row through the language's normaliser (as the synthesis driver
// does) and reports each failing row with its line.
#include <gtest/gtest.h>

#include <dirent.h>

#include <algorithm>
#include <fstream>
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

std::vector<Row> read_cases(const std::string& path) {
  std::vector<Row> rows;
  std::ifstream file(path);
  std::string text;
  for (int line = 1; std::getline(file, text); ++line) {
    if (!text.empty() && text.back() == '\r') text.pop_back();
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
  const std::vector<Row> rows = read_cases(path);
  EXPECT_FALSE(rows.empty()) << path;
  for (const Row& row : rows) {
    EXPECT_EQ(harness.speak(row.in.c_str()), row.out)
        << path << ":" << row.line << ": " << row.in << (row.pins.empty() ? "" : "  [" + row.pins + "]");
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, CaseFile, ::testing::ValuesIn(case_languages()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
