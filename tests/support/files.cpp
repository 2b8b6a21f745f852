/*
 * Gives tests temporary files, file contents and directory listings. Failing to make or fill a
 * temporary file throws, while a file or directory that cannot be opened gives an empty result.
 */
#include "support/files.h"

#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <stdexcept>

namespace sx_test {

MemoryFile::MemoryFile(const std::vector<uint8_t>& bytes) : file_(std::tmpfile()) {
  if (file_ == nullptr) throw std::runtime_error("tmpfile failed");
  if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) {
    throw std::runtime_error("tmpfile write failed");
  }
  // A stream must be repositioned between writing and reading.
  std::rewind(file_);
}

MemoryFile::~MemoryFile() { std::fclose(file_); }

long MemoryFile::position() const { return std::ftell(file_); }

std::string temp_path(const std::string& name) {
  return std::string(SX_TEST_BINARY_DIR) + "/" + std::to_string(getpid()) + "_" + name;
}

std::vector<uint8_t> read_bytes(const std::string& path) {
  std::vector<uint8_t> bytes;
  FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return bytes;
  // An int keeps the byte 0xFF, read as 255, apart from the negative EOF.
  for (int c; (c = std::fgetc(f)) != EOF;) bytes.push_back(static_cast<uint8_t>(c));
  std::fclose(f);
  return bytes;
}

std::vector<std::string> files_in(const std::string& directory) {
  std::vector<std::string> names;
  if (DIR* dir = opendir(directory.c_str())) {
    while (const dirent* entry = readdir(dir)) names.emplace_back(entry->d_name);
    closedir(dir);
  }
  // readdir returns names in no set order.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace sx_test
