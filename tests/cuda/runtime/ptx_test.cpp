// The device-code modules as nvcc compiled them (their PTX): every module
// carries the three constant tables byte for byte equal to the host tables,
// and the kernel entries of its operator (template instances by their
// mangled names). Runs where the build had a CUDA toolkit.
#include <gtest/gtest.h>
#include <stdint.h>
#include <string.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "dru/fixed_point.h"

#ifndef SX_TEST_PTX_FILES
// Lets the file build without a toolkit: the list of modules is then empty and the test skips.
#define SX_TEST_PTX_FILES ""
#endif

namespace {

// Module file stem -> its kernel entries.
const std::map<std::string, std::set<std::string>> kEntries = {
    {"add_f32", {"taabe236"}},
    {"add_i16", {"taabe5", "taabe37"}},
    {"add_row_f32", {"taabe40"}},
    {"add_bias_i32", {"taabe85"}},
    {"add_scalar_f32", {"taabe71"}},
    {"attention_f32", {"taabe191", "taabe72", "taabe17"}},
    {"concat_f32", {"taabe156", "taabe100"}},
    {"depthwise_conv1d_i8",
     {"_Z7taabe93ILi1EEviiPiPKaPKs", "_Z7taabe93ILi3EEviiPiPKaPKs", "_Z7taabe93ILi5EEviiPiPKaPKs",
      "_Z7taabe93ILi7EEviiPiPKaPKs", "_Z7taabe93ILi9EEviiPiPKaPKs", "taabe32"}},
    {"conv1d_i8", {"taabe247", "taabe97"}},
    {"depthwise_conv_transpose1d_i8", {"taabe136"}},
    {"i32_to_f32", {"taabe174"}},
    {"i8_to_f32", {"taabe25"}},
    {"f32_to_i16", {"taabe246"}},
    {"i32_to_i16", {"taabe160"}},
    {"scalar_div_f32", {"taabe270"}},
    {"linear_add_i16", {"taabe238", "taabe243"}},
    {"linear_i16", {"taabe126", "taabe144"}},
    {"exp_f32", {"taabe233"}},
    {"reverse_rows", {"taabe235"}},
    {"gelu_f32", {"taabe194"}},
    {"gelu_i16", {"taabe257"}},
    {"layer_norm_f32", {"taabe111"}},
    {"lstm_i16", {"taabe218"}},
    {"copy", {}},
    {"zero", {}},
    {"mul_f32", {"taabe147"}},
    {"mul_row_f32", {"taabe36"}},
    {"mul_scalar_f32", {"taabe261"}},
    {"quantize_rows_i16", {"taabe65"}},
    {"relu_f32", {"taabe232"}},
    {"sigmoid_f32", {"taabe170"}},
    {"softmax_i16", {"taabe27", "taabe24"}},
    {"sub_f32", {"taabe99"}},
    {"normalize_i16", {"taabe132"}},
    {"scalar_sub_f32", {"taabe140"}},
    {"row_sum_f32", {"taabe122"}},
    {"tanh_f32", {"taabe172"}},
    {"transpose_i8", {"taabe18"}},
    {"compatibility_test", {"_Z25compatibility_test_kernelv"}},
};

// Splits the colon-separated list and drops empty pieces, so an empty definition gives no files
// instead of one nameless path.
std::vector<std::string> ptx_files() {
  std::vector<std::string> files;
  std::stringstream all(SX_TEST_PTX_FILES);
  for (std::string path; std::getline(all, path, ':');) {
    if (!path.empty()) files.push_back(path);
  }
  return files;
}

std::string stem_of(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  // Without a slash the whole path is the name. The cut is at the first dot, so any chain of
  // extensions goes: dir/add_f32.x.ptx gives add_f32.
  std::string name = path.substr(slash == std::string::npos ? 0 : slash + 1);
  return name.substr(0, name.find('.'));
}

// The bytes of `.const ... .b8 NAME[size] = {...};`, zeros omitted at the
// end of the initialiser included; empty when the module has no such table.
std::vector<uint8_t> const_table(const std::string& ptx, const std::string& name) {
  // The leading space and the bracket keep a longer name that merely contains this one from
  // matching.
  const size_t at = ptx.find(" " + name + "[");
  if (at == std::string::npos || ptx.rfind(".const", at) == std::string::npos) return {};
  // The match must lie on a line that begins with .const, so a mere use of the table elsewhere is
  // not taken for its definition. On the first line rfind gives npos, and adding 1 wraps to 0.
  const size_t line_start = ptx.rfind('\n', at) + 1;
  if (ptx.compare(line_start, 6, ".const") != 0) return {};
  // Skips the space, the name and the bracket; stoul then stops at the closing bracket.
  const size_t size = std::stoul(ptx.substr(at + name.size() + 2));
  // Starting from zeros supplies the values that an initialiser leaves out at its end.
  std::vector<uint8_t> bytes(size, 0);
  const size_t open = ptx.find('{', at), close = ptx.find('}', at), end = ptx.find(';', at);
  // A brace after the semicolon belongs to some later declaration, so a table without an
  // initialiser stays all zero.
  if (open != std::string::npos && open < end) {
    std::stringstream values(ptx.substr(open + 1, close - open - 1));
    size_t i = 0;
    for (std::string value; std::getline(values, value, ',');) {
      // Surplus values are dropped instead of being written past the end. stoul skips the blanks
      // and line breaks before a number.
      if (i < size) bytes[i++] = (uint8_t)std::stoul(value);
    }
  }
  return bytes;
}

std::set<std::string> entries(const std::string& ptx) {
  std::set<std::string> names;
  const std::string mark = ".entry ";
  for (size_t at = ptx.find(mark); at != std::string::npos; at = ptx.find(mark, at + 1)) {
    const size_t begin = at + mark.size();
    // The name ends at a parenthesis, a space or a line break, whichever comes first.
    names.insert(ptx.substr(begin, ptx.find_first_of("( \n", begin) - begin));
  }
  return names;
}

// Taking the array by reference keeps its length, so sizeof covers the whole table and not a
// pointer. The copy is in the host's byte order, to match the byte list in the PTX.
template <typename T, size_t N>
std::vector<uint8_t> host_bytes(const T (&table)[N]) {
  std::vector<uint8_t> bytes(sizeof table);
  memcpy(bytes.data(), table, sizeof table);
  return bytes;
}

TEST(Ptx, EveryModuleCarriesTheHostTablesAndItsKernels) {
  if (!SX_TEST_WITH_CUDA) GTEST_SKIP() << "built without a CUDA toolkit (no nvcc found at configure time)";
  const std::vector<std::string> files = ptx_files();
  // One file for each entry of kEntries, so a new module needs both this number and the map
  // changed.
  ASSERT_EQ(files.size(), 39u);
  std::set<std::string> stems;
  for (const std::string& path : files) {
    const std::string stem = stem_of(path);
    SCOPED_TRACE(stem);
    stems.insert(stem);
    std::ifstream in(path);
    ASSERT_TRUE(in.good()) << path;
    std::stringstream text;
    text << in.rdbuf();
    const std::string ptx = text.str();
    EXPECT_NE(ptx.find(".address_size 64"), std::string::npos);
    // A module without the table gives an empty vector, which differs from the host bytes and
    // fails here.
    EXPECT_EQ(const_table(ptx, "SX_SIGMOID_TABLE"), host_bytes(SX_SIGMOID_TABLE));
    EXPECT_EQ(const_table(ptx, "SX_EXP_MSB_TABLE"), host_bytes(SX_EXP_MSB_TABLE));
    EXPECT_EQ(const_table(ptx, "SX_EXP_LSB_TABLE"), host_bytes(SX_EXP_LSB_TABLE));
    // Stops at an unknown module, for which at() below would throw.
    ASSERT_EQ(kEntries.count(stem), 1u);
    // The sets must be equal, so an extra kernel fails just as a missing one does; copy and zero
    // must have none.
    EXPECT_EQ(entries(ptx), kEntries.at(stem));
  }
  // Every stem is known by now, so this shows that no module came twice in place of another.
  EXPECT_EQ(stems.size(), kEntries.size());
}

}  // namespace
