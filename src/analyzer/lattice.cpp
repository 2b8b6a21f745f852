#include "analyzer/lattice.h"

namespace MeCab {

LatticeImpl::LatticeImpl(const Writer* writer)
    : sentence_(nullptr),
      size_(0),
      theta_(0.75),
      Z_(0.0),
      request_type_(MECAB_BEST_PATH),
      writer_(writer),
      allocator_(new Allocator<mecab_node_t, mecab_path_t>) {
  begin_nodes_.reserve(8192);
  end_nodes_.reserve(8192);
}

LatticeImpl::~LatticeImpl() {}

void LatticeImpl::clear() {
  allocator_->free();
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

void LatticeImpl::set_sentence(const char* sentence, size_t len) {
  clear();
  if (sentence == nullptr) return;
  end_nodes_.resize(len + 4);
  begin_nodes_.resize(len + 4);
  if (has_request_type(MECAB_ALLOCATE_SENTENCE) || has_request_type(MECAB_PARTIAL)) {
    sentence_ = allocator_->strdup(sentence, len);
  } else {
    sentence_ = sentence;
  }
  size_ = len;
  std::fill(end_nodes_.begin(), end_nodes_.end(), nullptr);
  std::fill(begin_nodes_.begin(), begin_nodes_.end(), nullptr);
}

void LatticeImpl::set_boundary_constraint(size_t pos, int boundary_constraint_type) {
  if (sentence_ == nullptr || pos >= size_ + 4) return;
  if (boundary_constraint_.empty()) boundary_constraint_.resize(size_ + 4, MECAB_BOUNDARY_ANY);
  boundary_constraint_[pos] = static_cast<unsigned char>(boundary_constraint_type);
}

void LatticeImpl::set_feature_constraint(size_t begin_pos, size_t end_pos, const char* feature) {
  if (feature == nullptr || begin_pos >= end_pos || sentence_ == nullptr || begin_pos > size_) return;
  if (feature_constraint_.empty()) feature_constraint_.resize(size_ + 4, nullptr);
  end_pos = std::min(end_pos, size_);
  set_boundary_constraint(begin_pos, MECAB_BOUNDARY_TOKEN);
  set_boundary_constraint(end_pos, MECAB_BOUNDARY_TOKEN);
  for (size_t i = begin_pos + 1; i < end_pos; ++i) set_boundary_constraint(i, MECAB_BOUNDARY_INSIDE);
  feature_constraint_[begin_pos] = feature;
}

size_t clamped_length(const Lattice* lattice, const mecab_node_t* node) {
  const char* sentence = lattice->sentence();
  if (sentence == nullptr || node->surface < sentence) return 0;
  const size_t start = static_cast<size_t>(node->surface - sentence);
  if (start >= lattice->size()) return 0;
  return std::min<size_t>(node->length, lattice->size() - start);
}

}  // namespace MeCab
