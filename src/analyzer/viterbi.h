// The best-path search over a lattice: lookup at every reached position,
// connection to the cheapest predecessor, EOS, marginals, result chain.
#pragma once

#include <memory>
#include <string>

#include "analyzer/connector.h"
#include "analyzer/lattice.h"
#include "analyzer/param.h"
#include "analyzer/tokenizer.h"

namespace Morph {

class Viterbi {
 public:
  Viterbi() = default;
  virtual ~Viterbi() {}
  Viterbi(const Viterbi&) = delete;
  Viterbi& operator=(const Viterbi&) = delete;

  // Reads the tokenizer's images and the connection matrix from the cursor.
  // False with what() set. May throw std::bad_alloc.
  bool open(DataCursor* cursor, const Param& param);

  // Analyses the lattice's sentence with its request type. False when the
  // lattice or sentence is null, or with the lattice's what text set. May
  // throw std::bad_alloc.
  bool analyze(Lattice* lattice) const;

  const Tokenizer<morph_node_t, morph_path_t>* tokenizer() const { return tokenizer_.get(); }
  const Connector* connector() const { return connector_.get(); }
  int cost_factor() const { return cost_factor_; }
  const char* what() const { return what_.c_str(); }

  static bool prepare_partial(Lattice* lattice);
  static void link_all_nodes(Lattice* lattice);
  static void forward_backward(Lattice* lattice);

 private:
  template <bool IsAllPath>
  bool connect(size_t pos, morph_node_t* rnode, LatticeImpl* lattice) const;

  std::unique_ptr<Tokenizer<morph_node_t, morph_path_t>> tokenizer_;
  std::unique_ptr<Connector> connector_;
  int cost_factor_ = 0;
  std::string what_;
};

}  // namespace Morph
