/* The Metal operators: slot 4 of the operator descriptors (encode
 * functions sx_dru_metal_<stem>) and of the per-operator state hooks
 * (sx_dru_metal_<stem>_create / _destroy), and the encoding helpers they
 * share.
 *
 * Adding or changing a Metal operator:
 * 1. The kernel: src/dru/metal/<stem>.metal, written over
 *    dru/metal/kernel_prelude.h (see there for what a kernel may use). It
 *    takes its scalars at argument indices 0.., then its buffers, and
 *    reads its SIMD width and threadgroup shape from the dispatch.
 * 2. Its row in src/dru/metal/kernels.inc (operator, stem, kernel names):
 *    that gives the create and destroy hooks, which build one pipeline per
 *    kernel name, and the kernel's place in the library image.
 * 3. The encode function sx_dru_metal_<stem> (declared here for every
 *    operator): usually one call of sx_dru_metal_encode with the record's
 *    scalars, its buffers at their offsets and the dispatch shape, all in
 *    the order of the operator's row of the binding table of the design.
 *    Return 3 to have the reference run instead (before anything is
 *    encoded).
 * 4. Tests: the operator's record-kind tester in tests/metal/
 *    operators_test.cpp runs it against the reference at every SIMD width
 *    and thread limit the tests use.
 * The macOS build compiles every .metal file with the Metal compiler (fast
 * math off) into the library image embedded in the engine
 * (cmake/metal.cmake); the Linux test build compiles the same files as C++
 * and runs them on the stand-in (tests/metal/tests.cmake). */
#ifndef SX_DRU_METAL_METAL_OPERATORS_H
#define SX_DRU_METAL_METAL_OPERATORS_H

#include <stdint.h>

#include <initializer_list>

#include "dru/dru.h"
#include "dru/metal/metal_device.h"

extern "C" {

/* The encode functions, slot 4 of the descriptors: (device, the
 * operator's sx_dru_metal_op_state_t, parameter record) -> 0 once encoded,
 * 7 with the device's entry (835, 836; 800 on top for attention), or 3 to
 * run the reference (op 9 with a kernel that is not a multiple of the
 * stride). Nothing is encoded when the dispatch would be empty. */
#define SX_DRU_OP(number, NAME, stem, kind) \
  sx_status_t sx_dru_metal_##stem(void* device, void* op_state, const void* params);
#include "dru/ops.inc"
#undef SX_DRU_OP

/* The state hooks of the operators with kernels (slot 4 of the init and
 * deinit tables). Create: 200/1 when the state cannot be allocated; 800 on
 * top of the pipeline's own entry (200 or 833) when a pipeline cannot be
 * made, with the partial state destroyed; nothing handed out on failure.
 * Destroy: NULL ignored. */
#define SX_DRU_METAL_OPERATOR(NAME, stem, ...)                                  \
  sx_status_t sx_dru_metal_##stem##_create(void* device, void** out_state); \
  void sx_dru_metal_##stem##_destroy(void* device, void* state);
#include "dru/metal/kernels.inc"
#undef SX_DRU_METAL_OPERATOR
}

/* ---- Encoding helpers ------------------------------------------------- */

/* A scalar argument: 4 bytes, an i32 size or an f32 value. */
typedef struct sx_dru_metal_scalar_t {
  uint32_t bits;
} sx_dru_metal_scalar_t;

sx_dru_metal_scalar_t sx_dru_metal_i32(int32_t value);
sx_dru_metal_scalar_t sx_dru_metal_f32(float value);

/* A buffer argument at a byte offset. */
typedef struct sx_dru_metal_operand_t {
  sx_dru_buffer_t buffer;
  int32_t offset;
} sx_dru_metal_operand_t;

/* How a kernel is dispatched; w is the pipeline's execution width and m
 * its maximum threads per threadgroup. Sizes below 1 make the dispatch
 * empty. */
typedef enum sx_dru_metal_shape_kind_t {
  /* A grid of x * y * z threads in threadgroups of (w, m / w, 1). */
  SX_DRU_METAL_THREADS,
  /* One SIMD group per row: a grid of (w * x, y, z) threads. */
  SX_DRU_METAL_SIMD_ROWS,
  /* One threadgroup of min(x, m) threads per row: (y, 1, 1) threadgroups
   * (x columns, y rows). */
  SX_DRU_METAL_ROW_GROUPS,
  /* Threadgroups of (min(w, m), h, 1) with h = max(1, min(16, m / w)),
   * covering x rows h at a time: (ceil(x / h), y, z) threadgroups. The
   * kernel takes its row step from the threadgroup height. */
  SX_DRU_METAL_TILES,
  /* Threadgroups of one SIMD group (w, 1, 1), (x, y, z) of them. */
  SX_DRU_METAL_SIMD_GROUPS
} sx_dru_metal_shape_kind_t;

typedef struct sx_dru_metal_shape_t {
  sx_dru_metal_shape_kind_t kind;
  int64_t x, y, z;
} sx_dru_metal_shape_t;

/* The threadgroup height of SX_DRU_METAL_TILES for a pipeline. */
uint32_t sx_dru_metal_tile_height(sx_dru_metal_device_t* device, const sx_dru_metal_pipeline_t* pipeline);

/* One kernel launch of an operator: begin_compute with the pipeline, the
 * scalars by set_bytes (4 bytes) at indices 0.., the buffers at the next
 * indices at their offsets, then the dispatch; returns the dispatch's
 * status. An empty dispatch returns 0 before anything is encoded; a grid
 * or count beyond 32 bits returns 3 (the reference runs). */
sx_status_t sx_dru_metal_encode(sx_dru_metal_device_t* device, const sx_dru_metal_pipeline_t* pipeline,
                                std::initializer_list<sx_dru_metal_scalar_t> scalars,
                                std::initializer_list<sx_dru_metal_operand_t> buffers,
                                const sx_dru_metal_shape_t& shape);

/* The operator's pipeline `index` (0 for one-kernel operators), or NULL
 * when the context made no state (the reference then runs). */
const sx_dru_metal_pipeline_t* sx_dru_metal_op_pipeline(void* op_state, int index);

#endif /* SX_DRU_METAL_METAL_OPERATORS_H */
