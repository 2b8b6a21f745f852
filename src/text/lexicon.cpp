/*
 * Decodes a lexicon block from bytes into heap-owned tables and answers lookups on them. A block
 * is four size-prefixed parts read in a fixed order: a word list, the pronunciation sequences of
 * those words, a value tree, and a group of three further word lists. The decoders check a part's
 * size and area lengths first, then rebuild its trees from parenthesis bits by preorder number and
 * flatten or keep them. Sequences and value tree hold a borrowed pointer to the word list, so that
 * list must outlive them. A part decoder moves the cursor and sets its output only on success;
 * failures push a tag and release what was built.
 */
#include "text/lexicon.h"

#include <math.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>

#include "base/error.h"
#include "base/memory.h"

namespace {

// Largest text or id buffer a decoded part may ask for. Trees can describe
// word or path lengths that grow with the square of the node count; this
// keeps a small malformed block from asking for more than int32 can index.
constexpr uint64_t kMaxBuffer = INT32_MAX;

// Assembles the value from little-endian bytes, so neither the host's byte order nor the address's
// alignment matters. The memcpy keeps the bit pattern when the top bit is set: FF FF FF FF gives
// -1, which the callers' range checks then reject.
int32_t load_i32(const uint8_t* p) {
  uint32_t v = static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
               static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
  int32_t out;
  memcpy(&out, &v, 4);
  return out;
}

uint32_t load_u32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

// Bytes of an area of `fields` fields of `width` bits, padded to u32 words.
uint64_t area_bytes(uint64_t fields, uint64_t width) { return (fields * width + 31) / 32 * 4; }

// Elements are left uninitialised and the caller owns the memory, to be released with free().
// Nothing is pushed on failure; the caller turns NULL into a status.
template <typename T>
T* alloc_array(uint64_t n) {
  // malloc(0) may give NULL; ask for one element so that NULL means failure.
  return static_cast<T*>(sx_vesk_malloc(static_cast<size_t>(n == 0 ? 1 : n) * sizeof(T)));
}

// A decoded tree shape: parent and child links by preorder number.
struct Shape {
  int32_t n = 0;
  // -1 for the root. In the three arrays below, -1 means that the node has no such child or
  // sibling.
  int32_t* parent = nullptr;
  int32_t* first_child = nullptr;
  int32_t* next_sibling = nullptr;
  // Lets decode_shape append a child without walking the sibling chain; nothing needs it once the
  // shape is complete.
  int32_t* last_child = nullptr;

  // Releases whatever is still held, so an early return needs no cleanup of its own. Pass a Shape
  // by reference: a copy would free the same arrays a second time.
  ~Shape() {
    free(parent);
    free(first_child);
    free(next_sibling);
    free(last_child);
  }
  // May fail with some of the arrays allocated; the destructor releases those. The contents stay
  // undefined until decode_shape fills them.
  bool allocate(int32_t count) {
    n = count;
    parent = alloc_array<int32_t>(static_cast<uint64_t>(count));
    first_child = alloc_array<int32_t>(static_cast<uint64_t>(count));
    next_sibling = alloc_array<int32_t>(static_cast<uint64_t>(count));
    last_child = alloc_array<int32_t>(static_cast<uint64_t>(count));
    return parent && first_child && next_sibling && last_child;
  }
  // Gives the child links to a caller that keeps them.
  int32_t* take(int32_t** field) {
    int32_t* p = *field;
    *field = nullptr;
    return p;
  }
};

// Reads the balanced-parenthesis shape of `shape.n` nodes. Node numbers are
// given in preorder, so payload i belongs to node i. Fails unless the bits
// describe exactly n nodes and are consumed to exactly 2n. Bit 0 (the root's
// opening bit) is not read.
bool decode_shape(const uint8_t* bits, Shape* shape) {
  // A 0 bit opens a node and a 1 bit closes the current one, two bits per node. With n = 3, the
  // bits 0 0 1 0 1 1 give a root with children 1 and 2: the last 1 closes the root at pos 6, which
  // equals 2n.
  const uint64_t total = 2 * static_cast<uint64_t>(shape->n);
  uint64_t pos = 1;
  int32_t count = 1;
  int32_t current = 0;
  shape->parent[0] = -1;
  shape->first_child[0] = -1;
  shape->next_sibling[0] = -1;
  shape->last_child[0] = -1;
  for (;;) {
    // Tested before each read, so a shape that never closes its root stops at the end of its bits.
    if (pos >= total) return false;
    if (sx_lexicon_read_bits(bits, pos++, 1) == 0) {
      // Keeps an excess opening bit from writing past the n entries of the link arrays.
      if (count >= shape->n) return false;
      const int32_t child = count++;
      shape->parent[child] = current;
      shape->first_child[child] = -1;
      shape->next_sibling[child] = -1;
      shape->last_child[child] = -1;
      if (shape->last_child[current] < 0) {
        shape->first_child[current] = child;
      } else {
        shape->next_sibling[shape->last_child[current]] = child;
      }
      shape->last_child[current] = child;
      current = child;
    } else {
      // A closing bit at the root ends the tree. The test comes before the step upwards because
      // the root's parent is -1, which must not become an index.
      if (current == 0) break;
      current = shape->parent[current];
    }
  }
  // Rejects a root that closes early, which leaves bits unread or nodes unnumbered.
  return pos == total && count == shape->n;
}

// Words of a decoded word tree: the character paths below the root that end
// at a non-root node whose character is 0. Nodes below such an end node are
// ignored, both when counting and when writing. Fails only for memory
// (status 1) or an oversized text (status 3).
sx_status_t build_words(const uint8_t* chars, const Shape& shape, char** out_text,
                        int32_t* out_count, char*** out_words) {
  *out_text = nullptr;
  *out_count = 0;
  *out_words = nullptr;
  const int32_t n = shape.n;
  int32_t* depth = alloc_array<int32_t>(static_cast<uint64_t>(n));
  uint8_t* ignored = alloc_array<uint8_t>(static_cast<uint64_t>(n));
  if (depth == nullptr || ignored == nullptr) {
    free(depth);
    free(ignored);
    return SX_STATUS_OUT_OF_MEMORY;
  }
  depth[0] = 0;
  ignored[0] = 0;
  int32_t count = 0;
  uint64_t text_size = 0;
  // Sizes everything before any text is copied. A parent's number is lower than its child's, so
  // depth[p] and ignored[p] are already final. For the path a, b with end nodes below both, the
  // end nodes have depths 2 and 3, giving 5 bytes for "a" and "ab" with their NULs.
  for (int32_t i = 1; i < n; ++i) {
    const int32_t p = shape.parent[i];
    depth[i] = depth[p] + 1;
    // The root is exempt because its character belongs to no word; a 0 there must not hide the
    // whole tree.
    ignored[i] = ignored[p] || (p != 0 && chars[p] == 0);
    if (!ignored[i] && chars[i] == 0) {
      ++count;
      text_size += static_cast<uint64_t>(depth[i]);  // depth - 1 bytes and the NUL
    }
  }
  sx_status_t status = SX_STATUS_SUCCESS;
  char* text = nullptr;
  char** words = nullptr;
  char* path = nullptr;
  if (count > 0) {
    // Checked while the sum is still 64 bits wide, before it becomes an allocation size.
    if (text_size > kMaxBuffer) {
      status = SX_STATUS_INVALID_ARGUMENT;
    } else {
      text = alloc_array<char>(text_size);
      words = alloc_array<char*>(static_cast<uint64_t>(count));
      path = alloc_array<char>(static_cast<uint64_t>(n));
      if (text == nullptr || words == nullptr || path == nullptr) status = SX_STATUS_OUT_OF_MEMORY;
    }
  }
  if (status == SX_STATUS_SUCCESS && count > 0) {
    // Preorder numbering lets one pass keep the current path by depth.
    size_t at = 0;
    int32_t w = 0;
    for (int32_t i = 1; i < n; ++i) {
      if (ignored[i]) continue;
      if (chars[i] != 0) {
        // Overwrites the slot of the previous node at this depth. When an end node is reached, the
        // slots before its own depth were last written by its own ancestors, so deeper leftovers
        // are never copied.
        path[depth[i] - 1] = static_cast<char>(chars[i]);
        continue;
      }
      // Words point into the one text buffer, so they are freed with it and not one by one. They
      // come out in preorder, which is strcmp order when siblings are stored by ascending
      // character.
      words[w++] = text + at;
      memcpy(text + at, path, static_cast<size_t>(depth[i] - 1));
      at += static_cast<size_t>(depth[i] - 1);
      text[at++] = '\0';
    }
  }
  free(path);
  free(depth);
  free(ignored);
  if (status != SX_STATUS_SUCCESS) {
    free(text);
    free(words);
    return status;
  }
  *out_text = text;
  *out_count = count;
  *out_words = words;
  return SX_STATUS_SUCCESS;
}

// Decodes one word tree whose shape bits start at `shape_bits` and whose n
// characters start at `chars` (both already checked to lie in the block).
sx_status_t decode_word_tree(const uint8_t* shape_bits, const uint8_t* chars, int32_t n,
                             char** text, int32_t* count, char*** words) {
  Shape shape;
  if (!shape.allocate(n)) return SX_STATUS_OUT_OF_MEMORY;
  // Must succeed before build_words runs, since that trusts the parent links to be complete and in
  // preorder.
  if (!decode_shape(shape_bits, &shape)) return SX_STATUS_INVALID_ARGUMENT;
  return build_words(chars, shape, text, count, words);
}

// Pushes the cause before the part's tag and hands the status back, so that callers can return the
// result directly. For statuses other than memory only the tag is pushed.
sx_status_t fail(sx_status_t status, const char* tag) {
  if (status == SX_STATUS_OUT_OF_MEMORY) SX_PUSH(SX_ERR_NO_MEMORY);
  SX_PUSH_TAG(tag);
  return status;
}

// Reads a part's size at block[cursor] and checks it against the bytes left.
bool part_size(const uint8_t* block, size_t length, size_t cursor, uint64_t header,
               int32_t* size) {
  // The cursor is compared with the length first because length - cursor is unsigned and would
  // wrap. `header` is the smallest size the part may have and must be at least 4, so that the size
  // field itself can be read.
  if (block == nullptr || cursor > length || length - cursor < header) return false;
  *size = load_i32(block + cursor);
  // The sign is tested before the casts, which would turn a negative size into a huge one. The
  // size counts from the part's own first byte, size field included.
  return *size >= 0 && static_cast<uint64_t>(*size) <= length - cursor &&
         static_cast<uint64_t>(*size) >= header;
}

}  // namespace

extern "C" {

// Reads field `index` of a packed array, lowest bits first; width runs from 1 to 32. Field 6 of
// width 5 starts at bit 30: two bits come from the top of word 0 and three from the bottom of word
// 1. Whole words are loaded, which is why area_bytes pads to 4 bytes. No bounds are checked here,
// so the caller must know that the field lies in its area.
uint32_t sx_lexicon_read_bits(const void* words, uint64_t index, int32_t width) {
  const auto* bytes = static_cast<const uint8_t*>(words);
  const uint64_t bit = index * static_cast<uint64_t>(width);
  const uint64_t word = bit / 32;
  const uint32_t shift = static_cast<uint32_t>(bit % 32);
  uint64_t value = load_u32(bytes + word * 4) >> shift;
  // The next word is loaded only when the field crosses into it; a field ending exactly on the
  // boundary may be the last of its area. Here shift is at least 1, so the left shift stays below
  // 32.
  if (shift + static_cast<uint32_t>(width) > 32) {
    value |= static_cast<uint64_t>(load_u32(bytes + (word + 1) * 4)) << (32 - shift);
  }
  // The mask is built in 64 bits so that a width of 32 does not shift out of range.
  return static_cast<uint32_t>(value & ((uint64_t{1} << width) - 1));
}

// Orders by the first differing id, and a sequence that is a prefix of the other comes first: {3,
// 5} sorts before {3, 5, 1}. build_sequences sorts the pronunciations of one word by this order.
int sx_lexicon_compare_sequences(const int32_t* a, int32_t a_count, const int32_t* b,
                                 int32_t b_count) {
  const int32_t n = std::min(a_count, b_count);
  for (int32_t i = 0; i < n; ++i) {
    if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
  }
  if (a_count == b_count) return 0;
  return a_count < b_count ? -1 : 1;
}

// Binary search that needs the words in strcmp order. Returns the word's index, or -1 when it is
// absent, the list is empty or an argument is null.
int32_t sx_lexicon_word_list_find(const sx_lexicon_word_list_t* word_list, const char* word) {
  if (word_list == nullptr || word == nullptr) return -1;
  int32_t lo = 0;
  int32_t hi = word_list->count - 1;
  while (lo <= hi) {
    const int32_t mid = lo + (hi - lo) / 2;
    const int c = strcmp(word_list->words[mid], word);
    if (c == 0) return mid;
    if (c < 0) {
      lo = mid + 1;
    } else {
      hi = mid - 1;
    }
  }
  return -1;
}

// Returns the number (0 to 2) of the first list that holds the word, or -1. A word in several
// lists is reported for the lowest one only.
int32_t sx_text_word_lists_find(const sx_text_word_lists_t* lists, const char* word) {
  if (lists == nullptr || word == nullptr) return -1;
  for (int32_t k = 0; k < 3; ++k) {
    // A borrowed view that lets the three lists share the search above; it owns nothing and must
    // not be passed to sx_lexicon_word_list_free.
    sx_lexicon_word_list_t view = {};
    view.count = lists->count[k];
    view.words = lists->words[k];
    if (sx_lexicon_word_list_find(&view, word) >= 0) return k;
  }
  return -1;
}

// The part holds its size, the node count, the shape bits padded to words, then one character byte
// per node. With 5 nodes that is 8 + 4 + 5 = 17 bytes, so the smallest accepted size is 20.
sx_status_t sx_lexicon_word_list_decode(const uint8_t* block, size_t length, size_t* cursor,
                                        sx_lexicon_word_list_t** out) {
  const char* tag = SX_LEXICON_TAG_WORD_LIST;
  int32_t size = 0;
  if (cursor == nullptr || out == nullptr || !part_size(block, length, *cursor, 9, &size) ||
      size % 4 != 0) {
    return fail(SX_STATUS_INVALID_ARGUMENT, tag);
  }
  const uint8_t* part = block + *cursor;
  const int32_t n = load_i32(part + 4);
  if (n < 1) return fail(SX_STATUS_INVALID_ARGUMENT, tag);
  const uint64_t shape_bytes = area_bytes(2 * static_cast<uint64_t>(n), 1);
  // Computed in 64 bits, so a large node count cannot wrap round and pass the test.
  if (8 + shape_bytes + static_cast<uint64_t>(n) > static_cast<uint64_t>(size)) {
    return fail(SX_STATUS_INVALID_ARGUMENT, tag);
  }
  auto* list = static_cast<sx_lexicon_word_list_t*>(sx_vesk_calloc(1, sizeof(sx_lexicon_word_list_t)));
  if (list == nullptr) return fail(SX_STATUS_OUT_OF_MEMORY, tag);
  sx_status_t status =
      decode_word_tree(part + 8, part + 8 + shape_bytes, n, &list->text, &list->count, &list->words);
  if (status == SX_STATUS_SUCCESS) {
    // Both indexes start as empty but non-null arrays with a count of 0, until
    // sx_lexicon_word_list_build_indexes replaces them.
    list->index_c = alloc_array<int32_t>(0);
    list->index_b = alloc_array<int32_t>(0);
    if (list->index_c == nullptr || list->index_b == nullptr) status = SX_STATUS_OUT_OF_MEMORY;
  }
  if (status != SX_STATUS_SUCCESS) {
    sx_lexicon_word_list_free(list);
    return fail(status, tag);
  }
  *cursor += static_cast<size_t>(size);
  *out = list;
  return SX_STATUS_SUCCESS;
}

// Maps each entry of the two caller lists to its word's index, -1 for a word not in the list. May
// be called again: the old indexes are replaced.
sx_status_t sx_lexicon_word_list_build_indexes(sx_lexicon_word_list_t* word_list,
                                               const char* const* list_c, int32_t count_c,
                                               const char* const* list_b, int32_t count_b) {
  SX_CHECK_ARG_NOT_NULL(word_list, "word_list");
  if (count_c < 0 || (count_c > 0 && list_c == nullptr) || count_b < 0 ||
      (count_b > 0 && list_b == nullptr)) {
    SX_PUSH(SX_ERR_ARG_INVALID, "list");
    return SX_STATUS_INVALID_ARGUMENT;
  }
  // Both new arrays are obtained before the old ones are freed, so running out of memory leaves
  // the word list as it was.
  int32_t* index_c = alloc_array<int32_t>(static_cast<uint64_t>(count_c));
  int32_t* index_b = alloc_array<int32_t>(static_cast<uint64_t>(count_b));
  if (index_c == nullptr || index_b == nullptr) {
    free(index_c);
    free(index_b);
    SX_PUSH(SX_ERR_NO_MEMORY);
    return SX_STATUS_OUT_OF_MEMORY;
  }
  for (int32_t i = 0; i < count_c; ++i) index_c[i] = sx_lexicon_word_list_find(word_list, list_c[i]);
  for (int32_t i = 0; i < count_b; ++i) index_b[i] = sx_lexicon_word_list_find(word_list, list_b[i]);
  free(word_list->index_c);
  free(word_list->index_b);
  word_list->index_c = index_c;
  word_list->index_c_count = count_c;
  word_list->index_b = index_b;
  word_list->index_b_count = count_b;
  return SX_STATUS_SUCCESS;
}

}  // extern "C"

namespace {

// The pronunciation trie after its shape and fields are read.
struct Trie {
  Shape shape;
  // One symbol per node. Below the root, 0 marks a leaf; a root symbol of 0 only means that the
  // root adds nothing to the paths.
  int32_t* symbol = nullptr;
  int32_t* leaf = nullptr;  // word index of a leaf, -1 for other nodes
  ~Trie() {
    free(symbol);
    free(leaf);
  }
};

// One pronunciation while sorting. Sorting these small records avoids moving the id runs, which
// differ in length.
struct LeafRef {
  int32_t word;
  int32_t start;  // in the flattened id buffer
  int32_t length;
};

// Turns the checked trie into three flat arrays. The pronunciations of word w are first[w] up to
// but not including first[w + 1], and the ids of pronunciation p are offsets[p] up to but not
// including offsets[p + 1]. On failure the arrays already stored in seq are left for the caller to
// free.
sx_status_t build_sequences(const Trie& trie, int32_t leaf_count, int32_t word_count,
                            sx_lexicon_sequences_t* seq) {
  const int32_t n = trie.shape.n;
  // Path length of each node: the non-zero symbols from the root down to it.
  int32_t* path_length = alloc_array<int32_t>(static_cast<uint64_t>(n));
  if (path_length == nullptr) return SX_STATUS_OUT_OF_MEMORY;
  uint64_t total = 0;
  for (int32_t i = 0; i < n; ++i) {
    const int32_t above = i == 0 ? 0 : path_length[trie.shape.parent[i]];
    path_length[i] = above + (trie.symbol[i] != 0 ? 1 : 0);
    // A leaf's own symbol is 0, so its pronunciation is as long as its parent's path. Only
    // non-root nodes are leaves, so the parent exists.
    if (trie.leaf[i] >= 0) total += static_cast<uint64_t>(above);
  }
  // Once this passes, the int32 positions and offsets below cannot overflow.
  if (total > kMaxBuffer) {
    free(path_length);
    return SX_STATUS_INVALID_ARGUMENT;
  }
  int32_t* flat = alloc_array<int32_t>(total);
  int32_t* path = alloc_array<int32_t>(static_cast<uint64_t>(n));
  LeafRef* leaves = alloc_array<LeafRef>(static_cast<uint64_t>(leaf_count));
  seq->ids = alloc_array<int32_t>(total);
  seq->offsets = alloc_array<int32_t>(static_cast<uint64_t>(leaf_count) + 1);
  seq->first = alloc_array<int32_t>(static_cast<uint64_t>(word_count) + 1);
  if (flat == nullptr || path == nullptr || leaves == nullptr || seq->ids == nullptr ||
      seq->offsets == nullptr || seq->first == nullptr) {
    free(path_length);
    free(flat);
    free(path);
    free(leaves);
    return SX_STATUS_OUT_OF_MEMORY;
  }
  // Flatten in preorder, keeping the current path by path length.
  int32_t at = 0;
  int32_t found = 0;
  for (int32_t i = 0; i < n; ++i) {
    if (trie.leaf[i] >= 0) {
      // The first len entries of path hold the ancestors' non-zero symbols. With a root of 0 above
      // 7 above 9, a leaf below the 9 copies {7, 9}.
      const int32_t len = path_length[trie.shape.parent[i]];
      memcpy(flat + at, path, static_cast<size_t>(len) * sizeof(int32_t));
      leaves[found++] = LeafRef{trie.leaf[i], at, len};
      at += len;
    } else if (trie.symbol[i] != 0) {
      path[path_length[i] - 1] = trie.symbol[i];
    }
  }
  // Group by word; within a word by id sequence (ties keep preorder).
  std::sort(leaves, leaves + found, [flat](const LeafRef& a, const LeafRef& b) {
    if (a.word != b.word) return a.word < b.word;
    const int c = sx_lexicon_compare_sequences(flat + a.start, a.length, flat + b.start, b.length);
    if (c != 0) return c < 0;
    return a.start < b.start;
  });
  // One slot more than there are words, so that the range of the last word has an end too.
  for (int32_t w = 0; w <= word_count; ++w) seq->first[w] = 0;
  int32_t written = 0;
  seq->offsets[0] = 0;
  for (int32_t p = 0; p < found; ++p) {
    memcpy(seq->ids + written, flat + leaves[p].start,
           static_cast<size_t>(leaves[p].length) * sizeof(int32_t));
    written += leaves[p].length;
    seq->offsets[p + 1] = written;
    // Counts into the slot after the word, and the running sum below turns counts into starts.
    // Three words with leaves for 0, 0 and 2 count as 0, 2, 0, 1 and become 0, 2, 2, 3, so word 1
    // gets the empty range 2 to 2.
    seq->first[leaves[p].word + 1]++;
  }
  for (int32_t w = 0; w < word_count; ++w) seq->first[w + 1] += seq->first[w];
  seq->id_count = written;
  seq->pronunciation_count = found;
  seq->word_count = word_count;
  free(path_length);
  free(flat);
  free(path);
  free(leaves);
  return SX_STATUS_SUCCESS;
}

}  // namespace

extern "C" {

// Needs the decoded word list first, because its count fixes both the width and the range of the
// leaf fields. The list is borrowed and must outlive the result.
sx_status_t sx_lexicon_sequences_decode(const uint8_t* block, size_t length, size_t* cursor,
                                        const sx_lexicon_word_list_t* word_list,
                                        sx_lexicon_sequences_t** out) {
  const char* tag = SX_LEXICON_TAG_SEQUENCES;
  int32_t size = 0;
  if (cursor == nullptr || out == nullptr || word_list == nullptr ||
      !part_size(block, length, *cursor, 21, &size)) {
    return fail(SX_STATUS_INVALID_ARGUMENT, tag);
  }
  const uint8_t* part = block + *cursor;
  const uint32_t reserved = load_u32(part + 4);
  const int32_t n = load_i32(part + 8);
  const int32_t w = load_i32(part + 12);
  const int32_t leaf_count = load_i32(part + 16);
  const int32_t word_count = word_list->count;
  // A width of at most 31 keeps each symbol non-negative in an int32. The leaf count is bounded on
  // both sides before it sizes anything.
  if (n < 1 || w < 1 || w > 31 || leaf_count < word_count || leaf_count > n) {
    return fail(SX_STATUS_INVALID_ARGUMENT, tag);
  }
  // The leaf field width is not stored but derived: the bits needed to write word_count itself.
  // Four words give ceil(log2(5)) = 3 bits, although the indexes 0 to 3 would fit in two, so a
  // field can hold a value out of range and is checked below. An empty list gives width 0.
  const int32_t v = static_cast<int32_t>(ceil(log2(static_cast<double>(word_count) + 1.0)));
  const uint64_t symbol_bytes = area_bytes(static_cast<uint64_t>(n), static_cast<uint64_t>(w));
  const uint64_t leaf_bytes = area_bytes(static_cast<uint64_t>(leaf_count), static_cast<uint64_t>(v));
  const uint64_t shape_bytes = area_bytes(2 * static_cast<uint64_t>(n), 1);
  if (20 + symbol_bytes + leaf_bytes + shape_bytes > static_cast<uint64_t>(size)) {
    return fail(SX_STATUS_INVALID_ARGUMENT, tag);
  }
  const uint8_t* symbols = part + 20;
  const uint8_t* leaf_fields = symbols + symbol_bytes;
  const uint8_t* shape_bits = leaf_fields + leaf_bytes;

  Trie trie;
  trie.symbol = alloc_array<int32_t>(static_cast<uint64_t>(n));
  trie.leaf = alloc_array<int32_t>(static_cast<uint64_t>(n));
  if (!trie.shape.allocate(n) || trie.symbol == nullptr || trie.leaf == nullptr) {
    return fail(SX_STATUS_OUT_OF_MEMORY, tag);
  }
  if (!decode_shape(shape_bits, &trie.shape)) return fail(SX_STATUS_INVALID_ARGUMENT, tag);
  // Symbol fields are taken one per node, leaf fields one per leaf, both in
  // preorder. A leaf must be childless and name a word of the word list.
  int32_t leaves = 0;
  for (int32_t i = 0; i < n; ++i) {
    trie.symbol[i] = static_cast<int32_t>(sx_lexicon_read_bits(symbols, static_cast<uint64_t>(i), w));
    trie.leaf[i] = -1;
    // Preorder means the parent has been classified already, so one look at it is enough to refuse
    // a child below a leaf.
    if (i > 0 && trie.leaf[trie.shape.parent[i]] >= 0) return fail(SX_STATUS_INVALID_ARGUMENT, tag);
    if (i == 0 || trie.symbol[i] != 0) continue;
    // Stops before reading past the leaf fields. A width of 0 means an empty word list, where a
    // leaf has no word to name.
    if (leaves >= leaf_count || v == 0) return fail(SX_STATUS_INVALID_ARGUMENT, tag);
    const uint32_t word = sx_lexicon_read_bits(leaf_fields, static_cast<uint64_t>(leaves++), v);
    if (word >= static_cast<uint32_t>(word_count)) return fail(SX_STATUS_INVALID_ARGUMENT, tag);
    trie.leaf[i] = static_cast<int32_t>(word);
  }
  // Too many leaves fail inside the loop; this catches too few.
  if (leaves != leaf_count) return fail(SX_STATUS_INVALID_ARGUMENT, tag);

  // Zeroed, so that sx_lexicon_sequences_free can release a partly filled record if
  // build_sequences fails.
  auto* seq = static_cast<sx_lexicon_sequences_t*>(sx_vesk_calloc(1, sizeof(sx_lexicon_sequences_t)));
  if (seq == nullptr) return fail(SX_STATUS_OUT_OF_MEMORY, tag);
  seq->reserved = reserved;
  seq->word_list = word_list;
  const sx_status_t status = build_sequences(trie, leaf_count, word_count, seq);
  if (status != SX_STATUS_SUCCESS) {
    sx_lexicon_sequences_free(seq);
    return fail(status, tag);
  }
  *cursor += static_cast<size_t>(size);
  *out = seq;
  return SX_STATUS_SUCCESS;
}

// Reads the shape first, then one 32-bit value per node, then one bit per node, all in preorder.
// The word list is only stored, not read or owned.
sx_status_t sx_lexicon_value_tree_decode(const uint8_t* block, size_t length, size_t* cursor,
                                         const sx_lexicon_word_list_t* word_list,
                                         sx_lexicon_value_tree_t** out) {
  const char* tag = SX_LEXICON_TAG_VALUE_TREE;
  int32_t size = 0;
  if (cursor == nullptr || out == nullptr || !part_size(block, length, *cursor, 9, &size) ||
      size % 4 != 0) {
    return fail(SX_STATUS_INVALID_ARGUMENT, tag);
  }
  const uint8_t* part = block + *cursor;
  const int32_t n = load_i32(part + 4);
  if (n < 1) return fail(SX_STATUS_INVALID_ARGUMENT, tag);
  const uint64_t shape_bytes = area_bytes(2 * static_cast<uint64_t>(n), 1);
  const uint64_t bit_bytes = area_bytes(static_cast<uint64_t>(n), 1);
  if (8 + shape_bytes + 4 * static_cast<uint64_t>(n) + bit_bytes > static_cast<uint64_t>(size)) {
    return fail(SX_STATUS_INVALID_ARGUMENT, tag);
  }
  const uint8_t* values = part + 8 + shape_bytes;
  const uint8_t* bits = values + 4 * static_cast<uint64_t>(n);

  Shape shape;
  auto* tree = static_cast<sx_lexicon_value_tree_t*>(sx_vesk_calloc(1, sizeof(sx_lexicon_value_tree_t)));
  if (tree != nullptr) {
    tree->values = alloc_array<int32_t>(static_cast<uint64_t>(n));
    tree->bits = alloc_array<int32_t>(static_cast<uint64_t>(n));
  }
  // The shape is allocated last, and only if the rest succeeded. The free function accepts a null
  // tree as well as one with null arrays.
  if (tree == nullptr || tree->values == nullptr || tree->bits == nullptr || !shape.allocate(n)) {
    sx_lexicon_value_tree_free(tree);
    SX_PUSH(SX_ERR_NO_MEMORY);
    SX_PUSH_TAG(SX_LEXICON_TAG_VALUE_TREE_MEMORY);
    SX_PUSH_TAG(tag);
    return SX_STATUS_OUT_OF_MEMORY;
  }
  if (!decode_shape(part + 8, &shape)) {
    sx_lexicon_value_tree_free(tree);
    return fail(SX_STATUS_INVALID_ARGUMENT, tag);
  }
  for (int32_t i = 0; i < n; ++i) {
    tree->values[i] = load_i32(values + 4 * static_cast<uint64_t>(i));
    tree->bits[i] = static_cast<int32_t>(sx_lexicon_read_bits(bits, static_cast<uint64_t>(i), 1));
  }
  tree->capacity = n;
  tree->count = n;
  // The two link arrays move into the tree, and take() clears the shape's pointers so that its
  // destructor does not free them. The parent and last-child links are dropped with the shape.
  tree->first_child = shape.take(&shape.first_child);
  tree->next_sibling = shape.take(&shape.next_sibling);
  tree->word_list = word_list;
  *cursor += static_cast<size_t>(size);
  *out = tree;
  return SX_STATUS_SUCCESS;
}

// Three word trees lie back to back behind a 16-byte header that holds the part's size and the
// three node counts.
sx_status_t sx_lexicon_word_lists_decode(const uint8_t* block, size_t length, size_t* cursor,
                                         sx_text_word_lists_t** out) {
  const char* tag = SX_LEXICON_TAG_WORD_LISTS;
  int32_t size = 0;
  if (cursor == nullptr || out == nullptr || !part_size(block, length, *cursor, 17, &size) ||
      size % 4 != 0) {
    return fail(SX_STATUS_INVALID_ARGUMENT, tag);
  }
  const uint8_t* part = block + *cursor;
  int32_t counts[3];
  uint64_t at = 16;
  uint64_t starts[3];
  for (int k = 0; k < 3; ++k) {
    counts[k] = load_i32(part + 4 + 4 * k);
    if (counts[k] < 1) return fail(SX_STATUS_INVALID_ARGUMENT, tag);
    // There is no padding after the characters. Counts of 5, 3 and 2 put the trees at 16, 25 and
    // 32 and end at 38, so shape bits may start at an odd address; the byte-wise loads allow that.
    starts[k] = at;
    at += area_bytes(2 * static_cast<uint64_t>(counts[k]), 1) + static_cast<uint64_t>(counts[k]);
  }
  if (at > static_cast<uint64_t>(size)) return fail(SX_STATUS_INVALID_ARGUMENT, tag);

  auto* lists = static_cast<sx_text_word_lists_t*>(sx_vesk_calloc(1, sizeof(sx_text_word_lists_t)));
  if (lists == nullptr) return fail(SX_STATUS_OUT_OF_MEMORY, tag);
  for (int k = 0; k < 3; ++k) {
    const uint8_t* shape_bits = part + starts[k];
    const uint8_t* chars = shape_bits + area_bytes(2 * static_cast<uint64_t>(counts[k]), 1);
    const sx_status_t status =
        decode_word_tree(shape_bits, chars, counts[k], &lists->text[k], &lists->count[k], &lists->words[k]);
    if (status != SX_STATUS_SUCCESS) {
      // Also releases the lists decoded in earlier rounds; those not reached are still null from
      // the calloc.
      sx_lexicon_word_lists_free(lists);
      return fail(status, tag);
    }
  }
  *cursor += static_cast<size_t>(size);
  *out = lists;
  return SX_STATUS_SUCCESS;
}

// Decodes the four parts in stored order, each starting where the one before ended. The caller's
// cursor moves only when all four succeed, and on a later failure *out stays empty.
sx_status_t sx_lexicon_block_decode(const uint8_t* block, size_t length, size_t* cursor,
                                    const char* const* list_c, int32_t count_c,
                                    const char* const* list_b, int32_t count_b,
                                    sx_lexicon_block_t* out) {
  SX_CHECK_ARG_NOT_NULL(cursor, "cursor");
  SX_CHECK_ARG_NOT_NULL(out, "out");
  *out = sx_lexicon_block_t{};
  sx_lexicon_block_t result{};
  size_t at = *cursor;
  sx_status_t status = sx_lexicon_word_list_decode(block, length, &at, &result.word_list);
  if (status == SX_STATUS_SUCCESS) {
    status = sx_lexicon_word_list_build_indexes(result.word_list, list_c, count_c, list_b, count_b);
    // The index builder pushes only the cause, so the part's tag is added here; the decoders push
    // their own.
    if (status != SX_STATUS_SUCCESS) SX_PUSH_TAG(SX_LEXICON_TAG_WORD_LIST);
  }
  if (status == SX_STATUS_SUCCESS) {
    status = sx_lexicon_sequences_decode(block, length, &at, result.word_list, &result.sequences);
  }
  if (status == SX_STATUS_SUCCESS) {
    status = sx_lexicon_value_tree_decode(block, length, &at, result.word_list, &result.value_tree);
  }
  if (status == SX_STATUS_SUCCESS) {
    status = sx_lexicon_word_lists_decode(block, length, &at, &result.word_lists);
  }
  if (status != SX_STATUS_SUCCESS) {
    sx_lexicon_block_free(&result);
    return status;
  }
  *cursor = at;
  *out = result;
  return SX_STATUS_SUCCESS;
}

// Releases the parts that borrow the word list before the list itself. The record is then cleared,
// so freeing it again does nothing.
void sx_lexicon_block_free(sx_lexicon_block_t* block) {
  if (block == nullptr) return;
  sx_lexicon_sequences_free(block->sequences);
  sx_lexicon_value_tree_free(block->value_tree);
  sx_lexicon_word_lists_free(block->word_lists);
  sx_lexicon_word_list_free(block->word_list);
  *block = sx_lexicon_block_t{};
}

// Accepts a partly built list, since members never allocated are null. The words are pointers into
// text and have no memory of their own.
void sx_lexicon_word_list_free(sx_lexicon_word_list_t* word_list) {
  if (word_list == nullptr) return;
  free(word_list->text);
  free(word_list->words);
  free(word_list->index_c);
  free(word_list->index_b);
  free(word_list);
}

// Leaves the borrowed word list alone; its owner frees it.
void sx_lexicon_sequences_free(sx_lexicon_sequences_t* sequences) {
  if (sequences == nullptr) return;
  free(sequences->ids);
  free(sequences->offsets);
  free(sequences->first);
  free(sequences);
}

void sx_lexicon_value_tree_free(sx_lexicon_value_tree_t* tree) {
  if (tree == nullptr) return;
  free(tree->values);
  free(tree->bits);
  free(tree->first_child);
  free(tree->next_sibling);
  free(tree);
}

void sx_lexicon_word_lists_free(sx_text_word_lists_t* lists) {
  if (lists == nullptr) return;
  for (int k = 0; k < 3; ++k) {
    free(lists->text[k]);
    free(lists->words[k]);
  }
  free(lists);
}

}  // extern "C"
