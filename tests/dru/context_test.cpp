#include <gtest/gtest.h>

#include <dirent.h>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "base/error.h"
#include "dru/cpu/cpu_device.h"
#include "dru/dru.h"
#include "support/error_stack.h"
#include "support/lone_user.h"

using sx_test::message;
using sx_test::take_error_messages;

namespace {

const std::string kStep = message(300, "Sorvantix Error.");
const std::string kNoGpu = message(820, "Failed to communicate with device.");

class Context : public ::testing::Test {
 protected:
  void SetUp() override {
    sx_error_stack_begin_call();
    take_error_messages();
  }
};

int32_t default_threads() { return sx_dru_cpu_processor_count() / 2; }

// A thread count asked for in a device string, as the device caps it.
int32_t capped(int32_t threads) {
  return std::min({threads, sx_dru_cpu_processor_count(), static_cast<int32_t>(SX_DRU_CPU_MAX_THREADS)});
}

const sx_dru_cpu_device_t* cpu(const sx_dru_context_t* context) {
  return static_cast<const sx_dru_cpu_device_t*>(context->device);
}

TEST_F(Context, DeviceStrings) {
  const std::string d = default_threads() > 1 ? "pool" : "none";
  const struct {
    const char* device;
    const char* fallback;
    sx_status_t status;
    int32_t threads;  // of the opened CPU device
    std::vector<std::string> messages;
  } cases[] = {
      {"cpu", nullptr, SX_STATUS_SUCCESS, default_threads(), {}},
      {"c", nullptr, SX_STATUS_SUCCESS, default_threads(), {}},
      {"", nullptr, SX_STATUS_SUCCESS, default_threads(), {}},
      {"cpu:", nullptr, SX_STATUS_SUCCESS, default_threads(), {}},
      {":3", nullptr, SX_STATUS_SUCCESS, capped(3), {}},
      {"cp:4", nullptr, SX_STATUS_SUCCESS, capped(4), {}},
      {"cpu: +2", nullptr, SX_STATUS_SUCCESS, capped(2), {}},
      {"cpu:1", nullptr, SX_STATUS_SUCCESS, 1, {}},
      {"cpu:-3", nullptr, SX_STATUS_SUCCESS, -3, {}},
      {"cpu:4294967298", nullptr, SX_STATUS_SUCCESS, capped(2), {}},  // the low 32 bits
      // Every count above the processors is lowered, however large.
      {"cpu:1024", nullptr, SX_STATUS_SUCCESS, capped(1024), {}},
      {"cpu:1025", nullptr, SX_STATUS_SUCCESS, capped(1025), {}},
      {"cpu:4096", nullptr, SX_STATUS_SUCCESS, capped(4096), {}},
      {"cpu:2147483647", nullptr, SX_STATUS_SUCCESS, capped(INT32_MAX), {}},
      {"cpu:6442450943", nullptr, SX_STATUS_SUCCESS, capped(INT32_MAX), {}},  // low 32 bits 2^31 - 1
      {"best", "cpu:2", SX_STATUS_SUCCESS, capped(2), {}},
      {"best", "CPU", SX_STATUS_SUCCESS, default_threads(), {message(802, "CPU is not a valid device string")}},
      {"best", "gpu", SX_STATUS_SUCCESS, default_threads(), {kNoGpu, kStep, kStep}},
      {"best", nullptr, SX_STATUS_SUCCESS, default_threads(), {}},
      {"CPU", nullptr, SX_STATUS_INVALID_ARGUMENT, 0, {message(802, "CPU is not a valid device string")}},
      {"cpu2", nullptr, SX_STATUS_INVALID_ARGUMENT, 0, {message(802, "cpu2 is not a valid device string")}},
      {"gpu0", nullptr, SX_STATUS_INVALID_ARGUMENT, 0, {message(802, "gpu0 is not a valid device string")}},
      {"bestx", nullptr, SX_STATUS_INVALID_ARGUMENT, 0, {message(802, "bestx is not a valid device string")}},
      {"best:1", "cpu:2", SX_STATUS_INVALID_ARGUMENT, 0, {message(802, "best:1 is not a valid device string")}},
      {"cpu:x", nullptr, SX_STATUS_INVALID_ARGUMENT, 0, {}},
      {"cpu:2 ", nullptr, SX_STATUS_INVALID_ARGUMENT, 0, {}},
      {"cpu: ", nullptr, SX_STATUS_INVALID_ARGUMENT, 0, {}},
      {"gpu:1a", nullptr, SX_STATUS_INVALID_ARGUMENT, 0, {}},
      {"CPU:x", nullptr, SX_STATUS_INVALID_ARGUMENT, 0, {}},  // the number is read first
      {"cpu:99999999999999999999", nullptr, SX_STATUS_INVALID_ARGUMENT, 0, {}},
      // No GPU back end in this build: the device cannot be reached.
      {"g", nullptr, SX_STATUS_RUNTIME_ERROR, 0, {kNoGpu, kStep, kStep}},
      {"gpu", nullptr, SX_STATUS_RUNTIME_ERROR, 0, {kNoGpu, kStep, kStep}},
      {"gp:1", nullptr, SX_STATUS_RUNTIME_ERROR, 0, {kNoGpu, kStep, kStep}},
      {nullptr, nullptr, SX_STATUS_INVALID_ARGUMENT, 0, {message(100, "Argument `device` is NULL.")}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.device ? c.device : "(null)") + " / " + (c.fallback ? c.fallback : "(null)"));
    sx_error_stack_begin_call();
    sx_dru_context_t* context = nullptr;
    EXPECT_EQ(sx_dru_context_open(c.device, c.fallback, &context), c.status);
    EXPECT_EQ(take_error_messages(), c.messages);
    if (c.status != SX_STATUS_SUCCESS) {
      EXPECT_EQ(context, nullptr);
      continue;
    }
    ASSERT_NE(context, nullptr);
    EXPECT_EQ(context->kind, SX_DRU_DEVICE_CPU);
    EXPECT_EQ(context->refcount, 1);
    EXPECT_EQ(context->flags, 0u);
    EXPECT_EQ(cpu(context)->threads, c.threads);
    EXPECT_EQ(cpu(context)->pool != nullptr, c.threads > 1);
    sx_dru_context_release(context);
  }
}

// Thread counts follow the processors the process may run on, not the
// machine's: under a two-processor mask "cpu" and "cpu:8" open at most two
// threads and the listing shows two.
TEST_F(Context, ThreadsFitTheAffinityMask) {
  cpu_set_t before;
  ASSERT_EQ(sched_getaffinity(0, sizeof before, &before), 0);
  if (CPU_COUNT(&before) < 2) GTEST_SKIP() << "fewer than two processors";
  cpu_set_t two;
  CPU_ZERO(&two);
  for (int c = 0, taken = 0; c < CPU_SETSIZE && taken < 2; ++c) {
    if (CPU_ISSET(c, &before)) {
      CPU_SET(c, &two);
      ++taken;
    }
  }
  ASSERT_EQ(sched_setaffinity(0, sizeof two, &two), 0);
  EXPECT_EQ(sx_dru_cpu_processor_count(), 2);
  for (const char* device : {"cpu", "cpu:8", "best"}) {
    SCOPED_TRACE(device);
    sx_dru_context_t* context = nullptr;
    ASSERT_EQ(sx_dru_context_open(device, "cpu:2", &context), SX_STATUS_SUCCESS);
    EXPECT_LE(cpu(context)->threads, 2);
    sx_dru_context_release(context);
  }
  char** lines = nullptr;
  int32_t count = 0;
  ASSERT_EQ(sx_dru_devices.list_devices[SX_DRU_DEVICE_CPU](&lines, &count), SX_STATUS_SUCCESS);
  ASSERT_EQ(count, 1);
  EXPECT_EQ(std::string(lines[0]), "cpu:[0-2] - CPU (2 threads)");
  sx_dru_devices.free_device_list[SX_DRU_DEVICE_CPU](lines, count);
  ASSERT_EQ(sched_setaffinity(0, sizeof before, &before), 0);
}

// The tasks (threads) whose real user is `uid`: what the system counts
// against that user's process limit.
int tasks_of_user(uid_t uid) {
  int tasks = 0;
  DIR* proc = opendir("/proc");
  if (proc == nullptr) return -1;
  while (const dirent* entry = readdir(proc)) {
    if (entry->d_name[0] < '1' || entry->d_name[0] > '9') continue;
    std::ifstream status(std::string("/proc/") + entry->d_name + "/status");
    long real = -1;
    int threads = 0;
    for (std::string line; std::getline(status, line);) {
      if (line.rfind("Uid:", 0) == 0) real = std::stol(line.substr(4));
      if (line.rfind("Threads:", 0) == 0) threads = std::stoi(line.substr(8));
    }
    if (real == static_cast<long>(uid)) tasks += threads;
  }
  closedir(proc);
  return tasks;
}

// Run as a user of its own: opens "cpu:8" (`threads` threads here) under a
// process limit that lets no thread start, and one that lets some but not
// all start; then "cpu:1" under the limit, and "cpu:8" once it is lifted.
// Gives what went wrong.
std::string open_under_process_limit(int32_t threads) {
  rlimit limit = {};
  if (getrlimit(RLIMIT_NPROC, &limit) != 0) return "skip: no process limit";
  const int running = tasks_of_user(getuid());
  std::string failures;
  const auto check = [&](bool ok, const std::string& what) {
    if (!ok) failures += what + "\n";
  };
  std::vector<int> room = {0};
  if (threads >= 3) room.push_back(threads - 2);
  for (int extra : room) {
    const rlimit lowered = {static_cast<rlim_t>(running + extra), limit.rlim_max};
    if (setrlimit(RLIMIT_NPROC, &lowered) != 0) return "skip: cannot lower the process limit";
    sx_error_stack_begin_call();
    take_error_messages();
    sx_dru_context_t* context = nullptr;
    const sx_status_t status = sx_dru_context_open("cpu:8", nullptr, &context);
    const std::vector<std::string> messages = take_error_messages();
    const std::string with = "room for " + std::to_string(extra) + " threads: ";
    check(status == SX_STATUS_OUT_OF_MEMORY, with + "status " + std::to_string(status));
    check(context == nullptr, with + "a context");
    check(messages == std::vector<std::string>{kStep, kStep}, with + ::testing::PrintToString(messages));
    if (context != nullptr) sx_dru_context_release(context);
    check(sx_dru_context_open("cpu:1", nullptr, &context) == SX_STATUS_SUCCESS, with + "cpu:1 fails");
    if (context != nullptr) sx_dru_context_release(context);
  }
  check(setrlimit(RLIMIT_NPROC, &limit) == 0, "cannot lift the limit");
  sx_dru_context_t* context = nullptr;
  check(sx_dru_context_open("cpu:8", nullptr, &context) == SX_STATUS_SUCCESS, "cpu:8 fails without a limit");
  if (context != nullptr) sx_dru_context_release(context);
#if defined(__SANITIZE_ADDRESS__)
  check(__lsan_do_recoverable_leak_check() == 0, "leaks");
#endif
  return failures;
}

// Workers that cannot all start fail the open with status 1 and entry 300
// instead of leaving it waiting for a thread that was never made. The test
// guards against that wait: the child is ended after 30 s.
TEST_F(Context, CpuWorkersThatCannotStartFailTheOpen) {
  const int32_t threads = std::min(8, sx_dru_cpu_processor_count());
  if (threads < 2) GTEST_SKIP() << "one processor: \"cpu:8\" starts no workers";
  const std::string report = sx_test::run_as_lone_user([&] { return open_under_process_limit(threads); }, 30);
  if (report.rfind("skip:", 0) == 0) GTEST_SKIP() << report;
  EXPECT_EQ(report, "");
}

TEST_F(Context, SharedByTwoHoldersLivesUntilTheLastRelease) {
  sx_dru_context_t* context = nullptr;
  ASSERT_EQ(sx_dru_context_open("cpu:2", nullptr, &context), SX_STATUS_SUCCESS);
  // A cached buffer shows that the context still works after one release.
  sx_dru_scratch_release(context, sx_dru_scratch_acquire(context, 16));
  EXPECT_EQ(sx_dru_context_retain(context), context);
  EXPECT_EQ(context->refcount, 2);
  sx_dru_context_release(context);
  EXPECT_EQ(context->refcount, 1);
  sx_dru_buffer_t cached = sx_dru_scratch_acquire(context, 16);
  EXPECT_NE(cached, nullptr);
  sx_dru_scratch_release(context, cached);
  // The last release frees the context, its cache and the pool (the leak
  // checker sees anything left behind).
  sx_dru_context_release(context);
  sx_dru_context_release(nullptr);
}

TEST_F(Context, CpuListingLine) {
  char** lines = nullptr;
  int32_t count = -1;
  ASSERT_EQ(sx_dru_devices.list_devices[SX_DRU_DEVICE_CPU](&lines, &count), SX_STATUS_SUCCESS);
  ASSERT_EQ(count, 1);
  const int p = sx_dru_cpu_processor_count();
  EXPECT_EQ(std::string(lines[0]),
            "cpu:[0-" + std::to_string(p) + "] - CPU (" + std::to_string(p) + " threads)");
  sx_dru_devices.free_device_list[SX_DRU_DEVICE_CPU](lines, count);
  sx_dru_devices.free_device_list[SX_DRU_DEVICE_CPU](nullptr, 3);
  // No other kind lists devices here, except CUDA where the build carries it
  // (tests/cuda covers that kind).
  for (sx_dru_device_kind_t kind = 1; kind < SX_DRU_DEVICE_LISTED; ++kind) {
    if (kind == SX_DRU_DEVICE_CUDA) continue;
    EXPECT_EQ(sx_dru_devices.list_devices[kind], nullptr) << kind;
  }
}

TEST_F(Context, CpuBuffers) {
  sx_dru_context_t* context = nullptr;
  ASSERT_EQ(sx_dru_context_open("cpu:1", nullptr, &context), SX_STATUS_SUCCESS);
  // Size 0 is a valid buffer.
  sx_dru_buffer_t empty = sx_dru_buffer_create(context, 0, 0);
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(sx_dru_buffer_size(context, empty), 0);
  sx_dru_buffer_release(context, empty);

  sx_dru_buffer_t b = sx_dru_buffer_create(context, 12, 0);
  ASSERT_NE(b, nullptr);
  const uint8_t bytes[4] = {1, 2, 3, 4};
  EXPECT_EQ(sx_dru_buffer_write(context, b, bytes, 8, 4), SX_STATUS_SUCCESS);
  // A view mapped for writing only still shows the contents, and writes
  // through it are visible before the unmap.
  auto* view = static_cast<uint8_t*>(sx_dru_buffer_map(context, b, 0));
  EXPECT_EQ(reinterpret_cast<uintptr_t>(view) % 32, 0u);
  EXPECT_EQ(view[9], 2);
  view[0] = 77;
  uint8_t back[12] = {};
  EXPECT_EQ(sx_dru_buffer_read(context, b, back, 0, 12), SX_STATUS_SUCCESS);
  EXPECT_EQ(back[0], 77);
  EXPECT_EQ(back[11], 4);
  sx_dru_buffer_unmap(context, b, 1);
  sx_dru_buffer_release(context, b);
  sx_dru_buffer_release(context, nullptr);
  sx_dru_context_release(context);
}

TEST_F(Context, HostRecordsAndUpload) {
  sx_dru_context_t* context = nullptr;
  ASSERT_EQ(sx_dru_context_open("cpu:1", nullptr, &context), SX_STATUS_SUCCESS);
  sx_dru_host_buffer_t* host = sx_dru_host_buffer_create(context, 6);
  ASSERT_NE(host, nullptr);
  EXPECT_EQ(host->size, 6u);
  EXPECT_EQ(host->flags, SX_DRU_BUFFER_BORROWED);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(static_cast<uint8_t*>(host->data)[i], 0) << i;
  EXPECT_EQ(sx_dru_host_buffer_create(context, -1), nullptr);

  // A borrowed record with data is used in place; releasing it twice leaves
  // it alone.
  sx_dru_buffer_t in_place = sx_dru_buffer_upload(context, host);
  EXPECT_EQ(in_place, reinterpret_cast<sx_dru_buffer_t>(host));
  sx_dru_buffer_release(context, in_place);
  sx_dru_buffer_release(context, in_place);
  // The cache refuses it too, so it is never lent out as scratch.
  sx_dru_scratch_release(context, in_place);
  EXPECT_EQ(context->cache[0].buffer, nullptr);

  // A record that is not borrowed is copied into a new buffer.
  static_cast<uint8_t*>(host->data)[5] = 9;
  sx_dru_host_buffer_t owned = {6, 0, host->data};
  sx_dru_buffer_t copy = sx_dru_buffer_upload(context, &owned);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, reinterpret_cast<sx_dru_buffer_t>(&owned));
  uint8_t back[6] = {};
  sx_dru_buffer_read(context, copy, back, 0, 6);
  EXPECT_EQ(back[5], 9);
  EXPECT_EQ(reinterpret_cast<sx_dru_host_buffer_t*>(copy)->flags, 0u);
  sx_dru_buffer_release(context, copy);

  // A record without data gives a new buffer of its size.
  sx_dru_host_buffer_t no_data = {40, SX_DRU_BUFFER_BORROWED, nullptr};
  sx_dru_buffer_t fresh = sx_dru_buffer_upload(context, &no_data);
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(sx_dru_buffer_size(context, fresh), 40);
  EXPECT_EQ(reinterpret_cast<sx_dru_host_buffer_t*>(fresh)->flags, 0u);
  sx_dru_buffer_release(context, fresh);

  sx_dru_host_buffer_free(context, host);
  sx_dru_host_buffer_free(context, nullptr);
  sx_dru_context_release(context);
}

TEST_F(Context, ProcessorFeatures) {
  const uint32_t isa = sx_dru_cpu_detect_isa();
  __builtin_cpu_init();
  EXPECT_EQ((isa & SX_DRU_CPU_ISA_SSE41) != 0, __builtin_cpu_supports("sse4.1") != 0);
  // AVX2 is claimed only together with FMA (the kernels use both).
  if (isa & SX_DRU_CPU_ISA_AVX2) {
    EXPECT_TRUE(__builtin_cpu_supports("avx2"));
    EXPECT_TRUE(__builtin_cpu_supports("fma"));
  }
  // AVX-512 BW only on top of AVX2 and AVX-512 F.
  if (isa & SX_DRU_CPU_ISA_AVX512BW) {
    EXPECT_TRUE(isa & SX_DRU_CPU_ISA_AVX2);
    EXPECT_TRUE(__builtin_cpu_supports("avx512f"));
    EXPECT_TRUE(__builtin_cpu_supports("avx512bw"));
  }
}

}  // namespace
