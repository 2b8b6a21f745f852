/*
 * Checks that a record of two int16 arrays survives the trip between bytes and memory, and that
 * malformed bytes are refused. Every test gets its own context from the fixture and must free its
 * records before that context is released. Literal bytes go in through the memory decoder, and in
 * two tests also through the file reader, so that the two can be held against each other.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "dru/i16_pair.h"

namespace {

class Pair : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(sx_dru_context_open("cpu:1", nullptr, &context_), SX_STATUS_SUCCESS); }
  void TearDown() override { sx_dru_context_release(context_); }

  // A temporary file holding `bytes`, positioned at its start.
  FILE* file_with(const std::vector<uint8_t>& bytes) {
    FILE* f = tmpfile();
    EXPECT_NE(f, nullptr);
    if (!bytes.empty()) fwrite(bytes.data(), 1, bytes.size(), f);
    // Going back to the start also makes the switch from writing to reading legal on one stdio
    // stream.
    rewind(f);
    return f;
  }

  sx_dru_context_t* context_ = nullptr;
};

// A little-endian count of 2, then all of the first array, then all of the second: 4 + 2 * 2 + 2 *
// 2 = 12 bytes. The bytes 00 80 are -32768 and FE FF are -2.
const std::vector<uint8_t> kTwo = {2, 0, 0, 0, 0x00, 0x80, 0xFF, 0x7F, 0x01, 0x00, 0xFE, 0xFF};

std::vector<int16_t> values(const sx_dru_host_buffer_t* host, int32_t count) {
  const auto* v = static_cast<const int16_t*>(host->data);
  return std::vector<int16_t>(v, v + count);
}

TEST_F(Pair, RoundTripKeepsEveryBit) {
  void* record = nullptr;
  size_t consumed = 0;
  ASSERT_EQ(sx_dru_i16_pair_deserialize(context_, nullptr, kTwo.data(), kTwo.size(), &record, &consumed),
            SX_STATUS_SUCCESS);
  auto* pair = static_cast<sx_dru_i16_pair_t*>(record);
  EXPECT_EQ(consumed, kTwo.size());
  EXPECT_EQ(pair->count, 2);
  EXPECT_EQ(values(pair->first, 2), (std::vector<int16_t>{-32768, 32767}));
  EXPECT_EQ(values(pair->second, 2), (std::vector<int16_t>{1, -2}));
  EXPECT_EQ(pair->first->flags, SX_DRU_BUFFER_BORROWED);
  EXPECT_EQ(pair->first->size, 4u);

  ASSERT_EQ(sx_dru_i16_pair_size(context_, pair), 12u);
  std::vector<uint8_t> written(12);
  EXPECT_EQ(sx_dru_i16_pair_serialize(context_, written.data(), written.size(), pair), SX_STATUS_SUCCESS);
  EXPECT_EQ(written, kTwo);
  // One byte less than the record needs is an error, not a truncated write.
  EXPECT_EQ(sx_dru_i16_pair_serialize(context_, written.data(), 11, pair), SX_STATUS_INVALID_ARGUMENT);

  // The same bytes read from a file give the same record.
  FILE* f = file_with(kTwo);
  sx_dru_i16_pair_t* from_file = nullptr;
  ASSERT_EQ(sx_dru_i16_pair_read(context_, nullptr, f, &from_file), SX_STATUS_SUCCESS);
  EXPECT_EQ(values(from_file->first, 2), values(pair->first, 2));
  EXPECT_EQ(values(from_file->second, 2), values(pair->second, 2));
  // The reader stops exactly at the record's end, so whatever follows in a stream stays unread.
  EXPECT_EQ(ftell(f), 12);
  fclose(f);
  sx_dru_i16_pair_free(context_, from_file);
  sx_dru_i16_pair_descriptor.release(context_, pair);
}

TEST_F(Pair, BadCountsAndShortBodies) {
  // From memory every defect is an invalid argument; from a file, running out of bytes is an I/O
  // error instead. The largest count, 0x1FFFFFFE, needs 4 + 4 * 536870910 = 2147483644 bytes, and
  // one more would pass INT32_MAX. 0x7FFFFFFF is refused for its value, before the absent body
  // matters.
  const struct {
    std::vector<uint8_t> bytes;
    sx_status_t from_memory;
    sx_status_t from_file;
  } cases[] = {
      {{0, 0, 0, 0}, SX_STATUS_INVALID_ARGUMENT, SX_STATUS_INVALID_ARGUMENT},              // count 0
      {{0xFF, 0xFF, 0xFF, 0xFF, 1, 2, 3, 4}, SX_STATUS_INVALID_ARGUMENT, SX_STATUS_INVALID_ARGUMENT},  // -1
      {{1, 0, 0, 0, 5, 0, 6}, SX_STATUS_INVALID_ARGUMENT, SX_STATUS_IO_ERROR},           // ends inside second
      {{0xFE, 0xFF, 0xFF, 0x1F, 1, 2}, SX_STATUS_INVALID_ARGUMENT, SX_STATUS_IO_ERROR},  // largest count
      {{0xFF, 0xFF, 0xFF, 0x7F}, SX_STATUS_INVALID_ARGUMENT, SX_STATUS_INVALID_ARGUMENT},  // beyond any size
      {{1, 0}, SX_STATUS_INVALID_ARGUMENT, SX_STATUS_IO_ERROR},                          // no whole count
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "case of " << c.bytes.size() << " bytes");
    // A non-null start value shows that the failing call itself clears the output.
    void* record = reinterpret_cast<void*>(1);
    EXPECT_EQ(sx_dru_i16_pair_deserialize(context_, nullptr, c.bytes.data(), c.bytes.size(), &record, nullptr),
              c.from_memory);
    EXPECT_EQ(record, nullptr);
    FILE* f = file_with(c.bytes);
    sx_dru_i16_pair_t* pair = reinterpret_cast<sx_dru_i16_pair_t*>(1);
    EXPECT_EQ(sx_dru_i16_pair_read(context_, nullptr, f, &pair), c.from_file);
    EXPECT_EQ(pair, nullptr);
    fclose(f);
  }
}

TEST_F(Pair, CountOneIsEightBytes) {
  const std::vector<uint8_t> one = {1, 0, 0, 0, 7, 0, 0xF9, 0xFF};
  void* record = nullptr;
  ASSERT_EQ(sx_dru_i16_pair_deserialize(context_, nullptr, one.data(), one.size(), &record, nullptr),
            SX_STATUS_SUCCESS);
  auto* pair = static_cast<sx_dru_i16_pair_t*>(record);
  EXPECT_EQ(sx_dru_i16_pair_size(context_, pair), 8u);
  EXPECT_EQ(values(pair->second, 1), (std::vector<int16_t>{-7}));
  sx_dru_i16_pair_free(context_, pair);
  sx_dru_i16_pair_free(context_, nullptr);
}

}  // namespace
