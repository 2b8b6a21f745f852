/*
 * Turns the output settings into a kind and a set of formats, then writes an analysed sentence
 * into a StringBuffer to match. open stores the choice in kind_, and write later dispatches on it,
 * either to a fixed layout or, for USER, to write_user, which runs one format per node through the
 * static write_node. That interpreter hands field lists and %p directives to helpers that take the
 * read position and return the next one, or null once a message is stored in the lattice. Sentence
 * text goes through sentence_bytes, which clips it to the sentence.
 */
#include "analyzer/writer.h"

#include <cstdint>
#include <memory>

#include "analyzer/feature_fields.h"

namespace Morph {

// The four fixed layouts return before a format is read. Another non-empty type names a set of
// suffixed settings, and an empty type uses the plain keys.
bool Writer::open(const Param& param) {
  const std::string type = param.get<std::string>("output-format-type");
  // Set before the checks, so a failed open and settings equal to the defaults both end with
  // LATTICE.
  kind_ = LATTICE;
  if (type == "wakati") { kind_ = WAKATI; return true; }
  if (type == "none") { kind_ = NONE; return true; }
  if (type == "dump") { kind_ = DUMP; return true; }
  if (type == "em") { kind_ = EM; return true; }

  // The defaults hold a backslash followed by a letter, not control characters, because escapes
  // are expanded only in write_node. The comparison below therefore works on unexpanded text.
  static const char kDefaultNode[] = "%m\\t%H\\n";
  static const char kDefaultUnk[] = "%m\\t%H\\n";
  static const char kDefaultBos[] = "";
  static const char kDefaultEos[] = "EOS\\n";

  std::string node_key = "node-format";
  std::string bos_key = "bos-format";
  std::string eos_key = "eos-format";
  std::string unk_key = "unk-format";
  std::string eon_key = "eon-format";
  // With type "foo" the keys become "node-format-foo", "bos-format-foo" and so on.
  if (!type.empty()) {
    const std::string suffix = "-" + type;
    node_key += suffix;
    bos_key += suffix;
    eos_key += suffix;
    unk_key += suffix;
    eon_key += suffix;
    // Only the node format decides whether the type exists; the other four may be empty, and their
    // nodes then write nothing.
    if (param.get<std::string>(node_key.c_str()).empty()) {
      what_ = "(63) [!tmp.empty()] unkown format type [" + type + "]";
      return false;
    }
  }
  const std::string node = param.get<std::string>(node_key.c_str());
  const std::string bos = param.get<std::string>(bos_key.c_str());
  const std::string eos = param.get<std::string>(eos_key.c_str());
  const std::string unk = param.get<std::string>(unk_key.c_str());
  const std::string eon = param.get<std::string>(eon_key.c_str());
  // These formats give the text that write_lattice produces directly, so the kind stays LATTICE
  // and no format has to be interpreted per node.
  if (node == kDefaultNode && bos == kDefaultBos && eos == kDefaultEos && unk == kDefaultUnk) {
    return true;
  }
  kind_ = USER;
  node_format_ = node;
  bos_format_ = bos;
  eos_format_ = eos;
  eon_format_ = eon;
  // An unknown-word format left at its default follows the custom node format, so unknown words
  // look like the others. An empty one differs from the default and is kept, which makes unknown
  // words write nothing.
  unk_format_ = unk != kDefaultUnk ? unk : node_format_;
  return true;
}

}  // namespace Morph

namespace Morph {

namespace {

// The bytes of [begin, begin + length) that lie inside the lattice's
// sentence, compared as addresses so that a node of another text (or a
// surface running past the sentence end) can only shorten the range.
struct Bytes {
  // Points into the lattice's sentence, is not NUL-terminated, and is null when length is 0.
  const char* data;
  size_t length;
};

// `back` bytes before `begin` (white space in front of a surface) start the
// range.
Bytes sentence_bytes(const Lattice* lattice, const char* begin, int64_t length, int64_t back = 0) {
  if (back < 0) back = 0;
  const char* sentence = lattice->sentence();
  if (sentence == nullptr || begin == nullptr || length <= 0) return Bytes{nullptr, 0};
  const uintptr_t s = reinterpret_cast<uintptr_t>(sentence);
  const uintptr_t e = s + lattice->size();
  uintptr_t b = reinterpret_cast<uintptr_t>(begin);
  // Stops at address 0, since an unsigned subtraction would wrap to a huge address.
  b = static_cast<uintptr_t>(back) > b ? 0 : b - static_cast<uintptr_t>(back);
  uintptr_t end = b + static_cast<uintptr_t>(length);
  // A sum that wrapped is smaller than its start; it is raised to the maximum so that the clip to
  // the sentence end still applies.
  if (end < b) end = UINTPTR_MAX;
  if (b < s) b = s;
  if (end > e) end = e;
  if (b >= end) return Bytes{nullptr, 0};
  // The pointer is rebuilt from sentence plus an offset, so it is derived from the sentence itself
  // and not from a neighbouring text.
  return Bytes{sentence + (b - s), static_cast<size_t>(end - b)};
}

void write_bytes(StringBuffer* os, Bytes bytes) {
  if (bytes.length > 0) os->write(bytes.data, bytes.length);
}

void write_surface(const Lattice* lattice, const morph_node_t* node, StringBuffer* os) {
  write_bytes(os, sentence_bytes(lattice, node->surface, node->length));
}

// The white space skipped in front of the surface (none when the span is
// shorter than the surface).
int64_t leading_space(const morph_node_t* node) {
  return node->span_length > node->length ? node->span_length - node->length : 0;
}

// Start byte offset of the node in the sentence, as a signed 32-bit number.
int32_t start_offset(const Lattice* lattice, const morph_node_t* node) {
  const uintptr_t s = reinterpret_cast<uintptr_t>(lattice->sentence());
  // Nothing is clipped here, unlike in sentence_bytes: the difference is taken modulo 2^32, so a
  // surface one byte before the sentence gives -1.
  return static_cast<int32_t>(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(node->surface) - s));
}

// A node without a predecessor counts from 0, so %pn writes its full cost.
int64_t prev_cost(const morph_node_t* node) { return node->prev != nullptr ? node->prev->cost : 0; }

// A null feature writes nothing here, whereas write_fields treats it as a failure.
void write_feature(const morph_node_t* node, StringBuffer* os) {
  if (node->feature != nullptr) os->write(node->feature);
}

// Surface, or "BOS"/"EOS" for the sentence ends (dump and em kinds).
void write_name(const Lattice* lattice, const morph_node_t* node, StringBuffer* os) {
  if (node->kind == MORPH_BOS_NODE) os->write("BOS");
  else if (node->kind == MORPH_EOS_NODE) os->write("EOS");
  else write_surface(lattice, node, os);
}

// Shared by plain format text and by the separators of %F and %pp, so an escape means the same in
// all three places.
char escape_value(char c) {
  switch (c) {
    case '\\': return '\\';
    case 'a': return '\a';
    case 'b': return '\b';
    case 't': return '\t';
    case 'n': return '\n';
    case 'v': return '\v';
    case 'f': return '\f';
    case 'r': return '\r';
    case 's': return ' ';
    default: return '\0';
  }
}

// The nodes after BOS up to, not including, EOS.
template <typename F> void for_each_word(const Lattice* lattice, F f) {
  // A null BOS gives no words, and a chain that ends without an EOS simply ends the walk; neither
  // counts as a failure.
  const morph_node_t* bos = lattice->bos_node();
  for (const morph_node_t* n = bos != nullptr ? bos->next : nullptr; n != nullptr && n->kind != MORPH_EOS_NODE;
       n = n->next) {
    f(n);
  }
}

// Returns false so that bool functions can return the call directly. Functions that return a
// pointer write "return fail(...), nullptr", where the comma drops the false.
bool fail(Lattice* lattice, const char* message) {
  lattice->set_what(message);
  return false;
}

// The space follows each word, the last one included: words "a" and "b" give "a b " and then the
// newline.
bool write_wakati(Lattice* lattice, StringBuffer* os) {
  for_each_word(lattice, [&](const morph_node_t* n) {
    write_surface(lattice, n, os);
    os->write(' ');
  });
  os->write('\n');
  return true;
}

bool write_dump(Lattice* lattice, StringBuffer* os) {
  // Unlike for_each_word, this walk includes BOS and EOS; the break at the bottom comes after the
  // EOS line is written.
  for (const morph_node_t* n = lattice->bos_node(); n != nullptr; n = n->next) {
    os->write(static_cast<uint64_t>(n->id)).write(' ');
    write_name(lattice, n, os);
    os->write(' ');
    write_feature(n, os);
    const int32_t start = start_offset(lattice, n);
    os->write(' ').write(static_cast<int64_t>(start));
    // The end is added in unsigned arithmetic, where overflow wraps, because signed overflow would
    // be undefined.
    os->write(' ').write(static_cast<int64_t>(static_cast<int32_t>(static_cast<uint32_t>(start) + n->length)));
    os->write(' ').write(static_cast<uint64_t>(n->right_context));
    os->write(' ').write(static_cast<uint64_t>(n->left_context));
    os->write(' ').write(static_cast<uint64_t>(n->pos_id));
    os->write(' ').write(static_cast<uint64_t>(n->category));
    os->write(' ').write(static_cast<uint64_t>(n->kind));
    os->write(' ').write(static_cast<uint64_t>(n->is_best));
    os->write(' ').write(static_cast<double>(n->alpha));
    os->write(' ').write(static_cast<double>(n->beta));
    os->write(' ').write(static_cast<double>(n->prob));
    os->write(' ').write(static_cast<int64_t>(n->cost));
    // Each left path adds one group to the same line: a path from node 3 with cost 120 adds "
    // 3:120:" and its probability. A path without a left node writes id 0.
    for (const morph_path_t* p = n->left_paths; p != nullptr; p = p->left_next) {
      os->write(' ').write(static_cast<uint64_t>(p->left_node != nullptr ? p->left_node->id : 0));
      os->write(':').write(static_cast<int64_t>(p->cost));
      os->write(':').write(static_cast<double>(p->prob));
    }
    os->write('\n');
    if (n->kind == MORPH_EOS_NODE) break;
  }
  return true;
}

// Writes "U" lines for nodes and "B" lines for pairs of neighbouring features, each ending in a
// probability, and leaves out entries below min_prob.
bool write_em(Lattice* lattice, StringBuffer* os) {
  const float min_prob = 0.0001f;
  for (const morph_node_t* n = lattice->bos_node(); n != nullptr; n = n->next) {
    if (n->prob >= min_prob) {
      os->write("U\t");
      write_name(lattice, n, os);
      os->write('\t');
      write_feature(n, os);
      os->write('\t').write(static_cast<double>(n->prob)).write('\n');
    }
    // Paths are tested on their own probability, so a node whose "U" line was left out can still
    // give "B" lines.
    for (const morph_path_t* p = n->left_paths; p != nullptr; p = p->left_next) {
      if (p->prob < min_prob) continue;
      os->write("B\t");
      // Without a left node the column stays empty but its tabs are still written, so the column
      // count holds.
      if (p->left_node != nullptr) write_feature(p->left_node, os);
      os->write('\t');
      write_feature(n, os);
      os->write('\t').write(static_cast<double>(p->prob)).write('\n');
    }
    if (n->kind == MORPH_EOS_NODE) break;
  }
  os->write("EOS\n");
  return true;
}

// %f[...] and %F<sep>[...]: `p` points at the character after "f" or "F".
// Returns the position after "]", or null after a failure.
const char* write_fields(Lattice* lattice, const morph_node_t* node, const char* p, bool custom_separator,
                         std::unique_ptr<FeatureFields>* fields, StringBuffer* os) {
  if (node->feature == nullptr || node->feature[0] == '\0') {
    fail(lattice, "no feature information available");
    return nullptr;
  }
  // The caller owns the split and passes it to every field directive of one format, so
  // "%f[0]%f[3]" splits the feature once.
  if (!*fields) {
    fields->reset(new FeatureFields);
    (*fields)->split(node->feature, FeatureFields::kTrailingCommaEndsSplit);
  }
  char separator = '\t';
  if (custom_separator) {
    // The terminator is tested before each step forward, so p cannot pass the end of the format.
    if (*p == '\0') {
      fail(lattice, "cannot find '['");
      return nullptr;
    }
    separator = *p++;
    if (separator == '\\') {
      if (*p == '\0') {
        fail(lattice, "cannot find '['");
        return nullptr;
      }
      separator = escape_value(*p++);
    }
  }
  if (*p != '[') {
    fail(lattice, "cannot find '['");
    return nullptr;
  }
  ++p;
  const FeatureFields& f = **fields;
  // Starting from 0 is what makes an empty index select the first field: "[,2]" picks fields 0 and
  // 2.
  size_t index = 0;
  bool last_written = false;
  for (;; ++p) {
    if (*p >= '0' && *p <= '9') {
      // Saturates: any index this large is out of range anyway.
      if (index < FeatureFields::kMaxFields) index = index * 10 + static_cast<size_t>(*p - '0');
      continue;
    }
    // The format's terminator also lands here, which ends the loop before p could step past it.
    if (*p != ',' && *p != ']') {
      fail(lattice, "cannot find ']'");
      return nullptr;
    }
    if (index >= f.size()) {
      fail(lattice, "given index is out of range");
      return nullptr;
    }
    // A skipped field also drops the separator before its successor: fields a, *, b with [0,1,2]
    // give "ab". An empty field counts as written, so a, empty, b keeps both separators.
    if (f[index][0] == '*') {
      last_written = false;
    } else {
      if (last_written) os->write(separator);
      os->write(f[index]);
      last_written = true;
    }
    index = 0;
    if (*p == ']') return p + 1;
  }
}

// %p<letter>...: `p` points at the character after "p". Returns the position
// after the directive, or null after a failure.
const char* write_p_directive(Lattice* lattice, const morph_node_t* node, const char* p, StringBuffer* os) {
  switch (*p) {
    case 'i': os->write(static_cast<uint64_t>(node->id)); break;
    // Moving back by as much as the length makes the range end where the surface starts. With
    // span_length 7 and length 5 it is the 2 bytes before the surface.
    case 'S': write_bytes(os, sentence_bytes(lattice, node->surface, leading_space(node), leading_space(node))); break;
    case 's': os->write(static_cast<int64_t>(start_offset(lattice, node))); break;
    case 'e':
      os->write(static_cast<int64_t>(
          static_cast<int32_t>(static_cast<uint32_t>(start_offset(lattice, node)) + node->length)));
      break;
    // With cost 150, a previous cost of 100 and word_cost 30 this writes 20.
    case 'C': os->write(static_cast<int64_t>(node->cost - prev_cost(node) - node->word_cost)); break;
    case 'w': os->write(static_cast<int64_t>(node->word_cost)); break;
    case 'c': os->write(static_cast<int64_t>(node->cost)); break;
    case 'n': os->write(static_cast<int64_t>(node->cost - prev_cost(node))); break;
    case 'b': os->write(node->is_best ? '*' : ' '); break;
    case 'P': os->write(static_cast<double>(node->prob)); break;
    case 'A': os->write(static_cast<double>(node->alpha)); break;
    case 'B': os->write(static_cast<double>(node->beta)); break;
    case 'l': os->write(static_cast<uint64_t>(node->length)); break;
    case 'L': os->write(static_cast<uint64_t>(node->span_length)); break;
    case 'h':
      ++p;
      // If the format ends after "%ph", p is on the terminator, which matches neither letter and
      // fails.
      if (*p == 'l') os->write(static_cast<uint64_t>(node->left_context));
      else if (*p == 'r') os->write(static_cast<uint64_t>(node->right_context));
      else return fail(lattice, "lr is required after %ph"), nullptr;
      break;
    case 'p': {
      // Tested before the mode letter, so a node without left paths fails even when the directive
      // is well formed.
      if (node->left_paths == nullptr) return fail(lattice, "no path information is available"), nullptr;
      const char mode = *++p;
      // This also rejects the terminator, so the next step forward stays inside the format.
      if (mode != 'i' && mode != 'c' && mode != 'P') return fail(lattice, "[icP] is required after %pp"), nullptr;
      char separator = *++p;
      if (separator == '\0') return fail(lattice, "[icP] is required after %pp"), nullptr;
      if (separator == '\\') {
        if (*++p == '\0') return fail(lattice, "[icP] is required after %pp"), nullptr;
        separator = escape_value(*p);
      }
      // With left ids 4 and 7, "%ppi," writes "4,7"; the separator comes before each path but the
      // first.
      for (const morph_path_t* path = node->left_paths; path != nullptr; path = path->left_next) {
        if (path != node->left_paths) os->write(separator);
        if (mode == 'i') os->write(static_cast<uint64_t>(path->left_node != nullptr ? path->left_node->id : 0));
        else if (mode == 'c') os->write(static_cast<int64_t>(path->cost));
        else os->write(static_cast<double>(path->prob));
      }
      break;
    }
    default: return fail(lattice, "[iseSCwcnblLh] is required after %p"), nullptr;
  }
  // Each case leaves p on the last character of its directive, and a terminator has already
  // failed, so one step reaches the text that follows. A new case must keep to this.
  return p + 1;
}

}  // namespace

bool Writer::write_node(Lattice* lattice, const char* format, const morph_node_t* node, StringBuffer* os) {
  std::unique_ptr<FeatureFields> fields;  // split on the first field directive
  const char* p = format != nullptr ? format : "";
  while (*p != '\0') {
    if (*p == '\\') {
      if (p[1] == '\0') break;
      os->write(escape_value(p[1]));
      p += 2;
      continue;
    }
    if (*p != '%') {
      os->write(*p++);
      continue;
    }
    // After a final "%" the directive is the terminator and p moves one past it; the default case
    // returns before p is read again.
    const char directive = *++p;
    ++p;
    switch (directive) {
      case '%': os->write('%'); break;
      case 'm': write_surface(lattice, node, os); break;
      // Starts at the skipped white space and takes the whole span, so with span_length 7 and
      // length 5 it writes 2 bytes of space and the surface.
      case 'M': write_bytes(os, sentence_bytes(lattice, node->surface, node->span_length, leading_space(node))); break;
      case 'S': write_bytes(os, sentence_bytes(lattice, lattice->sentence(), static_cast<int64_t>(lattice->size()))); break;
      case 'L': os->write(static_cast<uint64_t>(lattice->size())); break;
      case 'H': write_feature(node, os); break;
      case 'h': os->write(static_cast<uint64_t>(node->pos_id)); break;
      case 't': os->write(static_cast<uint64_t>(node->category)); break;
      case 's': os->write(static_cast<uint64_t>(node->kind)); break;
      case 'c': os->write(static_cast<int64_t>(node->word_cost)); break;
      case 'P': os->write(static_cast<double>(node->prob)); break;
      case 'f':
      case 'F':
        // The helper returns where reading resumes; null means the message is already set, so only
        // false is passed on.
        p = write_fields(lattice, node, p, directive == 'F', &fields, os);
        if (p == nullptr) return false;
        break;
      case 'p':
        p = write_p_directive(lattice, node, p, os);
        if (p == nullptr) return false;
        break;
      default: return fail(lattice, "unknown meta char");
    }
  }
  return true;
}

// Uses the formats stored by open, which fills them only for the USER kind. An empty format writes
// nothing and succeeds.
bool Writer::write_node(Lattice* lattice, const morph_node_t* node, StringBuffer* os) const {
  switch (node->kind) {
    case MORPH_NORMAL_NODE: return write_node(lattice, node_format_.c_str(), node, os);
    case MORPH_UNKNOWN_NODE: return write_node(lattice, unk_format_.c_str(), node, os);
    case MORPH_BOS_NODE: return write_node(lattice, bos_format_.c_str(), node, os);
    case MORPH_EOS_NODE: return write_node(lattice, eos_format_.c_str(), node, os);
    // write_user does not write this format, so end-of-n-best text comes only from a call with a
    // node of this kind.
    case MORPH_EON_NODE: return write_node(lattice, eon_format_.c_str(), node, os);
    default: return true;
  }
}

// Needs no opened Writer. Without a BOS node it still writes the "EOS" line, while write_user then
// writes nothing.
bool Writer::write_lattice(Lattice* lattice, StringBuffer* os) {
  for_each_word(lattice, [&](const morph_node_t* n) {
    write_surface(lattice, n, os);
    os->write('\t');
    write_feature(n, os);
    os->write('\n');
  });
  os->write("EOS\n");
  return true;
}

bool Writer::write_user(Lattice* lattice, StringBuffer* os) const {
  const morph_node_t* bos = lattice->bos_node();
  if (bos == nullptr) return true;
  if (!write_node(lattice, bos_format_.c_str(), bos, os)) return false;
  const morph_node_t* n = bos->next;
  for (; n != nullptr && n->kind != MORPH_EOS_NODE; n = n->next) {
    // Between BOS and EOS, any kind other than unknown takes the node format.
    const std::string& format = n->kind == MORPH_UNKNOWN_NODE ? unk_format_ : node_format_;
    if (!write_node(lattice, format.c_str(), n, os)) return false;
  }
  // A null n means the chain ended without an EOS node; the text so far stands and the result is
  // success.
  return n == nullptr || write_node(lattice, eos_format_.c_str(), n, os);
}

bool Writer::write(Lattice* lattice, StringBuffer* os) const {
  if (!lattice->is_available()) return false;
  switch (kind_) {
    case LATTICE: return write_lattice(lattice, os);
    case WAKATI: return write_wakati(lattice, os);
    case NONE: return true;
    case DUMP: return write_dump(lattice, os);
    case EM: return write_em(lattice, os);
    case USER: return write_user(lattice, os);
  }
  // Every enumerator returns above, so this is reached only if kind_ holds some other value.
  return false;
}

}  // namespace Morph
