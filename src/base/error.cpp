#include "base/error.h"

#include <pthread.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <atomic>
#include <type_traits>

#include "base/memory.h"

#define SX_ERROR_ENTRY(name, code, format) const sx_error_t name = {code, format};
#include "base/error_catalogue.inc"
#undef SX_ERROR_ENTRY

namespace {

struct sx_error_entry_t {
  const char* site;
  int32_t line;
  char text[SX_ERROR_MESSAGE_SIZE];
};

// Who holds slot i: written when the slot is claimed or released (under
// the lock) and read without the lock by lookups. Thread ids are compared
// only with pthread_equal (a pthread_t may be a structure), so a free slot
// is told by `claimed`, not by a null id. The owners lie together, apart
// from the stacks, so that a lookup reads a few cache lines rather than a
// page of every slot.
struct sx_error_owner_t {
  std::atomic<pthread_t> thread{};
  std::atomic<bool> claimed{false};
};

// One thread's stack, only touched by the owning thread.
struct sx_error_stack_t {
  uint8_t reset = 0;
  int32_t count = 0;
  sx_error_entry_t entries[SX_ERROR_STACK_DEPTH] = {};
  char scratch[SX_ERROR_SCRATCH_SIZE] = {};
};

// Every member starts as zero bytes, so both tables are constant-initialised
// (left in untouched zero pages until a slot is used) rather than written by
// a static constructor in every process that loads the library.
constinit sx_error_owner_t g_owners[SX_ERROR_STACK_SLOTS];
constinit sx_error_stack_t g_slots[SX_ERROR_STACK_SLOTS];
pthread_mutex_t g_mutex = PTHREAD_MUTEX_INITIALIZER;
char** g_pool = nullptr;
bool g_release_registered = false;
std::atomic<uint8_t> g_log_enabled{1};

sx_error_stack_t* find_slot(pthread_t self) {
  for (int i = 0; i < SX_ERROR_STACK_SLOTS; ++i) {
    if (g_owners[i].claimed.load(std::memory_order_acquire) &&
        pthread_equal(g_owners[i].thread.load(std::memory_order_relaxed), self)) {
      return &g_slots[i];
    }
  }
  return nullptr;
}

void clear_slot(sx_error_stack_t* slot) {
  slot->reset = 0;
  slot->count = 0;
  memset(slot->entries, 0, sizeof slot->entries);
  memset(slot->scratch, 0, sizeof slot->scratch);
}

// Gives the slot back; caller holds the lock.
void release_slot_locked(sx_error_stack_t* slot) {
  clear_slot(slot);
  g_owners[slot - g_slots].claimed.store(false, std::memory_order_release);
}

// Releases the thread's slot when the thread ends, so that servers whose
// threads come and go never run out of the 128 slots. The thread is bound
// to it through a POSIX thread key, not a thread_local object with a
// destructor: glibc registers such a destructor at the object's first use
// in a thread and aborts the process when that finds no memory, where a
// key reports its failures. A thread that cannot be bound (no key left,
// no memory for the key's value) keeps its slot until it hands its
// messages out, as every slot is kept.
pthread_key_t g_slot_key;
bool g_slot_key_made = false;
pthread_once_t g_slot_key_once = PTHREAD_ONCE_INIT;

void release_at_thread_end(void*) {
  pthread_mutex_lock(&g_mutex);
  sx_error_stack_t* slot = find_slot(pthread_self());
  if (slot != nullptr) release_slot_locked(slot);
  pthread_mutex_unlock(&g_mutex);
}

void make_slot_key() { g_slot_key_made = pthread_key_create(&g_slot_key, release_at_thread_end) == 0; }

// The key goes with the library, so that no thread ending later calls into
// code that is gone.
__attribute__((destructor)) void delete_slot_key() {
  if (g_slot_key_made) pthread_key_delete(g_slot_key);
  g_slot_key_made = false;
}

void release_slot_at_thread_end() {
  pthread_once(&g_slot_key_once, make_slot_key);
  // Any value but null calls release_at_thread_end when the thread ends.
  if (g_slot_key_made) (void)pthread_setspecific(g_slot_key, &g_slot_key);
}

// Allocates the 8-buffer hand-out pool; NULL when memory runs out. Caller
// holds the lock.
char** pool_alloc_locked() {
  char** pool = static_cast<char**>(malloc(SX_ERROR_STACK_DEPTH * sizeof(char*)));
  if (pool == nullptr) return nullptr;
  for (int i = 0; i < SX_ERROR_STACK_DEPTH; ++i) {
    pool[i] = static_cast<char*>(calloc(SX_ERROR_MESSAGE_SIZE, 1));
    if (pool[i] == nullptr) {
      for (int j = 0; j < i; ++j) free(pool[j]);
      free(pool);
      return nullptr;
    }
  }
  if (!g_release_registered) {
    g_release_registered = true;
    atexit(sx_error_messages_release);
  }
  return pool;
}

}  // namespace

extern "C" {

const char* sx_status_to_string(sx_status_t status) {
  static const char* const kNames[] = {"SUCCESS",          "OUT_OF_MEMORY", "IO_ERROR",
                                       "INVALID_ARGUMENT", "STOP_ITERATION", "KEY_ERROR",
                                       "INVALID_STATE",    "RUNTIME_ERROR"};
  static_assert(sizeof kNames / sizeof kNames[0] == SX_STATUS_RUNTIME_ERROR + 1,
                "one name per status");
  // A C caller may pass any int. In C++ only 0 to 7 are values of the
  // enumeration, and reading another as one is undefined: the argument's
  // bytes are read as the enumeration's underlying integer type instead.
  std::underlying_type_t<sx_status_t> value;
  static_assert(sizeof value == sizeof status, "the enumeration is its underlying type");
  memcpy(&value, &status, sizeof value);
  const int64_t number = value;  // the underlying type may be signed or not
  if (number < 0 || number > SX_STATUS_RUNTIME_ERROR) return nullptr;
  return kNames[number];
}

void sx_error_stack_begin_call(void) {
  pthread_mutex_lock(&g_mutex);
  if (g_pool == nullptr) g_pool = pool_alloc_locked();
  pthread_mutex_unlock(&g_mutex);
  sx_error_stack_t* slot = find_slot(pthread_self());
  if (slot != nullptr) slot->reset = 1;
}

}  // extern "C"

namespace {
thread_local uint32_t t_pushes = 0;  // messages this thread tried to record
}  // namespace

extern "C" {

uint32_t sx_error_pushes(void) { return t_pushes; }

void sx_error_push_va(const char* site, int32_t line, const sx_error_t* entry, va_list args) {
  if (entry == nullptr) return;
  t_pushes += 1;
  const pthread_t self = pthread_self();
  sx_error_stack_t* slot = find_slot(self);
  if (slot == nullptr) {
    pthread_mutex_lock(&g_mutex);
    for (int i = 0; i < SX_ERROR_STACK_SLOTS; ++i) {
      if (!g_owners[i].claimed.load(std::memory_order_relaxed)) {
        clear_slot(&g_slots[i]);
        g_owners[i].thread.store(self, std::memory_order_relaxed);
        g_owners[i].claimed.store(true, std::memory_order_release);
        slot = &g_slots[i];
        break;
      }
    }
    pthread_mutex_unlock(&g_mutex);
    if (slot == nullptr) return;  // all slots taken: the message is dropped
    release_slot_at_thread_end();
  }
  if (slot->reset) clear_slot(slot);
  if (slot->count >= SX_ERROR_STACK_DEPTH) return;  // a ninth message is lost

  sx_error_entry_t* out = &slot->entries[slot->count];
  out->site = site;
  out->line = line;
  const unsigned code = static_cast<unsigned>(entry->code);
  if (entry->format != nullptr) {
    vsnprintf(slot->scratch, sizeof slot->scratch, entry->format, args);
    snprintf(out->text, sizeof out->text, "%s %08X: %s", SX_ERROR_BUILD_TAG, code, slot->scratch);
    memset(slot->scratch, 0, sizeof slot->scratch);
  } else {
    snprintf(out->text, sizeof out->text, "%s %08X: Sorvantix Error.", SX_ERROR_BUILD_TAG, code);
  }
  slot->count += 1;
}

void sx_error_push(const char* site, int32_t line, const sx_error_t* entry, ...) {
  va_list args;
  va_start(args, entry);
  sx_error_push_va("", 0, entry, args);
  va_end(args);
}

void sx_error_push_at(const char* site, int32_t line, const sx_error_t* entry, ...) {
  va_list args;
  va_start(args, entry);
  sx_error_push_va(site, line, entry, args);
  va_end(args);
}

sx_status_t sx_get_error_stack(char*** message_stack, int32_t* depth) {
  sx_clear_outputs(message_stack, depth);
  if (message_stack == nullptr || depth == nullptr) return SX_STATUS_INVALID_ARGUMENT;

  sx_error_stack_t* slot = find_slot(pthread_self());
  if (slot == nullptr) return SX_STATUS_INVALID_STATE;

  pthread_mutex_lock(&g_mutex);
  if (g_pool == nullptr) {
    pthread_mutex_unlock(&g_mutex);
    return SX_STATUS_INVALID_STATE;
  }
  char** pool = g_pool;
  for (int i = 0; i < SX_ERROR_STACK_DEPTH; ++i) memset(pool[i], 0, SX_ERROR_MESSAGE_SIZE);
  for (int i = 0; i < slot->count; ++i) {
    memcpy(pool[i], slot->entries[i].text, SX_ERROR_MESSAGE_SIZE);
    pool[i][SX_ERROR_MESSAGE_SIZE - 1] = '\0';
  }
  *depth = slot->count;
  *message_stack = pool;
  release_slot_locked(slot);
  g_pool = pool_alloc_locked();
  const bool replaced = g_pool != nullptr;
  pthread_mutex_unlock(&g_mutex);
  return replaced ? SX_STATUS_SUCCESS : SX_STATUS_OUT_OF_MEMORY;
}

void sx_error_messages_free(char** messages) {
  for (int i = 0; i < SX_ERROR_STACK_DEPTH; ++i) free(messages[i]);
  free(messages);
}

void sx_free_error_stack(char** message_stack) {
  if (message_stack == nullptr) return;
  sx_error_messages_free(message_stack);
}

void sx_error_messages_release(void) {
  pthread_mutex_lock(&g_mutex);
  if (g_pool != nullptr) {
    sx_error_messages_free(g_pool);
    g_pool = nullptr;
  }
  pthread_mutex_unlock(&g_mutex);
}

int32_t sx_error_stack_slots_in_use(void) {
  int32_t used = 0;
  for (auto& owner : g_owners) {
    if (owner.claimed.load(std::memory_order_acquire)) ++used;
  }
  return used;
}

void sx_free(void* memory) { free(memory); }

void sx_log_enable(void) { g_log_enabled.store(1); }
void sx_log_disable(void) { g_log_enabled.store(0); }
int sx_log_enabled(void) { return g_log_enabled.load(); }

void sx_log_message(int32_t unused, const char* text) {
  if (!g_log_enabled.load() || text == nullptr) return;
  printf("\033[31m[ERROR] %s\033[0m\n", text);
}

char* sx_vformat_alloc(const char* format, va_list args) {
  va_list measure;
  va_copy(measure, args);
  const int length = vsnprintf(nullptr, 0, format, measure);
  va_end(measure);
  if (length < 0) return nullptr;
  char* text = static_cast<char*>(sx_vesk_malloc(static_cast<size_t>(length) + 1));
  if (text == nullptr) return nullptr;
  vsnprintf(text, static_cast<size_t>(length) + 1, format, args);
  return text;
}

char* sx_format_alloc(const char* format, ...) {
  va_list args;
  va_start(args, format);
  char* text = sx_vformat_alloc(format, args);
  va_end(args);
  return text;
}

}  // extern "C"
