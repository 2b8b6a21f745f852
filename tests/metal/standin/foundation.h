// The stand-in's Foundation and libdispatch pieces: NSString, NSArray,
// dispatch data and the main queue.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "standin/runtime.h"

namespace sx_standin {

struct String : objc_object {
  std::string text;
};

struct Array : objc_object {
  std::vector<id> items;  // owned
  void dealloc() override;
};

struct DispatchData : objc_object {
  std::vector<uint8_t> bytes;
};

// A new string (+1).
id make_string(const std::string& text);
// A new array (+1) taking over the references of `items`.
id make_array(std::vector<id> items);
// The text of an NSString.
const std::string& string_text(id string);

}  // namespace sx_standin
