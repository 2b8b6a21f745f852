#include "analyzer/writer.h"

namespace MeCab {

bool Writer::open(const Param& param) {
  const std::string type = param.get<std::string>("output-format-type");
  kind_ = LATTICE;
  if (type == "wakati") { kind_ = WAKATI; return true; }
  if (type == "none") { kind_ = NONE; return true; }
  if (type == "dump") { kind_ = DUMP; return true; }
  if (type == "em") { kind_ = EM; return true; }

  static const char kDefaultNode[] = "%m\\t%H\\n";
  static const char kDefaultUnk[] = "%m\\t%H\\n";
  static const char kDefaultBos[] = "";
  static const char kDefaultEos[] = "EOS\\n";

  std::string node_key = "node-format";
  std::string bos_key = "bos-format";
  std::string eos_key = "eos-format";
  std::string unk_key = "unk-format";
  std::string eon_key = "eon-format";
  if (!type.empty()) {
    const std::string suffix = "-" + type;
    node_key += suffix;
    bos_key += suffix;
    eos_key += suffix;
    unk_key += suffix;
    eon_key += suffix;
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
  if (node == kDefaultNode && bos == kDefaultBos && eos == kDefaultEos && unk == kDefaultUnk) {
    return true;
  }
  kind_ = USER;
  node_format_ = node;
  bos_format_ = bos;
  eos_format_ = eos;
  eon_format_ = eon;
  unk_format_ = unk != kDefaultUnk ? unk : node_format_;
  return true;
}

}  // namespace MeCab
