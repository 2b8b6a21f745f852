// File helpers shared by every test program.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace sx_test {

// An anonymous temporary file holding `bytes`, positioned at its start.
// Closed when the object goes.
class MemoryFile {
 public:
  explicit MemoryFile(const std::vector<uint8_t>& bytes);
  ~MemoryFile();
  MemoryFile(const MemoryFile&) = delete;
  MemoryFile& operator=(const MemoryFile&) = delete;
  FILE* get() const { return file_; }
  long position() const;

 private:
  FILE* file_;
};

// A path for a file in the test binary directory, unique to this process.
// The file is not created.
std::string temp_path(const std::string& name);

// The bytes of a file; empty when it cannot be read.
std::vector<uint8_t> read_bytes(const std::string& path);

// The names in a directory ("." and ".." included), sorted.
std::vector<std::string> files_in(const std::string& directory);

}  // namespace sx_test
