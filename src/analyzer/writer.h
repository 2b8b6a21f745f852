// The result writer: chooses its output kind and formats from the settings
// when the model is opened, and writes a lattice's result chain, one node or
// the end-of-n-best text into a StringBuffer.
//
// Formats come from the model's settings, so they are untrusted: every
// format on every node gives either text or a failure text in the lattice's
// what(), and never reads outside the format, the node's own texts or the
// lattice's sentence.
//
// Format language (node, BOS, EOS, unknown-node and end-of-n-best formats):
//   \\ \a \b \t \n \v \f \r  the control character; \s a space; a backslash
//                       and any other character a zero byte; a final
//                       backslash writes nothing
//   %%  "%"             %m  surface            %M  surface with the spaces
//   %S  whole sentence  %L  sentence bytes         skipped in front of it
//   %H  feature         %h  pos_id   %t category   %s  kind   %c  word_cost
//   %P  prob            %f[i,j,..]  feature fields, tab-separated
//   %Fc[i,j,..]  the same separated by c (c may be an escape: %F\t[0,1])
//   %pi id   %pS leading spaces   %ps/%pe start/end byte offset
//   %pC connection cost (cost - prev cost - word_cost)   %pw word_cost
//   %pc cost   %pn cost - prev cost (no prev: 0)   %pb "*" if best, else " "
//   %pP prob   %pA alpha   %pB beta   %pl length   %pL span_length
//   %phl left_context   %phr right_context
//   %ppMs  per left path, separated by s: M = i left id, c cost, P prob
// Field lists: up to 64 comma-separated fields (quotes allowed; a trailing
// comma adds none; the 64th keeps the rest); an empty index is 0; a field
// starting with "*" is skipped, and the separator is written only after a
// written field. Failures (text written before them stays in the buffer):
// "unknown meta char", "[iseSCwcnblLh] is required after %p", "lr is
// required after %ph", "no path information is available", "[icP] is
// required after %pp", "no feature information available" (an empty or
// missing feature), "cannot find '['", "cannot find ']'", "given index is out
// of range". A directive cut short by the end of the format fails with the
// text of a wrong next character.
#pragma once

#include <string>

#include "analyzer/morph.h"
#include "analyzer/param.h"
#include "analyzer/string_buffer.h"

namespace Morph {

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
  bool write_node(Lattice* lattice, const morph_node_t* node, StringBuffer* os) const;
  // One node through `format`.
  static bool write_node(Lattice* lattice, const char* format, const morph_node_t* node, StringBuffer* os);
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

}  // namespace Morph
