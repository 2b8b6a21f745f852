// The analyser's settings: an ordered map of texts with typed reads, the
// option table of defaults, and the settings list of the analyser data.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "analyzer/data_reader.h"

namespace Morph {

struct Option {
  const char* name;
  char short_name;
  const char* default_value;
  const char* arg_description;
  const char* description;
};

// The 25 options and a closing row with no name.
extern const Option kOptions[];

class Param {
 public:
  Param() = default;
  virtual ~Param() {}

  // name = default for every option row that has a default.
  void set_defaults(const Option* options);
  // Reads the settings list (count, then key and value per entry). False when
  // the list runs past the data. May throw std::bad_alloc.
  bool load_from_data(DataCursor* cursor);
  void set(const std::string& key, const std::string& value) { conf_[key] = value; }

  // Typed reads: an absent key, an unparsable or out-of-range value gives
  // the type's zero. Numbers are one decimal number with optional white
  // space around it; a bool is an integer that is 0 or 1.
  template <typename T> T get(const char* key) const;

 private:
  std::map<std::string, std::string> conf_;
  std::vector<std::string> rest_;
  std::string system_name_;
  std::string help_;
  std::string version_;
  std::string what_;
};

template <> std::string Param::get<std::string>(const char* key) const;
template <> bool Param::get<bool>(const char* key) const;
template <> int Param::get<int>(const char* key) const;
template <> unsigned int Param::get<unsigned int>(const char* key) const;
template <> double Param::get<double>(const char* key) const;

}  // namespace Morph
