// The result writer: chooses its output kind and formats from the settings
// when the model is opened, and writes a lattice's result chain, one node or
// the end-of-n-best text into a StringBuffer.
//
// Formats come from the model's settings, so they are untrusted: every
// format on every node gives either text or a failure text in the lattice's
// what(), and never reads outside the format, the node's own texts or the
// lattice's sentence.
//
// Format language: a backslash and a character write the character's escape
// value (\\ a b t n v f r s; any other character gives a zero byte; a
// final backslash writes nothing); "%" and a directive letter write a value
// of the node (%m surface, %H feature, %f[i,j] fields, %pi id, ...).
#pragma once

#include <string>

#include "analyzer/mecab.h"
#include "analyzer/param.h"
#include "analyzer/string_buffer.h"

namespace MeCab {

class Writer {
 public:
  enum Kind { LATTICE, WAKATI, NONE, DUMP, EM, USER };

  Writer() = default;
  virtual ~Writer() {}

  // False, with what() set, for an output type that has no node format.
  bool open(const Param& param);

  // The whole result chain in the chosen kind. False without a message for
  // an unavailable lattice; false with the lattice's what text set when a
  // format fails. The chain is walked from BOS and the walk stops at a
  // missing node. May throw std::bad_alloc (growable buffers).
  bool write(Lattice* lattice, StringBuffer* os) const;
  // One node through the format of its kind (node, unknown, BOS, EOS or
  // end-of-n-best); any other kind writes nothing and succeeds.
  bool write_node(Lattice* lattice, const mecab_node_t* node, StringBuffer* os) const;
  // One node through `format`.
  static bool write_node(Lattice* lattice, const char* format, const mecab_node_t* node, StringBuffer* os);
  // The default text: "surface TAB feature" per word, then "EOS".
  static bool write_lattice(Lattice* lattice, StringBuffer* os);

  Kind kind() const { return kind_; }
  const std::string& node_format() const { return node_format_; }
  const std::string& bos_format() const { return bos_format_; }
  const std::string& eos_format() const { return eos_format_; }
  const std::string& unk_format() const { return unk_format_; }
  const std::string& eon_format() const { return eon_format_; }
  const char* what() const { return what_.c_str(); }

 private:
  bool write_user(Lattice* lattice, StringBuffer* os) const;

  std::string node_format_;
  std::string bos_format_;
  std::string eos_format_;
  std::string unk_format_;
  std::string eon_format_;
  std::string what_;
  Kind kind_ = LATTICE;
};

}  // namespace MeCab
