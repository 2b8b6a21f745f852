// The stand-in runtime: the x86-64 objc_msgSend trampoline, selector
// interning, classes, reference counting, autorelease pools and zombies.
#include "standin/runtime.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <unordered_set>

#if !defined(__x86_64__)
#error "the stand-in message sender is written for x86-64"
#endif

// objc_msgSend(receiver, selector, ...): saves every argument register
// (rdi to r9, rax with the vector-register count, xmm0 to xmm7), looks the
// method up, restores them and jumps to the method, which then sees the
// caller's exact arguments, in registers and on the stack. A nil receiver
// returns zero in rax, rdx, xmm0 and xmm1.
asm(R"(
  .text
  .globl objc_msgSend
  .type objc_msgSend, @function
objc_msgSend:
  .cfi_startproc
  testq %rdi, %rdi
  jz 1f
  pushq %rbp
  .cfi_def_cfa_offset 16
  .cfi_offset %rbp, -16
  movq %rsp, %rbp
  .cfi_def_cfa_register %rbp
  subq $192, %rsp
  movq %rdi, 0(%rsp)
  movq %rsi, 8(%rsp)
  movq %rdx, 16(%rsp)
  movq %rcx, 24(%rsp)
  movq %r8, 32(%rsp)
  movq %r9, 40(%rsp)
  movq %rax, 48(%rsp)
  movdqu %xmm0, 64(%rsp)
  movdqu %xmm1, 80(%rsp)
  movdqu %xmm2, 96(%rsp)
  movdqu %xmm3, 112(%rsp)
  movdqu %xmm4, 128(%rsp)
  movdqu %xmm5, 144(%rsp)
  movdqu %xmm6, 160(%rsp)
  movdqu %xmm7, 176(%rsp)
  call sx_objc_lookup@PLT
  movq %rax, %r11
  movdqu 64(%rsp), %xmm0
  movdqu 80(%rsp), %xmm1
  movdqu 96(%rsp), %xmm2
  movdqu 112(%rsp), %xmm3
  movdqu 128(%rsp), %xmm4
  movdqu 144(%rsp), %xmm5
  movdqu 160(%rsp), %xmm6
  movdqu 176(%rsp), %xmm7
  movq 0(%rsp), %rdi
  movq 8(%rsp), %rsi
  movq 16(%rsp), %rdx
  movq 24(%rsp), %rcx
  movq 32(%rsp), %r8
  movq 40(%rsp), %r9
  movq 48(%rsp), %rax
  movq %rbp, %rsp
  popq %rbp
  .cfi_def_cfa %rsp, 8
  jmp *%r11
1:
  xorl %eax, %eax
  xorl %edx, %edx
  pxor %xmm0, %xmm0
  pxor %xmm1, %xmm1
  ret
  .cfi_endproc
  .size objc_msgSend, .-objc_msgSend
)");

// Interned by sel_registerName, one per distinct name, so method tables can be keyed by the
// pointer instead of the text.
struct objc_selector {
  std::string name;
};

namespace sx_standin {
namespace {

// The mutex guards the maps and lists here, not reference counts or method tables. A tracked
// object is in live until its last release moves it to zombies; classes are never tracked, so they
// do not count as live.
struct Runtime {
  std::mutex mutex;
  std::unordered_map<std::string, std::unique_ptr<objc_selector>> selectors;
  std::unordered_map<std::string, objc_class*> classes;
  std::unordered_set<objc_object*> live;
  std::vector<objc_object*> zombies;
};

// Never destroyed, because ExitReport's destructor still locks the mutex and reads live while the
// process shuts down.
Runtime& runtime() {
  static Runtime* r = new Runtime;  // lives to the end of the process
  return *r;
}

// Defines every class once, before the first lookup by name.
void ensure_classes() {
  static const bool done = [] {
    define_metal_classes(define_foundation_classes());
    return true;
  }();
  (void)done;
}

// One stack serves all nested pools of a thread; a pool is only the position at which its objects
// begin.
thread_local std::vector<objc_object*> t_pool;  // autoreleased objects, oldest first
// Counted separately, since an open pool that holds nothing looks the same in t_pool as no pool.
thread_local size_t t_pools_open = 0;

// Reports what is still alive when the process ends.
struct ExitReport {
  ~ExitReport() {
    const std::vector<std::string> names = live_object_classes();
    if (!names.empty()) {
      fprintf(stderr, "stand-in: %zu objects still alive at exit:", names.size());
      for (const std::string& n : names) fprintf(stderr, " %s", n.c_str());
      fprintf(stderr, "\n");
    }
  }
} g_exit_report;

// The nearest class wins, so a subclass's method overrides an inherited one. For a message to a
// class, the walk starts at its metaclass and follows the metaclasses' own superclass chain.
sx_objc_imp find(objc_class* cls, SEL selector) {
  for (; cls != nullptr; cls = cls->superclass) {
    auto it = cls->methods.find(selector);
    if (it != cls->methods.end()) return it->second;
  }
  return nullptr;
}

// These let retain, release and autorelease sent as messages go through the same checks as direct
// calls.
id root_retain(id self, SEL) { return retain(self); }
void root_release(id self, SEL) { release(self); }
id root_autorelease(id self, SEL) { return autorelease(self); }

}  // namespace

void fail(const char* format, ...) {
  va_list args;
  va_start(args, format);
  fprintf(stderr, "stand-in: ");
  vfprintf(stderr, format, args);
  fprintf(stderr, "\n");
  va_end(args);
  abort();
}

Class define_class(const char* name, Class superclass, std::initializer_list<Method> methods) {
  auto* meta = new objc_class;
  meta->class_name = std::string(name) + " (class)";
  // Linking the metaclasses in parallel makes class methods inheritable. A root's metaclass has no
  // superclass, so class messages never fall through to the root's instance methods.
  meta->superclass = superclass != nullptr ? superclass->isa : nullptr;
  auto* cls = new objc_class;
  cls->class_name = name;
  cls->superclass = superclass;
  cls->isa = meta;
  if (superclass == nullptr) {
    add_method(cls, "retain", imp(root_retain));
    add_method(cls, "release", imp(root_release));
    add_method(cls, "autorelease", imp(root_autorelease));
  }
  // Added after the root's three defaults, so an entry with the same selector replaces the
  // default. The lock is taken only afterwards because add_method reaches sel_registerName, which
  // locks the same non-recursive mutex.
  for (const Method& m : methods) add_method(cls, m.selector, m.imp);
  std::lock_guard<std::mutex> lock(runtime().mutex);
  runtime().classes[name] = cls;
  return cls;
}

void add_method(Class cls, const char* selector, sx_objc_imp method) { cls->methods[sel_registerName(selector)] = method; }

void add_class_method(Class cls, const char* selector, sx_objc_imp method) {
  cls->isa->methods[sel_registerName(selector)] = method;
}

Class class_named(const char* name) {
  // Must come before the lock: defining the classes takes the runtime mutex itself.
  ensure_classes();
  std::lock_guard<std::mutex> lock(runtime().mutex);
  auto it = runtime().classes.find(name);
  return it == runtime().classes.end() ? nullptr : it->second;
}

// The single reference belongs to the caller, who must release or autorelease it.
void track(objc_object* object, Class cls) {
  object->isa = cls;
  object->references = 1;
  std::lock_guard<std::mutex> lock(runtime().mutex);
  runtime().live.insert(object);
}

id retain(id object) {
  if (object == nullptr) return nullptr;
  if (object->zombie) fail("retain of a deallocated %s", object->isa->class_name.c_str());
  object->references += 1;
  return object;
}

void release(id object) {
  if (object == nullptr) return;
  if (object->zombie) fail("over-release: release of a deallocated %s", object->isa->class_name.c_str());
  // A new object has count 1; after one retain it is 2, so the first release stops here at 1 and
  // the second goes on to deallocate.
  if (--object->references > 0) return;
  {
    // The lock ends before dealloc, which releases owned objects and so can re-enter this function
    // and lock again.
    std::lock_guard<std::mutex> lock(runtime().mutex);
    runtime().live.erase(object);
    runtime().zombies.push_back(object);
  }
  // Set before dealloc runs, so a retain, release or message that reaches the object during its
  // own teardown is caught.
  object->zombie = true;
  object->dealloc();
}

// Takes no extra reference: the pool takes over the caller's, and objc_autoreleasePoolPop gives it
// up.
id autorelease(id object) {
  if (object == nullptr) return nullptr;
  if (object->zombie) fail("autorelease of a deallocated %s", object->isa->class_name.c_str());
  if (t_pools_open == 0) fail("%s autoreleased with no pool in place", object->isa->class_name.c_str());
  t_pool.push_back(object);
  return object;
}

int64_t live_objects() {
  std::lock_guard<std::mutex> lock(runtime().mutex);
  return static_cast<int64_t>(runtime().live.size());
}

std::vector<std::string> live_object_classes() {
  std::lock_guard<std::mutex> lock(runtime().mutex);
  std::vector<std::string> names;
  for (objc_object* o : runtime().live) names.push_back(o->isa->class_name);
  return names;
}

void collect_zombies() {
  std::vector<objc_object*> zombies;
  {
    std::lock_guard<std::mutex> lock(runtime().mutex);
    // Taking the list first lets the deletes run without the mutex held.
    zombies.swap(runtime().zombies);
  }
  for (objc_object* z : zombies) delete z;
}

}  // namespace sx_standin

using namespace sx_standin;

// The trampoline answers nil receivers before calling this, so receiver is not null here. A class
// object works as a receiver too, since its isa is its metaclass.
extern "C" sx_objc_imp sx_objc_lookup(id receiver, SEL selector) {
  if (receiver->zombie) {
    if (selector->name == "release") fail("over-release: release of a deallocated %s", receiver->isa->class_name.c_str());
    fail("message %s sent to a deallocated %s", selector->name.c_str(), receiver->isa->class_name.c_str());
  }
  sx_objc_imp method = find(receiver->isa, selector);
  if (method == nullptr) {
    fail("unrecognised selector %s sent to %s", selector->name.c_str(), receiver->isa->class_name.c_str());
  }
  return method;
}

extern "C" SEL sel_registerName(const char* name) {
  Runtime& r = runtime();
  std::lock_guard<std::mutex> lock(r.mutex);
  // The map holds pointers, so a rehash does not move the selectors, and none is erased: a
  // returned SEL stays valid for the life of the process.
  std::unique_ptr<objc_selector>& slot = r.selectors[name];
  if (slot == nullptr) slot.reset(new objc_selector{name});
  return slot.get();
}

extern "C" Class objc_getClass(const char* name) { return class_named(name); }

extern "C" void* objc_autoreleasePoolPush(void) {
  t_pools_open += 1;
  // The token is the stack size plus one, so a pool opened on an empty stack gives 1, not null.
  // With three objects pending it is 4, and the pop releases back down to three.
  return reinterpret_cast<void*>(t_pool.size() + 1);
}

extern "C" void objc_autoreleasePoolPop(void* pool) {
  const size_t mark = reinterpret_cast<size_t>(pool);
  if (t_pools_open == 0 || mark == 0 || mark - 1 > t_pool.size()) fail("pop of an autorelease pool that is not open");
  t_pools_open -= 1;
  // The size is read again each round because a release can run a dealloc that autoreleases more
  // objects. Each object leaves the stack before its release, so such additions cannot disturb it.
  while (t_pool.size() > mark - 1) {
    objc_object* last = t_pool.back();
    t_pool.pop_back();
    release(last);
  }
}
