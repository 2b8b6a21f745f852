// The Metal operators' state hooks (one pair per row of kernels.inc) and
// the encoding helpers of the encode functions.
#include "dru/metal/metal_operators.h"

#include <string.h>

#include "base/error.h"

namespace {

void push(const sx_error_t& entry) { sx_error_push_at("", 0, &entry); }

sx_dru_metal_device_t* as_device(void* device) { return static_cast<sx_dru_metal_device_t*>(device); }

// Also cleans up a half-built state: slots never filled are null from create_state's memset, and
// the pipeline destroy ignores null. The pipelines go first because the array holding them is part
// of the block freed last.
void destroy_state(void* device, void* state) {
  auto* s = static_cast<sx_dru_metal_op_state_t*>(state);
  if (s == nullptr) return;
  for (sx_dru_metal_pipeline_t* pipeline : s->pipelines) sx_dru_metal_pipeline_destroy(as_device(device), pipeline);
  sx_dru_metal_free(device, s);
}

// The create hook of an operator with `count` kernels.
sx_status_t create_state(void* device, const char* const* names, size_t count, void** out_state) {
  *out_state = nullptr;
  auto* s = static_cast<sx_dru_metal_op_state_t*>(sx_dru_metal_alloc(device, (int32_t)sizeof(sx_dru_metal_op_state_t)));
  if (s == nullptr) {
    push(SX_ERR_NO_MEMORY);
    return SX_STATUS_OUT_OF_MEMORY;
  }
  // Must come before the loop, since a failure part way hands the state to destroy_state, which
  // walks every slot. If the second of three kernels fails, slot 0 is released and slots 1 and 2
  // are skipped as null.
  memset(s, 0, sizeof(*s));
  for (size_t i = 0; i < count; ++i) {
    // The order of the names fixes the index an encode function later passes to
    // sx_dru_metal_op_pipeline.
    const sx_status_t status = sx_dru_metal_pipeline_create(as_device(device), names[i], &s->pipelines[i]);
    if (status != SX_STATUS_SUCCESS) {
      push(SX_ERR_DEVICE_LIST);  // 800, no text
      destroy_state(device, s);
      return status;
    }
  }
  *out_state = s;
  return SX_STATUS_SUCCESS;
}

// A resolved dispatch: threads (grid in `count`) or threadgroups.
struct Dispatch {
  // Selects the dispatch call in sx_dru_metal_encode; when false, size stays zero and is left out
  // of the empty test.
  bool groups;
  uint64_t size[3];
  uint64_t count[3];
};

// Works in 64 bits so that the caller can still see a count too large for the dispatch calls. With
// w = 32 and x = 134217728, SIMD_ROWS gives 4294967296, one more than UINT32_MAX, and the encode
// returns 3.
Dispatch resolve(sx_dru_metal_device_t* device, const sx_dru_metal_pipeline_t* pipeline,
                 const sx_dru_metal_shape_t& shape) {
  const uint64_t w = sx_dru_metal_execution_width(device, pipeline);
  const uint64_t m = sx_dru_metal_max_threads_per_threadgroup(device, pipeline);
  // A negative size becomes 0, an empty dispatch, where a plain cast would make it a huge count.
  auto size = [](int64_t v) { return v > 0 ? (uint64_t)v : 0u; };
  const uint64_t x = size(shape.x), y = size(shape.y), z = size(shape.z);
  switch (shape.kind) {
    case SX_DRU_METAL_THREADS:
      return {.groups = false, .size = {0, 0, 0}, .count = {x, y, z}};
    case SX_DRU_METAL_SIMD_ROWS:
      return {.groups = false, .size = {0, 0, 0}, .count = {w * x, y, z}};
    case SX_DRU_METAL_ROW_GROUPS:
      // A row with more columns than m gets fewer threads than columns: x = 3000, y = 5, m = 1024
      // gives five groups of 1024. z plays no part here.
      return {.groups = true, .size = {x < m ? x : m, 1, 1}, .count = {y, 1, 1}};
    case SX_DRU_METAL_TILES: {
      const uint64_t h = sx_dru_metal_tile_height(device, pipeline);
      // With w = 32, m = 512 and x = 100, h is 16 and (100 + 15) / 16 gives 7 groups. They span
      // 112 rows, so the last group reaches past row 99. Capping the width at m matters when w
      // exceeds m, where h is already 1.
      return {.groups = true, .size = {w < m ? w : m, h, 1}, .count = {(x + h - 1) / h, y, z}};
    }
    case SX_DRU_METAL_SIMD_GROUPS:
      return {.groups = true, .size = {w, 1, 1}, .count = {x, y, z}};
  }
  return {.groups = false, .size = {0, 0, 0}, .count = {0, 0, 0}};
}

}  // namespace

// ---- Hooks -------------------------------------------------------------------

#define SX_DRU_METAL_OPERATOR(NAME, stem, ...)                                                     \
  sx_status_t sx_dru_metal_##stem##_create(void* device, void** out_state) {                     \
    static const char* const kNames[] = {__VA_ARGS__};                                           \
    static_assert(sizeof(kNames) / sizeof(kNames[0]) <= SX_DRU_METAL_MAX_PIPELINES, "pipelines"); \
    return create_state(device, kNames, sizeof(kNames) / sizeof(kNames[0]), out_state);          \
  }                                                                                              \
  void sx_dru_metal_##stem##_destroy(void* device, void* state) { destroy_state(device, state); }
#include "dru/metal/kernels.inc"
#undef SX_DRU_METAL_OPERATOR

// ---- Encoding helpers ----------------------------------------------------------

sx_dru_metal_scalar_t sx_dru_metal_i32(int32_t value) {
  sx_dru_metal_scalar_t s;
  memcpy(&s.bits, &value, 4);
  return s;
}

// Copies the bit pattern, not the number: 1.0f becomes 0x3F800000, where a conversion to uint32_t
// would give 1.
sx_dru_metal_scalar_t sx_dru_metal_f32(float value) {
  sx_dru_metal_scalar_t s;
  memcpy(&s.bits, &value, 4);
  return s;
}

// w = 64, m = 512 gives 8; w = 32, m = 1024 gives 32, cut to 16; w = 64, m = 32 divides to 0 and
// is raised to 1, which keeps the division in resolve valid.
uint32_t sx_dru_metal_tile_height(sx_dru_metal_device_t* device, const sx_dru_metal_pipeline_t* pipeline) {
  const uint32_t w = sx_dru_metal_execution_width(device, pipeline);
  const uint32_t m = sx_dru_metal_max_threads_per_threadgroup(device, pipeline);
  const uint32_t h = w > 0 ? m / w : 1;
  return h < 1 ? 1 : h > 16 ? 16 : h;
}

// The index is not checked against the array. A null result can go straight to
// sx_dru_metal_encode, which turns it into status 3.
const sx_dru_metal_pipeline_t* sx_dru_metal_op_pipeline(void* op_state, int index) {
  const auto* s = static_cast<const sx_dru_metal_op_state_t*>(op_state);
  return s != nullptr ? s->pipelines[index] : nullptr;
}

sx_status_t sx_dru_metal_encode(sx_dru_metal_device_t* device, const sx_dru_metal_pipeline_t* pipeline,
                                std::initializer_list<sx_dru_metal_scalar_t> scalars,
                                std::initializer_list<sx_dru_metal_operand_t> buffers,
                                const sx_dru_metal_shape_t& shape) {
  if (pipeline == nullptr) return SX_STATUS_INVALID_ARGUMENT;  // no state: the reference runs
  const Dispatch d = resolve(device, pipeline, shape);
  for (int i = 0; i < 3; ++i) {
    // Both returns in this loop come before begin_compute, so neither leaves an encoder open, and
    // the 32-bit casts below lose nothing.
    if (d.count[i] == 0 || (d.groups && d.size[i] == 0)) return SX_STATUS_SUCCESS;  // nothing to do
    if (d.count[i] > UINT32_MAX || d.size[i] > UINT32_MAX) return SX_STATUS_INVALID_ARGUMENT;
  }
  sx_dru_metal_begin_compute(device, pipeline);
  // One index runs on through both lists: with three scalars, the first buffer binds at 3. The
  // order must match the kernel's arguments.
  int32_t index = 0;
  for (const sx_dru_metal_scalar_t& s : scalars) sx_dru_metal_set_bytes(device, &s.bits, 4, index++);
  for (const sx_dru_metal_operand_t& b : buffers) sx_dru_metal_set_buffer(device, b.buffer, b.offset, index++);
  // Either dispatch call ends the encoder opened above, so each launch binds all its arguments
  // afresh.
  if (!d.groups) {
    return sx_dru_metal_dispatch_threads(device, pipeline, (uint32_t)d.count[0], (uint32_t)d.count[1],
                                         (uint32_t)d.count[2]);
  }
  return sx_dru_metal_dispatch_threadgroups(device, pipeline, (uint32_t)d.size[0], (uint32_t)d.size[1],
                                            (uint32_t)d.size[2], (uint32_t)d.count[0], (uint32_t)d.count[1],
                                            (uint32_t)d.count[2]);
}
