#include <gtest/gtest.h>

#include <vector>

#include "dru/dru.h"

namespace {

class Scratch : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(sx_dru_context_open("cpu:1", nullptr, &context_), SX_STATUS_SUCCESS); }
  void TearDown() override { sx_dru_context_release(context_); }

  int slot_of(sx_dru_buffer_t b) const {
    for (int i = 0; i < SX_DRU_CACHE_SLOTS; ++i) {
      if (context_->cache[i].buffer == b) return i;
    }
    return -1;
  }

  sx_dru_context_t* context_ = nullptr;
};

TEST_F(Scratch, AcquirePicksExactThenSmallestSufficient) {
  sx_dru_buffer_t fresh = sx_dru_scratch_acquire(context_, 100);
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(sx_dru_buffer_size(context_, fresh), 100);
  sx_dru_buffer_t b64a = sx_dru_scratch_acquire(context_, 64);
  sx_dru_buffer_t b64b = sx_dru_scratch_acquire(context_, 64);
  sx_dru_scratch_release(context_, fresh);  // slot 0
  sx_dru_scratch_release(context_, b64a);   // slot 1
  sx_dru_scratch_release(context_, b64b);   // slot 2
  ASSERT_EQ(slot_of(b64b), 2);

  EXPECT_EQ(sx_dru_scratch_acquire(context_, 64), b64a);  // first exact match
  sx_dru_scratch_release(context_, b64a);                  // back into slot 1
  EXPECT_EQ(sx_dru_scratch_acquire(context_, 50), b64a);  // smallest, lowest slot on a tie
  EXPECT_EQ(sx_dru_scratch_acquire(context_, 80), fresh);
  sx_dru_buffer_t big = sx_dru_scratch_acquire(context_, 200);  // nothing fits: new
  EXPECT_EQ(sx_dru_buffer_size(context_, big), 200);
  EXPECT_EQ(sx_dru_scratch_acquire4(context_), b64b);  // a larger buffer is lent out
  sx_dru_buffer_t four = sx_dru_scratch_acquire4(context_);  // cache empty: new
  EXPECT_EQ(sx_dru_buffer_size(context_, four), 4);
  for (sx_dru_buffer_t b : {b64a, b64b, fresh, big, four}) sx_dru_scratch_release(context_, b);
}

TEST_F(Scratch, SixtyFifthReleaseEvictsTheOldest) {
  std::vector<sx_dru_buffer_t> buffers;
  for (int i = 0; i < 65; ++i) buffers.push_back(sx_dru_buffer_create(context_, 8, 0));
  for (int i = 0; i < 64; ++i) sx_dru_scratch_release(context_, buffers[i]);
  EXPECT_EQ(slot_of(buffers[0]), 0);
  EXPECT_EQ(context_->cache[0].age, 63);
  sx_dru_scratch_release(context_, buffers[64]);  // buffers[0] is released by the cache
  EXPECT_EQ(slot_of(buffers[0]), -1);
  EXPECT_EQ(slot_of(buffers[64]), 0);
  EXPECT_EQ(context_->cache[0].age, 0);
  EXPECT_EQ(slot_of(buffers[1]), 1);
}

TEST_F(Scratch, WaitingBuffersStayThroughAnyNumberOfReleases) {
  sx_dru_buffer_t waiting = sx_dru_buffer_create(context_, 8, 0);
  sx_dru_scratch_release(context_, waiting);
  // Cycle one other buffer through the cache: the waiting one stays and only
  // grows older.
  sx_dru_buffer_t other = sx_dru_buffer_create(context_, 4, 0);
  for (int i = 0; i < 1000; ++i) {
    sx_dru_scratch_release(context_, other);
    ASSERT_EQ(sx_dru_scratch_acquire(context_, 4), other);
  }
  EXPECT_EQ(slot_of(waiting), 0);
  EXPECT_EQ(context_->cache[0].age, 1000);
  sx_dru_scratch_release(context_, nullptr);  // no ageing
  EXPECT_EQ(context_->cache[0].age, 1000);
  sx_dru_scratch_release(context_, other);
  EXPECT_EQ(slot_of(waiting), 0);
  EXPECT_EQ(slot_of(other), 1);
  EXPECT_EQ(sx_dru_scratch_acquire(context_, 8), waiting);
  sx_dru_scratch_release(context_, waiting);
}

TEST_F(Scratch, TrimDropsTheLargestUntilWithinTheBound) {
  // Buffers are never touched here, so their size costs no memory.
  const auto half = static_cast<int32_t>(SX_DRU_SCRATCH_KEEP_BYTES / 2);
  sx_dru_buffer_t small = sx_dru_buffer_create(context_, 1024, 0);
  sx_dru_buffer_t first = sx_dru_buffer_create(context_, half, 0);
  sx_dru_buffer_t second = sx_dru_buffer_create(context_, half, 0);
  ASSERT_TRUE(small != nullptr && first != nullptr && second != nullptr);
  sx_dru_scratch_release(context_, small);
  sx_dru_scratch_release(context_, first);
  sx_dru_scratch_trim(context_);  // within the bound: all stay
  EXPECT_EQ(slot_of(first), 1);
  sx_dru_scratch_release(context_, second);
  sx_dru_scratch_trim(context_);  // one of the two halves goes, the first in slot order
  EXPECT_EQ(slot_of(first), -1);
  EXPECT_EQ(slot_of(second), 2);
  EXPECT_EQ(slot_of(small), 0);
  EXPECT_EQ(sx_dru_scratch_acquire(context_, half), second);
  sx_dru_scratch_release(context_, second);
}

}  // namespace
