// A thread's first calls into the library, when memory runs out: glibc
// aborts the process ("failed to register TLS destructor: out of memory")
// when a thread_local object with a destructor is first used in a thread
// and the registration of that destructor finds no memory. The library
// registers none, so such a thread gets a status like any other.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <pthread.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "base/error.h"
#include "base/memory.h"
#include "modelwriter/languages.h"
#include "modelwriter/model.h"
#include "support/error_stack.h"
#include "support/files.h"
#include "sx_vesk.h"

namespace {

// Set on a thread while its registrations of thread-exit destructors are
// counted (trivially destructible, so it registers nothing itself).
thread_local bool t_counting = false;
thread_local int t_registrations = 0;

}  // namespace

// Every thread_local destructor is registered through here (the C++
// runtime calls the C library's function by this name): counted, then
// handed on.
extern "C" int __cxa_thread_atexit_impl(void (*destructor)(void*), void* object, void* dso) {
  using Register = int (*)(void (*)(void*), void*, void*);
  static const Register next = reinterpret_cast<Register>(dlsym(RTLD_NEXT, "__cxa_thread_atexit_impl"));
  if (t_counting) ++t_registrations;
  return next != nullptr ? next(destructor, object, dso) : -1;
}

namespace {

struct Outcome {
  sx_status_t status = SX_STATUS_SUCCESS;
  std::vector<int16_t> pcm;
  std::vector<std::string> messages;  // taken where out of memory
  int registrations = 0;
};

// Runs one synthesis of `text` on a new thread, its `fail`-th allocation
// failing (0: none; -1: none, counting them into *allocations).
Outcome on_fresh_thread(sx_vesk_t* engine, const sx_vesk_synthesize_params_t* params, const char* text,
                        int64_t fail, int64_t* allocations = nullptr) {
  Outcome outcome;
  std::thread([&] {
    t_counting = true;
    sx_vesk_test_fail_allocation(fail < 0 ? INT64_MAX : fail);
    int32_t samples = 0, words = 0;
    int16_t* pcm = nullptr;
    sx_vesk_word_alignment_t** alignments = nullptr;
    outcome.status = sx_vesk_synthesize(engine, text, params, &samples, &pcm, &words, &alignments);
    if (allocations != nullptr) *allocations = sx_vesk_test_allocations();
    sx_vesk_test_fail_allocation(0);
    t_counting = false;
    outcome.registrations = t_registrations;
    if (pcm != nullptr) outcome.pcm.assign(pcm, pcm + samples);
    sx_vesk_pcm_delete(pcm);
    sx_vesk_word_alignments_delete(words, alignments);
    // Other messages stay, for the thread's end to release its slot.
    if (outcome.status == SX_STATUS_OUT_OF_MEMORY) outcome.messages = sx_test::take_error_messages();
  }).join();
  return outcome;
}

TEST(FreshThread, FirstCallsRegisterNoThreadExitDestructor) {
  const std::string path = sx_test::temp_path("fresh_thread.sx");
  ASSERT_TRUE(sx_model::write_file(path, sx_model::build_model(sx_model::make_spec("en")).data()));
  sx_vesk_t* engine = nullptr;
  ASSERT_EQ(sx_vesk_init(path.c_str(), "cpu:1", &engine), SX_STATUS_SUCCESS);
  sx_vesk_synthesize_params_t* params = nullptr;
  ASSERT_EQ(sx_vesk_synthesize_params_init(&params), SX_STATUS_SUCCESS);
  ASSERT_EQ(sx_vesk_synthesize_params_set_random_state(params, 5), SX_STATUS_SUCCESS);
  const char* text = "Hello world, how are you?";
  const int32_t slots = sx_error_stack_slots_in_use();

  const Outcome clean = on_fresh_thread(engine, params, text, 0);
  ASSERT_EQ(clean.status, SX_STATUS_SUCCESS);
  ASSERT_FALSE(clean.pcm.empty());
  EXPECT_EQ(clean.registrations, 0);
  // The allocations of a synthesis once the engine's scratch cache is warm.
  int64_t allocations = 0;
  EXPECT_EQ(on_fresh_thread(engine, params, text, -1, &allocations).pcm, clean.pcm);
  ASSERT_GT(allocations, 1);

  // A failing argument check (its message takes the thread an error-stack
  // slot), the first and the last allocation failing, and a run without
  // failures that hears what the first one heard.
  const struct {
    const char* text;
    int64_t fail;
    sx_status_t status;
  } cases[] = {{nullptr, 0, SX_STATUS_INVALID_ARGUMENT},
               {text, 1, SX_STATUS_OUT_OF_MEMORY},
               {text, allocations, SX_STATUS_OUT_OF_MEMORY},
               {text, 0, SX_STATUS_SUCCESS}};
  for (const auto& c : cases) {
    SCOPED_TRACE("allocation " + std::to_string(c.fail));
    const Outcome outcome = on_fresh_thread(engine, params, c.text, c.fail);
    EXPECT_EQ(outcome.status, c.status);
    EXPECT_EQ(outcome.registrations, 0);
    if (c.status == SX_STATUS_OUT_OF_MEMORY) {
      EXPECT_EQ(outcome.messages.front(), sx_test::message(200, "Failed to allocate, out of memory."));
    }
    if (c.status == SX_STATUS_SUCCESS) {
      EXPECT_EQ(outcome.pcm, clean.pcm);
    }
  }
  // Each thread gave its slot back when it ended.
  EXPECT_EQ(sx_error_stack_slots_in_use(), slots);
  sx_vesk_synthesize_params_delete(params);
  sx_vesk_delete(engine);
  std::remove(path.c_str());
}

// Engine creation with the analyser, a synthesis, a stream and a WAV file,
// each the first call of a new thread, register none either.
TEST(FreshThread, JapaneseEngineStreamAndFileRegisterNone) {
  const std::string path = sx_test::temp_path("fresh_thread_ja.sx");
  const std::string wav = sx_test::temp_path("fresh_thread_ja.wav");
  ASSERT_TRUE(sx_model::write_file(path, sx_model::build_model(sx_model::make_spec("ja")).data()));
  sx_vesk_t* engine = nullptr;
  sx_vesk_synthesize_params_t* params = nullptr;
  const auto fresh = [](const std::function<void()>& body) {
    int registrations = 0;
    std::thread([&] {
      t_counting = true;
      body();
      t_counting = false;
      registrations = t_registrations;
    }).join();
    return registrations;
  };
  EXPECT_EQ(fresh([&] {
              ASSERT_EQ(sx_vesk_init(path.c_str(), "cpu:2", &engine), SX_STATUS_SUCCESS);
              ASSERT_EQ(sx_vesk_synthesize_params_init(&params), SX_STATUS_SUCCESS);
            }),
            0);
  ASSERT_NE(engine, nullptr);
  EXPECT_EQ(fresh([&] {
              int32_t samples = 0, words = 0;
              int16_t* pcm = nullptr;
              sx_vesk_word_alignment_t** alignments = nullptr;
              EXPECT_EQ(sx_vesk_synthesize(engine, "私は猫です。", params, &samples, &pcm, &words, &alignments),
                        SX_STATUS_SUCCESS);
              sx_vesk_pcm_delete(pcm);
              sx_vesk_word_alignments_delete(words, alignments);
            }),
            0);
  sx_vesk_stream_t* stream = nullptr;
  ASSERT_EQ(sx_vesk_stream_open(engine, params, &stream), SX_STATUS_SUCCESS);
  EXPECT_EQ(fresh([&] {
              int32_t samples = 0;
              int16_t* pcm = nullptr;
              EXPECT_EQ(sx_vesk_stream_synthesize(stream, "東京都に行く。私は", &samples, &pcm), SX_STATUS_SUCCESS);
              sx_vesk_pcm_delete(pcm);
            }),
            0);
  EXPECT_EQ(fresh([&] {
              int32_t samples = 0;
              int16_t* pcm = nullptr;
              EXPECT_EQ(sx_vesk_stream_flush(stream, &samples, &pcm), SX_STATUS_SUCCESS);
              sx_vesk_pcm_delete(pcm);
            }),
            0);
  sx_vesk_stream_close(stream);
  EXPECT_EQ(fresh([&] {
              int32_t words = 0;
              sx_vesk_word_alignment_t** alignments = nullptr;
              EXPECT_EQ(sx_vesk_synthesize_to_file(engine, "猫です。", params, wav.c_str(), &words, &alignments),
                        SX_STATUS_SUCCESS);
              sx_vesk_word_alignments_delete(words, alignments);
            }),
            0);
  sx_vesk_synthesize_params_delete(params);
  sx_vesk_delete(engine);
  std::remove(wav.c_str());
  std::remove(path.c_str());
}

}  // namespace
