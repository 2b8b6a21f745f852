/*
 * Keeps the analyser's settings as texts and converts them to numbers only when they are read.
 * Defaults from the option table go in first, then the entries of the analyser data, which replace
 * a default of the same key because both pass through set(). The numeric reads share one path: the
 * text is fetched from the map, number_start checks how it begins, the C library converts it and
 * only_blanks refuses trailing text. A read that fails gives zero or false, so a caller cannot
 * tell it from a stored zero.
 */
#include "analyzer/param.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace Morph {

// The row with a null name ends the walk in set_defaults and must stay last. A row whose default
// is null puts nothing in the map, while an empty default stores an empty text. The format
// defaults hold a backslash and a letter as two characters; nothing in the settings code turns
// them into a tab or a line end.
const Option kOptions[] = {
    {"rcfile", 0, nullptr, "FILE", "settings file"},
    {"dicdir", 0, nullptr, "DIR", "dictionary folder"},
    {"userdic", 0, nullptr, "FILE", "user dictionary"},
    {"lattice-level", 0, "0", "INT", "lattice detail: 1 keeps all paths, 2 adds marginals"},
    {"dictionary-info", 0, nullptr, nullptr, "dictionary information"},
    {"output-format-type", 0, nullptr, "TYPE", "output kind"},
    {"all-morphs", 0, nullptr, nullptr, "link every node into the result"},
    {"nbest", 0, "1", "INT", "number of best results"},
    {"partial", 0, nullptr, nullptr, "input is partial-parse lines"},
    {"marginal", 0, nullptr, nullptr, "compute marginal probabilities"},
    {"max-grouping-size", 0, "24", "INT", "longest run grouped into one unknown word"},
    {"node-format", 0, "%m\\t%H\\n", "STR", "format of a word node"},
    {"unk-format", 0, "%m\\t%H\\n", "STR", "format of an unknown-word node"},
    {"bos-format", 0, "", "STR", "format of the sentence start"},
    {"eos-format", 0, "EOS\\n", "STR", "format of the sentence end"},
    {"eon-format", 0, "", "STR", "format of the end of n-best output"},
    {"unk-feature", 0, nullptr, "STR", "feature text of unknown words"},
    {"input-buffer-size", 0, nullptr, "INT", "input buffer size"},
    {"dump-config", 0, nullptr, nullptr, "show the settings"},
    {"allocate-sentence", 0, nullptr, nullptr, "copy the sentence into the lattice"},
    {"theta", 0, "0.75", "FLOAT", "temperature of the marginals"},
    {"cost-factor", 0, "700", "INT", "cost scale factor"},
    {"output", 0, nullptr, "FILE", "output file"},
    {"version", 0, nullptr, nullptr, "version"},
    {"help", 0, nullptr, nullptr, "help"},
    {nullptr, 0, nullptr, nullptr, nullptr},
};

void Param::set_defaults(const Option* options) {
  for (const Option* o = options; o->name != nullptr; ++o) {
    if (o->default_value != nullptr) set(o->name, o->default_value);
  }
}

namespace {

// A NUL-terminated text at the cursor, advancing past its NUL.
bool read_text(DataCursor* cursor, std::string* out) {
  // The search stops at the end of the data, so a text without its NUL fails here and leaves the
  // cursor where it was.
  const void* nul = std::memchr(cursor->pos, 0, cursor->remaining());
  if (nul == nullptr) return false;
  const char* stop = static_cast<const char*>(nul);
  out->assign(cursor->pos, stop);
  cursor->pos = stop + 1;
  return true;
}

// The values of these keys are stored as a binary int32, all others as text. The data carries no
// type mark, so a key missing from this list would be read with the wrong length and every later
// entry would start at the wrong byte.
bool is_int_key(const std::string& key) {
  return key == "cost-factor" || key == "eval-size" || key == "unk-eval-size";
}

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// True when only white space follows `p`.
bool only_blanks(const char* p) {
  while (is_blank(*p)) ++p;
  return *p == '\0';
}

// The text after leading white space when it starts like a decimal number.
const char* number_start(const std::string& s, bool allow_minus) {
  const char* p = s.c_str();
  while (is_blank(*p)) ++p;
  // Only the start is checked: "  -5" returns a pointer to "-5" when a minus is allowed and null
  // otherwise. A lone "." passes here and is refused later, when the conversion consumes nothing.
  const char* digits = p;
  if (*digits == '+' || (allow_minus && *digits == '-')) ++digits;
  if (!((*digits >= '0' && *digits <= '9') || *digits == '.')) return nullptr;
  return p;
}

bool parse_long(const std::string& s, bool allow_minus, long long* value) {
  const char* p = number_start(s, allow_minus);
  if (p == nullptr) return false;
  char* stop = nullptr;
  // strtoll sets errno on overflow but does not reset it on success, so an old error would make a
  // good number look bad.
  errno = 0;
  *value = std::strtoll(p, &stop, 10);
  // "24 " is accepted; "12abc" stops at the "a" and is refused.
  return errno == 0 && stop != p && only_blanks(stop);
}

}  // namespace

// Entries are stored as they are read, so a failure part-way leaves the earlier ones in the map.
// When a key occurs twice, the later value stays.
bool Param::load_from_data(DataCursor* cursor) {
  int32_t count = 0;
  if (!read_int32(cursor, &count)) return false;
  for (int32_t i = 0; i < count; ++i) {
    std::string key;
    if (!read_text(cursor, &key)) return false;
    std::string value;
    if (is_int_key(key)) {
      int32_t v = 0;
      if (!read_int32(cursor, &v)) return false;
      // The number goes back to decimal text so that the map holds one kind of value and get<int>
      // can read it like any other.
      value = std::to_string(v);
    } else if (!read_text(cursor, &value)) {
      return false;
    }
    set(key, value);
  }
  return true;
}

template <> std::string Param::get<std::string>(const char* key) const {
  // find() is used instead of operator[] because this read is const and must not add an empty
  // entry for an absent key. The empty text it returns is then refused by number_start in the
  // numeric reads.
  auto it = conf_.find(key);
  return it == conf_.end() ? std::string() : it->second;
}

template <> int Param::get<int>(const char* key) const {
  long long v = 0;
  // Parsing into the wider long long lets the range be checked before the cast: "3000000000"
  // parses, lies above INT_MAX and gives 0 instead of a wrapped value.
  if (!parse_long(get<std::string>(key), true, &v) || v < INT_MIN || v > INT_MAX) return 0;
  return static_cast<int>(v);
}

template <> unsigned int Param::get<unsigned int>(const char* key) const {
  long long v = 0;
  // A minus sign is already refused by number_start, so "-1" gives 0 and cannot turn into a huge
  // unsigned number.
  if (!parse_long(get<std::string>(key), false, &v) || v < 0 || v > UINT_MAX) return 0;
  return static_cast<unsigned int>(v);
}

template <> bool Param::get<bool>(const char* key) const {
  long long v = 0;
  if (!parse_long(get<std::string>(key), true, &v)) return false;
  // Exactly 1 counts as true. "2" gives false, and so does the word "true", which does not parse
  // as a number.
  return v == 1;
}

template <> double Param::get<double>(const char* key) const {
  const std::string s = get<std::string>(key);
  const char* p = number_start(s, true);
  if (p == nullptr) return 0.0;
  for (const char* q = p; *q != '\0'; ++q) {
    // Decimal notation only: no hexadecimal, infinity or NaN spellings.
    if (!((*q >= '0' && *q <= '9') || *q == '+' || *q == '-' || *q == '.' || *q == 'e' ||
          *q == 'E' || is_blank(*q))) {
      return 0.0;
    }
  }
  char* stop = nullptr;
  errno = 0;
  const double v = std::strtod(p, &stop);
  // A value too large for a double, such as "1e999", sets errno and gives 0.0 instead of infinity.
  if (errno != 0 || stop == p || !only_blanks(stop)) return 0.0;
  return v;
}

}  // namespace Morph
