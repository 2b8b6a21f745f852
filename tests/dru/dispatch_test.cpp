#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/error.h"
#include "dru/cpu/cpu_device.h"
#include "dru/dru.h"
#include "dru/op_record.h"
#include "dru/reference/reference.h"
#include "support/error_stack.h"

namespace {

// A device implementation that declines (3) for a count of 3, fails (7) for
// a count of 7 and does the work otherwise, and a reference that counts its
// calls.
int device_calls = 0;
int reference_calls = 0;

sx_status_t fake_device(void* device, void* op_state, const void* params) {
  ++device_calls;
  const int32_t count = static_cast<const sx_dru_elementwise_params_t*>(params)->count;
  return count == 3 ? SX_STATUS_INVALID_ARGUMENT : count == 7 ? SX_STATUS_RUNTIME_ERROR : SX_STATUS_SUCCESS;
}

sx_status_t fake_reference(sx_dru_context_t* context, const void* params) {
  ++reference_calls;
  return SX_STATUS_SUCCESS;
}

TEST(Dispatch, FallsBackToTheReferenceOnlyWhenTheDeviceCannot) {
  sx_dru_context_t* context = nullptr;
  ASSERT_EQ(sx_dru_context_open("cpu:1", nullptr, &context), SX_STATUS_SUCCESS);
  sx_dru_op_descriptor_t descriptors[SX_DRU_OP_COUNT];
  sx_dru_ref_fn references[SX_DRU_OP_COUNT];
  std::memset(descriptors, 0, sizeof descriptors);
  std::memset(references, 0, sizeof references);
  descriptors[SX_DRU_OP_ADD_F32].device[SX_DRU_DEVICE_CPU] = fake_device;
  descriptors[SX_DRU_OP_MUL_F32].device[SX_DRU_DEVICE_CUDA] = fake_device;  // another kind's slot
  references[SX_DRU_OP_ADD_F32] = fake_reference;
  references[SX_DRU_OP_MUL_F32] = fake_reference;

  const struct {
    sx_dru_op_t op;
    int32_t count;
    uint32_t flags;
    sx_status_t status;
    int device_calls;
    int reference_calls;
  } cases[] = {
      {SX_DRU_OP_ADD_F32, 1, 0, SX_STATUS_SUCCESS, 1, 0},          // done on the device
      {SX_DRU_OP_ADD_F32, 3, 0, SX_STATUS_SUCCESS, 1, 1},          // declined: reference
      {SX_DRU_OP_ADD_F32, 7, 0, SX_STATUS_RUNTIME_ERROR, 1, 0},    // failure comes back
      {SX_DRU_OP_ADD_F32, 1, SX_DRU_CONTEXT_FORCE_REFERENCE, SX_STATUS_SUCCESS, 0, 1},
      {SX_DRU_OP_MUL_F32, 1, 0, SX_STATUS_SUCCESS, 0, 1},          // empty slot for this kind
      {SX_DRU_OP_SUB_F32, 1, 0, SX_STATUS_INVALID_ARGUMENT, 0, 0},  // no reference at all
      {SX_DRU_OP_COUNT, 1, 0, SX_STATUS_INVALID_ARGUMENT, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "op " << c.op << " count " << c.count << " flags " << c.flags);
    device_calls = reference_calls = 0;
    context->flags = c.flags;
    sx_dru_elementwise_params_t params = {};
    params.count = c.count;
    EXPECT_EQ(sx_dru_run_op_with(context, c.op, &params, descriptors, references), c.status);
    EXPECT_EQ(device_calls, c.device_calls);
    EXPECT_EQ(reference_calls, c.reference_calls);
  }
  context->flags = 0;
  sx_dru_context_release(context);
}

TEST(Dispatch, TablesFollowTheOperatorList) {
  EXPECT_EQ(SX_DRU_OP_COUNT, 38u);
  EXPECT_STREQ(sx_dru_op_names[SX_DRU_OP_ADD_F32], "ADD_F32");
  EXPECT_STREQ(sx_dru_op_names[SX_DRU_OP_SOFTMAX_I16], "SOFTMAX_I16");
  EXPECT_EQ(SX_DRU_OP_SOFTMAX_I16, 31u);
  EXPECT_STREQ(sx_dru_op_names[SX_DRU_OP_TRANSPOSE_I8], "TRANSPOSE_I8");
  EXPECT_EQ(sx_dru_op_reference_table[SX_DRU_OP_ATTENTION_F32], &sx_dru_ref_attention_f32);
  for (sx_dru_op_t op = 0; op < SX_DRU_OP_COUNT; ++op) {
    EXPECT_NE(sx_dru_op_reference_table[op], nullptr) << sx_dru_op_names[op];
    // Slots of kinds that no back end uses stay empty in every build.
    for (int kind : {2, 3, 5}) EXPECT_EQ(sx_dru_op_descriptors[op].device[kind], nullptr);
  }
}

}  // namespace

namespace {

// Init hooks that give each operator the next state in order, one that
// fails, and a deinit hook that records which states it releases.
int states[SX_DRU_OP_COUNT];
int states_made = 0;
std::vector<int> released;

sx_status_t init_ok(void* device, void** state) {
  *state = &states[states_made++];
  return SX_STATUS_SUCCESS;
}

sx_status_t init_fail(void* device, void** state) { return SX_STATUS_RUNTIME_ERROR; }

void deinit(void* device, void* state) { released.push_back(static_cast<int>(static_cast<int*>(state) - states)); }

// The record-kind column: sx_dru_run<Op> compiles only with the operator's
// own record; an operator chosen at run time refuses another kind.
static_assert(sx_dru_op_takes<sx_dru_conv_params_t>(SX_DRU_OP_CONV1D_I8), "conv record");
static_assert(sx_dru_op_takes<sx_dru_elementwise_params_t>(SX_DRU_OP_LSTM_I16), "the cell reads elementwise records");
static_assert(!sx_dru_op_takes<sx_dru_unary_params_t>(SX_DRU_OP_ADD_F32), "unary record for a binary operator");
static_assert(!sx_dru_op_takes<sx_dru_conv_params_t>(SX_DRU_OP_COUNT), "no operator");

TEST(Dispatch, ARecordOfAnotherKindIsRefused) {
  sx_dru_context_t* context = nullptr;
  ASSERT_EQ(sx_dru_context_open("cpu:1", nullptr, &context), SX_STATUS_SUCCESS);
  float values[4] = {1.0f, 2.0f, 3.0f, 4.0f};
  sx_dru_buffer_t buffer = sx_dru_buffer_create(context, sizeof values, 0);
  ASSERT_NE(buffer, nullptr);
  sx_dru_buffer_write(context, buffer, values, 0, sizeof values);
  const sx_dru_unary_params_t unary = {.out = buffer, .a = buffer, .count = 4, .out_offset = 0, .a_offset = 0};
  EXPECT_EQ(sx_dru_run(context, SX_DRU_OP_ADD_F32, &unary), SX_STATUS_INVALID_ARGUMENT);
  EXPECT_EQ(sx_dru_run(context, SX_DRU_OP_RELU_F32, &unary), SX_STATUS_SUCCESS);
  float after[4] = {};
  sx_dru_buffer_read(context, buffer, after, 0, sizeof after);
  EXPECT_EQ(std::memcmp(after, values, sizeof values), 0);  // the refused call wrote nothing
  sx_dru_buffer_release(context, buffer);
  sx_dru_context_release(context);
}

TEST(ContextHooks, AFailingInitHookUndoesTheEarlierOnes) {
  sx_dru_op_hooks_t init[SX_DRU_OP_COUNT];
  sx_dru_op_unhooks_t deinit_hooks[SX_DRU_OP_COUNT];
  std::memset(init, 0, sizeof init);
  std::memset(deinit_hooks, 0, sizeof deinit_hooks);
  for (sx_dru_op_t op : {0u, 2u, 5u}) {
    init[op].init[SX_DRU_DEVICE_CPU] = init_ok;
    deinit_hooks[op].deinit[SX_DRU_DEVICE_CPU] = deinit;
  }
  init[7].init[SX_DRU_DEVICE_CPU] = init_fail;
  deinit_hooks[7].deinit[SX_DRU_DEVICE_CPU] = deinit;  // never made, never released
  init[9].init[SX_DRU_DEVICE_CPU] = init_ok;           // never reached

  sx_dru_cpu_device_t* device = nullptr;
  ASSERT_EQ(sx_dru_cpu_device_create(1, &device), SX_STATUS_SUCCESS);
  sx_error_stack_begin_call();
  sx_dru_context_t* context = nullptr;
  EXPECT_EQ(sx_dru_context_create_with_hooks(SX_DRU_DEVICE_CPU, device, init, deinit_hooks, &context),
            SX_STATUS_RUNTIME_ERROR);
  EXPECT_EQ(context, nullptr);
  EXPECT_EQ(sx_test::take_error_messages(),
            std::vector<std::string>{sx_test::message(801, "Failed to init operator")});
  EXPECT_EQ(states_made, 3);
  EXPECT_EQ(released, (std::vector<int>{2, 1, 0}));  // operators 5, 2, 0
  // The device stays with the caller.
  sx_dru_cpu_device_destroy(device);
}

}  // namespace
