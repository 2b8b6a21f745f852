// Dictionary lookup: every candidate node (dictionary words and unknown
// words) that begins at one byte position of the sentence.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "analyzer/char_property.h"
#include "analyzer/dictionary.h"
#include "analyzer/lattice.h"
#include "analyzer/param.h"

namespace Morph {

// True when `node` keeps the lattice's boundary and feature constraints.
bool node_fits_constraints(const Lattice* lattice, const morph_node_t* node);
// True when every field of the comma-separated `pattern` is "*" or equals the
// feature's field, over the fields both texts have.
bool feature_matches(const char* pattern, const char* feature);

template <typename N, typename P> class Tokenizer {
 public:
  Tokenizer();
  virtual ~Tokenizer();
  Tokenizer(const Tokenizer&) = delete;
  Tokenizer& operator=(const Tokenizer&) = delete;

  // Reads the unknown-word dictionary, the character properties and the
  // system dictionary from the cursor and checks them together. False with
  // what() set (empty when an image itself was rejected). May throw
  // std::bad_alloc.
  bool open(DataCursor* cursor, const Param& param);
  void close();

  // The nodes that begin at `begin`, newest first through begin_next.
  // begin < end, both inside the lattice's sentence.
  N* lookup(const char* begin, const char* end, Allocator<N, P>* allocator, Lattice* lattice) const;
  // The same for the search, `partial` choosing the constrained form for
  // partial input. False (with the lattice's what text set) when no node can
  // start at `begin` while text lies beyond: in the constrained form when no
  // node fits the constraints; in either form when spaces fill the whole
  // look-ahead window and text follows it, since no node can span them.
  bool lookup(const char* begin, const char* end, Allocator<N, P>* allocator, Lattice* lattice, bool partial,
              N** result) const;

  N* make_bos_node(Allocator<N, P>* allocator) const;
  N* make_eos_node(Allocator<N, P>* allocator) const;

  const morph_dictionary_info_t* dictionary_info() const { return dictionary_info_; }
  const CharProperty& char_property() const { return property_; }
  unsigned int max_grouping_size() const { return max_grouping_size_; }
  const char* what() const { return what_.c_str(); }

 private:
  template <bool IsPartial>
  bool lookup_impl(const char* begin, const char* end, Allocator<N, P>* allocator, Lattice* lattice,
                   N** result) const;

  std::vector<std::unique_ptr<Dictionary>> dictionaries_;
  Dictionary unknown_dictionary_;
  std::string bos_feature_;
  std::unique_ptr<std::string> unk_feature_;
  FreeList<morph_dictionary_info_t> dictionary_info_freelist_;
  std::vector<std::pair<const DictionaryToken*, size_t>> unknown_tokens_;
  morph_dictionary_info_t* dictionary_info_;
  CharClassInfo space_;
  CharProperty property_;
  unsigned int max_grouping_size_;
  std::string what_;
};

}  // namespace Morph
