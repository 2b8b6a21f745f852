#include "phonemizer/g2p_search.h"

#include <float.h>
#include <stdlib.h>
#include <string.h>

#include "base/error.h"
#include "base/memory.h"

const int16_t sx_vesk_g2p_log10_table[SX_VESK_G2P_LOG10_TABLE_SIZE] = {
#include "phonemizer/g2p_log10_table.inc"
};
static_assert(sizeof(sx_vesk_g2p_log10_table) / sizeof(sx_vesk_g2p_log10_table[0]) ==
                  SX_VESK_G2P_LOG10_TABLE_SIZE,
              "log10 table size");

namespace {

// Cost of one class in one row: the negative log10 probability as float.
// The division is in float on purpose: an integer division would round every
// cost to whole decades and make most paths tie.
inline float row_cost(const int16_t* lp, int32_t classes, int32_t t, int32_t k) {
  const size_t at = static_cast<size_t>(t) * static_cast<size_t>(classes) + static_cast<size_t>(k);
  return -(static_cast<float>(lp[at]) / 1024.0f);
}

// Puts a candidate into `step`: appended while there is room; otherwise it
// replaces the most expensive entry (the first among equals, never one below
// `first_replaceable`) when it is strictly cheaper.
void insert(sx_vesk_g2p_beam_step_t* step, float cost, int32_t label, int32_t back,
            int32_t first_replaceable) {
  if (step->count < SX_VESK_G2P_BEAM_WIDTH) {
    step->entries[step->count++] = {cost, label, back};
    return;
  }
  int32_t worst = -1;
  for (int32_t i = first_replaceable; i < step->count; ++i) {
    if (worst < 0 || step->entries[i].cost > step->entries[worst].cost) worst = i;
  }
  if (worst >= 0 && cost < step->entries[worst].cost) step->entries[worst] = {cost, label, back};
}

// Offers a candidate to a step under the pruning bound and lowers the bound.
inline void offer(sx_vesk_g2p_beam_step_t* step, float* best, float cost, int32_t label,
                  int32_t back, int32_t first_replaceable) {
  if (!(cost < *best + 1.0f)) return;
  insert(step, cost, label, back, first_replaceable);
  if (cost < *best) *best = cost;
}

bool same_symbols(const int32_t* a, const int32_t* b, int32_t count, const char* const* names) {
  for (int32_t i = 0; i < count; ++i) {
    if (names != nullptr ? strcmp(names[a[i] - 1], names[b[i] - 1]) != 0 : a[i] != b[i]) {
      return false;
    }
  }
  return true;
}

}  // namespace

extern "C" {

int16_t sx_vesk_g2p_log10_q10(int32_t v) {
  if (v <= 0) return -32768;
  uint64_t x = static_cast<uint64_t>(v) << 31;
  int32_t e = -1;
  while (x < (uint64_t{1} << 61)) {
    x <<= 1;
    ++e;
  }
  const int32_t i = static_cast<int32_t>((x + (uint64_t{1} << 51)) >> 52) - 512;
  int32_t result = sx_vesk_g2p_log10_table[i] - 308 * e;
  if (result < -32768) result = -32768;
  if (result > 32767) result = 32767;
  return static_cast<int16_t>(result);
}

void sx_vesk_g2p_beam_first_pass(const int16_t* lp, int32_t rows, int32_t classes,
                                 sx_vesk_g2p_beam_step_t* lattice) {
  lattice[0].count = 1;
  lattice[0].entries[0] = {0.0f, -1, -1};
  for (int32_t t = 0; t < rows; ++t) {
    const sx_vesk_g2p_beam_step_t* from = &lattice[t];
    sx_vesk_g2p_beam_step_t* to = &lattice[t + 1];
    to->count = 0;
    float best = FLT_MAX;
    for (int32_t e = 0; e < from->count; ++e) {
      for (int32_t k = 0; k < classes; ++k) {
        offer(to, &best, from->entries[e].cost + row_cost(lp, classes, t, k), k, e, 0);
      }
    }
  }
}

void sx_vesk_g2p_beam_fallback(const int16_t* lp, int32_t rows, int32_t classes,
                               sx_vesk_g2p_beam_step_t* lattice) {
  for (int32_t t = 0; t < rows; ++t) {
    const sx_vesk_g2p_beam_step_t* from = &lattice[t];
    sx_vesk_g2p_beam_step_t* to = &lattice[t + 1];
    const float blank = row_cost(lp, classes, t, 0);
    to->count = 1;
    to->entries[0] = {from->entries[0].cost + blank, 0, 0};
    float best = FLT_MAX;
    // Entry 0 stays the all-blank path: a full step never gives it up, so
    // discarding it at the end cannot discard a real path.
    for (int32_t e = 1; e < from->count; ++e) {
      offer(to, &best, from->entries[e].cost + blank, 0, e, 1);
    }
    for (int32_t k = 1; k < classes; ++k) {
      offer(to, &best, from->entries[0].cost + row_cost(lp, classes, t, k), k, 0, 1);
    }
  }
}

int32_t sx_vesk_g2p_backtrack(const sx_vesk_g2p_beam_step_t* lattice, int32_t rows, int32_t index,
                              int32_t* labels) {
  // Counts first, then fills from the end, so the labels come out in time order.
  int32_t count = 0;
  int32_t previous = 0;
  int32_t at = index;
  for (int32_t t = rows; t >= 1; --t) {
    const sx_vesk_g2p_beam_entry_t& entry = lattice[t].entries[at];
    if (entry.label != 0 && entry.label != previous) ++count;
    previous = entry.label;
    at = entry.back;
  }
  if (labels == nullptr) return count;
  int32_t slot = count;
  previous = 0;
  at = index;
  for (int32_t t = rows; t >= 1; --t) {
    const sx_vesk_g2p_beam_entry_t& entry = lattice[t].entries[at];
    if (entry.label != 0 && entry.label != previous) labels[--slot] = entry.label;
    previous = entry.label;
    at = entry.back;
  }
  return count;
}

sx_status_t sx_vesk_g2p_beam_choose(const int16_t* lp, int32_t rows, int32_t classes,
                                    const char* const* names, sx_vesk_g2p_beam_step_t* lattice,
                                    int32_t** labels, int32_t* count) {
  *labels = nullptr;
  *count = 0;
  if (rows < 1 || classes < 2) return SX_STATUS_INVALID_ARGUMENT;

  sx_vesk_g2p_beam_step_t* last = &lattice[rows];
  int32_t symbols[SX_VESK_G2P_BEAM_WIDTH];
  float best = FLT_MAX;
  bool any = false;
  for (int32_t i = 0; i < last->count; ++i) {
    symbols[i] = sx_vesk_g2p_backtrack(lattice, rows, i, nullptr);
    if (symbols[i] > 0 && (!any || last->entries[i].cost < best)) {
      best = last->entries[i].cost;
      any = true;
    }
  }
  if (!any) {
    sx_vesk_g2p_beam_fallback(lp, rows, classes, lattice);
    last->entries[0].cost = FLT_MAX;
    best = FLT_MAX;
    for (int32_t i = 0; i < last->count; ++i) {
      symbols[i] = sx_vesk_g2p_backtrack(lattice, rows, i, nullptr);
      if (i > 0 && last->entries[i].cost < best) best = last->entries[i].cost;
    }
  }

  // Every path spells at most `rows` symbols.
  int32_t* spelled = static_cast<int32_t*>(
      sx_vesk_malloc(sizeof(int32_t) * static_cast<size_t>(rows) * SX_VESK_G2P_BEAM_WIDTH));
  if (spelled == nullptr) {
    SX_PUSH(SX_ERR_NO_MEMORY);
    return SX_STATUS_OUT_OF_MEMORY;
  }
  int32_t chosen = -1;
  for (int32_t i = 0; i < last->count; ++i) {
    int32_t* mine = spelled + static_cast<size_t>(i) * static_cast<size_t>(rows);
    sx_vesk_g2p_backtrack(lattice, rows, i, mine);
    const float cost = last->entries[i].cost;
    if (symbols[i] < 1 || !(cost < best + 1.0f)) continue;
    bool duplicate = false;
    for (int32_t j = 0; j < i && !duplicate; ++j) {
      duplicate = last->entries[j].cost < best + 1.0f && symbols[j] == symbols[i] &&
                  same_symbols(spelled + static_cast<size_t>(j) * static_cast<size_t>(rows), mine,
                               symbols[i], names);
    }
    // The first of the cheapest candidates is what a stable sort by cost
    // would put first.
    if (!duplicate && (chosen < 0 || cost < last->entries[chosen].cost)) chosen = i;
  }
  if (chosen < 0) {
    // Unreachable with finite costs: the fallback always leaves symbol paths.
    free(spelled);
    return SX_STATUS_INVALID_ARGUMENT;
  }
  int32_t* result = static_cast<int32_t*>(sx_vesk_malloc(sizeof(int32_t) * static_cast<size_t>(symbols[chosen])));
  if (result == nullptr) {
    free(spelled);
    SX_PUSH(SX_ERR_NO_MEMORY);
    return SX_STATUS_OUT_OF_MEMORY;
  }
  memcpy(result, spelled + static_cast<size_t>(chosen) * static_cast<size_t>(rows),
         sizeof(int32_t) * static_cast<size_t>(symbols[chosen]));
  free(spelled);
  *labels = result;
  *count = symbols[chosen];
  return SX_STATUS_SUCCESS;
}

sx_status_t sx_vesk_g2p_beam_decode(const int16_t* lp, int32_t rows, int32_t classes,
                                    const char* const* names, int32_t** labels, int32_t* count) {
  *labels = nullptr;
  *count = 0;
  if (rows < 1 || classes < 2) return SX_STATUS_INVALID_ARGUMENT;
  auto* lattice = static_cast<sx_vesk_g2p_beam_step_t*>(
      sx_vesk_malloc(sizeof(sx_vesk_g2p_beam_step_t) * (static_cast<size_t>(rows) + 1)));
  if (lattice == nullptr) {
    SX_PUSH(SX_ERR_NO_MEMORY);
    return SX_STATUS_OUT_OF_MEMORY;
  }
  sx_vesk_g2p_beam_first_pass(lp, rows, classes, lattice);
  const sx_status_t status = sx_vesk_g2p_beam_choose(lp, rows, classes, names, lattice, labels, count);
  free(lattice);
  return status;
}

}  // extern "C"
