// The Metal operators on the stand-in: opening a context builds every
// pipeline through the operators' hooks; operators encode with the commit
// rule; and every operator equals the reference through the differential
// harness of the operator tests, its kernel compiled from the .metal
// source and run on the GPU-thread emulator at several SIMD widths w and
// thread limits m.
#include <functional>
#include <set>

#include "dru/gpu_operator_testers.h"
#include "gpu_emulator/device_maths.h"
#include "dru/dru.h"
#include "dru/metal/metal_operators.h"
#include "metal_fixture.h"
#include "standin/metal_kernel.h"

namespace {

using dru_test::Differential;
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
  // Walks the hook table by operator number. An operator's init hook, deinit hook and state must
  // be present or absent together: a state without a deinit hook would have nothing to release it.
  // Copy and zero have none of the three, as blits need no compute pipeline.
  for (sx_dru_op_t op = 0; op < SX_DRU_OP_COUNT; ++op) {
    const bool has = sx_dru_op_init_hooks[op].init[SX_DRU_DEVICE_METAL] != nullptr;
    EXPECT_EQ(has, op != SX_DRU_OP_COPY && op != SX_DRU_OP_ZERO) << op;
    EXPECT_EQ(sx_dru_op_deinit_hooks[op].deinit[SX_DRU_DEVICE_METAL] != nullptr, has) << op;
    EXPECT_EQ(context->op_state[op] != nullptr, has) << op;
    hooks += has;
  }
  // There are two more pipelines than hooks because attention holds three kernels: 35 operators
  // with one each and attention's three give 38. A new operator, or a second kernel in an existing
  // one, changes these numbers.
  EXPECT_EQ(hooks, 36);
  EXPECT_EQ(count_live("MTLComputePipelineState"), 38);
  EXPECT_EQ(count_live("MTLFunction"), 38);
  const auto* attention = static_cast<sx_dru_metal_op_state_t*>(context->op_state[SX_DRU_OP_ATTENTION_F32]);
  // Index 2 is the last of attention's three pipelines, so the order inside the state matters
  // here, not just the count.
  EXPECT_STREQ(attention->pipelines[2]->name, "taabe203");
  sx_dru_context_release(context);
  EXPECT_EQ(sx_standin::live_objects(), 0);
}

TEST_F(MetalTest, AMissingKernelFailsTheOpenWithNoPipelineLeft) {
  // The names make the open fail at different operators: taabe147 is the float add's only kernel,
  // while taabe157 is the second of attention's three, so a state with several pipelines is also
  // covered.
  for (const char* missing : {"taabe147", "taabe157", "taabe62"}) {
    sx_standin::reset_metal();
    sx_error_stack_begin_call();
    sx_standin::metal_config().missing_functions = {missing};
    sx_dru_context_t* context = nullptr;
    EXPECT_EQ(sx_dru_context_open("gpu", nullptr, &context), SX_STATUS_RUNTIME_ERROR) << missing;
    EXPECT_EQ(context, nullptr);
    // The messages run from the innermost failure outwards: first the kernel that could not be
    // loaded, last the context that could not be opened.
    EXPECT_EQ(sx_test::take_error_messages(),
              (std::vector<std::string>{message(833, "Failed to load device specific code."),
                                        message(800, "Sorvantix Error."), message(801, "Failed to init operator"),
                                        message(300, "Sorvantix Error.")}))
        << missing;
    // The caller got no context to release, so the failed open itself must have given back the
    // device, the library and the pipelines built before the missing one.
    EXPECT_EQ(sx_standin::live_objects(), 0) << missing;
  }
  // Memory for a state or a pipeline record: 200 (with 800 when it was the
  // pipeline's), nothing left.
  for (int nth : {3, 4}) {  // device, context, then the first state and its pipeline
    sx_standin::reset_metal();
    sx_error_stack_begin_call();
    // The hook counts down on each allocation and fails the one that reaches 0. With nth = 3 the
    // counter goes 3, 2, 1, 0, and the third call returns null. Later calls succeed, so the
    // clean-up runs with a working malloc. The hook is set after the reset and before the open, so
    // counting starts at the device's own record.
    metal_test::fail_host_malloc(nth);
    sx_dru_context_t* context = nullptr;
    EXPECT_EQ(sx_dru_context_open("gpu", nullptr, &context), SX_STATUS_OUT_OF_MEMORY) << nth;
    std::vector<std::string> stack = {message(200, "Failed to allocate, out of memory.")};
    // Only the fourth allocation, the pipeline's record, fails one level deeper than the state,
    // and that extra level adds the 800 between the 200 and the 801.
    if (nth == 4) stack.push_back(message(800, "Sorvantix Error."));
    stack.push_back(message(801, "Failed to init operator"));
    stack.push_back(message(300, "Sorvantix Error."));
    EXPECT_EQ(sx_test::take_error_messages(), stack) << nth;
    EXPECT_EQ(sx_standin::live_objects(), 0) << nth;
  }
}

// ---- The kernel prelude on the emulator ---------------------------------------

// The test kernel sx_test_prelude (prelude_test.metal) in threadgroups of
// `size` threads (the last one partial for a grid dispatch) at SIMD width
// w: positions, SIMD-group functions over the active lanes, a barrier with
// a threadgroup array.
TEST_F(MetalTest, PreludeGivesPositionsAndSimdGroupsOfTheDispatch) {
  for (uint32_t w : {8u, 32u, 64u}) {
    // The two forms give different partial groups. At w = 8 the threadgroup form has three groups
    // of 19 threads, so SIMD groups of 8, 8 and 3; the grid form has twelve groups of 8 and a last
    // one of 4.
    for (bool grid : {false, true}) {
      sx_standin::reset_metal();
      sx_metal_kernel::register_library_kernels(w, 1024);
      metal_test::Device device(w, 1024);
      metal_test::use_library(device.get(), {"sx_test_prelude"});
      sx_dru_metal_pipeline_t* p = device.pipeline("sx_test_prelude");
      // Threadgroups of 2w + 3 threads (a partial SIMD group), three of
      // them; or a grid of 100 threads in threadgroups (w, 1024 / w, 1).
      const uint32_t size = grid ? w : 2 * w + 3, n = grid ? 100 : 3 * size;
      // Ten 32-bit words per thread. The helper takes floats, but only the size matters, 4 bytes
      // as for an int32_t; the words are read back as integers below.
      sx_dru_buffer_t out = device.buffer(std::vector<float>(10 * n, 0.0f));
      sx_dru_metal_begin_compute(device.get(), p);
      const int32_t count = (int32_t)n;
      sx_dru_metal_set_bytes(device.get(), &count, 4, 0);
      sx_dru_metal_set_buffer(device.get(), out, 0, 1);
      // Both forms launch n threads in one row. The grid form leaves the threadgroup size to the
      // device code, while the other passes it explicitly with three groups.
      ASSERT_EQ(grid ? sx_dru_metal_dispatch_threads(device.get(), p, n, 1, 1)
                     : sx_dru_metal_dispatch_threadgroups(device.get(), p, size, 1, 1, 3, 1, 1),
                SX_STATUS_SUCCESS);
      std::vector<int32_t> got(10 * n);
      ASSERT_EQ(sx_dru_metal_buffer_read(device.get(), out, got.data(), 0, 40 * (int32_t)n), SX_STATUS_SUCCESS);
      for (uint32_t i = 0; i < n; ++i) {
        // Rebuilds from the flat thread index what the kernel should have seen. The partner
        // differs from lx in the lowest bit, and as w is even it lies in the same SIMD group; it
        // may still be beyond the end of a partial group.
        const uint32_t group = i / size, origin = group * size, lx = i - origin;
        // For 100 threads at w = 8, thread 97 is in group 12 with origin 96, so actual is min(8,
        // 4) = 4. A threadgroup dispatch has no short group, and actual equals size there.
        const uint32_t actual = std::min(size, n - origin);  // the edge threadgroup of a grid
        const uint32_t simd = lx / w, partner = lx ^ 1u;
        // Worked example, w = 8 in groups of 19, thread 18: lx 18, SIMD group 2, lane 2, 3 active
        // lanes, last lane's thread 18. Partner 19 does not exist, so the thread keeps its own
        // index 18; the first lane's thread is 16, and the next thread wraps to 0. The expected
        // words are 2, 2, 3, 18, 18, 16, 0, 19, 0, 8, in the order the kernel writes them.
        const std::vector<int32_t> expected = {
            (int32_t)(lx % w),
            (int32_t)simd,
            (int32_t)std::min(w, actual - simd * w),
            (int32_t)(origin + std::min(actual, (simd + 1) * w) - 1),
            (int32_t)(partner < actual ? origin + partner : i),
            (int32_t)(origin + simd * w),
            (int32_t)(origin + (lx + 1) % actual),
            (int32_t)actual,
            (int32_t)group,
            (int32_t)w};
        ASSERT_EQ(std::vector<int32_t>(got.begin() + 10 * i, got.begin() + 10 * i + 10), expected)
            << "thread " << i << ", w " << w << (grid ? ", grid" : ", threadgroups");
      }
      // Matching values are not enough: the emulator records faults separately, and a pass must
      // end with none.
      EXPECT_TRUE(sx_gpu_emulator::faults().empty());
    }
  }
}

// ---- Encoding ---------------------------------------------------------------

std::vector<std::string> committed() { return sx_standin::metal_log().committed_labels; }

// Five operators, copy and zero among them, commit one command buffer after
// the fourth; the fifth starts a buffer labelled with its kernel. A
// threadgroup beyond the pipeline's limit is refused with 836, and
// operators, reads and destroy work on.
TEST_F(MetalTest, OperatorsCommitAfterTheFourthAndWorkOnAfterA836) {
  sx_dru_context_t* c = nullptr;
  ASSERT_EQ(sx_dru_context_open("gpu", nullptr, &c), SX_STATUS_SUCCESS);
  auto* device = static_cast<sx_dru_metal_device_t*>(c->device);
  // From {1, -2, 3, -4} in all three buffers the steps give: add, x = {2, -4, 6, -8}; copy, z =
  // the same; zero over bytes 4 to 11, y = {1, 0, 0, -4}; multiply, x = {4, 16, 36, 64}; relu of
  // y, z = {1, 0, 0, 0}. Each later step depends on an earlier one, so a step lost or run out of
  // order shows in the result.
  const float values[4] = {1, -2, 3, -4};
  sx_dru_buffer_t x = sx_dru_buffer_create(c, 16, 0), y = sx_dru_buffer_create(c, 16, 0),
                  z = sx_dru_buffer_create(c, 16, 0);
  for (sx_dru_buffer_t b : {x, y, z}) ASSERT_EQ(sx_dru_buffer_write(c, b, values, 0, 16), SX_STATUS_SUCCESS);
  const sx_dru_elementwise_params_t add = {.out = x, .a = x, .b = y, .count = 4, .out_offset = 0, .a_offset = 0,
                                           .b_offset = 0};
  const sx_dru_copy_params_t copy = {.dst = z, .src = x, .length = 16, .dst_offset = 0, .src_offset = 0};
  const sx_dru_zero_params_t zero = {.dst = y, .length = 8, .offset = 4};
  const sx_dru_elementwise_params_t mul = {.out = x, .a = x, .b = z, .count = 4, .out_offset = 0, .a_offset = 0,
                                           .b_offset = 0};
  const sx_dru_unary_params_t relu = {.out = z, .a = y, .count = 4, .out_offset = 0, .a_offset = 0};
  const struct {
    sx_dru_op_t op;
    const void* params;
  } steps[] = {{SX_DRU_OP_ADD_F32, &add},
               {SX_DRU_OP_COPY, &copy},
               {SX_DRU_OP_ZERO, &zero},
               {SX_DRU_OP_MUL_F32, &mul},
               {SX_DRU_OP_RELU_F32, &relu}};
  for (size_t i = 0; i < 5; ++i) {
    ASSERT_EQ(sx_dru_run_op(c, steps[i].op, steps[i].params), SX_STATUS_SUCCESS) << i;
    // Steps 0 to 2 commit nothing. Step 3, the fourth operator, commits the buffer, which carries
    // the label of the kernel that opened it, taabe147 of the add. Step 4 leaves the list
    // unchanged because its own buffer is still open.
    EXPECT_EQ(committed(), i < 3 ? std::vector<std::string>{} : std::vector<std::string>{"taabe147"}) << i;
  }
  EXPECT_EQ(sx_standin::metal_log().executed, 0);
  float out[4];
  ASSERT_EQ(sx_dru_buffer_read(c, x, out, 0, 16), SX_STATUS_SUCCESS);
  // The read had to commit the open buffer holding the relu as well, although x does not depend on
  // it; hence the second label.
  EXPECT_EQ(committed(), (std::vector<std::string>{"taabe147", "taabe267"}));
  EXPECT_EQ(std::vector<float>(out, out + 4), (std::vector<float>{4, 16, 36, 64}));
  ASSERT_EQ(sx_dru_buffer_read(c, z, out, 0, 16), SX_STATUS_SUCCESS);
  EXPECT_EQ(std::vector<float>(out, out + 4), (std::vector<float>{1, 0, 0, 0}));

  // A threadgroup one thread beyond the limit.
  const sx_dru_metal_pipeline_t* p = sx_dru_metal_op_pipeline(c->op_state[SX_DRU_OP_ADD_F32], 0);
  // Goes past the operators to the encoding calls, since an operator would choose a threadgroup
  // that fits. The fixture registered the kernels with a limit of 1024, so 1025 is the smallest
  // refused size.
  sx_dru_metal_begin_compute(device, p);
  EXPECT_EQ(sx_dru_metal_dispatch_threadgroups(device, p, 1025, 1, 1, 1, 1, 1), SX_STATUS_RUNTIME_ERROR);
  // Only the 836 appears: the 800 comes from an operator passing a failure on, and no operator is
  // involved here.
  EXPECT_EQ(sx_test::take_error_messages(), std::vector<std::string>{message(836, "Device state error.")});
  ASSERT_EQ(sx_dru_run_op(c, SX_DRU_OP_ADD_F32, &add), SX_STATUS_SUCCESS);
  ASSERT_EQ(sx_dru_run_op(c, SX_DRU_OP_COPY, &copy), SX_STATUS_SUCCESS);
  ASSERT_EQ(sx_dru_buffer_read(c, z, out, 0, 16), SX_STATUS_SUCCESS);
  // The refused dispatch left x alone, so this is {4, 16, 36, 64} plus y = {1, 0, 0, -4}, copied
  // to z. The 60 also shows that the zero operator stopped before y's last element.
  EXPECT_EQ(std::vector<float>(out, out + 4), (std::vector<float>{5, 16, 36, 60}));
  for (sx_dru_buffer_t b : {x, y, z}) sx_dru_buffer_release(c, b);
  sx_dru_context_release(c);
  EXPECT_EQ(sx_standin::live_objects(), 0);
}

// Attention's threadgroups are one SIMD group: on a pipeline whose limit
// is below its execution width the first dispatch is refused with 836,
// attention adds 800 and returns 7, the later kernels are not encoded, and
// the device works on.
TEST_F(MetalTest, AttentionReportsARefusedDispatchWith800) {
  sx_standin::reset_metal();
  // Replaces the fixture's registration with a width of 64 and a limit of 32, so one SIMD group is
  // already too large a threadgroup. It has to come before the open, which builds the pipelines.
  sx_metal_kernel::register_library_kernels(64, 32);
  sx_dru_context_t* c = nullptr;
  ASSERT_EQ(sx_dru_context_open("gpu", nullptr, &c), SX_STATUS_SUCCESS);
  {
    // The block ends the harness, which works on this context, before the context is released.
    // Sizes for length 3, 2 heads and 4 channels: 3 x 4 = 12 values per tensor, (2 x 1 + 1) x 4 /
    // 2 = 6 for each relative table at window 1, and 2 x 3 x 3 = 18 scores.
    Differential d(c, 11);
    const int out = d.f32(12), q = d.f32(12), k = d.f32(12), v = d.f32(12), rk = d.f32(6), rv = d.f32(6),
              scores = d.f32(18);
    const sx_dru_attention_params_t attention = {
        .out = d.buffer(dru_test::kDevice, out), .query = d.buffer(dru_test::kDevice, q),
        .key = d.buffer(dru_test::kDevice, k), .value = d.buffer(dru_test::kDevice, v),
        .rel_key = d.buffer(dru_test::kDevice, rk), .rel_value = d.buffer(dru_test::kDevice, rv),
        .scores = d.buffer(dru_test::kDevice, scores), .length = 3, .heads = 2, .channels = 4, .window = 1,
        .mask_limit = -1, .out_offset = d.offset(out), .query_offset = d.offset(q), .key_offset = d.offset(k),
        .value_offset = d.offset(v), .rel_key_offset = d.offset(rk), .rel_value_offset = d.offset(rv),
        .scores_offset = d.offset(scores)};
    sx_error_stack_begin_call();
    EXPECT_EQ(sx_dru_run_op(c, SX_DRU_OP_ATTENTION_F32, &attention), SX_STATUS_RUNTIME_ERROR);
    EXPECT_EQ(sx_test::take_error_messages(),
              (std::vector<std::string>{message(836, "Device state error."), message(800, "Sorvantix Error.")}));
    // The log is empty, so neither the refused dispatch nor the two kernels after it reached the
    // command buffer.
    EXPECT_TRUE(sx_standin::metal_log().dispatched.empty());
    // A blit operator and a read work on.
    const sx_dru_zero_params_t zero = {.dst = d.buffer(dru_test::kDevice, out), .length = 48,
                                       .offset = d.offset(out)};
    ASSERT_EQ(sx_dru_run_op(c, SX_DRU_OP_ZERO, &zero), SX_STATUS_SUCCESS);
    // Starts at a value the operator cannot produce, so a read that copies nothing fails the check
    // below.
    float first = 1.0f;
    ASSERT_EQ(sx_dru_buffer_read(c, d.buffer(dru_test::kDevice, out), &first, d.offset(out), 4), SX_STATUS_SUCCESS);
    EXPECT_EQ(first, 0.0f);
  }
  sx_dru_context_release(c);
}

// NORMALIZE_I16 binds its output and input at their offsets and the shift
// and scale, which have none, at 0.
TEST_F(MetalTest, NormalizeBindsOutputAndInputAtTheirOffsets) {
  sx_dru_context_t* c = nullptr;
  ASSERT_EQ(sx_dru_context_open("gpu", nullptr, &c), SX_STATUS_SUCCESS);
  {
    Differential d(c, 7);
    const int32_t rows = 3, features = 5;
    // Output and input are placed at byte 64, so a binding that ignored their offsets would show
    // as 0 in the record. Shift and scale hold one value per feature, and their parameter record
    // has no offset field.
    const int out = d.at(64).i16(rows * features), in = d.at(64).i16(rows * features);
    const int shift = d.i16(features), scale = d.i16(features);
    // Builds the same parameters for either side of the harness; only the buffers differ, while
    // the offsets are shared by device and reference.
    auto record = [&](dru_test::Side s) {
      return sx_dru_normalize_params_t{.out = d.buffer(s, out), .input = d.buffer(s, in),
                                       .shift = d.buffer(s, shift), .scale = d.buffer(s, scale), .rows = rows,
                                       .features = features, .out_offset = d.offset(out),
                                       .input_offset = d.offset(in)};
    };
    const auto device = record(dru_test::kDevice), ref = record(dru_test::kRef);
    ASSERT_EQ(d.run(SX_DRU_OP_NORMALIZE_I16, &device, &ref), SX_STATUS_SUCCESS);
    d.expect_equal();
    const sx_standin::DispatchRecord& r = sx_standin::metal_log().dispatched.back();
    EXPECT_EQ(r.function, "taabe164");
    // One entry per argument slot, -1 where no buffer offset is recorded: slots 0 and 1 take plain
    // bytes, 2 and 3 the output and input, 4 and 5 the shift and scale, and slot 6 is not a
    // buffer.
    EXPECT_EQ(std::vector<int64_t>(r.offsets.begin(), r.offsets.begin() + 7),
              (std::vector<int64_t>{-1, -1, 64, 64, 0, 0, -1}));
    // One thread per value, features along x and rows along y.
    EXPECT_EQ(std::vector<uint64_t>(r.grid, r.grid + 3), (std::vector<uint64_t>{5, 3, 1}));
  }
  sx_dru_context_release(c);
}

// ---- The operators against the reference ------------------------------------

struct Limits {
  // The SIMD width and the most threads per threadgroup, in the order register_library_kernels
  // takes them. The four pairs give m / w of 32, 16, 32 and 8.
  uint32_t w, m;
};

// Every SIMD width and thread limit appears; w = 64 with m = 512 leaves
// room for 8 rows of a tile only.
const Limits kLimits[] = {{8, 256}, {32, 512}, {32, 1024}, {64, 512}};

// Runs the operator tests' shared bodies on Metal. The fixture passes itself to them as an
// OperatorRunner: they obtain a harness through run_case, the kernels used through launched, and
// the allowed error of the exponential through exp_bound_ulps.
class MetalOperators : public MetalTest,
                       public ::testing::WithParamInterface<Limits>,
                       public dru_test::OperatorRunner {
 protected:
  void SetUp() override {
    MetalTest::SetUp();
    sx_metal_kernel::register_library_kernels(GetParam().w, GetParam().m);
    ASSERT_EQ(sx_dru_context_open("gpu", nullptr, &context_), SX_STATUS_SUCCESS);
  }
  void TearDown() override {
    // The order matters. The context goes first, or its objects would count as leaked in the
    // base's check. Error messages are examined before the base takes and drops them. The faults
    // are copied before being cleared, so one test's faults do not fail the next.
    sx_dru_context_release(context_);
    EXPECT_EQ(sx_test::take_error_messages(), std::vector<std::string>{});
    const std::vector<std::string> faults = sx_gpu_emulator::faults();
    // The streamed message is evaluated only when the expectation fails, so front() is not called
    // on an empty list.
    EXPECT_TRUE(faults.empty()) << faults.front();
    sx_gpu_emulator::clear_faults();
    MetalTest::TearDown();
  }

  // Seeds count up from the fixture's starting value, and each test has a new fixture, so a case's
  // seed depends only on its position within its test. The harness lives for one case and is gone
  // before TearDown releases the context.
  void run_case(const std::string& what, const std::function<void(Differential&)>& body) override {
    const uint32_t seed = next_seed_++;
    SCOPED_TRACE(what + ", w " + std::to_string(GetParam().w) + ", m " + std::to_string(GetParam().m) + ", seed " +
                 std::to_string(seed) + ", emulator seed " + std::to_string(sx_gpu_emulator::seed()));
    Differential d(context_, seed);
    body(d);
  }

  // The bound belongs to the device's exponential, so the shared tests ask the runner for it
  // instead of fixing one number.
  int exp_bound_ulps() const override { return sx_gpu_emulator::kMetalExpUlps; }

  // The kernels of the dispatches encoded since the last call.
  std::vector<std::string> launched() override {
    // Takes the log entries from seen_ to the end, then moves seen_ there, so a second call with
    // no dispatch between returns an empty list. A case that ignores its launches leaves them for
    // the next caller.
    std::vector<std::string> names;
    const std::vector<sx_standin::DispatchRecord>& all = sx_standin::metal_log().dispatched;
    for (size_t i = seen_; i < all.size(); ++i) names.push_back(all[i].function);
    seen_ = all.size();
    return names;
  }

  // Owned by the fixture from SetUp to TearDown; the harness of each case borrows it.
  sx_dru_context_t* context_ = nullptr;

 private:
  uint32_t next_seed_ = 20261214;
  // Number of log entries already reported by launched. It relies on the log only growing during a
  // test.
  size_t seen_ = 0;
};

// The bodies are shared between devices, so the names of the Metal kernels come in as arguments
// where a body takes them.
TEST_P(MetalOperators, Elementwise) {
  dru_test::test_elementwise(*this, {"taabe147", "taabe241", "taabe270", "taabe68"});
}
TEST_P(MetalOperators, UnaryAndScalar) { dru_test::test_unary_and_scalar(*this); }
TEST_P(MetalOperators, Broadcast) {
  dru_test::test_broadcast(*this, {"taabe145", "taabe231", "taabe108", "taabe258"});
}
TEST_P(MetalOperators, Rows) { dru_test::test_rows(*this, {"taabe199", "taabe151", "taabe221"}); }
TEST_P(MetalOperators, CopyAndZero) { dru_test::test_copy_and_zero(*this); }
TEST_P(MetalOperators, NormalizeAndTranspose) { dru_test::test_normalize_and_transpose(*this); }
TEST_P(MetalOperators, RecurrentCell) { dru_test::test_recurrent_cell(*this); }
// The names stand in the order in which attention dispatches its kernels, as the shape test below
// also expects.
TEST_P(MetalOperators, Attention) { dru_test::test_attention(*this, {"taabe26", "taabe157", "taabe203"}); }
TEST_P(MetalOperators, DepthwiseConv) { dru_test::test_depthwise_conv(*this, {"taabe237"}); }
TEST_P(MetalOperators, Conv) { dru_test::test_conv(*this, {"taabe229"}); }
TEST_P(MetalOperators, ConvTranspose) { dru_test::test_conv_transpose(*this); }
TEST_P(MetalOperators, Linear) { dru_test::test_linear(*this, {"taabe252", "taabe106"}); }
TEST_P(MetalOperators, RowNormalisations) { dru_test::test_row_normalisations(*this); }

// The dispatch shapes of the operators whose threads work together, at
// this test's w and m: the convolutions and linear layers in tiles of
// (w, h, 1) with h = max(1, min(16, m / w)) covering their rows; attention
// in threadgroups of one SIMD group with one-dimensional counts; softmax
// one threadgroup of min(cols, m) threads per row (2000 columns at
// m = 1024: 1024); layer norm and row sums one SIMD group per row.
TEST_P(MetalOperators, CooperativeDispatchShapes) {
  // The four parameters give h = 16, 16, 16 and 8: the cap of 16 cuts m / w = 32 down, and only w
  // = 64 with m = 512 falls below it.
  const uint64_t w = GetParam().w, m = GetParam().m, h = std::max<uint64_t>(1, std::min<uint64_t>(16, m / w));
  // Points into the log's vector, which may move when a dispatch is added. Use it only between
  // expect_groups and the next operator.
  const sx_standin::DispatchRecord* last = nullptr;
  // Looks at the newest record alone, so it must follow its operator directly. A failed ASSERT
  // inside returns from the lambda, not from the test.
  auto expect_groups = [&](const char* function, std::vector<uint64_t> size, std::vector<uint64_t> groups) {
    const std::vector<sx_standin::DispatchRecord>& all = sx_standin::metal_log().dispatched;
    ASSERT_FALSE(all.empty());
    last = &all.back();
    EXPECT_EQ(last->function, function);
    EXPECT_TRUE(last->threadgroups) << function;
    EXPECT_EQ(std::vector<uint64_t>(last->size, last->size + 3), size) << function;
    EXPECT_EQ(std::vector<uint64_t>(last->groups, last->groups + 3), groups) << function;
  };
  run_case("shapes", [&](Differential& d) {
    // Transposed convolution, kernel 8, stride 4, 5 frames: one threadgroup
    // of (w, 16, 1) wherever m >= 16 w; kernel 10 declines with nothing
    // encoded (the reference's result is in the buffer).
    const int out = d.i32(24 * 3), w8 = d.i8(10 * 3), in = d.i16(5 * 3);
    sx_dru_conv_transpose_params_t transpose = {.out = d.buffer(dru_test::kDevice, out),
                                                .weights = d.buffer(dru_test::kDevice, w8),
                                                .input = d.buffer(dru_test::kDevice, in), .frames = 5, .channels = 3,
                                                .kernel = 8, .stride = 4, .out_offset = d.offset(out),
                                                .weights_offset = d.offset(w8), .input_offset = d.offset(in)};
    ASSERT_EQ(sx_dru_run_op(context_, SX_DRU_OP_DEPTHWISE_CONV_TRANSPOSE1D_I8, &transpose), SX_STATUS_SUCCESS);
    // The 13 rows to cover are frames plus kernel, rounded up to tiles: one group at h = 16, two
    // at h = 8.
    expect_groups("taabe158", {w, h, 1}, {(5 + 8 + h - 1) / h, 1, 1});
    if (m >= 16 * w) {
      EXPECT_EQ(last->groups[0], 1u);
    }
    const size_t dispatched = sx_standin::metal_log().dispatched.size();
    transpose.kernel = 10;
    // Called directly because sx_dru_run_op would hand a declined operator to the reference and
    // hide the status. The reference would also need (5 - 1) x 4 + 10 = 26 rows, and out has 24.
    // Kernel 10 is declined as it is not a multiple of stride 4.
    EXPECT_EQ(sx_dru_metal_depthwise_conv_transpose1d_i8(
                  context_->device, context_->op_state[SX_DRU_OP_DEPTHWISE_CONV_TRANSPOSE1D_I8], &transpose),
              SX_STATUS_INVALID_ARGUMENT);
    EXPECT_EQ(sx_standin::metal_log().dispatched.size(), dispatched);
    // No encoder was opened either: the operator has to decline before it begins encoding.
    EXPECT_EQ(static_cast<sx_dru_metal_device_t*>(context_->device)->compute_encoder, nullptr);

    // Convolution and linear layers: 37 rows or features in tiles of h.
    const int cout = d.i32(37 * 5), cw = d.i8(5 * 2 * 3), cin = d.i16(38 * 3);
    const sx_dru_conv_params_t conv = {.out = d.buffer(dru_test::kDevice, cout), .weights = d.buffer(dru_test::kDevice, cw),
                                       .input = d.buffer(dru_test::kDevice, cin), .rows = 37, .out_channels = 5,
                                       .in_channels = 3, .taps = 2, .out_offset = d.offset(cout),
                                       .weights_offset = d.offset(cw), .input_offset = d.offset(cin)};
    ASSERT_EQ(sx_dru_run_op(context_, SX_DRU_OP_CONV1D_I8, &conv), SX_STATUS_SUCCESS);
    // Tiles cover the rows along x, ceil(37 / h) = 3 at h = 16 and 5 at h = 8, with one line of
    // groups per output channel along y.
    expect_groups("taabe229", {w, h, 1}, {(37 + h - 1) / h, 5, 1});
    const int lout = d.i16(2 * 37), lin = d.i16(2 * 3), lw = d.i8(37 * 3, false), lb = d.i8(37, false);
    const sx_dru_linear_params_t linear = {.out = d.buffer(dru_test::kDevice, lout), .input = d.buffer(dru_test::kDevice, lin),
                                           .weights = d.buffer(dru_test::kDevice, lw), .bias = d.buffer(dru_test::kDevice, lb),
                                           .rows = 2, .out_features = 37, .in_features = 3,
                                           .out_offset = d.offset(lout), .input_offset = d.offset(lin)};
    ASSERT_EQ(sx_dru_run_op(context_, SX_DRU_OP_LINEAR_ADD_I16, &linear), SX_STATUS_SUCCESS);
    // Here the tiles run over the 37 output features, and y counts the rows.
    expect_groups("taabe106", {w, h, 1}, {(37 + h - 1) / h, 2, 1});

    // Softmax over 2000 columns, 3 rows.
    const int sout = d.i32(3 * 2000), sa = d.i16(3 * 2000);
    const sx_dru_rows_params_t softmax = {.out = d.buffer(dru_test::kDevice, sout), .a = d.buffer(dru_test::kDevice, sa),
                                          .rows = 3, .cols = 2000, .out_offset = d.offset(sout),
                                          .a_offset = d.offset(sa)};
    ASSERT_EQ(sx_dru_run_op(context_, SX_DRU_OP_SOFTMAX_I16, &softmax), SX_STATUS_SUCCESS);
    // 2000 columns exceed the limit of all four parameters, so the group has m threads, and each
    // thread has to handle more than one column.
    expect_groups("taabe199", {std::min<uint64_t>(2000, m), 1, 1}, {3, 1, 1});

    // Attention, L 5, H 2, C 6 (d 3).
    const int a_out = d.f32(30), q = d.f32(30), k = d.f32(30), v = d.f32(30), rk = d.f32(9), rv = d.f32(9),
              scores = d.f32(50);
    const sx_dru_attention_params_t attention = {
        .out = d.buffer(dru_test::kDevice, a_out), .query = d.buffer(dru_test::kDevice, q),
        .key = d.buffer(dru_test::kDevice, k), .value = d.buffer(dru_test::kDevice, v),
        .rel_key = d.buffer(dru_test::kDevice, rk), .rel_value = d.buffer(dru_test::kDevice, rv),
        .scores = d.buffer(dru_test::kDevice, scores), .length = 5, .heads = 2, .channels = 6, .window = 1,
        .mask_limit = -1, .out_offset = d.offset(a_out), .query_offset = d.offset(q), .key_offset = d.offset(k),
        .value_offset = d.offset(v), .rel_key_offset = d.offset(rk), .rel_value_offset = d.offset(rv),
        .scores_offset = d.offset(scores)};
    ASSERT_EQ(sx_dru_run_op(context_, SX_DRU_OP_ATTENTION_F32, &attention), SX_STATUS_SUCCESS);
    const std::vector<sx_standin::DispatchRecord>& all = sx_standin::metal_log().dispatched;
    // Guards the subtraction in the index below, which would wrap around with fewer than three
    // records.
    ASSERT_GE(all.size(), 3u);
    const char* kernels[3] = {"taabe26", "taabe157", "taabe203"};
    // For length 5, 2 heads and 6 channels: 5 x 5 = 25, 2 x 5 = 10 and 5 x 6 = 30 threadgroups.
    const uint64_t counts[3] = {25, 10, 30};
    for (int i = 0; i < 3; ++i) {
      const sx_standin::DispatchRecord& r = all[all.size() - 3 + i];
      EXPECT_EQ(r.function, kernels[i]);
      EXPECT_EQ(std::vector<uint64_t>(r.size, r.size + 3), (std::vector<uint64_t>{w, 1, 1}));
      EXPECT_EQ(std::vector<uint64_t>(r.groups, r.groups + 3), (std::vector<uint64_t>{counts[i], 1, 1}));
      // L, H, C, window, mask limit, d, scale; the buffers at 7 to 13.
      EXPECT_EQ(std::vector<int64_t>(r.offsets.begin(), r.offsets.begin() + 7), std::vector<int64_t>(7, -1));
      // Checks the first and last of the seven buffers, output and scores, in all three kernels,
      // as they share one argument layout.
      EXPECT_EQ(r.offsets[7], d.offset(a_out));
      EXPECT_EQ(r.offsets[13], d.offset(scores));
    }

    // Layer norm: a grid of w x rows threads.
    const int nout = d.f32(4 * 9), nin = d.f32(4 * 9), g = d.i8(9), b = d.i8(9);
    const sx_dru_layer_norm_params_t norm = {.out = d.buffer(dru_test::kDevice, nout), .input = d.buffer(dru_test::kDevice, nin),
                                             .gamma = d.buffer(dru_test::kDevice, g), .beta = d.buffer(dru_test::kDevice, b),
                                             .epsilon = 1e-5f, .rows = 4, .cols = 9, .out_offset = d.offset(nout),
                                             .input_offset = d.offset(nin), .gamma_offset = d.offset(g),
                                             .beta_offset = d.offset(b)};
    ASSERT_EQ(sx_dru_run_op(context_, SX_DRU_OP_LAYER_NORM_F32, &norm), SX_STATUS_SUCCESS);
    const sx_standin::DispatchRecord& r = sx_standin::metal_log().dispatched.back();
    EXPECT_EQ(r.function, "taabe264");
    // Unlike the kernels above, this one is dispatched as a grid of threads, so the record's grid
    // is compared, not its groups: at w = 8 the 4 rows take 32 threads, one SIMD group for each.
    EXPECT_FALSE(r.threadgroups);
    EXPECT_EQ(std::vector<uint64_t>(r.grid, r.grid + 3), (std::vector<uint64_t>{4 * w, 1, 1}));
  });
}

INSTANTIATE_TEST_SUITE_P(Limits, MetalOperators, ::testing::ValuesIn(kLimits),
                         [](const ::testing::TestParamInfo<Limits>& info) {
                           // Test names must be unique and made of letters, digits and
                           // underscores. Both numbers are needed, as two parameters share w = 32:
                           // the names are w8m256, w32m512, w32m1024 and w64m512.
                           std::string name = "w";
                           name += std::to_string(info.param.w);
                           name += 'm';
                           name += std::to_string(info.param.m);
                           return name;
                         });

}  // namespace
