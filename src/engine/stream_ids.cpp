/*
 * Works out how many ids can go from the front of a stream's id buffer, and grows, fills and
 * shifts that buffer. The trim count only reads the ids; dropping them is a separate call that
 * takes the count. Appending grows the data through the resize, the one place here that allocates
 * or frees it.
 */
#include "engine/stream_ids.h"

#include <stdlib.h>
#include <string.h>

#include "base/error.h"
#include "base/memory.h"

namespace {

bool contains(const int32_t* list, int32_t count, int32_t id) {
  for (int32_t i = 0; i < count; ++i)
    if (list[i] == id) return true;
  return false;
}

// Highest index at or below `limit` holding `id`, or -1.
int32_t last_index_of(const int32_t* ids, int32_t limit, int32_t id) {
  for (int32_t i = limit; i >= 0; --i)
    if (ids[i] == id) return i;
  return -1;
}

}  // namespace

extern "C" {

int32_t sx_vesk_stream_trim_count(const sx_vesk_id_trim_rule_t* rule, const int32_t* ids,
                                             int32_t count) {
  const int64_t n = count;
  if (n <= rule->keep_min_ids) return 0;
  const int64_t keep_max = rule->keep_max_ids;
  const int64_t step = static_cast<int64_t>(rule->keep_max_ids) - rule->keep_phrase_ids;  // M - K2
  const bool has_separator = rule->separator_id > 0;
  // A cut after a mark also takes the separator that follows it.
  const int64_t after_mark = has_separator ? 2 : 1;
  // A mark at the last index with a separator counted after it would give n + 1, so every cut is
  // held to 0..n.
  auto clamp = [n](int64_t v) { return static_cast<int32_t>(v < 0 ? 0 : (v > n ? n : v)); };

  // The earliest sentence end that still leaves K1 ids after it.
  int64_t cut = -1;
  const int64_t sentence_limit = n - rule->keep_min_ids < n - 1 ? n - rule->keep_min_ids : n - 1;
  for (int64_t i = 0; i <= sentence_limit; ++i) {
    if (contains(rule->sentence_end_ids, rule->sentence_end_count, ids[i])) {
      cut = i + after_mark;
      break;
    }
  }
  // With no sentence end found, cut is still -1 and the test reads n + 1 <= M, so a buffer of
  // fewer than M ids is left whole.
  if (n - cut <= keep_max) return cut > 0 ? clamp(cut) : 0;

  // Later cuts look no further than n - (M - K2).
  int64_t limit = n - step < n - 1 ? n - step : n - 1;
  if (limit < -1) limit = -1;
  // With M = 50, K2 = 20 and n = 60, step is 30 and the backward searches start at index 30; a
  // separator at 28 then gives a cut of 29, leaving 31 ids.
  const int32_t last = static_cast<int32_t>(limit);
  const int32_t separator = has_separator ? last_index_of(ids, last, rule->separator_id) : -1;
  // Past the marks: M - K2 ids without a separator id, else up to the last
  // separator, else `fallback_cut`.
  auto word_cut = [&](int64_t fallback_cut) -> int32_t {
    if (!has_separator) return clamp(step);
    if (separator >= 0) return clamp(separator + 1);
    return fallback_cut > 0 ? clamp(fallback_cut) : 0;
  };

  if (cut < 0 && rule->phrase_mark_count > 0) {
    for (int32_t m = 0; m < rule->phrase_mark_count; ++m) {
      // Preference outranks position: the first listed mark that occurs decides the cut, even if a
      // later one in the list lies further on.
      const int32_t i = last_index_of(ids, last, rule->phrase_mark_ids[m]);
      if (i < 0) continue;
      const int64_t phrase_cut = i + after_mark;
      if (n - phrase_cut <= keep_max) return clamp(phrase_cut);
      return word_cut(phrase_cut);
    }
    if (n < keep_max) return 0;
    return word_cut(-1);
  }
  return word_cut(cut);
}

sx_status_t sx_vesk_int_buffer_resize(sx_vesk_int_buffer_t* buffer, int32_t rows, int zero) {
  if (rows <= 0) {
    free(buffer->data);
    buffer->data = nullptr;
    buffer->rows = 0;
    buffer->count = 0;
    return SX_STATUS_SUCCESS;
  }
  const size_t ids = static_cast<size_t>(rows) * static_cast<size_t>(buffer->row_length);
  auto* data = static_cast<int32_t*>(sx_vesk_realloc(buffer->data, ids * sizeof(int32_t)));
  if (data == nullptr) {
    SX_PUSH(SX_ERR_NO_MEMORY);
    return SX_STATUS_OUT_OF_MEMORY;
  }
  // This clears the kept ids too, but count is not reset, only capped below when the buffer
  // shrinks.
  if (zero) memset(data, 0, ids * sizeof(int32_t));
  buffer->data = data;
  buffer->rows = rows;
  if (static_cast<size_t>(buffer->count) > ids) buffer->count = static_cast<int32_t>(ids);
  return SX_STATUS_SUCCESS;
}

sx_status_t sx_vesk_int_buffer_append(sx_vesk_int_buffer_t* buffer, const int32_t* ids, int32_t count) {
  if (count <= 0) return SX_STATUS_SUCCESS;
  const int64_t needed = static_cast<int64_t>(buffer->count) + count;
  const int64_t row = buffer->row_length > 0 ? buffer->row_length : 1;
  // Rounds up to whole rows: 5 ids held plus 4 new in rows of 4 give (9 + 3) / 4 = 3. The check
  // that follows keeps rows * row, and so the new count, within int32_t.
  const int64_t rows = (needed + row - 1) / row;
  if (rows > INT32_MAX / row) {
    SX_PUSH(SX_ERR_NO_MEMORY);
    return SX_STATUS_OUT_OF_MEMORY;
  }
  if (rows > buffer->rows) {
    const sx_status_t status = sx_vesk_int_buffer_resize(buffer, static_cast<int32_t>(rows), 0);
    if (status != SX_STATUS_SUCCESS) return status;
  }
  memcpy(buffer->data + buffer->count, ids, static_cast<size_t>(count) * sizeof(int32_t));
  buffer->count = static_cast<int32_t>(needed);
  return SX_STATUS_SUCCESS;
}

void sx_vesk_int_buffer_drop_front(sx_vesk_int_buffer_t* buffer, int32_t count) {
  if (count <= 0) return;
  if (count > buffer->count) count = buffer->count;
  // Source and target can overlap, hence memmove; the rows stay allocated for later appends.
  memmove(buffer->data, buffer->data + count, static_cast<size_t>(buffer->count - count) * sizeof(int32_t));
  buffer->count -= count;
}

}  // extern "C"
