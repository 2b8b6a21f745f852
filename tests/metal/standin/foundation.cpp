// The stand-in's Foundation and libdispatch pieces.
#include "standin/foundation.h"

#include <cstring>

namespace sx_standin {
namespace {

// The three class handles are null until define_foundation_classes runs, and make_string,
// make_array and dispatch_data_create hand them to track, so the definitions must come first.
// Objects start with one reference owned by their creator; the class methods that return strings
// autorelease that reference, while the C++ helpers pass it on to their caller.
Class g_string_class;
Class g_array_class;
Class g_data_class;

id string_with_utf8(id, SEL, const char* text) {
  if (text == nullptr) return nullptr;
  return autorelease(make_string(text));
}

id string_with_c_string(id, SEL, const char* text, sx_ns_uinteger_t encoding) {
  if (encoding != SX_NS_ASCII_STRING_ENCODING) fail("stringWithCString:encoding: supports ASCII only here");
  if (text == nullptr) return nullptr;
  // The cast matters where char is signed: a byte such as 0xC3 would compare as negative and pass
  // as ASCII.
  for (const char* c = text; *c != '\0'; ++c) {
    if (static_cast<unsigned char>(*c) > 0x7F) return nullptr;  // not ASCII
  }
  return autorelease(make_string(text));
}

// The pointer leads into the String's own storage, so it is good only while that object lives.
const char* utf8_string(id self, SEL) { return as<String>(self, "NSString")->text.c_str(); }

sx_ns_uinteger_t array_count(id self, SEL) { return as<Array>(self, "NSArray")->items.size(); }

id array_object_at(id self, SEL, sx_ns_uinteger_t index) {
  Array* array = as<Array>(self, "NSArray");
  if (index >= array->items.size()) fail("objectAtIndex: %lu beyond the array's %zu objects", index, array->items.size());
  // Borrowed: the array keeps the reference, so a caller that outlives the array must retain the
  // object.
  return array->items[index];
}

struct MainQueue : objc_object {};

}  // namespace

void Array::dealloc() {
  for (id item : items) release(item);
  items.clear();
}

id make_string(const std::string& text) {
  auto* s = new String;
  s->text = text;
  track(s, g_string_class);
  return s;
}

id make_array(std::vector<id> items) {
  auto* a = new Array;
  // The items are moved in without a retain; dealloc later gives up those same references.
  a->items = std::move(items);
  track(a, g_array_class);
  return a;
}

const std::string& string_text(id string) { return as<String>(string, "NSString")->text; }

Class define_foundation_classes() {
  Class object = define_class("NSObject", nullptr);
  g_string_class = define_class("NSString", object, {{"UTF8String", imp(utf8_string)}});
  add_class_method(g_string_class, "stringWithUTF8String:", imp(string_with_utf8));
  add_class_method(g_string_class, "stringWithCString:encoding:", imp(string_with_c_string));
  g_array_class = define_class("NSArray", object, {
      {"count", imp(array_count)},
      {"objectAtIndex:", imp(array_object_at)},
  });
  g_data_class = define_class("OS_dispatch_data", object);
  return object;
}

}  // namespace sx_standin

using namespace sx_standin;

extern "C" dispatch_data_t dispatch_data_create(const void* buffer, size_t size, dispatch_queue_t queue,
                                                dispatch_block_t destructor) {
  // Only the default destructor is supported: the bytes are copied.
  if (destructor != nullptr) fail("dispatch_data_create with a custom destructor");
  // Called for its effect, since track below needs g_data_class to be set.
  class_named("NSObject");  // classes defined
  auto* data = new DispatchData;
  data->bytes.assign(static_cast<const uint8_t*>(buffer), static_cast<const uint8_t*>(buffer) + size);
  track(data, g_data_class);
  return reinterpret_cast<dispatch_data_t>(static_cast<objc_object*>(data));
}

extern "C" void dispatch_release(dispatch_object_t object) { release(reinterpret_cast<id>(object)); }

extern "C" dispatch_queue_t dispatch_get_main_queue(void) {
  // Never released: not counted among the live objects.
  static MainQueue* queue = [] {
    auto* q = new MainQueue;
    // Setting isa by hand instead of calling track is what keeps the queue out of the count.
    q->isa = class_named("NSObject");
    return q;
  }();
  return reinterpret_cast<dispatch_queue_t>(static_cast<objc_object*>(queue));
}
