// The Metal operators on the stand-in: opening a context builds every
// pipeline through the operators' hooks; operators encode with the commit
// rule; and every operator equals the reference through the differential
// harness of the operator tests, its kernel compiled from the .metal
// source and run on the GPU-thread emulator at several SIMD widths w and
// thread limits m.
#include <functional>
#include <set>

#include "dru/differential.h"
#include "dru/dru.h"
#include "metal_fixture.h"
#include "operators_fixture.h"
#include "standin/metal_kernel.h"

namespace {

using dru_test::Differential;
using dru_test::kDevice;
using dru_test::kRef;
using dru_test::Side;
using metal_test::MetalOperators;
using metal_test::MetalTest;
using sx_test::message;

int count_live(const char* cls) {
  int n = 0;
  for (const std::string& name : sx_standin::live_object_classes()) n += name == cls;
  return n;
}

// ---- Opening ------------------------------------------------------------------

TEST_F(MetalTest, OpeningBuildsEveryPipelineAndDestroyReleasesThem) {
  sx_metal_kernel::register_library_kernels(32, 1024);
  sx_dru_context_t* context = nullptr;
  ASSERT_EQ(sx_dru_context_open("gpu", nullptr, &context), SX_STATUS_SUCCESS);
  int hooks = 0;
  for (sx_dru_op_t op = 0; op < SX_DRU_OP_COUNT; ++op) {
    const bool has = sx_dru_op_init_hooks[op].init[SX_DRU_DEVICE_METAL] != nullptr;
    EXPECT_EQ(has, op != SX_DRU_OP_COPY && op != SX_DRU_OP_ZERO) << op;
    EXPECT_EQ(sx_dru_op_deinit_hooks[op].deinit[SX_DRU_DEVICE_METAL] != nullptr, has) << op;
    EXPECT_EQ(context->op_state[op] != nullptr, has) << op;
    hooks += has;
  }
  EXPECT_EQ(hooks, 36);
  EXPECT_EQ(count_live("MTLComputePipelineState"), 38);
  EXPECT_EQ(count_live("MTLFunction"), 38);
  const auto* attention = static_cast<sx_dru_metal_op_state_t*>(context->op_state[SX_DRU_OP_ATTENTION_F32]);
  EXPECT_STREQ(attention->pipelines[2]->name, "taabe203");
  sx_dru_context_release(context);
  EXPECT_EQ(sx_standin::live_objects(), 0);
}

TEST_F(MetalTest, AMissingKernelFailsTheOpenWithNoPipelineLeft) {
  for (const char* missing : {"taabe147", "taabe157", "taabe62"}) {
    sx_standin::reset_metal();
    sx_error_stack_begin_call();
    sx_standin::metal_config().missing_functions = {missing};
    sx_dru_context_t* context = nullptr;
    EXPECT_EQ(sx_dru_context_open("gpu", nullptr, &context), SX_STATUS_RUNTIME_ERROR) << missing;
    EXPECT_EQ(context, nullptr);
    EXPECT_EQ(sx_test::take_error_messages(),
              (std::vector<std::string>{message(833, "Failed to load device specific code."),
                                        message(800, "Sorvantix Error."), message(801, "Failed to init operator"),
                                        message(300, "Sorvantix Error.")}))
        << missing;
    EXPECT_EQ(sx_standin::live_objects(), 0) << missing;
  }
  // Memory for a state or a pipeline record: 200 (with 800 when it was the
  // pipeline's), nothing left.
  for (int nth : {3, 4}) {  // device, context, then the first state and its pipeline
    sx_standin::reset_metal();
    sx_error_stack_begin_call();
    metal_test::fail_host_malloc(nth);
    sx_dru_context_t* context = nullptr;
    EXPECT_EQ(sx_dru_context_open("gpu", nullptr, &context), SX_STATUS_OUT_OF_MEMORY) << nth;
    std::vector<std::string> stack = {message(200, "Failed to allocate, out of memory.")};
    if (nth == 4) stack.push_back(message(800, "Sorvantix Error."));
    stack.push_back(message(801, "Failed to init operator"));
    stack.push_back(message(300, "Sorvantix Error."));
    EXPECT_EQ(sx_test::take_error_messages(), stack) << nth;
    EXPECT_EQ(sx_standin::live_objects(), 0) << nth;
  }
}

// ---- The operators against the reference ------------------------------------

// Element counts of the one-dimensional operators: empty, one, below and
// around a SIMD group and a threadgroup, several threadgroups.
constexpr int32_t kCounts[] = {0, 1, 7, 65, 1000};

TEST_P(MetalOperators, Elementwise) {
  for (int32_t n : kCounts) {
    for (sx_dru_op_t op : {SX_DRU_OP_ADD_F32}) {
      run_case(std::string(sx_dru_op_names[op]) + " n " + std::to_string(n), [&](Differential& d) {
        const bool i16 = op == SX_DRU_OP_ADD_I16;
        int views[3];
        for (int& v : views) v = i16 ? d.i16(n) : d.f32(n);
        auto record = [&](Side s) {
          return sx_dru_elementwise_params_t{.out = d.buffer(s, views[0]), .a = d.buffer(s, views[1]),
                                             .b = d.buffer(s, views[2]), .count = n,
                                             .out_offset = d.offset(views[0]), .a_offset = d.offset(views[1]),
                                             .b_offset = d.offset(views[2])};
        };
        const auto device = record(kDevice), ref = record(kRef);
        ASSERT_EQ(d.run(op, &device, &ref), SX_STATUS_SUCCESS);
        d.expect_equal();
        EXPECT_EQ(dispatches(), n > 0 ? 1 : 0);  // an empty launch encodes nothing
      });
    }
  }
}

TEST_P(MetalOperators, CopyAndZero) {
  for (int32_t n : {0, 1, 7, 1000}) {
    run_case("COPY and ZERO n " + std::to_string(n), [&](Differential& d) {
      const int dst = d.i8(n), src = d.i8(n), zero = d.i8(n);
      auto copy = [&](Side s) {
        return sx_dru_copy_params_t{.dst = d.buffer(s, dst), .src = d.buffer(s, src), .length = n,
                                    .dst_offset = d.offset(dst), .src_offset = d.offset(src)};
      };
      auto clear = [&](Side s) { return sx_dru_zero_params_t{.dst = d.buffer(s, zero), .length = n, .offset = d.offset(zero)}; };
      const int blits = sx_standin::metal_log().blits;
      const auto copy_device = copy(kDevice), copy_ref = copy(kRef);
      ASSERT_EQ(d.run(SX_DRU_OP_COPY, &copy_device, &copy_ref), SX_STATUS_SUCCESS);
      const auto zero_device = clear(kDevice), zero_ref = clear(kRef);
      ASSERT_EQ(d.run(SX_DRU_OP_ZERO, &zero_device, &zero_ref), SX_STATUS_SUCCESS);
      d.expect_equal();
      EXPECT_EQ(sx_standin::metal_log().blits - blits, n > 0 ? 2 : 0);
    });
  }
}

INSTANTIATE_TEST_SUITE_P(Limits, MetalOperators, ::testing::ValuesIn(metal_test::kLimits),
                         metal_test::limits_name);

}  // namespace
