// The Metal device on the stand-in: opening through the runtime with every
// failure and its rollback, listing, the embedded library image, pipelines
// and the pipeline failures through the operator hooks.
#include <functional>

#include "metal_fixture.h"
#include "sx_vesk.h"

namespace {

using metal_test::MetalTest;
using sx_test::message;

// The error stacks compared below run from the cause outwards: the specific message first, then
// what the layers above it push, often one of these two general messages.
const std::string k300 = message(300, "Sorvantix Error.");
const std::string k800 = message(800, "Sorvantix Error.");

TEST_F(MetalTest, GpuOpensKindFourAndDestroyLeavesNothingAlive) {
  for (const char* device_string : {"gpu", "gpu:0", "g"}) {
    sx_dru_context_t* context = nullptr;
    ASSERT_EQ(sx_dru_context_open(device_string, nullptr, &context), SX_STATUS_SUCCESS) << device_string;
    EXPECT_EQ(context->kind, (sx_dru_device_kind_t)SX_DRU_DEVICE_METAL);
    auto* device = static_cast<sx_dru_metal_device_t*>(context->device);
    EXPECT_NE(device->device, nullptr);
    EXPECT_NE(device->queue, nullptr);
    EXPECT_NE(device->library, nullptr);
    sx_dru_context_release(context);
    EXPECT_EQ(sx_standin::live_objects(), 0);
  }
  // The build carries no CUDA back end.
  EXPECT_EQ(sx_dru_devices.device_create[SX_DRU_DEVICE_CUDA], nullptr);
}

// Each case breaks one step of opening, in the order the steps run, so whatever was built before
// it has to be taken down again. The stack shows how deep the failure was: the context allocation
// comes after the device exists and carries a single 300, while the earlier steps carry two.
TEST_F(MetalTest, CreationFailuresReportAndRollBack) {
  struct Case {
    const char* what;
    const char* device_string;
    std::function<void()> setup;
    sx_status_t status;
    std::vector<std::string> stack;
  };
  // The argument of fail_host_malloc picks the allocation that fails: the first is the device
  // state, the second the context. An allocation added between them would move the last case onto
  // the wrong step.
  const Case cases[] = {
      {"index 1", "gpu:1", [] {}, SX_STATUS_INVALID_ARGUMENT,
       {message(101, "Argument `device_index` is invalid."), k300, k300}},
      {"state allocation", "gpu", [] { metal_test::fail_host_malloc(1); }, SX_STATUS_OUT_OF_MEMORY,
       {message(200, "Failed to allocate, out of memory."), k300, k300}},
      {"no default device", "gpu", [] { sx_standin::metal_config().devices.clear(); }, SX_STATUS_RUNTIME_ERROR,
       {message(830, "Failed to get device."), k300, k300}},
      {"no queue", "gpu", [] { sx_standin::metal_config().queue_fails = true; }, SX_STATUS_RUNTIME_ERROR,
       {message(831, "Failed to get device."), k300, k300}},
      {"library refused", "gpu", [] { sx_standin::metal_config().library_refused = true; },
       SX_STATUS_RUNTIME_ERROR, {message(832, "Failed to load device specific code."), k800, k300, k300}},
      {"context allocation", "gpu", [] { metal_test::fail_host_malloc(2); }, SX_STATUS_OUT_OF_MEMORY,
       {message(803, "Failed to allocate, out of memory."), k300}},
  };
  for (const Case& c : cases) {
    sx_standin::reset_metal();
    sx_dru_metal_host_malloc = nullptr;
    sx_error_stack_begin_call();
    c.setup();
    sx_dru_context_t* context = nullptr;
    EXPECT_EQ(sx_dru_context_open(c.device_string, nullptr, &context), c.status) << c.what;
    EXPECT_EQ(context, nullptr) << c.what;
    EXPECT_EQ(sx_test::take_error_messages(), c.stack) << c.what;
    EXPECT_EQ(sx_standin::live_objects(), 0) << c.what;
  }
}

TEST_F(MetalTest, ListingNamesEveryDevice) {
  const std::vector<std::vector<std::string>> machines = {{}, {"Radeon"}, {"Intel UHD", "Radeon Pro", "eGPU"}};
  for (const auto& names : machines) {
    sx_standin::metal_config().devices = names;
    char** strings = nullptr;
    int32_t count = -1;
    ASSERT_EQ(sx_dru_metal_list_devices(&strings, &count), SX_STATUS_SUCCESS);
    ASSERT_EQ(count, (int32_t)names.size());
    // A machine without devices is a success with a null array, and the free call below has to
    // accept that null with a count of zero.
    EXPECT_EQ(strings == nullptr, names.empty());
    for (size_t i = 0; i < names.size(); ++i) {
      EXPECT_EQ(std::string(strings[i]), "gpu:" + std::to_string(i) + " - " + names[i]);
    }
    sx_dru_metal_free_device_list(strings, count);

    // The public listing puts the CPU first and the Metal devices after it.
    char** all = nullptr;
    int32_t total = 0;
    ASSERT_EQ(sx_vesk_list_hardware_devices(&all, &total), SX_STATUS_SUCCESS);
    ASSERT_EQ(total, (int32_t)names.size() + 1);
    EXPECT_EQ(std::string(all[0]).rfind("cpu:", 0), 0u);
    if (!names.empty()) {
      // The CPU takes slot 0, so the last entry is GPU number total - 2: with three devices total
      // is 4 and the entry reads "gpu:2 - eGPU".
      EXPECT_EQ(std::string(all[total - 1]), "gpu:" + std::to_string(total - 2) + " - " + names.back());
    }
    sx_vesk_free_hardware_devices(all, total);
    EXPECT_EQ(sx_standin::live_objects(), 0);
  }
}

// Three devices take four allocations, the array and one per string. Failing the fourth leaves an
// array and two finished strings that the function must give back itself, because the caller
// receives a null pointer and has nothing to free.
TEST_F(MetalTest, ListingOutOfMemoryHandsNothingOut) {
  sx_standin::metal_config().devices = {"a", "b", "c"};
  for (int nth : {1, 2, 4}) {  // the array, the first string, the last string
    sx_error_stack_begin_call();
    metal_test::fail_host_malloc(nth);
    // The outputs start as a non-null marker and -1, so the checks below prove that the failing
    // call overwrites both.
    char** strings = reinterpret_cast<char**>(&nth);
    int32_t count = -1;
    EXPECT_EQ(sx_dru_metal_list_devices(&strings, &count), SX_STATUS_OUT_OF_MEMORY) << nth;
    EXPECT_EQ(strings, nullptr);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(sx_test::take_error_messages(),
              std::vector<std::string>{message(200, "Failed to allocate, out of memory.")});
    EXPECT_EQ(sx_standin::live_objects(), 0);
  }
}

TEST_F(MetalTest, EmbeddedLibraryImageListsTheKernelsInOperatorOrder) {
  const unsigned char* image = sx_dru_metal_library_image;
  ASSERT_GT(sx_dru_metal_library_image_size, sx_standin::kLibraryNamesOffset);
  EXPECT_EQ(memcmp(image, "MTLB", 4), 0);
  EXPECT_EQ(image[4] | image[5] << 8, 0x8001);
  EXPECT_EQ(image[6] | image[7] << 8, 2);
  EXPECT_EQ(image[8] | image[9] << 8, 7);
  uint64_t size = 0;
  memcpy(&size, image + 16, 8);
  EXPECT_EQ(size, sx_dru_metal_library_image_size);

  std::vector<std::string> names;
  ASSERT_TRUE(sx_standin::parse_library_image(image, sx_dru_metal_library_image_size, &names));
  ASSERT_EQ(names.size(), 38u);
  EXPECT_EQ(names.front(), "taabe147");
  // The half-open range takes entries 5, 6 and 7, the attention kernels in the order in which
  // attention dispatches them. The count asserted above keeps the iterators inside the list.
  EXPECT_EQ((std::vector<std::string>(names.begin() + 5, names.begin() + 8)),
            (std::vector<std::string>{"taabe26", "taabe157", "taabe203"}));
  EXPECT_EQ(names.back(), "taabe62");
}

TEST_F(MetalTest, LoaderRejectsWhatIsNotALibraryImage) {
  const std::vector<uint8_t> good = sx_standin::library_image({"f", "g"});
  std::vector<std::string> names;
  ASSERT_TRUE(sx_standin::parse_library_image(good.data(), good.size(), &names));
  EXPECT_EQ(names, (std::vector<std::string>{"f", "g"}));
  struct Case {
    const char* what;
    std::function<void(std::vector<uint8_t>*)> spoil;
  };
  // Each entry damages one property of an image that has just parsed. Clearing byte 5 turns 0x8001
  // into 0x0001, a count of 3 at byte 88 claims one name more than the two present, and cutting
  // off the last byte leaves the size field one larger than the buffer.
  const Case cases[] = {
      {"magic", [](std::vector<uint8_t>* b) { (*b)[0] = 'X'; }},
      {"platform", [](std::vector<uint8_t>* b) { (*b)[5] = 0; }},
      {"version", [](std::vector<uint8_t>* b) { (*b)[8] = 6; }},
      {"size field", [](std::vector<uint8_t>* b) { (*b)[16] += 1; }},
      {"truncated", [](std::vector<uint8_t>* b) { b->resize(b->size() - 1); }},
      {"count beyond the names", [](std::vector<uint8_t>* b) { (*b)[88] = 3; }},
      {"header only", [](std::vector<uint8_t>* b) { b->resize(40); }},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> bad = good;
    c.spoil(&bad);
    EXPECT_FALSE(sx_standin::parse_library_image(bad.data(), bad.size(), &names)) << c.what;
  }
}

TEST_F(MetalTest, PipelinesCarryTheKernelsLimits) {
  for (uint32_t w : {8u, 16u, 32u, 64u}) {
    metal_test::Device device(w, 512);
    sx_dru_metal_pipeline_t* p = device.pipeline("sx_test_positions");
    ASSERT_NE(p, nullptr);
    EXPECT_STREQ(p->name, "sx_test_positions");
    EXPECT_EQ(sx_dru_metal_execution_width(device.get(), p), w);
    EXPECT_EQ(sx_dru_metal_max_threads_per_threadgroup(device.get(), p), 512u);
  }
}

// The first name is not registered at all; the second is registered but fails when its pipeline is
// built. The caller sees code 833 for both, and p has to go from a non-null marker to null.
TEST_F(MetalTest, PipelineFailuresLeaveNothingAlive) {
  metal_test::Device device;
  sx_standin::Kernel failing;
  failing.pipeline_fails = true;
  sx_standin::register_kernel("sx_test_add_again", failing);
  for (const char* name : {"no_such_kernel", "sx_test_add_again"}) {
    sx_error_stack_begin_call();
    sx_dru_metal_pipeline_t* p = reinterpret_cast<sx_dru_metal_pipeline_t*>(&device);
    EXPECT_EQ(sx_dru_metal_pipeline_create(device.get(), name, &p), SX_STATUS_RUNTIME_ERROR) << name;
    EXPECT_EQ(p, nullptr);
    EXPECT_EQ(sx_test::take_error_messages(),
              std::vector<std::string>{message(833, "Failed to load device specific code.")});
  }
  metal_test::fail_host_malloc(2);  // the name's copy
  sx_dru_metal_pipeline_t* p = nullptr;
  EXPECT_EQ(sx_dru_metal_pipeline_create(device.get(), "sx_test_add", &p), SX_STATUS_OUT_OF_MEMORY);
  EXPECT_EQ(p, nullptr);
}

// Operator hooks as the Metal operators make them: one pipeline per state.
const char* g_hook_kernel[SX_DRU_OP_COUNT] = {};

// Builds the pipeline that g_hook_kernel names for this operator and hands it out as the
// operator's state, which is null on failure. The general message pushed then is the 800 that the
// hook test expects between 833 and 801.
sx_status_t test_init(sx_dru_op_t op, void* device, void** state) {
  sx_dru_metal_pipeline_t* p = nullptr;
  const sx_status_t status = sx_dru_metal_pipeline_create(static_cast<sx_dru_metal_device_t*>(device),
                                                          g_hook_kernel[op], &p);
  if (status != SX_STATUS_SUCCESS) sx_error_push_at("", 0, &SX_ERR_DEVICE_LIST);
  *state = p;
  return status;
}
// The hook signature carries no operator, so each operator needs a wrapper that binds its index.
// One deinit serves both, because the state alone says what to destroy.
sx_status_t init0(void* d, void** s) { return test_init(0, d, s); }
sx_status_t init1(void* d, void** s) { return test_init(1, d, s); }
void deinit(void* d, void* s) {
  sx_dru_metal_pipeline_destroy(static_cast<sx_dru_metal_device_t*>(d), static_cast<sx_dru_metal_pipeline_t*>(s));
}

// Operator 0 gets its pipeline, then operator 1 asks for a kernel that does not exist, and context
// creation must run operator 0's deinit before it returns the failure.
TEST_F(MetalTest, MissingKernelInAHookUndoesTheEarlierPipelines) {
  metal_test::Device device;
  sx_dru_op_hooks_t init[SX_DRU_OP_COUNT] = {};
  sx_dru_op_unhooks_t deinit_hooks[SX_DRU_OP_COUNT] = {};
  init[0].init[SX_DRU_DEVICE_METAL] = init0;
  init[1].init[SX_DRU_DEVICE_METAL] = init1;
  deinit_hooks[0].deinit[SX_DRU_DEVICE_METAL] = deinit;
  deinit_hooks[1].deinit[SX_DRU_DEVICE_METAL] = deinit;
  g_hook_kernel[0] = "sx_test_add";
  g_hook_kernel[1] = "sx_test_missing";
  // Counted once the device is up, because the device holds live objects of its own: the rollback
  // must return to this number, not to zero.
  const int64_t before = sx_standin::live_objects();
  sx_dru_context_t* context = nullptr;
  EXPECT_EQ(sx_dru_context_create_with_hooks(SX_DRU_DEVICE_METAL, device.get(), init, deinit_hooks, &context),
            SX_STATUS_RUNTIME_ERROR);
  EXPECT_EQ(context, nullptr);
  EXPECT_EQ(sx_test::take_error_messages(),
            (std::vector<std::string>{message(833, "Failed to load device specific code."), k800,
                                      message(801, "Failed to init operator")}));
  EXPECT_EQ(sx_standin::live_objects(), before);  // the first pipeline is gone again

  g_hook_kernel[1] = "sx_test_positions";
  ASSERT_EQ(sx_dru_context_create_with_hooks(SX_DRU_DEVICE_METAL, device.get(), init, deinit_hooks, &context),
            SX_STATUS_SUCCESS);
  EXPECT_EQ(static_cast<sx_dru_metal_pipeline_t*>(context->op_state[1])->name, std::string("sx_test_positions"));
  // The device belongs to the local object here, so the test takes the context apart by hand. The
  // pipelines are reached through op_state and have to go before the context's memory does.
  for (sx_dru_op_t op : {0u, 1u}) deinit(device.get(), context->op_state[op]);
  sx_dru_metal_free(device.get(), context);
}

}  // namespace
