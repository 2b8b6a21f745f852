/*
 * Ties the analyser together: a model owns the engine and the writer, and a tagger drives them
 * through one private lattice. Text calls on a tagger go through analyze(), which loads the
 * sentence and settings into that lattice and runs the engine; the result is then read from the
 * lattice as nodes or text. The n-best calls continue from the state the last analysis left there,
 * so start_n_best must come before next() or next_best_nodes(). Exceptions during creation and
 * analysis are caught and become null or false results with a text in global_error or what().
 */
#include "analyzer/tagger.h"

#include <cstdio>
#include <cstring>
#include <new>

namespace Morph {

thread_local char global_error[256];

namespace {

// snprintf cuts a longer text at 255 bytes and always writes the NUL.
void set_global_error(const std::string& text) {
  std::snprintf(global_error, sizeof global_error, "%s", text.c_str());
}

}  // namespace

ModelImpl::ModelImpl()
    : viterbi_(new Viterbi), writer_(new Writer), request_type_(MORPH_BEST_PATH), theta_(0.0) {}

ModelImpl::~ModelImpl() {}

// The order matters, because the cursor is shared: the settings list comes first in the data and
// the engine reads on from where the list ended. Defaults are set before the list is loaded so
// that the data can override them.
bool ModelImpl::open(DataCursor* cursor) {
  Param param;
  param.set_defaults(kOptions);
  if (!param.load_from_data(cursor)) {
    set_global_error("the settings list runs past the analyser data");
    return false;
  }
  // The writer opens first, and if it fails the engine is not opened at all. Either one may hold
  // the reason, so the error joins both texts, with a space between them when the engine has one.
  if (!writer_->open(param) || !viterbi_->open(cursor, param)) {
    std::string error = viterbi_->what();
    if (!error.empty()) error += ' ';
    error += writer_->what();
    set_global_error(error);
    return false;
  }
  request_type_ = MORPH_BEST_PATH;
  if (param.get<bool>("allocate-sentence")) request_type_ |= MORPH_ALLOCATE_SENTENCE;
  if (param.get<bool>("partial")) request_type_ |= MORPH_PARTIAL;
  if (param.get<bool>("all-morphs")) request_type_ |= MORPH_ALL_MORPHS;
  if (param.get<bool>("marginal")) request_type_ |= MORPH_MARGINAL;
  const int nbest = param.get<int>("nbest");
  const int lattice_level = param.get<int>("lattice-level");
  // Lattice level 1 asks for n-best and level 2 for n-best and marginals, whatever the separate
  // switches say. With the table's defaults, nbest 1 and level 0, neither bit is added here.
  if (nbest >= 2 || lattice_level >= 1) request_type_ |= MORPH_NBEST;
  if (lattice_level >= 2) request_type_ |= MORPH_MARGINAL;
  theta_ = param.get<double>("theta");
  return true;
}

const morph_dictionary_info_t* ModelImpl::dictionary_info() const {
  return viterbi_ != nullptr && viterbi_->tokenizer() != nullptr ? viterbi_->tokenizer()->dictionary_info()
                                                                 : nullptr;
}

// The right context indexes the matrix's left side and the left context its right side, hence the
// crossed size checks. An index out of range gives 0, which a caller cannot tell from a real cost
// of 0.
int ModelImpl::transition_cost(unsigned short right_context, unsigned short left_context) const {
  const Connector* c = viterbi_ != nullptr ? viterbi_->connector() : nullptr;
  if (c == nullptr || right_context >= c->left_size() || left_context >= c->right_size()) return 0;
  return c->matrix_cost(right_context, left_context);
}

morph_node_t* ModelImpl::lookup(const char* begin, const char* end, Lattice* lattice) const {
  if (!is_available() || lattice == nullptr || begin == nullptr || end <= begin) return nullptr;
  try {
    // The nodes come from the lattice's own allocator, so they live only as long as that lattice
    // keeps them, not as long as the model.
    return viterbi_->tokenizer()->lookup(begin, end, lattice->allocator(), lattice);
  } catch (...) {
    return nullptr;
  }
}

Tagger* ModelImpl::new_tagger() const {
  if (!is_available()) {
    set_global_error("Model is not available");
    return nullptr;
  }
  TaggerImpl* tagger = new (std::nothrow) TaggerImpl;
  if (tagger == nullptr) return nullptr;
  // The tagger only borrows this model (owned is false), so the model must outlive it. The request
  // type and theta are copied, and later changes on the tagger do not reach the model.
  tagger->set_model(const_cast<ModelImpl*>(this), false);
  tagger->set_request_type(request_type_);
  tagger->set_theta(static_cast<float>(theta_));
  return tagger;
}

Lattice* ModelImpl::new_lattice() const {
  if (!is_available()) {
    set_global_error("Model is not available");
    return nullptr;
  }
  try {
    // The lattice is given the model's writer by plain pointer and uses it for text output, so the
    // model must outlive the lattice.
    return new LatticeImpl(writer_.get());
  } catch (...) {
    return nullptr;
  }
}

bool ModelImpl::swap(Model* model) {
  set_global_error(is_available() ? "atomic model replacement is not supported"
                                  : "current model is not available");
  // The argument is deleted on both paths, so the caller must not use it after the call. The
  // current model is unchanged.
  delete model;
  return false;
}

TaggerImpl::TaggerImpl() : current_model_(nullptr), request_type_(MORPH_BEST_PATH), theta_(0.75) {}

TaggerImpl::~TaggerImpl() {
  what_.clear();
  // The lattice goes before the model because it was built on the writer that the model owns.
  lattice_.reset();
  model_.reset();
}

// current_model_ is the pointer that the other methods use in both cases; model_ is set only when
// the tagger must also delete the model.
void TaggerImpl::set_model(ModelImpl* model, bool owned) {
  current_model_ = model;
  if (owned) model_.reset(model);
}

void TaggerImpl::set_partial(bool partial) {
  if (partial) request_type_ |= MORPH_PARTIAL;
  else request_type_ &= ~MORPH_PARTIAL;
}

// The highest level wins: marginals give 2 even when the n-best bit is not set.
int TaggerImpl::lattice_level() const {
  if (request_type_ & MORPH_MARGINAL) return 2;
  if (request_type_ & MORPH_NBEST) return 1;
  return 0;
}

void TaggerImpl::set_lattice_level(int level) {
  switch (level) {
    // Because bits are only added, setting level 0 after level 2 still leaves lattice_level() at
    // 2.
    case 0: request_type_ |= MORPH_BEST_PATH; break;
    case 1: request_type_ |= MORPH_NBEST; break;
    case 2: request_type_ |= MORPH_MARGINAL; break;
    default: break;
  }
}

void TaggerImpl::set_all_morphs(bool all_morphs) {
  if (all_morphs) request_type_ |= MORPH_ALL_MORPHS;
  else request_type_ &= ~MORPH_ALL_MORPHS;
}

const morph_dictionary_info_t* TaggerImpl::dictionary_info() const {
  return current_model_ != nullptr ? current_model_->dictionary_info() : nullptr;
}

// The lattice is made on first use and kept, so later calls work on the same one. If making it
// fails, the result is null and the next call tries again.
Lattice* TaggerImpl::mutable_lattice() {
  if (!lattice_ && current_model_ != nullptr) lattice_.reset(current_model_->new_lattice());
  return lattice_.get();
}

// This form touches neither the tagger's own lattice nor its what text: the reason for a failure
// is on the caller's lattice. With no lattice or no model there is only the false result.
bool TaggerImpl::parse(Lattice* lattice) const {
  if (lattice == nullptr || current_model_ == nullptr) return false;
  try {
    return current_model_->viterbi()->analyze(lattice);
  } catch (...) {
    lattice->set_what(kOutOfMemory);
    return false;
  }
}

const morph_node_t* TaggerImpl::parse_to_nodes(const char* str) {
  return parse_to_nodes(str, str != nullptr ? std::strlen(str) : 0);
}

// The shared first half of the text calls. It returns the tagger's lattice holding a finished
// analysis, or null with the reason in what_.
Lattice* TaggerImpl::analyze(const char* str, size_t len, bool nbest) {
  try {
    Lattice* lattice = mutable_lattice();
    if (lattice == nullptr) {
      what_ = kOutOfMemory;
      return nullptr;
    }
    if (str == nullptr) {
      // Clearing drops the previous sentence, so a later next() cannot go on with its solutions.
      lattice->clear();
      what_ = "the sentence is null";
      return nullptr;
    }
    lattice->set_sentence(str, len);
    // The settings are written again for each sentence, so changes made on the tagger take effect
    // at the next analysis.
    lattice->set_request_type(request_type_);
    lattice->set_theta(static_cast<float>(theta_));
    // The bit goes on the lattice only. request_type_ stays as it was, so a plain parse after an
    // n-best call runs without it unless the tagger itself has it set.
    if (nbest) lattice->add_request_type(MORPH_NBEST);
    if (!current_model_->viterbi()->analyze(lattice)) {
      what_ = lattice->what();
      return nullptr;
    }
    return lattice;
  } catch (...) {
    // An exception may leave the lattice half built, so it is emptied before anyone can read it.
    // Any exception is reported as memory running out.
    if (lattice_) lattice_->clear();
    what_ = kOutOfMemory;
    return nullptr;
  }
}

// Passes a text through unchanged; for a null one it first copies the lattice's reason, so that
// the tagger's what() explains the failure.
const char* TaggerImpl::text_or_what(const char* text) {
  if (text == nullptr && lattice_) what_ = lattice_->what();
  return text;
}

const morph_node_t* TaggerImpl::parse_to_nodes(const char* str, size_t len) {
  Lattice* lattice = analyze(str, len, false);
  return lattice != nullptr ? lattice->bos_node() : nullptr;
}

const char* TaggerImpl::parse(const char* str) { return parse(str, str != nullptr ? std::strlen(str) : 0); }

const char* TaggerImpl::parse(const char* str, size_t len) {
  Lattice* lattice = analyze(str, len, false);
  return lattice != nullptr ? text_or_what(lattice->to_text()) : nullptr;
}

const char* TaggerImpl::parse(const char* str, size_t len, char* buffer, size_t size) {
  Lattice* lattice = analyze(str, len, false);
  return lattice != nullptr ? text_or_what(lattice->to_text(buffer, size)) : nullptr;
}

const char* TaggerImpl::parse_n_best(size_t n, const char* str) {
  return parse_n_best(n, str, str != nullptr ? std::strlen(str) : 0);
}

const char* TaggerImpl::parse_n_best(size_t n, const char* str, size_t len) {
  // The sentence is analysed before n is checked. An n outside 1..512 is refused only by
  // n_best_to_text, and its message then reaches what_ through text_or_what.
  Lattice* lattice = analyze(str, len, true);
  return lattice != nullptr ? text_or_what(lattice->n_best_to_text(n)) : nullptr;
}

const char* TaggerImpl::parse_n_best(size_t n, const char* str, size_t len, char* buffer, size_t size) {
  Lattice* lattice = analyze(str, len, true);
  return lattice != nullptr ? text_or_what(lattice->n_best_to_text(n, buffer, size)) : nullptr;
}

bool TaggerImpl::start_n_best(const char* str) { return start_n_best(str, str != nullptr ? std::strlen(str) : 0); }

bool TaggerImpl::start_n_best(const char* str, size_t len) { return analyze(str, len, true) != nullptr; }

// Shared by the three calls that step through solutions. Each success relinks the lattice's node
// chain, so the chain from the step before is no longer there to walk.
Lattice* TaggerImpl::next_solution() {
  Lattice* lattice = mutable_lattice();
  if (lattice == nullptr) return nullptr;
  if (!lattice->next()) {
    // Whatever made next() return false, this text replaces the lattice's own.
    lattice->set_what("no more results");
    return nullptr;
  }
  return lattice;
}

const morph_node_t* TaggerImpl::next_best_nodes() {
  Lattice* lattice = next_solution();
  return lattice != nullptr ? lattice->bos_node() : nullptr;
}

const char* TaggerImpl::next() {
  Lattice* lattice = next_solution();
  return lattice != nullptr ? text_or_what(lattice->to_text()) : nullptr;
}

const char* TaggerImpl::next(char* buffer, size_t size) {
  Lattice* lattice = next_solution();
  return lattice != nullptr ? text_or_what(lattice->to_text(buffer, size)) : nullptr;
}

const char* TaggerImpl::format_node(const morph_node_t* node) {
  Lattice* lattice = mutable_lattice();
  // The lattice is needed here for its writer and text buffer. The output replaces the text that
  // an earlier parse or next() left in that buffer.
  return lattice != nullptr ? text_or_what(lattice->to_text(node)) : nullptr;
}

const char* TaggerImpl::format_node(const morph_node_t* node, char* buffer, size_t size) {
  Lattice* lattice = mutable_lattice();
  return lattice != nullptr ? text_or_what(lattice->to_text(node, buffer, size)) : nullptr;
}

Tagger* create_tagger_from_data(const char** cursor, const char* end) {
  // Clearing first keeps a message from an earlier call from being taken for this one's.
  global_error[0] = '\0';
  if (cursor == nullptr || *cursor == nullptr || end == nullptr || end < *cursor) {
    set_global_error("no analyser data");
    return nullptr;
  }
  try {
    std::unique_ptr<TaggerImpl> tagger(new TaggerImpl);
    std::unique_ptr<ModelImpl> model(new ModelImpl);
    // Reading moves this copy; the caller's cursor is set only after everything has succeeded, so
    // on failure it still points at the start of the data.
    DataCursor data = {*cursor, end};
    if (!model->open(&data)) return nullptr;  // global_error keeps the reason
    // The request type and theta are read before release(), which leaves `model` null. The tagger
    // then owns the model, and deleting the tagger frees both.
    tagger->set_request_type(model->request_type());
    tagger->set_theta(static_cast<float>(model->theta()));
    tagger->set_model(model.release(), true);
    *cursor = data.pos;
    return tagger.release();
  } catch (...) {
    set_global_error(kOutOfMemory);
    return nullptr;
  }
}

}  // namespace Morph
