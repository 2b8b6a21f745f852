/*
 * Finds the cheapest chain of words through a sentence and, on request, prepares n-best search,
 * marginal probabilities or a list of all nodes. open must succeed first, since analyze uses the
 * tokenizer and connector without checking them. analyze walks the bytes from left to right:
 * end_nodes holds the nodes ending at a position, lookup supplies those starting there, and
 * connect joins the two and files each new node under its own end. Walking prev back from EOS then
 * yields the best chain. Results live in the lattice and its allocator, not in the Viterbi object.
 */
#include "analyzer/viterbi.h"

#include <cmath>
#include <cstring>

namespace Morph {

namespace {

// Also acts as a cost ceiling: a predecessor whose total reaches this value is never chosen, and
// connect fails when no cheaper one exists.
const int64_t kNoPredecessor = 2147483647;

// Computes log(e^x + e^y) with the larger term factored out, so large exponents do not overflow.
// For x = y = 0 it gives log 2, about 0.693. init marks an empty sum, because a starting value of
// 0 would otherwise count as a term of weight 1.
double logsumexp(double x, double y, bool init) {
  if (init) return y;
  const double vmin = std::min(x, y);
  const double vmax = std::max(x, y);
  // At a gap of 50 the smaller term adds about 2e-22 relative to the larger, which is below double
  // precision.
  if (vmax > vmin + 50.0) return vmax;
  return vmax + std::log(std::exp(vmin - vmax) + 1.0);
}

}  // namespace

bool Viterbi::open(DataCursor* cursor, const Param& param) {
  what_.clear();
  tokenizer_.reset(new Tokenizer<morph_node_t, morph_path_t>);
  if (!tokenizer_->open(cursor, param)) {
    what_ = std::string("(94) [tokenizer_->open(data, param)] ") + tokenizer_->what();
    return false;
  }
  connector_.reset(new Connector);
  if (!connector_->read(cursor)) {
    what_ = std::string("(98) [connector_->read(data)] ") + connector_->what();
    return false;
  }
  const morph_dictionary_info_t* info = tokenizer_->dictionary_info();
  // The sizes must be equal, not merely large enough, so that the dictionary's context numbers and
  // the matrix describe the same table.
  if (info->lsize != connector_->left_size() || info->rsize != connector_->right_size()) {
    what_ =
        "(100) [tokenizer_->dictionary_info()->lsize == connector_->left_size() && "
        "tokenizer_->dictionary_info()->rsize == connector_->right_size()] "
        "Transition table and dictionary are not compatible";
    return false;
  }
  cost_factor_ = param.get<int>("cost-factor");
  if (cost_factor_ == 0) cost_factor_ = 800;
  return true;
}

// Gives each node in the rnode chain its cheapest predecessor among the nodes ending at pos. With
// left costs 100 and 120 and local costs 50 and 10, the totals are 150 and 130, so the second wins
// and rnode's cost becomes 130. On a tie the node met first stays. An empty chain succeeds without
// doing anything.
template <bool IsAllPath>
bool Viterbi::connect(size_t pos, morph_node_t* rnode, LatticeImpl* lattice) const {
  std::vector<morph_node_t*>& end_nodes = lattice->end_node_list();
  Allocator<morph_node_t, morph_path_t>* allocator = lattice->allocator();
  for (; rnode != nullptr; rnode = rnode->begin_next) {
    morph_node_t* lnode = end_nodes[pos];
    if (lnode == nullptr) return false;
    int64_t best_cost = kNoPredecessor;
    morph_node_t* best_node = nullptr;
    for (; lnode != nullptr; lnode = lnode->end_next) {
      const int local = connector_->connection_cost(lnode, rnode);
      const int64_t cost = lnode->cost + local;
      if (cost < best_cost) {
        best_node = lnode;
        best_cost = cost;
      }
      // Records every pair, not just the best one. Each path is put on two lists, rnode's
      // left_paths and lnode's right_paths, because forward_backward sums in both directions.
      if (IsAllPath) {
        morph_path_t* path = allocator->new_path();
        path->cost = local;
        path->right_node = rnode;
        path->left_node = lnode;
        path->left_next = rnode->left_paths;
        rnode->left_paths = path;
        path->right_next = lnode->right_paths;
        lnode->right_paths = path;
      }
    }
    if (best_node == nullptr) return false;
    rnode->prev = best_node;
    rnode->next = nullptr;
    rnode->cost = best_cost;
    // A node that ends past the last end list (a long space character at the
    // very end) can never be a predecessor: it is left out.
    const size_t x = pos + rnode->span_length;
    if (x < end_nodes.size()) {
      // Filing the node under its end is what makes that position reachable: a node at 3 with span
      // 5 is found when the search gets to 8.
      rnode->end_next = end_nodes[x];
      end_nodes[x] = rnode;
    }
  }
  return true;
}

bool Viterbi::analyze(Lattice* lattice_interface) const {
  LatticeImpl* lattice = static_cast<LatticeImpl*>(lattice_interface);
  if (lattice == nullptr || lattice->sentence() == nullptr) return false;
  // Must run before the constraints, sentence and size are read below, because partial input
  // replaces the sentence.
  prepare_partial(lattice);
  const bool all_path = lattice->has_request_type(MORPH_NBEST) || lattice->has_request_type(MORPH_MARGINAL);
  const bool partial = lattice->has_constraint();

  Allocator<morph_node_t, morph_path_t>* allocator = lattice->allocator();
  std::vector<morph_node_t*>& end_nodes = lattice->end_node_list();
  std::vector<morph_node_t*>& begin_nodes = lattice->begin_node_list();
  const char* sentence = lattice->sentence();
  const size_t len = lattice->size();

  morph_node_t* bos = tokenizer_->make_bos_node(allocator);
  bos->surface = sentence;
  end_nodes[0] = bos;

  for (size_t pos = 0; pos < len; ++pos) {
    // No word ends here, so no chain can continue from this byte.
    if (end_nodes[pos] == nullptr) continue;
    morph_node_t* right = nullptr;
    if (!tokenizer_->lookup(sentence + pos, sentence + len, allocator, lattice, partial, &right)) return false;
    begin_nodes[pos] = right;
    const bool ok = all_path ? connect<true>(pos, right, lattice) : connect<false>(pos, right, lattice);
    if (!ok) {
      lattice->set_what("too long sentence.");
      return false;
    }
  }

  morph_node_t* eos = tokenizer_->make_eos_node(allocator);
  eos->surface = sentence + len;
  begin_nodes[len] = eos;
  // Joins EOS to the last position where a node ends, which bridges trailing spaces that no word
  // covers. For "ab " with nothing ending at 3, pos drops to 2, where "ab" ends. BOS at 0
  // guarantees that the loop finds a position.
  for (size_t pos = len + 1; pos-- > 0;) {
    if (end_nodes[pos] == nullptr) continue;
    const bool ok = all_path ? connect<true>(pos, eos, lattice) : connect<false>(pos, eos, lattice);
    if (!ok) {
      lattice->set_what("too long sentence.");
      return false;
    }
    break;
  }
  // When EOS was joined at position 0, connect may have filed it ahead of BOS in this list;
  // forward_backward expects BOS at the head.
  end_nodes[0] = bos;
  begin_nodes[len] = eos;

  if (lattice->has_request_type(MORPH_MARGINAL)) forward_backward(lattice);

  // Only prev is chosen during the search, so next is filled in here along the best chain. BOS has
  // no prev and ends the walk.
  for (morph_node_t* node = eos; node->prev != nullptr; node = node->prev) {
    node->is_best = 1;
    node->prev->next = node;
  }
  // Must follow the walk above, because it overwrites prev and next; afterwards only is_best tells
  // the best chain apart.
  if (lattice->has_request_type(MORPH_ALL_MORPHS)) link_all_nodes(lattice);
  if (lattice->has_request_type(MORPH_NBEST)) allocator->nbest_generator()->set(eos);
  return true;
}

void Viterbi::forward_backward(Lattice* lattice) {
  // Without either request connect stored no paths, so there would be nothing to sum.
  if (!lattice->has_request_type(MORPH_NBEST) && !lattice->has_request_type(MORPH_MARGINAL)) return;
  morph_node_t** end_nodes = lattice->end_nodes();
  morph_node_t** begin_nodes = lattice->begin_nodes();
  const size_t len = lattice->size();
  const double theta = lattice->theta();

  // BOS is not in any begin list, so the loop below would never set its alpha.
  end_nodes[0]->alpha = 0.0f;
  for (size_t pos = 0; pos <= len; ++pos) {
    for (morph_node_t* node = begin_nodes[pos]; node != nullptr; node = node->begin_next) {
      double alpha = 0.0;
      bool first = true;
      for (morph_path_t* path = node->left_paths; path != nullptr; path = path->left_next) {
        // Costs become log weights scaled by -theta, so cheaper paths weigh more. With theta 0.01,
        // a path of cost 100 from BOS contributes -1. Ascending positions ensure that the left
        // node's alpha is already final.
        alpha = logsumexp(alpha, -theta * path->cost + path->left_node->alpha, first);
        first = false;
      }
      node->alpha = static_cast<float>(alpha);
    }
  }
  begin_nodes[len]->beta = 0.0f;
  // Runs backwards so that the beta of each node to the right is ready before it is read.
  for (size_t pos = len + 1; pos-- > 0;) {
    for (morph_node_t* node = end_nodes[pos]; node != nullptr; node = node->end_next) {
      double beta = 0.0;
      bool first = true;
      for (morph_path_t* path = node->right_paths; path != nullptr; path = path->right_next) {
        beta = logsumexp(beta, -theta * path->cost + path->right_node->beta, first);
        first = false;
      }
      node->beta = static_cast<float>(beta);
    }
  }
  // EOS's alpha is the logarithm of the summed weight of all complete chains, so dividing by that
  // total becomes subtracting Z.
  const double Z = begin_nodes[len]->alpha;
  lattice->set_Z(Z);
  for (size_t pos = 0; pos <= len; ++pos) {
    for (morph_node_t* node = begin_nodes[pos]; node != nullptr; node = node->begin_next) {
      // A dead end (no path to EOS) carries no probability.
      if (node->right_paths == nullptr && node->kind != MORPH_EOS_NODE) {
        node->prob = 0.0f;
      } else {
        // With alpha -1, beta -2 and Z -2.5 this is exp(-0.5), about 0.61.
        node->prob = static_cast<float>(std::exp(static_cast<double>(node->alpha + node->beta) - Z));
      }
      for (morph_path_t* path = node->left_paths; path != nullptr; path = path->left_next) {
        path->prob = static_cast<float>(std::exp(path->left_node->alpha - theta * path->cost +
                                                  path->right_node->beta - Z));
      }
    }
  }
}

// Replaces the best chain with one list of all nodes from BOS to EOS, ordered by start position
// and, within a position, by lookup's order. Neighbours in it may overlap in the text.
void Viterbi::link_all_nodes(Lattice* lattice) {
  morph_node_t** begin_nodes = lattice->begin_nodes();
  const size_t len = lattice->size();
  morph_node_t* prev = lattice->bos_node();
  for (size_t pos = 0; pos <= len; ++pos) {
    for (morph_node_t* node = begin_nodes[pos]; node != nullptr; node = node->begin_next) {
      prev->next = node;
      node->prev = prev;
      prev = node;
    }
  }
}

// Turns partial input, one token per line with an optional tab and pattern, into a plain sentence
// plus constraints. Lines "ab<tab>X", "cd" and "EOS" give the sentence "abcd", token boundaries at
// 0, 2 and 4, an inside mark at 1 and pattern X on bytes 0 to 2. Position 3 stays unmarked, so
// "cd" may still be split.
bool Viterbi::prepare_partial(Lattice* lattice) {
  if (!lattice->has_request_type(MORPH_PARTIAL)) {
    if (lattice->has_constraint()) {
      lattice->set_boundary_constraint(0, MORPH_BOUNDARY_TOKEN);
      lattice->set_boundary_constraint(lattice->size(), MORPH_BOUNDARY_TOKEN);
    }
    return true;
  }
  Allocator<morph_node_t, morph_path_t>* allocator = lattice->allocator();
  const size_t size = lattice->size();
  // The lines are cut up in this copy, and the patterns remain pointers into it, so the buffer has
  // to survive the set_sentence call below.
  char* str = allocator->partial_buffer(size + 1);
  std::memcpy(str, lattice->sentence(), size);
  str[size] = '\0';

  struct Token { const char* surface; size_t length; const char* pattern; };
  std::vector<Token> tokens;
  std::string sentence;
  sentence.reserve(size + 1);
  char* line = str;
  for (;;) {
    char* newline = std::strchr(line, '\n');
    if (newline != nullptr) *newline = '\0';
    char* tab = std::strchr(line, '\t');
    const char* pattern = nullptr;
    if (tab == nullptr) {
      // Only a line without a tab can end the input; "EOS" followed by a tab and a pattern is an
      // ordinary token.
      if (std::strcmp(line, "EOS") == 0) break;
    } else {
      *tab = '\0';
      pattern = tab + 1;
      char* tab2 = std::strchr(tab + 1, '\t');
      // Anything after a second tab is cut off and does not become part of the pattern.
      if (tab2 != nullptr) *tab2 = '\0';
    }
    // An empty line, such as the one after a final newline, becomes a token of length 0 that adds
    // no text and just marks the same boundary twice.
    const size_t n = std::strlen(line);
    tokens.push_back(Token{line, n, pattern});
    sentence.append(line, n);
    if (newline == nullptr) break;
    line = newline + 1;
  }

  // The lattice is cleared by set_sentence; the caller's theta stays.
  const float theta = lattice->theta();
  lattice->set_sentence(sentence.c_str(), sentence.size());
  lattice->set_theta(theta);

  size_t pos = 0;
  for (const Token& t : tokens) {
    lattice->set_boundary_constraint(pos, MORPH_BOUNDARY_TOKEN);
    lattice->set_boundary_constraint(pos + t.length, MORPH_BOUNDARY_TOKEN);
    if (t.pattern != nullptr) {
      lattice->set_feature_constraint(pos, pos + t.length, t.pattern);
      // Inside marks stop the search from ending a word within a patterned token. A one-byte token
      // has no inner position, so the loop does not run for it.
      for (size_t i = pos + 1; i < pos + t.length; ++i) {
        lattice->set_boundary_constraint(i, MORPH_BOUNDARY_INSIDE);
      }
    }
    pos += t.length;
  }
  return true;
}

}  // namespace Morph
