/* Everything the Metal back end uses of the platform: the message-sending
 * runtime, Foundation (NSString, NSArray), libdispatch (data objects, the
 * main queue) and Metal's two C entry points.
 *
 * The back end is plain C++: it sends Objective-C messages through
 * objc_msgSend cast to the exact type of each call shape (sx_objc_send).
 * On macOS this header includes the system's C headers; elsewhere it
 * declares the same functions, which the test build's stand-in runtime
 * provides. The numeric constants the back end relies on are written out
 * here; they are the frameworks' documented values. */
#ifndef SX_DRU_METAL_METAL_PLATFORM_H
#define SX_DRU_METAL_METAL_PLATFORM_H

#include <stddef.h>
#include <stdint.h>

#if defined(__APPLE__)

#include <dispatch/dispatch.h>
#include <objc/message.h>
#include <objc/runtime.h>

#else

extern "C" {
typedef struct objc_object* id;
typedef struct objc_selector* SEL;
typedef struct objc_class* Class;

/* Sends a message: cast to the call's exact function type before calling. */
void objc_msgSend(void);
SEL sel_registerName(const char* name);
Class objc_getClass(const char* name);

typedef struct sx_dispatch_object_s* dispatch_object_t;
typedef dispatch_object_t dispatch_queue_t;
typedef dispatch_object_t dispatch_data_t;
typedef void* dispatch_block_t;
dispatch_data_t dispatch_data_create(const void* buffer, size_t size, dispatch_queue_t queue,
                                     dispatch_block_t destructor);
void dispatch_release(dispatch_object_t object);
dispatch_queue_t dispatch_get_main_queue(void);
}

#endif

extern "C" {
/* Not in the public C headers on macOS, but exported by the runtime. */
void* objc_autoreleasePoolPush(void);
void objc_autoreleasePoolPop(void* pool);
/* Metal's C entry points: the system default device (owned, or nil) and
 * an NSArray of every device (owned). */
id MTLCreateSystemDefaultDevice(void);
id MTLCopyAllDevices(void);
}

/* The main queue. On macOS dispatch_get_main_queue is a macro over a global
 * object, so the back end reaches it through this adaptor only. */
static inline dispatch_queue_t sx_dru_metal_main_queue(void) { return dispatch_get_main_queue(); }

/* Foundation's unsigned integer (64 bits on x86-64). */
typedef unsigned long sx_ns_uinteger_t;

/* MTLSize and NSRange, passed by value. */
typedef struct sx_mtl_size_t {
  sx_ns_uinteger_t width, height, depth;
} sx_mtl_size_t;
typedef struct sx_ns_range_t {
  sx_ns_uinteger_t location, length;
} sx_ns_range_t;

enum : sx_ns_uinteger_t {
  SX_MTL_RESOURCE_STORAGE_SHARED = 0, /* MTLResourceStorageModeShared: CPU and GPU see one memory */
  SX_NS_ASCII_STRING_ENCODING = 1,    /* NSASCIIStringEncoding */
  SX_MTL_SET_BYTES_LIMIT = 4096       /* largest setBytes:length:atIndex: payload */
};

/* MTLCommandBufferStatus. */
enum : sx_ns_uinteger_t {
  SX_MTL_COMMAND_BUFFER_NOT_ENQUEUED = 0,
  SX_MTL_COMMAND_BUFFER_ENQUEUED = 1,
  SX_MTL_COMMAND_BUFFER_COMMITTED = 2,
  SX_MTL_COMMAND_BUFFER_SCHEDULED = 3,
  SX_MTL_COMMAND_BUFFER_COMPLETED = 4,
  SX_MTL_COMMAND_BUFFER_ERROR = 5
};

/* One message send, typed as the call shape: sx_objc_send<R, A...>(receiver,
 * selector, args) calls objc_msgSend as R (*)(id, SEL, A...). Always give
 * every argument type explicitly, so that each argument is converted to
 * the width the method expects. No call shape of this back end returns a
 * struct. A nil receiver returns zero. */
template <typename R, typename... A>
inline R sx_objc_send(id receiver, SEL selector, A... args) {
  using Fn = R (*)(id, SEL, A...);
  return reinterpret_cast<Fn>(reinterpret_cast<void*>(&objc_msgSend))(receiver, selector, args...);
}

#endif /* SX_DRU_METAL_METAL_PLATFORM_H */
