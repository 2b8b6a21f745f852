// The lattice of one analysis and the free lists every node, path and copied
// string of it comes from. Nothing is freed one by one: the lists are rewound
// when the next sentence is set and reused.
#pragma once

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "analyzer/dictionary.h"
#include "analyzer/morph.h"

namespace Morph {

class StringBuffer;
class Writer;

// Hands out elements from blocks of a fixed size; free() rewinds to the
// first block and keeps every block for reuse.
template <typename T> class FreeList {
 public:
  explicit FreeList(size_t block_size) : index_(0), block_(0), block_size_(block_size) {}
  T* alloc() {
    if (index_ == block_size_) {
      ++block_;
      index_ = 0;
    }
    if (block_ == blocks_.size()) {
      // Owned before the list grows, so a failing growth frees it.
      std::unique_ptr<T[]> block(new T[block_size_]);
      blocks_.push_back(std::move(block));
    }
    return blocks_[block_].get() + (index_++);
  }
  void free() { block_ = index_ = 0; }

 private:
  std::vector<std::unique_ptr<T[]>> blocks_;
  size_t index_;  // next free element of the current block
  size_t block_;  // current block
  size_t block_size_;
};

// Hands out runs of elements from chunks; free() rewinds and keeps them.
template <typename T> class ChunkFreeList {
 public:
  explicit ChunkFreeList(size_t chunk_size) : offset_(0), chunk_(0), chunk_size_(chunk_size) {}
  // A chunk serves a request only when offset + request is strictly below its
  // size. New chunks hold at least request + 1 elements, so a request that
  // made a chunk fits it again after a rewind and memory stays bounded.
  T* alloc(size_t request) {
    while (chunk_ < chunks_.size()) {
      if (offset_ + request < chunks_[chunk_].first) {
        T* r = chunks_[chunk_].second.get() + offset_;
        offset_ += request;
        return r;
      }
      ++chunk_;
      offset_ = 0;
    }
    const size_t size = std::max(request + 1, chunk_size_);
    chunks_.emplace_back(size, std::unique_ptr<T[]>(new T[size]));
    chunk_ = chunks_.size() - 1;
    offset_ = request;
    return chunks_[chunk_].second.get();
  }
  void free() { chunk_ = offset_ = 0; }
  size_t chunk_count() const { return chunks_.size(); }

 private:
  std::vector<std::pair<size_t, std::unique_ptr<T[]>>> chunks_;  // {size, storage}
  size_t offset_;  // next free element of the current chunk
  size_t chunk_;   // current chunk
  size_t chunk_size_;
};

// Enumerates the complete paths of an analysed lattice (all-paths mode) in
// ascending order of total cost: a best-first search from EOS back to BOS,
// with each node's forward cost as the exact estimate of the rest.
class NBestGenerator {
 public:
  NBestGenerator() : freelist_(512) {}

  // Restarts from EOS: rewinds the elements and empties the queue.
  void set(morph_node_t* eos);
  // Links the next solution through prev/next from BOS to EOS; false when
  // every solution has come out. May throw std::bad_alloc.
  bool next();
  // Forgets the queue, whose nodes belong to a sentence that is gone.
  void clear();

 private:
  struct QueueElement {
    morph_node_t* node;
    QueueElement* next;  // toward EOS; null for the EOS element
    int64_t fx;          // best total cost of a path through this partial path
    int64_t gx;          // path costs from this node to EOS
  };
  // An array heap with the smallest fx at the root. The sift rules fix the
  // order of equal-cost solutions: a push stops below an equal parent; a pop
  // moves the hole down to a leaf (the right child on equal fx) and then
  // sifts the former last element up from there.
  void push(QueueElement* element);
  QueueElement* pop();
  void sift_up(size_t hole, QueueElement* element);

  std::vector<QueueElement*> heap_;
  FreeList<QueueElement> freelist_;
};

template <typename N, typename P> class Allocator {
 public:
  typedef DoubleArray::result_pair_type result_pair_type;
  enum { kResultsSize = 512 };

  Allocator()
      : counter_(0), nodes_(new FreeList<N>(512)), results_(new result_pair_type[kResultsSize]) {}

  N* new_node() {
    N* node = nodes_->alloc();
    std::memset(static_cast<void*>(node), 0, sizeof(N));
    node->id = static_cast<uint32_t>(counter_++);
    return node;
  }
  // Paths are handed out with every field zero (the search sets all but the
  // probability, which only the marginals compute).
  P* new_path() {
    if (!paths_) paths_.reset(new FreeList<P>(2048));
    P* path = paths_->alloc();
    std::memset(static_cast<void*>(path), 0, sizeof(P));
    return path;
  }
  char* alloc(size_t size) {
    if (!chars_) chars_.reset(new ChunkFreeList<char>(8192));
    return chars_->alloc(size + 1);
  }
  // A NUL-padded copy of at most `size` bytes of `str` (stopping at its first
  // NUL), in size + 1 bytes; never reads str[size].
  char* strdup(const char* str, size_t size) {
    char* n = alloc(size + 1);
    const void* nul = std::memchr(str, 0, size);
    const size_t copy = nul ? static_cast<size_t>(static_cast<const char*>(nul) - str) : size;
    std::memcpy(n, str, copy);
    std::memset(n + copy, 0, size + 1 - copy);
    return n;
  }
  NBestGenerator* nbest_generator() {
    if (!nbest_generator_) nbest_generator_.reset(new NBestGenerator);
    return nbest_generator_.get();
  }
  char* partial_buffer(size_t size) {
    partial_buffer_.resize(size);
    return partial_buffer_.data();
  }
  result_pair_type* mutable_results() { return results_.get(); }
  size_t results_size() const { return kResultsSize; }
  void free() {
    counter_ = 0;
    nodes_->free();
    if (paths_) paths_->free();
    if (chars_) chars_->free();
    if (nbest_generator_) nbest_generator_->clear();
  }
  size_t char_chunk_count() const { return chars_ ? chars_->chunk_count() : 0; }

 private:
  size_t counter_;
  std::unique_ptr<FreeList<N>> nodes_;
  std::unique_ptr<FreeList<P>> paths_;
  std::unique_ptr<ChunkFreeList<char>> chars_;
  std::unique_ptr<NBestGenerator> nbest_generator_;
  std::vector<char> partial_buffer_;
  std::unique_ptr<result_pair_type[]> results_;
};

class LatticeImpl : public Lattice {
 public:
  explicit LatticeImpl(const Writer* writer);
  ~LatticeImpl() override;

  void clear() override;
  bool is_available() const override {
    return sentence_ != nullptr && !begin_nodes_.empty() && !end_nodes_.empty();
  }
  morph_node_t* bos_node() const override { return end_nodes(0); }
  morph_node_t* eos_node() const override { return begin_nodes(size_); }
  morph_node_t** begin_nodes() const override { return const_cast<morph_node_t**>(begin_nodes_.data()); }
  morph_node_t** end_nodes() const override { return const_cast<morph_node_t**>(end_nodes_.data()); }
  morph_node_t* end_nodes(size_t pos) const override {
    return pos < end_nodes_.size() ? end_nodes_[pos] : nullptr;
  }
  morph_node_t* begin_nodes(size_t pos) const override {
    return pos < begin_nodes_.size() ? begin_nodes_[pos] : nullptr;
  }
  const char* sentence() const override { return sentence_; }
  void set_sentence(const char* sentence) override;
  void set_sentence(const char* sentence, size_t len) override;
  size_t size() const override { return size_; }
  bool next() override;
  void set_Z(double Z) override { Z_ = Z; }
  double Z() const override { return Z_; }
  void set_theta(float theta) override { theta_ = theta; }
  float theta() const override { return static_cast<float>(theta_); }
  int request_type() const override { return request_type_; }
  bool has_request_type(int request_type) const override { return (request_type_ & request_type) != 0; }
  void set_request_type(int request_type) override { request_type_ = request_type; }
  void add_request_type(int request_type) override { request_type_ |= request_type; }
  void remove_request_type(int request_type) override { request_type_ &= ~request_type; }
  Allocator<morph_node_t, morph_path_t>* allocator() const override { return allocator_.get(); }
  morph_node_t* new_node() override { return allocator_->new_node(); }
  bool has_constraint() const override { return !boundary_constraint_.empty(); }
  int boundary_constraint(size_t pos) const override {
    return pos < boundary_constraint_.size() ? boundary_constraint_[pos] : static_cast<int>(MORPH_BOUNDARY_ANY);
  }
  const char* feature_constraint(size_t pos) const override {
    return pos < feature_constraint_.size() ? feature_constraint_[pos] : nullptr;
  }
  void set_boundary_constraint(size_t pos, int boundary_constraint_type) override;
  void set_feature_constraint(size_t begin_pos, size_t end_pos, const char* feature) override;
  const char* to_text() override;
  const char* to_text(const morph_node_t* node) override;
  const char* n_best_to_text(size_t n) override;
  const char* to_text(char* buffer, size_t size) override;
  const char* to_text(const morph_node_t* node, char* buffer, size_t size) override;
  const char* n_best_to_text(size_t n, char* buffer, size_t size) override;
  void set_result(const char* result) override;
  const char* what() const override { return what_.c_str(); }
  void set_what(const char* str) override { what_ = str != nullptr ? str : ""; }

  // Direct access for the search: end and begin lists are written in place.
  std::vector<morph_node_t*>& end_node_list() { return end_nodes_; }
  std::vector<morph_node_t*>& begin_node_list() { return begin_nodes_; }
  const Writer* writer() const { return writer_; }

 private:
  StringBuffer* own_buffer();
  // The text operations into `buffer`; null with the what text set.
  const char* result_text(StringBuffer* buffer);
  const char* node_text(const morph_node_t* node, StringBuffer* buffer);
  const char* n_best_text(size_t n, StringBuffer* buffer);
  // One solution (the chain from BOS) without the closing NUL.
  bool write_result(StringBuffer* buffer);
  // Closes the text with its NUL; null and "output buffer overflow" when the
  // buffer has failed.
  const char* finish(StringBuffer* buffer);
  // Runs a text operation; null and "out of memory" when it throws.
  template <typename F> const char* guarded(F operation);

  const char* sentence_;
  size_t size_;
  double theta_;
  double Z_;
  int request_type_;
  std::string what_;
  std::vector<morph_node_t*> end_nodes_;
  std::vector<morph_node_t*> begin_nodes_;
  std::vector<const char*> feature_constraint_;
  std::vector<unsigned char> boundary_constraint_;
  const Writer* writer_;
  std::unique_ptr<Allocator<morph_node_t, morph_path_t>> allocator_;
  std::unique_ptr<StringBuffer> buffer_;  // made by the first text operation
};

}  // namespace Morph
