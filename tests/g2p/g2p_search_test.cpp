#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "phonemizer/g2p_search.h"

namespace {

TEST(G2pLog10, TableFollowsItsRule) {
  for (int i = 0; i < SX_VESK_G2P_LOG10_TABLE_SIZE; ++i) {
    const double exact = 1024.0 * std::log10((512.0 + i) / 2048.0);
    EXPECT_EQ(sx_vesk_g2p_log10_table[i], static_cast<int>(std::lround(exact))) << i;
  }
  EXPECT_EQ(sx_vesk_g2p_log10_table[0], -617);
  EXPECT_EQ(sx_vesk_g2p_log10_table[512], -308);
}

TEST(G2pLog10, Q31ToQ10) {
  const struct {
    int32_t v;
    int16_t expected;
  } cases[] = {
      {0, -32768},           {-5, -32768},         {2147483647, 0},
      {1073741824, -309},    {1, -9549},           {536870912, -617},
      {214748365, -1024},  // about 0.1: one decade down
  };
  for (const auto& c : cases) EXPECT_EQ(sx_vesk_g2p_log10_q10(c.v), c.expected) << c.v;
}

// A table of per-row costs, written as Q10 log10 values (0 = certain,
// -1024 = one decade less likely). Rows are time steps, columns classes.
using Table = std::vector<std::vector<int16_t>>;
constexpr int16_t kNever = -32768;

std::vector<int16_t> flatten(const Table& table) {
  std::vector<int16_t> flat;
  for (const auto& row : table) flat.insert(flat.end(), row.begin(), row.end());
  return flat;
}

// A table in which one path is certain and every other class never happens.
Table certain_path(const std::vector<int>& labels, int classes) {
  Table table;
  for (int label : labels) {
    std::vector<int16_t> row(classes, kNever);
    row[label] = 0;
    table.push_back(row);
  }
  return table;
}

std::vector<int32_t> decode(const Table& table, const char* const* names = nullptr) {
  const std::vector<int16_t> lp = flatten(table);
  int32_t* labels = nullptr;
  int32_t count = -1;
  const sx_status_t status = sx_vesk_g2p_beam_decode(
      lp.data(), static_cast<int32_t>(table.size()), static_cast<int32_t>(table[0].size()), names,
      &labels, &count);
  EXPECT_EQ(status, SX_STATUS_SUCCESS);
  std::vector<int32_t> result(labels, labels + (status == SX_STATUS_SUCCESS ? count : 0));
  free(labels);
  return result;
}

TEST(G2pBeam, ChoosesCollapsedSequences) {
  const char* const same_names[] = {"x", "x"};
  const struct {
    const char* what;
    Table table;
    const char* const* names;
    std::vector<int32_t> expected;
  } cases[] = {
      {"repeats merge unless a blank separates them",
       certain_path({3, 3, 0, 3, 5, 5}, 6), nullptr, {3, 3, 5}},
      {"leading and trailing blanks drop", certain_path({0, 0, 2, 0}, 3), nullptr, {2}},
      {"one row", certain_path({1}, 2), nullptr, {1}},
      // Final entries in order: (blank blank), A = (blank 1) 0.49, C = (blank 2)
      // 0.29, B = (1 blank) 0.10, ... B spells what the earlier A spells and is
      // dropped although it is the cheapest; C then beats A.
      {"a later duplicate is dropped even when cheaper",
       {{0, -100, -900}, {0, -500, -300}}, nullptr, {2}},
      // With both classes named alike C is a duplicate of A as well, and the
      // two-symbol path (1 2) at 0.39 is the cheapest left.
      {"duplicates are compared by name",
       {{0, -100, -900}, {0, -500, -300}}, same_names, {1, 2}},
      // Every first-pass path is all blank: the symbols are a decade or more
      // less likely than the blank. The fallback's blank-only path cannot win.
      {"all blank goes to the fallback", {{0, -2048, -3072}, {0, -2048, -2048}}, nullptr, {1}},
      {"fallback keeps the cheapest single symbol", {{0, -1500, -1100}}, nullptr, {2}},
  };
  for (const auto& c : cases) EXPECT_EQ(decode(c.table, c.names), c.expected) << c.what;
}

TEST(G2pBeam, FirstPassBoundAndReplacement) {
  // Row 0: blank first (best 0), then class 1 at exactly best + 1.0, which is
  // not taken, then class 2 just below the bound, which is.
  {
    const std::vector<int16_t> lp = {0, -1024, -1023};
    std::vector<sx_vesk_g2p_beam_step_t> lattice(2);
    sx_vesk_g2p_beam_first_pass(lp.data(), 1, 3, lattice.data());
    ASSERT_EQ(lattice[1].count, 2);
    EXPECT_EQ(lattice[1].entries[0].label, 0);
    EXPECT_EQ(lattice[1].entries[1].label, 2);
    EXPECT_FLOAT_EQ(lattice[1].entries[1].cost, 1023.0f / 1024.0f);
  }
  // Ten classes that all pass the bound: the first eight fill the step; the
  // ninth (cheaper than the worst) replaces the first of the two worst; the
  // tenth costs as much as the worst left and is not taken.
  {
    const std::vector<int16_t> lp = {-100, -500, -500, -200, -300, -400, -450, -420, -10, -500};
    std::vector<sx_vesk_g2p_beam_step_t> lattice(2);
    sx_vesk_g2p_beam_first_pass(lp.data(), 1, 10, lattice.data());
    ASSERT_EQ(lattice[1].count, SX_VESK_G2P_BEAM_WIDTH);
    std::vector<int32_t> labels;
    for (const auto& e : lattice[1].entries) labels.push_back(e.label);
    EXPECT_EQ(labels, (std::vector<int32_t>{0, 8, 2, 3, 4, 5, 6, 7}));
  }
}

TEST(G2pBeam, BacktrackWritesTimeOrder) {
  std::vector<sx_vesk_g2p_beam_step_t> lattice(5);
  lattice[0] = {1, {{0.0f, -1, -1}}};
  lattice[1] = {2, {{0.0f, 4, 0}, {0.0f, 0, 0}}};
  lattice[2] = {1, {{0.0f, 4, 1}}};
  lattice[3] = {2, {{0.0f, 0, 0}, {0.0f, 4, 0}}};
  lattice[4] = {2, {{0.0f, 9, 0}, {0.0f, 4, 1}}};
  // Entry 0 of step 4: labels 0, 4, 0, 9 over time; entry 1: 0, 4, 4, 4.
  int32_t labels[4] = {};
  ASSERT_EQ(sx_vesk_g2p_backtrack(lattice.data(), 4, 0, labels), 2);
  EXPECT_EQ(labels[0], 4);
  EXPECT_EQ(labels[1], 9);
  EXPECT_EQ(sx_vesk_g2p_backtrack(lattice.data(), 4, 1, nullptr), 1);
}

TEST(G2pBeam, RejectsEmptyTables) {
  const int16_t lp[2] = {0, 0};
  int32_t* labels = reinterpret_cast<int32_t*>(&labels);
  int32_t count = 7;
  EXPECT_EQ(sx_vesk_g2p_beam_decode(lp, 0, 2, nullptr, &labels, &count), SX_STATUS_INVALID_ARGUMENT);
  EXPECT_EQ(labels, nullptr);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(sx_vesk_g2p_beam_decode(lp, 2, 1, nullptr, &labels, &count), SX_STATUS_INVALID_ARGUMENT);
}

}  // namespace
