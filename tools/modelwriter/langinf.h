// Language records ("LANGINF") and framed records of generated models.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "modelwriter/bytes.h"

namespace sx_model {

struct LangInfExtra {
  std::vector<std::string> list_a;  // grapheme-to-phoneme input alphabet
  int32_t value = 1;                // input rows per character
  std::vector<std::string> list_b;  // list_b[0]: the appended sentence-final symbol
  std::vector<std::string> list_c;
  bool flag_a = false;  // upper-case the network's input first
  bool flag_b = false;
};

struct LangInf {
  std::string code;  // two letters
  std::string name;
  std::optional<std::vector<std::string>> symbols;
  std::optional<LangInfExtra> extra;
};

// The record's body, encoded by the engine's own serialiser. Throws
// std::runtime_error when the record cannot be encoded (a code that is not
// two bytes, a string with a NUL inside).
Bytes langinf_body(const LangInf& record);

// A framed record: i32 total length (16 + body), the tag NUL-padded to 8
// bytes, u32 version, then the body.
Bytes framed_record(const std::string& tag, uint32_t version, const Bytes& body);

// The framed "LANGINF" version 1 record of `record`.
Bytes langinf_record(const LangInf& record);

}  // namespace sx_model
