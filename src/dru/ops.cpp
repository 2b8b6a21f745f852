// The operator tables (names, references, per-device descriptors, state
// hooks), all read from ops.inc, and the dispatch.
#include <array>

#include "dru/backends.h"
#include "dru/cpu/cpu_device.h"
#include "dru/dru.h"
#include "dru/profile.h"
#include "dru/reference/reference.h"

namespace {

// Slot 0 of every descriptor: the CPU kernel registered in cpu/kernels.inc,
// or none.
constexpr std::array<sx_dru_op_fn, SX_DRU_OP_COUNT> cpu_kernels() {
  std::array<sx_dru_op_fn, SX_DRU_OP_COUNT> table{};
#define SX_DRU_CPU_KERNEL(NAME, stem) table[SX_DRU_OP_##NAME] = sx_dru_cpu_##stem;
#include "dru/cpu/kernels.inc"
#undef SX_DRU_CPU_KERNEL
  return table;
}

constexpr std::array<sx_dru_op_fn, SX_DRU_OP_COUNT> kCpuKernels = cpu_kernels();

// Slot 4 of the state hooks: the Metal operators with kernels (a row of
// metal/kernels.inc each) build and release their pipelines; copy and zero
// have none.
constexpr std::array<sx_dru_op_init_fn, SX_DRU_OP_COUNT> metal_create_hooks() {
  std::array<sx_dru_op_init_fn, SX_DRU_OP_COUNT> table{};
#if defined(SX_DRU_WITH_METAL) && defined(SX_DRU_WITH_METAL_OPERATORS)
#define SX_DRU_METAL_OPERATOR(NAME, stem, ...) table[SX_DRU_OP_##NAME] = sx_dru_metal_##stem##_create;
#include "dru/metal/kernels.inc"
#undef SX_DRU_METAL_OPERATOR
#endif
  return table;
}

constexpr std::array<sx_dru_op_deinit_fn, SX_DRU_OP_COUNT> metal_destroy_hooks() {
  std::array<sx_dru_op_deinit_fn, SX_DRU_OP_COUNT> table{};
#if defined(SX_DRU_WITH_METAL) && defined(SX_DRU_WITH_METAL_OPERATORS)
#define SX_DRU_METAL_OPERATOR(NAME, stem, ...) table[SX_DRU_OP_##NAME] = sx_dru_metal_##stem##_destroy;
#include "dru/metal/kernels.inc"
#undef SX_DRU_METAL_OPERATOR
#endif
  return table;
}

constexpr std::array<sx_dru_op_init_fn, SX_DRU_OP_COUNT> kMetalCreateHooks = metal_create_hooks();
constexpr std::array<sx_dru_op_deinit_fn, SX_DRU_OP_COUNT> kMetalDestroyHooks = metal_destroy_hooks();

}  // namespace

const char* const sx_dru_op_names[SX_DRU_OP_COUNT] = {
#define SX_DRU_OP(number, NAME, stem, kind) #NAME,
#include "dru/ops.inc"
#undef SX_DRU_OP
};

const sx_dru_ref_fn sx_dru_op_reference_table[SX_DRU_OP_COUNT] = {
#define SX_DRU_OP(number, NAME, stem, kind) sx_dru_ref_##stem,
#include "dru/ops.inc"
#undef SX_DRU_OP
};

// Slots: CPU 0, CUDA 1, (2), (3), Metal 4, (5).
const sx_dru_op_descriptor_t sx_dru_op_descriptors[SX_DRU_OP_COUNT] = {
#define SX_DRU_OP(number, NAME, stem, kind) \
  {{kCpuKernels[number], SX_DRU_CUDA_OP_SLOT(stem), nullptr, nullptr, SX_DRU_METAL_OP_SLOT(stem), nullptr}},
#include "dru/ops.inc"
#undef SX_DRU_OP
};

// Per-operator state: only the Metal back end keeps any (its pipelines).
const sx_dru_op_hooks_t sx_dru_op_init_hooks[SX_DRU_OP_COUNT] = {
#define SX_DRU_OP(number, NAME, stem, kind) \
  {{nullptr, nullptr, nullptr, nullptr, kMetalCreateHooks[number], nullptr}},
#include "dru/ops.inc"
#undef SX_DRU_OP
};

const sx_dru_op_unhooks_t sx_dru_op_deinit_hooks[SX_DRU_OP_COUNT] = {
#define SX_DRU_OP(number, NAME, stem, kind) \
  {{nullptr, nullptr, nullptr, nullptr, kMetalDestroyHooks[number], nullptr}},
#include "dru/ops.inc"
#undef SX_DRU_OP
};

// Every table above has one row per operator.
#define SX_DRU_OP(number, NAME, stem, kind) +1
static_assert(0
#include "dru/ops.inc"
                  == SX_DRU_OP_COUNT,
              "ops.inc rows and SX_DRU_OP_COUNT disagree");
#undef SX_DRU_OP
static_assert(sizeof(sx_dru_op_names) / sizeof(sx_dru_op_names[0]) == SX_DRU_OP_COUNT, "name table");
static_assert(sizeof(sx_dru_op_reference_table) / sizeof(sx_dru_op_reference_table[0]) == SX_DRU_OP_COUNT,
              "reference table");
static_assert(sizeof(sx_dru_op_descriptors) / sizeof(sx_dru_op_descriptors[0]) == SX_DRU_OP_COUNT,
              "descriptor table");
// Rows in number order: the last row is the last operator.
static_assert(SX_DRU_OP_TRANSPOSE_I8 == SX_DRU_OP_COUNT - 1, "ops.inc rows out of order");

sx_status_t sx_dru_run_op_with(sx_dru_context_t* context, sx_dru_op_t op, const void* params,
                               const sx_dru_op_descriptor_t* descriptors, const sx_dru_ref_fn* references) {
  if (op >= SX_DRU_OP_COUNT) return SX_STATUS_INVALID_ARGUMENT;
  sx_dru_op_fn device_fn = nullptr;
  if (descriptors != nullptr && (context->flags & SX_DRU_CONTEXT_FORCE_REFERENCE) == 0) {
    device_fn = descriptors[op].device[context->kind];
  }
  if (device_fn != nullptr) {
    sx_status_t status = device_fn(context->device, context->op_state[op], params);
    if (status != SX_STATUS_INVALID_ARGUMENT) return status;
  }
  // The one place where an operator falls back to its reference.
  sx_dru_ref_fn reference = references != nullptr ? references[op] : nullptr;
  if (reference == nullptr) return SX_STATUS_INVALID_ARGUMENT;
  return reference(context, params);
}

sx_status_t sx_dru_run_op(sx_dru_context_t* context, sx_dru_op_t op, const void* params) {
#if defined(SX_DRU_PROFILE)
  const int64_t start = sx_dru_profile_now();
  const sx_status_t s = sx_dru_run_op_with(context, op, params, sx_dru_op_descriptors, sx_dru_op_reference_table);
  sx_dru_profile_count(op, params, sx_dru_profile_now() - start);
  return s;
#else
  return sx_dru_run_op_with(context, op, params, sx_dru_op_descriptors, sx_dru_op_reference_table);
#endif
}

namespace {

// The fused kernels of operator sequences: the operators in order and each
// device kind's kernel (NULL: none); the kernel gets the steps' records.
struct FusedSequence {
  sx_dru_op_t ops[6];
  int32_t count;
  sx_status_t (*device[SX_DRU_DEVICE_SLOTS])(void* device, const sx_dru_step_t* steps, int32_t count);
};

const FusedSequence kFusedSequences[] = {
    {{SX_DRU_OP_CONV1D_I8, SX_DRU_OP_ADD_BIAS_I32, SX_DRU_OP_I32_TO_I16},
     3,
     {sx_dru_cpu_conv1d_i8_bias_i16, nullptr, nullptr, nullptr, nullptr, nullptr}},
    // A convolution layer: its sums to f32, the input's scale, the bias.
    {{SX_DRU_OP_CONV1D_I8, SX_DRU_OP_I32_TO_F32, SX_DRU_OP_MUL_ROW_F32, SX_DRU_OP_ADD_ROW_F32},
     4,
     {sx_dru_cpu_conv1d_i8_f32, nullptr, nullptr, nullptr, nullptr, nullptr}},
    // A residual block's output: to f32, rescale, bias, gain, residual sum.
    {{SX_DRU_OP_CONV1D_I8, SX_DRU_OP_I32_TO_F32, SX_DRU_OP_MUL_SCALAR_F32, SX_DRU_OP_ADD_ROW_F32,
      SX_DRU_OP_MUL_ROW_F32, SX_DRU_OP_ADD_F32},
     6,
     {sx_dru_cpu_conv1d_i8_f32, nullptr, nullptr, nullptr, nullptr, nullptr}},
};

// 0 or another final status when a fused kernel ran; 3 when none did.
sx_status_t run_fused(sx_dru_context_t* context, const sx_dru_step_t* steps, int32_t count) {
  if (context->flags & SX_DRU_CONTEXT_FORCE_REFERENCE) return SX_STATUS_INVALID_ARGUMENT;
  for (const FusedSequence& fused : kFusedSequences) {
    if (fused.count != count || fused.device[context->kind] == nullptr) continue;
    bool same = true;
    for (int32_t i = 0; i < count; ++i) same = same && steps[i].op == fused.ops[i];
    if (!same) continue;
#if defined(SX_DRU_PROFILE)
    // Counted as the sequence's first operator (its multiply-adds).
    const int64_t start = sx_dru_profile_now();
    const sx_status_t s = fused.device[context->kind](context->device, steps, count);
    if (s != SX_STATUS_INVALID_ARGUMENT) sx_dru_profile_count(steps[0].op, steps[0].params, sx_dru_profile_now() - start);
    return s;
#else
    return fused.device[context->kind](context->device, steps, count);
#endif
  }
  return SX_STATUS_INVALID_ARGUMENT;
}

}  // namespace

sx_status_t sx_dru_run_sequence(sx_dru_context_t* context, const sx_dru_step_t* steps, int32_t count) {
  const sx_status_t fused = run_fused(context, steps, count);
  if (fused != SX_STATUS_INVALID_ARGUMENT) return fused;
  for (int32_t i = 0; i < count; ++i) {
    const sx_status_t s = sx_dru_run_op(context, steps[i].op, steps[i].params);
    if (s != SX_STATUS_SUCCESS) return s;
  }
  return SX_STATUS_SUCCESS;
}
