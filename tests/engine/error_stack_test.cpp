/*
 * Exercises the error stack that each thread fills on its own, from the push macros through the
 * reset at the start of a call to the hand-out of the messages. A push appends a numbered message
 * on the calling thread, and taking the messages leaves that thread with nothing recorded, so each
 * test can compare exact lists. The threaded tests cover the limited table of slots: a slot is
 * held while its thread lives and must be given back when it ends. Status names, formatted
 * allocation and the log switch are checked alongside.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "base/error.h"
#include "support/error_stack.h"

using sx_test::message;
using sx_test::take_error_messages;

namespace {

// Start every test from an empty stack on this thread.
class ErrorStack : public ::testing::Test {
 protected:
  void SetUp() override {
    // The reset alone would keep messages of an earlier test readable until the next push, so the
    // take that follows is what really drains them.
    sx_error_stack_begin_call();
    take_error_messages();
  }
};

TEST_F(ErrorStack, StatusNames) {
  const struct {
    int status;
    const char* name;
  } cases[] = {{0, "SUCCESS"},        {1, "OUT_OF_MEMORY"},  {2, "IO_ERROR"},
               {3, "INVALID_ARGUMENT"}, {4, "STOP_ITERATION"}, {5, "KEY_ERROR"},
               {6, "INVALID_STATE"},  {7, "RUNTIME_ERROR"},  {8, nullptr},
               {-1, nullptr}};
  for (const auto& c : cases) {
    // The table holds plain ints so that 8 and -1, just outside the named range, can be cast and
    // must give null.
    const char* got = sx_status_to_string(static_cast<sx_status_t>(c.status));
    if (c.name == nullptr) {
      EXPECT_EQ(got, nullptr) << c.status;
    } else {
      ASSERT_NE(got, nullptr) << c.status;
      EXPECT_STREQ(got, c.name);
    }
  }
}

TEST_F(ErrorStack, MessageTexts) {
  SX_PUSH(SX_ERR_STREAM_OPEN);
  SX_PUSH(SX_ERR_OUT_OF_RANGE);
  SX_PUSH_TAG("6e3295a");
  // Doubles are written with two decimals: 1.5 comes out as `1.50` and 0.7 as `0.70`.
  SX_PUSH(SX_ERR_ARG_RANGE, "speech_rate", 1.5, 0.7, 1.3);
  SX_PUSH(SX_ERR_FILE_VERSION, "Vesk model (.sx)", "1.9.9", "2.0.0");
  EXPECT_EQ(take_error_messages(),
            (std::vector<std::string>{
                "4075eca 00000221: An VeskStream object is currently open.",
                "4075eca 0000006F: Sorvantix Error.",
                "4075eca 00000136: 6e3295a",
                "4075eca 00000065: Argument `speech_rate` value `1.50` is out of range [0.70, 1.30].",
                "4075eca 0000006A: Vesk model (.sx) file belongs to a different version of the "
                "library. File is `1.9.9` while library is `2.0.0`.",
            }));
}

TEST_F(ErrorStack, KeepsTheFirstEightMessages) {
  // Nine tags go in, 0000000 to 0000008. The ninth is dropped, so the earliest messages survive
  // and the last one kept is 0000007.
  for (int i = 0; i < 9; ++i) {
    char t[16];
    snprintf(t, sizeof t, "%07d", i);
    SX_PUSH_TAG(t);
  }
  const auto got = take_error_messages();
  // Must stop the test here, since front() and back() are undefined on an empty vector.
  ASSERT_EQ(got.size(), 8u);
  EXPECT_EQ(got.front(), sx_test::tag("0000000"));
  EXPECT_EQ(got.back(), sx_test::tag("0000007"));
}

TEST_F(ErrorStack, LongTextIsCut) {
  const std::string long_text(2000, 'x');
  SX_PUSH_TAG(long_text.c_str());
  const auto got = take_error_messages();
  ASSERT_EQ(got.size(), 1u);
  // 310 is the 00000136 of a tag message. Its prefix "4075eca 00000136: " takes 18 characters, so
  // 491 of text make 509, within the limit of 511.
  EXPECT_EQ(got[0], message(310, std::string(491, 'x')));
  EXPECT_LE(got[0].size(), 511u);
}

TEST_F(ErrorStack, ResetKeepsMessagesUntilTheNextPush) {
  SX_PUSH_TAG("aaaaaaa");
  sx_error_stack_begin_call();  // a later successful call
  EXPECT_EQ(take_error_messages(), std::vector<std::string>{sx_test::tag("aaaaaaa")});

  SX_PUSH_TAG("bbbbbbb");
  sx_error_stack_begin_call();
  SX_PUSH_TAG("ccccccc");  // the next failure replaces the old messages
  EXPECT_EQ(take_error_messages(), std::vector<std::string>{sx_test::tag("ccccccc")});
}

TEST_F(ErrorStack, HandOutStates) {
  // Junk start values show that a failing hand-out still sets both outputs, to null and 0.
  char** stack = reinterpret_cast<char**>(1);
  int32_t depth = 5;
  // Nothing recorded on this thread since the last hand-out.
  EXPECT_EQ(sx_get_error_stack(&stack, &depth), SX_STATUS_INVALID_STATE);
  EXPECT_EQ(stack, nullptr);
  EXPECT_EQ(depth, 0);

  // A slot with an empty stack hands out 8 empty buffers.
  SX_PUSH_TAG("ddddddd");
  sx_error_stack_begin_call();
  // This first push after the reset drops ddddddd, hence a depth of 1 and not 2.
  SX_PUSH_TAG("eeeeeee");
  ASSERT_EQ(sx_get_error_stack(&stack, &depth), SX_STATUS_SUCCESS);
  ASSERT_EQ(depth, 1);
  for (int i = 1; i < 8; ++i) EXPECT_EQ(stack[i][0], '\0');
  sx_free_error_stack(stack);
  // The successful hand-out above emptied the record, so asking again fails.
  EXPECT_EQ(sx_get_error_stack(&stack, &depth), SX_STATUS_INVALID_STATE);
  sx_free_error_stack(nullptr);
}

TEST_F(ErrorStack, ThreadsHaveTheirOwnStacksAndReleaseSlotsAtExit) {
  const int32_t before = sx_error_stack_slots_in_use();
  std::vector<std::thread> threads;
  // Sized before the threads start: each writes only its own element, so neither a lock nor a
  // reallocation is involved.
  std::vector<std::vector<std::string>> seen(16);
  for (int t = 0; t < 16; ++t) {
    threads.emplace_back([t, &seen] {
      char tag[8];
      // At most "000000f": seven characters and the terminator fill the array exactly.
      snprintf(tag, sizeof tag, "%07x", t);
      sx_error_stack_begin_call();
      SX_PUSH_TAG(tag);
      SX_PUSH(SX_ERR_NO_MEMORY);
      seen[t] = take_error_messages();
      SX_PUSH_TAG(tag);  // left behind: released when the thread ends
    });
  }
  for (auto& th : threads) th.join();
  for (int t = 0; t < 16; ++t) {
    char tag[8];
    snprintf(tag, sizeof tag, "%07x", t);
    EXPECT_EQ(seen[t], (std::vector<std::string>{sx_test::tag(tag),
                                                 message(200, "Failed to allocate, out of memory.")}));
  }
  EXPECT_EQ(sx_error_stack_slots_in_use(), before);

  // Far more threads than slots over time: each still gets its messages.
  for (int round = 0; round < 300; ++round) {
    std::vector<std::string> got;
    std::thread([&got] {
      SX_PUSH_TAG("1234567");
      sx_error_stack_begin_call();
      got = take_error_messages();
    }).join();
    ASSERT_EQ(got, std::vector<std::string>{sx_test::tag("1234567")}) << round;
  }
}

TEST_F(ErrorStack, ThreadsBeyondTheSlotTableRecordNothing) {
  // 200 live threads at once: the ones that find no slot drop their message
  // and later see INVALID_STATE; the others read their own message.
  constexpr int kThreads = 200;
  std::vector<std::thread> threads;
  // -1 is neither of the counted statuses, so a thread that never stored its result would break
  // the sum below.
  std::vector<int> status(kThreads, -1);
  std::mutex m;
  std::condition_variable cv;
  int pushed = 0;
  bool go = false;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      SX_PUSH_TAG("fffffff");
      {
        std::unique_lock<std::mutex> lock(m);
        ++pushed;
        cv.notify_all();
        // Holds every thread alive until all 200 have pushed. Without the wait, early threads
        // would end and free their slots for later ones, and the table might never fill.
        cv.wait(lock, [&] { return go; });
      }
      char** stack = nullptr;
      int32_t depth = 0;
      status[t] = sx_get_error_stack(&stack, &depth);
      sx_free_error_stack(stack);
    });
  }
  {
    std::unique_lock<std::mutex> lock(m);
    // The predicate also covers threads that pushed before this wait began.
    cv.wait(lock, [&] { return pushed == kThreads; });
    go = true;
    cv.notify_all();
  }
  for (auto& th : threads) th.join();
  int ok = 0, invalid = 0;
  for (int s : status) {
    if (s == SX_STATUS_SUCCESS) ++ok;
    if (s == SX_STATUS_INVALID_STATE) ++invalid;
  }
  EXPECT_EQ(ok + invalid, kThreads);
  // An upper bound only, because other threads of the process may hold slots too.
  EXPECT_LE(ok, SX_ERROR_STACK_SLOTS);
  EXPECT_GE(invalid, kThreads - SX_ERROR_STACK_SLOTS);
}

TEST_F(ErrorStack, FormatAlloc) {
  char* text = sx_format_alloc("%s-%d", "abc", 42);
  ASSERT_NE(text, nullptr);
  EXPECT_STREQ(text, "abc-42");
  free(text);
}

TEST_F(ErrorStack, LogSwitch) {
  // Relies on earlier tests leaving the log on, as this one does by enabling it again.
  EXPECT_EQ(sx_log_enabled(), 1);  // on at load
  sx_log_disable();
  EXPECT_EQ(sx_log_enabled(), 0);
  // Capturing starts before "quiet" is logged, so the exact comparison also proves that it was not
  // printed.
  testing::internal::CaptureStdout();
  sx_log_message(0, "quiet");
  sx_log_enable();
  sx_log_message(0, "loud");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "\033[31m[ERROR] loud\033[0m\n");
}

}  // namespace
