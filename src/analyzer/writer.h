// The result writer: chooses its output kind and formats from the settings
// when the model is opened. The text output itself comes with the lattice's
// text operations.
#pragma once

#include <string>

#include "analyzer/param.h"

namespace MeCab {

class Writer {
 public:
  enum Kind { LATTICE, WAKATI, NONE, DUMP, EM, USER };

  Writer() = default;
  virtual ~Writer() {}

  // False, with what() set, for an output type that has no node format.
  bool open(const Param& param);

  Kind kind() const { return kind_; }
  const std::string& node_format() const { return node_format_; }
  const std::string& bos_format() const { return bos_format_; }
  const std::string& eos_format() const { return eos_format_; }
  const std::string& unk_format() const { return unk_format_; }
  const std::string& eon_format() const { return eon_format_; }
  const char* what() const { return what_.c_str(); }

 private:
  std::string node_format_;
  std::string bos_format_;
  std::string eos_format_;
  std::string unk_format_;
  std::string eon_format_;
  std::string what_;
  Kind kind_ = LATTICE;
};

}  // namespace MeCab
