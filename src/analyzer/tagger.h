// The model (search plus writer, built from the analyser data) and the
// tagger that analyses texts with it.
#pragma once

#include <memory>
#include <string>

#include "analyzer/morph.h"
#include "analyzer/viterbi.h"
#include "analyzer/writer.h"

namespace Morph {

class ModelImpl : public Model {
 public:
  ModelImpl();
  ~ModelImpl() override;

  // Reads the settings and the four images from the cursor. False with the
  // reason in global_error. May throw std::bad_alloc.
  bool open(DataCursor* cursor);

  const morph_dictionary_info_t* dictionary_info() const override;
  int transition_cost(unsigned short right_context, unsigned short left_context) const override;
  morph_node_t* lookup(const char* begin, const char* end, Lattice* lattice) const override;
  Tagger* new_tagger() const override;
  Lattice* new_lattice() const override;
  bool swap(Model* model) override;

  bool is_available() const { return viterbi_ != nullptr && writer_ != nullptr; }
  int request_type() const { return request_type_; }
  double theta() const { return theta_; }
  const Viterbi* viterbi() const { return viterbi_.get(); }

 private:
  std::unique_ptr<Viterbi> viterbi_;
  std::unique_ptr<Writer> writer_;
  int request_type_;
  double theta_;
};

class TaggerImpl : public Tagger {
 public:
  TaggerImpl();
  ~TaggerImpl() override;

  // Binds the tagger to `model`; with `owned` it deletes the model too.
  void set_model(ModelImpl* model, bool owned);

  bool parse(Lattice* lattice) const override;
  const morph_node_t* parse_to_nodes(const char* str) override;
  const morph_node_t* parse_to_nodes(const char* str, size_t len) override;
  const char* parse(const char* str) override;
  const char* parse(const char* str, size_t len) override;
  const char* parse(const char* str, size_t len, char* buffer, size_t size) override;
  const char* parse_n_best(size_t n, const char* str) override;
  const char* parse_n_best(size_t n, const char* str, size_t len) override;
  const char* parse_n_best(size_t n, const char* str, size_t len, char* buffer, size_t size) override;
  bool start_n_best(const char* str) override;
  bool start_n_best(const char* str, size_t len) override;
  const morph_node_t* next_best_nodes() override;
  const char* next() override;
  const char* next(char* buffer, size_t size) override;
  const char* format_node(const morph_node_t* node) override;
  const char* format_node(const morph_node_t* node, char* buffer, size_t size) override;
  void set_request_type(int request_type) override { request_type_ = request_type; }
  int request_type() const override { return request_type_; }
  bool partial() const override { return (request_type_ & MORPH_PARTIAL) != 0; }
  void set_partial(bool partial) override;
  int lattice_level() const override;
  void set_lattice_level(int level) override;
  bool all_morphs() const override { return (request_type_ & MORPH_ALL_MORPHS) != 0; }
  void set_all_morphs(bool all_morphs) override;
  void set_theta(float theta) override { theta_ = static_cast<double>(theta); }
  float theta() const override { return static_cast<float>(theta_); }
  const morph_dictionary_info_t* dictionary_info() const override;
  const char* what() const override { return what_.c_str(); }

  // The tagger's lattice (made on first use); null when memory runs out.
  Lattice* mutable_lattice();

 private:
  // Sets the sentence, request type (plus MORPH_NBEST for the n-best forms)
  // and theta, and analyses. The lattice, or null with what() set.
  Lattice* analyze(const char* str, size_t len, bool nbest);
  // Advances the lattice to its next n-best solution; null with the
  // lattice's what text "no more results".
  Lattice* next_solution();
  // Copies the lattice's what text when the text output failed.
  const char* text_or_what(const char* text);

  const ModelImpl* current_model_;
  std::unique_ptr<ModelImpl> model_;
  std::unique_ptr<Lattice> lattice_;
  int request_type_;
  double theta_;
  std::string what_;
};

}  // namespace Morph
