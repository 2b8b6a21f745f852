#include "support/files.h"

#include <unistd.h>

#include <stdexcept>

namespace sx_test {

MemoryFile::MemoryFile(const std::vector<uint8_t>& bytes) : file_(std::tmpfile()) {
  if (file_ == nullptr) throw std::runtime_error("tmpfile failed");
  if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) {
    throw std::runtime_error("tmpfile write failed");
  }
  std::rewind(file_);
}

MemoryFile::~MemoryFile() { std::fclose(file_); }

long MemoryFile::position() const { return std::ftell(file_); }

std::string temp_path(const std::string& name) {
  return std::string(SX_TEST_BINARY_DIR) + "/" + std::to_string(getpid()) + "_" + name;
}

}  // namespace sx_test
