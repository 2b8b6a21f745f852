/*
 * Produces the candidate words that can begin at one byte of a sentence, first from the system
 * dictionary's trie and then from per-category unknown-word tokens. A successful open must come
 * before any lookup: it fills the token table that lookups index by character category, the space
 * class and the BOS feature. Both public lookups end in one template, whose partial form also
 * tests each node against the lattice's constraints. Nodes come from the caller's allocator and
 * are chained through begin_next. BOS and EOS nodes point into strings held here, so they must not
 * be used after the tokenizer is reopened or destroyed.
 */
#include "analyzer/tokenizer.h"

#include <cstring>

#include "analyzer/feature_fields.h"

namespace Morph {

namespace {

// The largest look-ahead in bytes, equal to the highest value a node's 16-bit span can hold.
enum { kMaxWindow = 65535 };

}  // namespace

// Compares only as many fields as the shorter text has, so surplus fields on either side never
// cause a mismatch. Pattern "A,*" against "A,B,C" compares two fields: A is equal, the star skips
// B, and the result is true.
bool feature_matches(const char* pattern, const char* feature) {
  if (pattern == nullptr || feature == nullptr) return false;
  FeatureFields pf;
  FeatureFields ff;
  const size_t pn = pf.split(pattern, FeatureFields::kTrailingCommaAddsField);
  const size_t fn = ff.split(feature, FeatureFields::kTrailingCommaAddsField);
  const size_t n = pn < fn ? pn : fn;
  for (size_t i = 0; i < n; ++i) {
    if (std::strcmp(pf[i], "*") != 0 && std::strcmp(pf[i], ff[i]) != 0) return false;
  }
  return true;
}

// Derives the node's byte range from its surface, which points past any skipped spaces. With one
// space at offset 3 and a 4-byte word at offset 4, end is 8, span_length is 5 and start is 3, the
// position where lookup was asked.
bool node_fits_constraints(const Lattice* lattice, const morph_node_t* node) {
  const size_t end = static_cast<size_t>(node->surface - lattice->sentence()) + node->length;
  const size_t start = end - node->span_length;
  // A node may not stop in the middle of a constrained token, whether or not a pattern is set at
  // its start.
  if (lattice->boundary_constraint(end) == MORPH_BOUNDARY_INSIDE) return false;
  const char* pattern = lattice->feature_constraint(start);
  if (pattern == nullptr) return true;
  // A pattern describes one whole token, so the node must cover it from boundary to boundary. This
  // holds even for the pattern "*", which is tested only afterwards.
  if (lattice->boundary_constraint(start) != MORPH_BOUNDARY_TOKEN ||
      lattice->boundary_constraint(end) != MORPH_BOUNDARY_TOKEN) {
    return false;
  }
  if (std::strcmp(pattern, "*") == 0) return true;
  return feature_matches(pattern, node->feature);
}

template <typename N, typename P>
Tokenizer<N, P>::Tokenizer()
    : dictionary_info_freelist_(4), dictionary_info_(nullptr), space_(), max_grouping_size_(0) {}

template <typename N, typename P> Tokenizer<N, P>::~Tokenizer() { close(); }

template <typename N, typename P> void Tokenizer<N, P>::close() {
  dictionaries_.clear();
  unknown_tokens_.clear();
  property_.close();
  dictionary_info_freelist_.free();
  // The entries belonged to the free list released just above, so the list head must not keep
  // pointing at them.
  dictionary_info_ = nullptr;
}

template <typename N, typename P> bool Tokenizer<N, P>::open(DataCursor* cursor, const Param& param) {
  close();
  what_.clear();
  if (!unknown_dictionary_.open(cursor)) return false;
  if (!property_.open(cursor)) return false;

  std::unique_ptr<Dictionary> sysdic(new Dictionary);
  if (!sysdic->open(cursor)) return false;
  if (sysdic->type() != 0) {
    what_ = "(269) [sysdic->type() == 0] not a system dictionary";
    return false;
  }
  property_.set_charset(charset_code_of(sysdic->charset()));
  dictionaries_.push_back(std::move(sysdic));

  // Unknown-word tokens are connected with the system dictionary's matrix.
  const Dictionary& sys = *dictionaries_.front();
  // Contexts are zero-based indexes, so one equal to the size is already out of range: with lsize
  // 10, right_context 9 passes and 10 is refused. A token's right context is checked against lsize
  // because the token is then the left partner of a connection.
  for (size_t i = 0; i < unknown_dictionary_.token_count(); ++i) {
    const DictionaryToken& t = unknown_dictionary_.tokens()[i];
    if (t.right_context >= sys.lsize() || t.left_context >= sys.rsize()) {
      what_ = "(0) [unknown-word token context < system dictionary context size] "
              "unknown-word dictionary and system dictionary are not compatible";
      return false;
    }
  }

  dictionary_info_ = nullptr;
  // Walking backwards while prepending leaves the info list in dictionary order. Viterbi::open
  // reads the matrix sizes from its head.
  for (auto it = dictionaries_.rbegin(); it != dictionaries_.rend(); ++it) {
    morph_dictionary_info_t* d = dictionary_info_freelist_.alloc();
    d->filename = "";
    d->charset = (*it)->charset();
    d->size = (*it)->size();
    d->type = static_cast<int32_t>((*it)->type());
    d->lsize = (*it)->lsize();
    d->rsize = (*it)->rsize();
    d->version = static_cast<uint16_t>((*it)->version());
    d->next = dictionary_info_;
    dictionary_info_ = d;
  }

  unknown_tokens_.clear();
  // Entry i must belong to category i, because add_unknown indexes this table with
  // default_category. A category without tokens therefore fails the open instead of being skipped.
  for (size_t i = 0; i < property_.size(); ++i) {
    const char* key = property_.name(i);
    const size_t len = property_.name_length(i);
    const DoubleArray::result_pair_type n =
        len == 0 ? DoubleArray::result_pair_type{-1, 0} : unknown_dictionary_.trie().find_exact(key, len, 0);
    if (n.value == -1) {
      what_ = std::string("(293) [n.value != -1] cannot find UNK category: ") + key;
      return false;
    }
    // An empty run would make no node where the category starts a word, and
    // the rest of the sentence would silently be dropped.
    if (unknown_dictionary_.token_size(n.value) == 0) {
      what_ = std::string("(293) [(n.value & 0xff) != 0] no unknown-word token for UNK category: ") + key;
      return false;
    }
    unknown_tokens_.emplace_back(unknown_dictionary_.token(n.value), unknown_dictionary_.token_size(n.value));
  }

  space_ = property_.char_info(0x20);
  bos_feature_ = param.get<std::string>("bos-feature");
  const std::string unk_feature = param.get<std::string>("unk-feature");
  // Null means that each unknown word keeps the feature of its own token; a configured text
  // replaces the feature for all of them.
  unk_feature_.reset(unk_feature.empty() ? nullptr : new std::string(unk_feature));
  if (bos_feature_.empty()) {
    what_ = "(309) [*bos_feature_ != '\\0'] bos-feature is undefined in dicrc";
    return false;
  }
  max_grouping_size_ = param.get<unsigned int>("max-grouping-size");
  // Zero selects the default of 24, so a setting of 0 cannot be used to forbid grouping.
  if (max_grouping_size_ == 0) max_grouping_size_ = 24;
  return true;
}

// The surface is only a placeholder: Viterbi::analyze replaces it with a pointer into the
// sentence.
template <typename N, typename P>
N* Tokenizer<N, P>::make_bos_node(Allocator<N, P>* allocator) const {
  N* node = allocator->new_node();
  node->surface = "BOS/EOS";
  node->feature = bos_feature_.c_str();
  node->is_best = 1;
  node->kind = MORPH_BOS_NODE;
  return node;
}

template <typename N, typename P>
N* Tokenizer<N, P>::make_eos_node(Allocator<N, P>* allocator) const {
  N* node = make_bos_node(allocator);
  node->kind = MORPH_EOS_NODE;
  return node;
}

// Drops the success flag, so a null return covers both a failed lookup and one that found no node.
template <typename N, typename P>
N* Tokenizer<N, P>::lookup(const char* begin, const char* end, Allocator<N, P>* allocator,
                           Lattice* lattice) const {
  N* result = nullptr;
  lookup_impl<false>(begin, end, allocator, lattice, &result);
  return result;
}

template <typename N, typename P>
bool Tokenizer<N, P>::lookup(const char* begin, const char* end, Allocator<N, P>* allocator,
                             Lattice* lattice, bool partial, N** result) const {
  return partial ? lookup_impl<true>(begin, end, allocator, lattice, result)
                 : lookup_impl<false>(begin, end, allocator, lattice, result);
}

// Narrows the window, skips leading spaces, tries the dictionary, then builds unknown words, and
// falls back to wider attempts only while the list is empty. IsPartial is fixed at compile time,
// so the plain form does no constraint work.
template <typename N, typename P>
template <bool IsPartial>
bool Tokenizer<N, P>::lookup_impl(const char* begin, const char* end, Allocator<N, P>* allocator,
                                  Lattice* lattice, N** result) const {
  N* list = nullptr;
  *result = nullptr;
  // Kept because end may shrink below; the check for a window full of spaces needs to know whether
  // text follows it.
  const char* text_end = end;
  if (static_cast<size_t>(end - begin) >= static_cast<size_t>(kMaxWindow)) end = begin + kMaxWindow;
  const char* sentence = IsPartial ? lattice->sentence() : nullptr;
  if (IsPartial) {
    // Starts one byte after begin, since begin is itself usually a token boundary and would give
    // an empty window. Cutting at the next boundary keeps dictionary matches within one token.
    for (size_t p = static_cast<size_t>(begin - sentence) + 1; p < lattice->size(); ++p) {
      if (lattice->boundary_constraint(p) == MORPH_BOUNDARY_TOKEN) {
        end = sentence + p;
        break;
      }
    }
  }

  CharClassInfo cinfo;
  size_t mblen = 0;
  size_t skipped = 0;
  // From here cinfo and mblen describe the character that starts the word. The skipped spaces
  // count towards span_length but not towards length.
  const char* begin2 = property_.skip_same_kind(begin, end, space_, &cinfo, &mblen, &skipped);
  const size_t skip = static_cast<size_t>(begin2 - begin);

  // Makes one node of `length` bytes at begin2 and puts it in front of the
  // list; a node whose span does not fit 16 bits is not made.
  auto add_node = [&](const DictionaryToken& token, const char* feature, size_t length, uint8_t kind) {
    if (skip + length > 0xFFFF) return;
    N* node = allocator->new_node();
    node->left_context = token.left_context;
    node->right_context = token.right_context;
    node->pos_id = token.pos_id;
    node->word_cost = token.word_cost;
    node->feature = feature;
    node->surface = begin2;
    node->length = static_cast<uint16_t>(length);
    node->span_length = static_cast<uint16_t>(skip + length);
    node->category = static_cast<uint8_t>(cinfo.default_category);
    node->kind = kind;
    // Must follow the assignments above, because the check reads surface, length, span_length and
    // feature.
    if (IsPartial && !node_fits_constraints(lattice, node)) return;
    node->begin_next = list;
    list = node;
  };
  // Makes one node for each token of the category's run, all with the same length. It reads cinfo
  // by reference, so a later change to cinfo changes which tokens are used.
  auto add_unknown = [&](size_t length) {
    const std::pair<const DictionaryToken*, size_t>& run = unknown_tokens_[cinfo.default_category];
    for (size_t k = 0; k < run.second; ++k) {
      const DictionaryToken& token = run.first[k];
      const char* feature = unk_feature_ ? unk_feature_->c_str() : unknown_dictionary_.feature(token);
      add_node(token, feature, length, MORPH_UNKNOWN_NODE);
    }
  };

  if (begin2 < end) {
    const Dictionary& dic = *dictionaries_.front();
    DoubleArray::result_pair_type* results = allocator->mutable_results();
    size_t n = dic.trie().find_prefixes(begin2, results, allocator->results_size(),
                                        static_cast<size_t>(end - begin2), 0);
    // Keeps the loop within the results array even if the trie reports more matches than it could
    // store.
    if (n > allocator->results_size()) n = allocator->results_size();
    for (size_t i = 0; i < n; ++i) {
      if (results[i].length == 0) continue;  // an empty key makes no word
      const DictionaryToken* token = dic.token(results[i].value);
      const size_t size = dic.token_size(results[i].value);
      for (size_t k = 0; k < size; ++k) {
        add_node(token[k], dic.feature(token[k]), results[i].length, MORPH_NORMAL_NODE);
      }
    }
  }

  // A dictionary word normally suppresses unknown words; always_unknown categories get both. In
  // the partial form, words refused by the constraints are not in the list, so unknown words are
  // still tried.
  if (list != nullptr && !cinfo.always_unknown) {
    *result = list;
    return true;
  }

  const char* begin3 = begin2 + mblen;
  const char* group_end = nullptr;

  // The first character reaches beyond the window, so no longer candidate can be built from it.
  if (begin3 > end) {
    add_unknown(mblen);
    if (list != nullptr) {
      *result = list;
      return true;
    }
  }

  if (cinfo.group) {
    CharClassInfo last;
    size_t last_len = 0;
    size_t count = 0;
    // The scan starts at the second character, so count leaves the first one out when it is
    // compared with the limit.
    group_end = property_.skip_same_kind(begin3, end, cinfo, &last, &last_len, &count);
    if (count <= max_grouping_size_) add_unknown(static_cast<size_t>(group_end - begin2));
  }

  // Adds prefixes of one to cinfo.length characters, stopping at group_end so that the grouped run
  // is not added twice. For "abc" in one category with grouping on and length 2, the nodes are
  // "abc", then "a", then "ab". The loop also stops at the first character that shares no category
  // with the word's start.
  for (size_t i = 1; i <= cinfo.length; ++i) {
    if (begin3 > end || (group_end != nullptr && begin3 == group_end)) break;
    add_unknown(static_cast<size_t>(begin3 - begin2));
    if (begin3 >= end) break;
    size_t len = 0;
    const CharClassInfo next_info = property_.char_info(begin3, end, &len);
    if (!cinfo.shares_category(next_info)) break;
    begin3 += len;
  }

  // Covers categories that neither group nor allow prefixes: one character still becomes a word,
  // so the search can move on.
  if (list == nullptr) add_unknown(static_cast<size_t>(begin3 - begin2));

  // A window filled with spaces leaves no node that fits 16 bits; when text
  // follows the window, the search could not go on past it and would end
  // the sentence here, losing that text.
  if (!IsPartial && list == nullptr && end < text_end) {
    CharClassInfo last;
    size_t last_len = 0;
    size_t count = 0;
    // Spaces that run to the very end of the text are no failure: the scan reaches text_end and
    // the lookup succeeds with a null result.
    if (property_.skip_same_kind(begin2, text_end, space_, &last, &last_len, &count) < text_end) {
      if (lattice != nullptr) lattice->set_what("more than 65534 bytes of spaces before a word");
      return false;
    }
  }

  // Widens the candidate over the positions marked inside a token. For a token "abc" with a
  // pattern, offsets 1 and 2 are inside and 3 is not, so the candidate becomes all three bytes.
  if (IsPartial && list == nullptr) {
    const char* sentence_end = sentence + lattice->size();
    const char* p = begin2;
    while (p < sentence_end) {
      size_t len = 0;
      // Overwrites cinfo, so the unknown tokens tried next come from the category of the last
      // character read.
      cinfo = property_.char_info(p, sentence_end, &len);
      p += len;
      if (p > end || lattice->boundary_constraint(static_cast<size_t>(p - sentence)) != MORPH_BOUNDARY_INSIDE) {
        break;
      }
    }
    begin3 = p;
    add_unknown(static_cast<size_t>(begin3 - begin2));
    if (list == nullptr) {
      // As a last resort the constraint's own text becomes the node's feature, without any
      // dictionary token behind it. The node borrows that pointer, so the text must live as long
      // as the node is used.
      const char* feature = lattice->feature_constraint(static_cast<size_t>(begin - sentence));
      const size_t length = static_cast<size_t>(begin3 - begin2);
      if (feature == nullptr || skip + length > 0xFFFF) {
        lattice->set_what("no node fits the partial-parse constraints");
        return false;
      }
      N* node = allocator->new_node();
      node->category = static_cast<uint8_t>(cinfo.default_category);
      node->surface = begin2;
      node->length = static_cast<uint16_t>(length);
      node->span_length = static_cast<uint16_t>(skip + length);
      node->kind = MORPH_UNKNOWN_NODE;
      node->feature = feature;
      list = node;
    }
  }

  *result = list;
  return true;
}

// The member bodies exist only in this source file, so another node and path pair needs its own
// instantiation here to link.
template class Tokenizer<morph_node_t, morph_path_t>;

}  // namespace Morph
