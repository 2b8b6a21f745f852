// The stand-in message-sending runtime that the Metal back end runs against
// on Linux: selectors, classes with method tables, reference counting with
// autorelease pools, and a checker for the frameworks' rules.
//
// Objects are C++ objects deriving from objc_object. A released object's
// memory stays (a zombie) until collect_zombies(), so any message to it,
// and any over-release, is caught and aborts with a message.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <unordered_map>
#include <vector>

#include "dru/metal/metal_platform.h"

using sx_objc_imp = void (*)(void);

struct objc_object {
  objc_class* isa = nullptr;
  int64_t references = 1;
  bool zombie = false;
  virtual ~objc_object() = default;
  // Releases what the object owns, when its last reference goes.
  virtual void dealloc() {}
};

struct objc_class : objc_object {
  std::string class_name;
  objc_class* superclass = nullptr;
  std::unordered_map<SEL, sx_objc_imp> methods;
};

// The runtime's lookup, called by the objc_msgSend trampoline.
extern "C" sx_objc_imp sx_objc_lookup(id receiver, SEL selector);

namespace sx_standin {

// Prints "stand-in: <text>" and aborts: a rule of the frameworks was broken.
[[noreturn]] void fail(const char* format, ...);

struct Method {
  const char* selector;
  sx_objc_imp imp;
};

// A new class (with its metaclass) below `superclass` (NULL: a root),
// answering `methods`.
Class define_class(const char* name, Class superclass, std::initializer_list<Method> methods = {});
void add_method(Class cls, const char* selector, sx_objc_imp imp);
void add_class_method(Class cls, const char* selector, sx_objc_imp imp);

template <typename F>
sx_objc_imp imp(F f) {
  return reinterpret_cast<sx_objc_imp>(f);
}

// Registers a new object (reference count 1) of `cls`; returns it.
void track(objc_object* object, Class cls);

template <typename T>
T* adopt(T* object, Class cls) {
  track(object, cls);
  return object;
}

// Reference counting as the root class's messages do it. Autorelease needs
// an open pool (on macOS an object autoreleased without one leaks).
id retain(id object);
void release(id object);
id autorelease(id object);

// The object as a T, or a failure naming the expected class.
template <typename T>
T* as(id object, const char* what) {
  T* typed = dynamic_cast<T*>(object);
  if (typed == nullptr) fail("%s expected", what);
  return typed;
}

// Live objects (made and not yet deallocated) and their class names.
int64_t live_objects();
std::vector<std::string> live_object_classes();
// Frees the memory of deallocated objects. Call when no pointer to them is
// left (for example at the end of a test).
void collect_zombies();

// The classes of the Foundation and Metal pieces (defined on first use).
// The root class.
Class define_foundation_classes();
void define_metal_classes(Class root);
Class class_named(const char* name);

}  // namespace sx_standin
