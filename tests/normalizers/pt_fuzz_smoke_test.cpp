// A bounded run of the Portuguese fuzz target over deterministic mutations of
// its kept inputs (fuzz/corpus/pt), so that every sanitised test run
// exercises it.
#include <gtest/gtest.h>

#include <dirent.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "normalizers/fuzz/pt_target.h"
#include "normalizers/fuzz/smoke.h"

namespace {

std::vector<std::string> kept_inputs(const std::string& dir) {
  std::vector<std::string> names;
  if (DIR* d = opendir(dir.c_str())) {
    while (const dirent* entry = readdir(d)) {
      if (entry->d_name[0] != '.') names.push_back(entry->d_name);
    }
    closedir(d);
  }
  std::sort(names.begin(), names.end());
  std::vector<std::string> inputs;
  for (const std::string& name : names) {
    std::ifstream file(dir + "/" + name, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    inputs.push_back(text.str());
  }
  return inputs;
}

TEST(PortugueseFuzzSmoke, MutatedTextsPassThrough) {
  const std::vector<std::string> seeds =
      kept_inputs(std::string(SX_TEST_SOURCE_DIR) + "/normalizers/fuzz/corpus/pt");
  ASSERT_FALSE(seeds.empty());
  sx_fuzz::smoke_run(seeds, 3000, sx_fuzz::portuguese_normalizer);
}

}  // namespace
