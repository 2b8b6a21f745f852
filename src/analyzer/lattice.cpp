/*
 * Holds one sentence with its nodes, enumerates its solutions and turns them into text. Setting a
 * sentence rewinds the shared allocator and empties the node lists, so nodes, copied strings and
 * queued solutions of the former sentence end there. The n-best generator relinks prev and next of
 * the same nodes for each solution, and the writing code then follows that chain from BOS to EOS.
 * The public text operations share private helpers that differ only in the buffer they fill, and
 * failures are reported as null or false.
 */
#include "analyzer/lattice.h"

#include <new>

#include "analyzer/string_buffer.h"
#include "analyzer/viterbi.h"
#include "analyzer/writer.h"

namespace Morph {

namespace {

// The surface limit is the largest length that fits the 16-bit length fields filled in by
// set_result().
enum { kMaxNBest = 512, kMaxSurface = 65535 };

const char kNoResult[] = "lattice holds no analysis result";

// True when end-node entry 0 is a BOS node whose next chain reaches EOS.
bool has_result_chain(const Lattice* lattice) {
  const morph_node_t* n = lattice->bos_node();
  if (n == nullptr || n->kind != MORPH_BOS_NODE) return false;
  while (n != nullptr && n->kind != MORPH_EOS_NODE) n = n->next;
  return n != nullptr;
}

}  // namespace

// Larger parents move down into the hole and the element is stored once, when its place is known.
void NBestGenerator::sift_up(size_t hole, QueueElement* element) {
  while (hole > 0) {
    const size_t parent = (hole - 1) / 2;
    if (heap_[parent]->fx <= element->fx) break;
    heap_[hole] = heap_[parent];
    hole = parent;
  }
  heap_[hole] = element;
}

void NBestGenerator::push(QueueElement* element) {
  heap_.push_back(element);
  sift_up(heap_.size() - 1, element);
}

// Needs a non-empty heap. The former last element is taken out first and finds its new place from
// the leaf where the hole ends up.
NBestGenerator::QueueElement* NBestGenerator::pop() {
  QueueElement* top = heap_.front();
  QueueElement* last = heap_.back();
  heap_.pop_back();
  const size_t n = heap_.size();
  if (n == 0) return top;
  size_t hole = 0;
  for (;;) {
    const size_t left = 2 * hole + 1;
    if (left >= n) break;
    const size_t right = left + 1;
    const size_t child = right < n && heap_[right]->fx <= heap_[left]->fx ? right : left;
    heap_[hole] = heap_[child];
    hole = child;
  }
  sift_up(hole, last);
  return top;
}

// Both go together, since the heap holds pointers to elements of the free list.
void NBestGenerator::clear() {
  heap_.clear();
  freelist_.free();
}

// The zero fx of the EOS element orders nothing, because it is alone in the heap and is popped
// before its successors are pushed.
void NBestGenerator::set(morph_node_t* eos) {
  clear();
  QueueElement* e = freelist_.alloc();
  *e = QueueElement{eos, nullptr, 0, 0};
  push(e);
}

// Expands the cheapest partial path until one reaches BOS. The rest of the queue stays for the
// next call, and popped elements stay allocated because longer partial paths refer to them through
// their next pointers.
bool NBestGenerator::next() {
  while (!heap_.empty()) {
    QueueElement* top = pop();
    morph_node_t* rnode = top->node;
    if (rnode->kind == MORPH_BOS_NODE) {
      // The element chain runs from BOS toward EOS, so one walk sets both directions. This
      // overwrites the links of the solution returned before.
      for (QueueElement* n = top; n->next != nullptr; n = n->next) {
        n->node->next = n->next->node;
        n->next->node->prev = n->node;
      }
      return true;
    }
    // With top->gx 20, a path cost of 50 and a left node cost of 300, the new element gets gx 70
    // and fx 370.
    for (morph_path_t* path = rnode->left_paths; path != nullptr; path = path->left_next) {
      QueueElement* e = freelist_.alloc();
      *e = QueueElement{path->left_node, top, path->left_node->cost + path->cost + top->gx, top->gx + path->cost};
      push(e);
    }
  }
  return false;
}

LatticeImpl::LatticeImpl(const Writer* writer)
    : sentence_(nullptr),
      size_(0),
      theta_(0.75),
      Z_(0.0),
      request_type_(MORPH_BEST_PATH),
      writer_(writer),
      allocator_(new Allocator<morph_node_t, morph_path_t>) {
  // Sentences of up to 8188 bytes, plus the four spare slots, fit without the lists growing.
  begin_nodes_.reserve(8192);
  end_nodes_.reserve(8192);
}

LatticeImpl::~LatticeImpl() {}

// The request type and the what text survive, while theta, Z and the constraints return to their
// defaults.
void LatticeImpl::clear() {
  allocator_->free();
  if (buffer_) buffer_->clear();
  end_nodes_.clear();
  begin_nodes_.clear();
  feature_constraint_.clear();
  boundary_constraint_.clear();
  size_ = 0;
  sentence_ = nullptr;
  theta_ = 0.75;
  Z_ = 0.0;
}

void LatticeImpl::set_sentence(const char* sentence) {
  set_sentence(sentence, sentence != nullptr ? std::strlen(sentence) : 0);
}

// Constraints and theta have to be set after this call, because it clears them even when the
// sentence is null.
void LatticeImpl::set_sentence(const char* sentence, size_t len) {
  clear();
  if (sentence == nullptr) return;
  end_nodes_.resize(len + 4);
  begin_nodes_.resize(len + 4);
  if (has_request_type(MORPH_ALLOCATE_SENTENCE) || has_request_type(MORPH_PARTIAL)) {
    sentence_ = allocator_->strdup(sentence, len);
  } else {
    // Only the pointer is kept here, so the caller's text must outlive its use by the lattice.
    sentence_ = sentence;
  }
  size_ = len;
  std::fill(end_nodes_.begin(), end_nodes_.end(), nullptr);
  std::fill(begin_nodes_.begin(), begin_nodes_.end(), nullptr);
}

void LatticeImpl::set_boundary_constraint(size_t pos, int boundary_constraint_type) {
  if (sentence_ == nullptr || pos >= size_ + 4) return;
  // The table is made by the first constraint, and its being non-empty is what has_constraint()
  // reports.
  if (boundary_constraint_.empty()) boundary_constraint_.resize(size_ + 4, MORPH_BOUNDARY_ANY);
  boundary_constraint_[pos] = static_cast<unsigned char>(boundary_constraint_type);
}

void LatticeImpl::set_feature_constraint(size_t begin_pos, size_t end_pos, const char* feature) {
  if (feature == nullptr || begin_pos >= end_pos || sentence_ == nullptr || begin_pos > size_) return;
  if (feature_constraint_.empty()) feature_constraint_.resize(size_ + 4, nullptr);
  // A range of 2 to 5 marks positions 2 and 5 as token boundaries and 3 and 4 as inside a token.
  // An end past the sentence is pulled back to its size.
  end_pos = std::min(end_pos, size_);
  set_boundary_constraint(begin_pos, MORPH_BOUNDARY_TOKEN);
  set_boundary_constraint(end_pos, MORPH_BOUNDARY_TOKEN);
  for (size_t i = begin_pos + 1; i < end_pos; ++i) set_boundary_constraint(i, MORPH_BOUNDARY_INSIDE);
  // The pointer is stored without a copy, so the feature text must stay alive as long as the
  // constraint.
  feature_constraint_[begin_pos] = feature;
}

bool LatticeImpl::next() {
  if (!has_request_type(MORPH_NBEST)) {
    set_what("MORPH_NBEST request type is not set");
    return false;
  }
  try {
    // Running out of solutions returns false without touching the what text.
    if (!allocator_->nbest_generator()->next()) return false;
  } catch (const std::bad_alloc&) {
    set_what(kOutOfMemory);
    return false;
  }
  // This has to follow the generator, which has just rewritten prev and next along the new
  // solution.
  if (has_request_type(MORPH_ALL_MORPHS)) Viterbi::link_all_nodes(this);
  return true;
}

StringBuffer* LatticeImpl::own_buffer() {
  if (!buffer_) buffer_.reset(new StringBuffer);
  return buffer_.get();
}

bool LatticeImpl::write_result(StringBuffer* buffer) {
  if (!is_available()) return false;
  // Stops a lattice that was given a sentence but has no linked path from reaching the writer.
  if (!has_result_chain(this)) {
    set_what(kNoResult);
    return false;
  }
  return writer_ != nullptr ? writer_->write(this, buffer) : Writer::write_lattice(this, buffer);
}

const char* LatticeImpl::finish(StringBuffer* buffer) {
  buffer->write('\0');
  if (buffer->str() == nullptr) {
    set_what("output buffer overflow");
    return nullptr;
  }
  return buffer->str();
}

const char* LatticeImpl::result_text(StringBuffer* buffer) {
  buffer->clear();
  return write_result(buffer) ? finish(buffer) : nullptr;
}

const char* LatticeImpl::node_text(const morph_node_t* node, StringBuffer* buffer) {
  buffer->clear();
  if (node == nullptr) {
    set_what("node is NULL");
    return nullptr;
  }
  if (writer_ != nullptr) {
    if (!writer_->write_node(this, node, buffer)) return nullptr;
  } else {
    // The surface points into the sentence and has no NUL of its own, so its length must be given
    // and kept within the sentence.
    buffer->write(node->surface, clamped_length(this, node)).write('\t');
    if (node->feature != nullptr) buffer->write(node->feature);
  }
  return finish(buffer);
}

const char* LatticeImpl::n_best_text(size_t n, StringBuffer* buffer) {
  buffer->clear();
  if (n < 1 || n > kMaxNBest) {
    set_what("nbest size must be 1 <= nbest <= 512");
    return nullptr;
  }
  if (!has_request_type(MORPH_NBEST)) {
    set_what("MORPH_NBEST request type is not set");
    return nullptr;
  }
  // Each round takes a solution from the generator, so a second call goes on after the last one
  // written. With three solutions left, a request for five writes three.
  for (size_t i = 0; i < n && next(); ++i) {
    if (!write_result(buffer)) return nullptr;
  }
  if (writer_ != nullptr) {
    // A temporary node marks the end of the n-best output. Zeroing it leaves an empty length and a
    // null feature, and its surface is the end of the sentence.
    morph_node_t eon;
    std::memset(static_cast<void*>(&eon), 0, sizeof eon);
    eon.kind = MORPH_EON_NODE;
    eon.surface = sentence_ != nullptr ? sentence_ + size_ : nullptr;
    if (!writer_->write_node(this, &eon, buffer)) return nullptr;
  }
  return finish(buffer);
}

// The text operations catch allocation failures of the growing buffer (a
// fixed buffer never allocates; field splits do).
template <typename F> const char* LatticeImpl::guarded(F operation) {
  try {
    return operation();
  } catch (const std::bad_alloc&) {
    set_what(kOutOfMemory);
    return nullptr;
  }
}

const char* LatticeImpl::to_text() {
  return guarded([&] { return result_text(own_buffer()); });
}

const char* LatticeImpl::to_text(const morph_node_t* node) {
  return guarded([&] { return node_text(node, own_buffer()); });
}

const char* LatticeImpl::n_best_to_text(size_t n) {
  return guarded([&] { return n_best_text(n, own_buffer()); });
}

const char* LatticeImpl::to_text(char* buffer, size_t size) {
  // Wraps the caller's memory for this call, leaving the lattice's own buffer alone.
  StringBuffer os(buffer, size);
  return guarded([&] { return result_text(&os); });
}

const char* LatticeImpl::to_text(const morph_node_t* node, char* buffer, size_t size) {
  StringBuffer os(buffer, size);
  return guarded([&] { return node_text(node, &os); });
}

const char* LatticeImpl::n_best_to_text(size_t n, char* buffer, size_t size) {
  StringBuffer os(buffer, size);
  return guarded([&] { return n_best_text(n, &os); });
}

// Rebuilds a lattice from lines of surface, tab and feature. Reading stops at an EOS line, a line
// without a tab or an overlong surface, and the words before it are kept. "ab\tX\ncd\tY\nEOS"
// gives the sentence "abcd" with nodes at offsets 0 and 2.
void LatticeImpl::set_result(const char* result) {
  try {
    // Surfaces and features are gathered into storage of our own first:
    // setting the sentence rewinds the character pool.
    std::string sentence;
    std::vector<std::pair<size_t, std::string>> words;  // {surface length, feature}
    const char* line = result != nullptr ? result : "";
    while (*line != '\0') {
      const char* newline = std::strchr(line, '\n');
      const char* end = newline != nullptr ? newline : line + std::strlen(line);
      const std::string text(line, end);
      if (text == "EOS") break;
      const size_t tab = text.find('\t');
      if (tab == std::string::npos || tab > kMaxSurface) break;
      const size_t tab2 = text.find('\t', tab + 1);
      sentence.append(text, 0, tab);
      // The feature ends at a second tab. In "ab\tN\tz" the tabs are at 2 and 4, which leaves the
      // one character "N".
      words.emplace_back(tab, text.substr(tab + 1, tab2 == std::string::npos ? std::string::npos : tab2 - tab - 1));
      if (newline == nullptr) break;
      line = newline + 1;
    }

    set_sentence(sentence.c_str(), sentence.size());
    // Without a copy the lattice would keep a pointer into the local string, which is gone on
    // return.
    if (sentence_ == sentence.c_str()) sentence_ = allocator_->strdup(sentence.c_str(), sentence.size());

    // Nodes are made only after the sentence is set, since that rewinds the pool they come from.
    morph_node_t* bos = new_node();
    bos->kind = MORPH_BOS_NODE;
    bos->is_best = 1;
    bos->surface = sentence_;
    bos->feature = "BOS/EOS";
    morph_node_t* eos = new_node();
    eos->kind = MORPH_EOS_NODE;
    eos->is_best = 1;
    eos->surface = sentence_ + size_;
    eos->feature = "BOS/EOS";
    end_nodes_[0] = bos;

    size_t offset = 0;
    morph_node_t* prev = bos;
    for (const auto& word : words) {
      morph_node_t* node = new_node();
      node->prev = prev;
      prev->next = node;
      node->surface = sentence_ + offset;
      node->length = node->span_length = static_cast<uint16_t>(word.first);
      node->is_best = 1;
      node->kind = MORPH_NORMAL_NODE;
      // The feature is copied into the pool because the word list dies with this call.
      node->feature = allocator_->strdup(word.second.c_str(), word.second.size());
      begin_nodes_[offset] = node;
      offset += word.first;
      end_nodes_[offset] = node;
      prev = node;
    }
    prev->next = eos;
    eos->prev = prev;
    // The surfaces add up to the sentence, so EOS begins exactly where the last word ends.
    begin_nodes_[size_] = eos;
  } catch (const std::bad_alloc&) {
    // Drops the half-built lattice. The message outlives the clearing, which leaves the what text
    // alone.
    clear();
    set_what(kOutOfMemory);
  }
}

// Gives the part of a node's length that lies inside the sentence: in a sentence of 10 bytes, a
// node at 8 with length 5 gives 2. A surface before the sentence, or at or past its end, gives 0.
size_t clamped_length(const Lattice* lattice, const morph_node_t* node) {
  const char* sentence = lattice->sentence();
  if (sentence == nullptr || node->surface < sentence) return 0;
  const size_t start = static_cast<size_t>(node->surface - sentence);
  if (start >= lattice->size()) return 0;
  return std::min<size_t>(node->length, lattice->size() - start);
}

}  // namespace Morph
