/*
 * Encodes language records by filling the engine's C structures and letting its serialiser write
 * the body, then puts a 16-byte header in front. The C structures own nothing: they point into the
 * caller's record and into list views local to langinf_body, so these must stay alive until the
 * serialiser returns.
 */
#include "modelwriter/langinf.h"

#include <climits>
#include <stdexcept>

#include "model/langinf.h"

namespace sx_model {

namespace {

// The engine structures carry plain char pointers without lengths, so a string would end at its
// first NUL.
void check_text(const std::string& s) {
  if (s.find('\0') != std::string::npos) throw std::runtime_error("a language-record string holds a NUL byte");
}

// Borrowed views of std::strings as an engine string list.
struct ListView {
  // `list` points into the buffer of `pointers`, so a copied view would still refer to the
  // original's buffer. The optionals below build their views in place.
  std::vector<char*> pointers;
  sx_string_list_t list{};
  explicit ListView(const std::vector<std::string>& strings) {
    for (const std::string& s : strings) {
      check_text(s);
      pointers.push_back(const_cast<char*>(s.c_str()));
    }
    list.count = static_cast<int32_t>(pointers.size());
    list.strings = pointers.empty() ? nullptr : pointers.data();
  }
};

}  // namespace

Bytes langinf_body(const LangInf& record) {
  if (record.code.size() != 2) throw std::runtime_error("a language code has two letters: '" + record.code + "'");
  check_text(record.name);

  // Zeroed first, so an absent symbol list or extra block stays a null pointer.
  sx_vesk_langinf_t info{};
  info.code[0] = record.code[0];
  info.code[1] = record.code[1];
  info.name = const_cast<char*>(record.name.c_str());

  std::optional<ListView> symbols;
  if (record.symbols) {
    symbols.emplace(*record.symbols);
    info.symbols = &symbols->list;
  }
  std::optional<ListView> list_a, list_b, list_c;
  sx_vesk_langinf_extra_t extra{};
  if (record.extra) {
    list_a.emplace(record.extra->list_a);
    list_b.emplace(record.extra->list_b);
    list_c.emplace(record.extra->list_c);
    extra.list_a = list_a->list;
    extra.value = record.extra->value;
    extra.list_b = list_b->list;
    extra.list_c = list_c->list;
    extra.flag_a = record.extra->flag_a ? 1 : 0;
    extra.flag_b = record.extra->flag_b ? 1 : 0;
    info.extra = &extra;
  }

  const size_t size = sx_vesk_langinf_size(nullptr, &info);
  Bytes body;
  body.data().resize(size);
  if (sx_vesk_langinf_serialize(nullptr, body.data().data(), size, &info) != SX_STATUS_SUCCESS) {
    throw std::runtime_error("the language record could not be encoded");
  }
  return body;
}

Bytes framed_record(const std::string& tag, uint32_t version, const Bytes& body) {
  if (tag.size() > 8) throw std::runtime_error("a record tag has at most 8 bytes: '" + tag + "'");
  // Keeps the total, header included, within the i32 length field.
  if (body.size() > static_cast<size_t>(INT32_MAX) - 16) throw std::runtime_error("record too large");
  Bytes out;
  // 16 is 4 bytes of length, 8 of tag and 4 of version; a 20-byte body gives 36.
  out.i32(static_cast<int32_t>(body.size() + 16));
  out.text(tag);
  for (size_t i = tag.size(); i < 8; ++i) out.u8(0);
  out.u32(version);
  out.append(body);
  return out;
}

Bytes langinf_record(const LangInf& record) {
  return framed_record(SX_VESK_LANGINF_TAG, SX_VESK_LANGINF_VERSION, langinf_body(record));
}

}  // namespace sx_model
