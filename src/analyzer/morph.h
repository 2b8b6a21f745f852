// The Japanese morphological analyser: node and path records, request bits
// and the three interfaces callers use (model, tagger, lattice).
//
// The analyser never throws out of these interfaces, prints or ends the
// process. Failure is a false or null result; the failing object keeps an
// error text "(line) [condition] message" (what()). Construction texts go to
// Morph::global_error.
//
// Lifetime of results: every node, path and copied string of an analysis
// lives in the lattice's free lists until the next sentence is set on the
// same lattice. Without MORPH_ALLOCATE_SENTENCE (and MORPH_PARTIAL) the
// lattice borrows the caller's text: node surfaces point into it, so the text
// must outlive every use of the node chain.
#pragma once

#include <cstddef>
#include <cstdint>

struct morph_path_t;

struct morph_node_t {
  morph_node_t* prev;        // best predecessor; previous node on the chain
  morph_node_t* next;        // next node of the result chain
  morph_node_t* end_next;    // next node ending at the same byte position
  morph_node_t* begin_next;  // next node beginning at the same byte position
  morph_path_t* right_paths;
  morph_path_t* left_paths;
  // Start of the node's text (after skipped spaces), not NUL-terminated at
  // its end. An unknown word made of trailing spaces starts at the sentence
  // end and its length reaches past it: readers clamp surface reads to the
  // sentence end (Morph::clamped_length).
  const char* surface;
  const char* feature;
  uint32_t id;
  uint16_t length;
  uint16_t span_length;  // surface plus the spaces skipped in front of it
  uint16_t right_context;
  uint16_t left_context;
  uint16_t pos_id;
  uint8_t category;
  uint8_t kind;
  uint8_t is_best;
  float alpha;
  float beta;
  float prob;
  int16_t word_cost;
  int64_t cost;  // accumulated best cost from BOS through this node
};

struct morph_path_t {
  morph_node_t* right_node;
  morph_path_t* right_next;
  morph_node_t* left_node;
  morph_path_t* left_next;
  int32_t cost;
  float prob;
};

struct morph_dictionary_info_t {
  const char* filename;
  const char* charset;
  uint32_t size;
  int32_t type;
  uint32_t lsize;
  uint32_t rsize;
  uint16_t version;
  morph_dictionary_info_t* next;
};

enum {
  MORPH_NORMAL_NODE = 0,
  MORPH_UNKNOWN_NODE = 1,
  MORPH_BOS_NODE = 2,
  MORPH_EOS_NODE = 3,
  MORPH_EON_NODE = 4
};

enum {
  MORPH_BEST_PATH = 1,
  MORPH_NBEST = 2,
  MORPH_PARTIAL = 4,
  MORPH_MARGINAL = 8,
  MORPH_ALL_MORPHS = 32,
  MORPH_ALLOCATE_SENTENCE = 64
};

enum {
  MORPH_BOUNDARY_ANY = 0,
  MORPH_BOUNDARY_TOKEN = 1,
  MORPH_BOUNDARY_INSIDE = 2
};

namespace Morph {

template <typename N, typename P> class Allocator;
class Tagger;
class Lattice;

// Construction diagnostics of the calling thread ("" when none); at most 255
// bytes and a NUL. The engine reads it only to tell memory running out
// (kOutOfMemory) from other failures.
extern thread_local char global_error[256];

// The whole of global_error or of a what() text when memory ran out.
inline constexpr char kOutOfMemory[] = "out of memory";

// The bytes of the node's surface that lie inside the lattice's sentence.
size_t clamped_length(const Lattice* lattice, const morph_node_t* node);

class Lattice {
 public:
  virtual ~Lattice() {}
  virtual void clear() = 0;
  virtual bool is_available() const = 0;
  virtual morph_node_t* bos_node() const = 0;
  virtual morph_node_t* eos_node() const = 0;
  virtual morph_node_t** begin_nodes() const = 0;
  virtual morph_node_t** end_nodes() const = 0;
  // Position accessors return null for a position outside 0..size+3.
  virtual morph_node_t* end_nodes(size_t pos) const = 0;
  virtual morph_node_t* begin_nodes(size_t pos) const = 0;
  virtual const char* sentence() const = 0;
  // A null text clears the lattice and leaves no sentence (analysis fails).
  virtual void set_sentence(const char* sentence) = 0;
  virtual void set_sentence(const char* sentence, size_t len) = 0;
  virtual size_t size() const = 0;
  // Links the next n-best solution from BOS to EOS (the all-nodes chain with
  // MORPH_ALL_MORPHS). False when none is left, or with the what text set
  // when the request type lacks MORPH_NBEST.
  virtual bool next() = 0;
  virtual void set_Z(double Z) = 0;
  virtual double Z() const = 0;
  virtual void set_theta(float theta) = 0;
  virtual float theta() const = 0;
  virtual int request_type() const = 0;
  virtual bool has_request_type(int request_type) const = 0;
  virtual void set_request_type(int request_type) = 0;
  virtual void add_request_type(int request_type) = 0;
  virtual void remove_request_type(int request_type) = 0;
  virtual Allocator<morph_node_t, morph_path_t>* allocator() const = 0;
  virtual morph_node_t* new_node() = 0;
  // Text output through the model's writer. The own-buffer forms return
  // text that stays valid until the next text operation on this lattice; the
  // caller-buffer forms write at most size - 1 bytes and the NUL into the
  // caller's memory and return it. Null on failure, with the what text set:
  // "output buffer overflow", "node is NULL", "nbest size must be 1 <= nbest
  // <= 512", "MORPH_NBEST request type is not set", "lattice holds no
  // analysis result" or a format failure. An unavailable lattice (no
  // sentence) gives null and keeps the what text.
  // The whole result: the chain from BOS to EOS.
  virtual const char* to_text() = 0;
  // One node through the format of its kind.
  virtual const char* to_text(const morph_node_t* node) = 0;
  // The next n solutions (1..512) and the end-of-n-best text.
  virtual const char* n_best_to_text(size_t n) = 0;
  virtual const char* to_text(char* buffer, size_t size) = 0;
  virtual const char* to_text(const morph_node_t* node, char* buffer, size_t size) = 0;
  virtual const char* n_best_to_text(size_t n, char* buffer, size_t size) = 0;
  virtual bool has_constraint() const = 0;
  virtual int boundary_constraint(size_t pos) const = 0;
  virtual const char* feature_constraint(size_t pos) const = 0;
  // Setters ignore positions outside 0..size+3.
  virtual void set_boundary_constraint(size_t pos, int boundary_constraint_type) = 0;
  virtual void set_feature_constraint(size_t begin_pos, size_t end_pos, const char* feature) = 0;
  // Rebuilds the lattice from result text: lines "surface TAB feature" up
  // to a line "EOS" or a line without a tab. The sentence is the surfaces
  // joined; the result chain is BOS, one word per line, EOS. A surface longer
  // than 65535 bytes ends the walk like other malformed input.
  virtual void set_result(const char* result) = 0;
  virtual const char* what() const = 0;
  virtual void set_what(const char* str) = 0;
};

class Model {
 public:
  virtual ~Model() {}
  virtual const morph_dictionary_info_t* dictionary_info() const = 0;
  virtual int transition_cost(unsigned short right_context, unsigned short left_context) const = 0;
  virtual morph_node_t* lookup(const char* begin, const char* end, Lattice* lattice) const = 0;
  virtual Tagger* new_tagger() const = 0;
  virtual Lattice* new_lattice() const = 0;
  // Always fails; takes ownership of `model` and deletes it.
  virtual bool swap(Model* model) = 0;
};

class Tagger {
 public:
  virtual ~Tagger() {}
  // Analyses the caller's lattice with its own request type, theta and
  // constraints.
  virtual bool parse(Lattice* lattice) const = 0;
  // Analyses a text; BOS of the best chain, or null (what() tells why). The
  // chain is valid until the next call on this tagger.
  virtual const morph_node_t* parse_to_nodes(const char* str) = 0;
  virtual const morph_node_t* parse_to_nodes(const char* str, size_t len) = 0;
  // Analyses a text and returns the lattice's text output, or null (what()
  // tells why). The text lives in the lattice's buffer (or the caller's)
  // until the next call on this tagger.
  virtual const char* parse(const char* str) = 0;
  virtual const char* parse(const char* str, size_t len) = 0;
  virtual const char* parse(const char* str, size_t len, char* buffer, size_t size) = 0;
  // Analyses with MORPH_NBEST added and returns the first n solutions as text.
  virtual const char* parse_n_best(size_t n, const char* str) = 0;
  virtual const char* parse_n_best(size_t n, const char* str, size_t len) = 0;
  virtual const char* parse_n_best(size_t n, const char* str, size_t len, char* buffer, size_t size) = 0;
  // Analyses with MORPH_NBEST added, for next_best_nodes and next.
  virtual bool start_n_best(const char* str) = 0;
  virtual bool start_n_best(const char* str, size_t len) = 0;
  // The next n-best solution: BOS of its chain, or its text. Null when none
  // is left; the lattice's what text is then "no more results" and the
  // tagger's own what text is not changed.
  virtual const morph_node_t* next_best_nodes() = 0;
  virtual const char* next() = 0;
  virtual const char* next(char* buffer, size_t size) = 0;
  // One node's text through the format of its kind.
  virtual const char* format_node(const morph_node_t* node) = 0;
  virtual const char* format_node(const morph_node_t* node, char* buffer, size_t size) = 0;
  virtual void set_request_type(int request_type) = 0;
  virtual int request_type() const = 0;
  virtual bool partial() const = 0;
  virtual void set_partial(bool partial) = 0;
  virtual int lattice_level() const = 0;
  // Only ever adds bits: 0 adds BEST_PATH, 1 NBEST, 2 MARGINAL.
  virtual void set_lattice_level(int level) = 0;
  virtual bool all_morphs() const = 0;
  virtual void set_all_morphs(bool all_morphs) = 0;
  virtual void set_theta(float theta) = 0;
  virtual float theta() const = 0;
  virtual const morph_dictionary_info_t* dictionary_info() const = 0;
  virtual const char* what() const = 0;
};

// Builds a complete analyser from the analyser data at *cursor, which must
// not reach past `end`. On success the cursor sits just past the data and
// the caller owns the tagger (delete it). On any failure: null, the cursor
// is unchanged and global_error holds the reason.
Tagger* create_tagger_from_data(const char** cursor, const char* end);

}  // namespace Morph
