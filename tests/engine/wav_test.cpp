#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "engine/wav.h"
#include "support/files.h"

namespace {

std::vector<uint8_t> read_file(const std::string& path) {
  std::vector<uint8_t> bytes;
  FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return bytes;
  int c;
  while ((c = std::fgetc(f)) != EOF) bytes.push_back(static_cast<uint8_t>(c));
  std::fclose(f);
  return bytes;
}

TEST(Wav, HeaderAndSamples) {
  const std::string path = sx_test::temp_path("wav_header.wav");
  for (int32_t n : {0, 3}) {
    SCOPED_TRACE(n);
    sx_wav_writer_t* writer = nullptr;
    ASSERT_EQ(sx_wav_open(path.c_str(), 22050, &writer), SX_STATUS_SUCCESS);
    const int16_t samples[] = {1, -2, 0x1234};
    ASSERT_EQ(sx_wav_write_samples(writer, samples, n), SX_STATUS_SUCCESS);
    ASSERT_EQ(sx_wav_finalize(writer), SX_STATUS_SUCCESS);
    const uint8_t d = static_cast<uint8_t>(2 * n);
    std::vector<uint8_t> want = {'R', 'I', 'F', 'F', static_cast<uint8_t>(36 + d), 0, 0, 0, 'W', 'A', 'V', 'E',
                                 'f', 'm', 't', ' ', 16, 0, 0, 0, 1, 0, 1, 0,
                                 0x22, 0x56, 0, 0,        // 22050
                                 0x44, 0xAC, 0, 0,        // 44100
                                 2, 0, 16, 0, 'd', 'a', 't', 'a', d, 0, 0, 0};
    if (n == 3) want.insert(want.end(), {1, 0, 0xFE, 0xFF, 0x34, 0x12});
    EXPECT_EQ(read_file(path), want);
  }
  std::remove(path.c_str());
}

TEST(Wav, UnopenablePath) {
  sx_wav_writer_t* writer = nullptr;
  EXPECT_EQ(sx_wav_open("/nonexistent-directory/x.wav", 16000, &writer), SX_STATUS_IO_ERROR);
  EXPECT_EQ(writer, nullptr);
  EXPECT_EQ(sx_wav_finalize(nullptr), SX_STATUS_SUCCESS);
}

// A device that takes no more bytes: the failure reaches the caller.
TEST(Wav, FullDiskIsReported) {
  FILE* probe = std::fopen("/dev/full", "wb");
  if (probe == nullptr) GTEST_SKIP() << "no /dev/full";
  std::fclose(probe);
  sx_wav_writer_t* writer = nullptr;
  // The header may sit in the stream's buffer; the failure then shows when
  // the samples or the close reach the device.
  const sx_status_t opened = sx_wav_open("/dev/full", 16000, &writer);
  if (opened != SX_STATUS_SUCCESS) {
    EXPECT_EQ(opened, SX_STATUS_IO_ERROR);
    return;
  }
  std::vector<int16_t> samples(100000, 7);
  sx_wav_write_samples(writer, samples.data(), static_cast<int32_t>(samples.size()));
  EXPECT_EQ(sx_wav_finalize(writer), SX_STATUS_IO_ERROR);
}

}  // namespace
