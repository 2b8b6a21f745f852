// The stand-in's Metal emulation.
#include "standin/metal.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <functional>
#include <map>
#include <random>
#include <set>

#include "standin/foundation.h"
#include "standin/library_image.h"
#include "standin/metal_kernel.h"

namespace sx_standin {
namespace {

// Emulates Metal objects on the CPU: encoders turn dispatches and blits into closures stored on
// their command buffer, commit queues that buffer, and waitUntilCompleted runs the queue from the
// front. No command executes before a wait. Encoding checks preconditions and writes to the shared
// log, and the shared config can make creation or execution fail. This constant sizes an encoder's
// three per-slot tables, so valid argument indexes run from 0 to 30.
constexpr sx_ns_uinteger_t kArgumentSlots = 31;

struct State {
  MetalConfig config;
  MetalLog log;
  std::map<std::string, Kernel> kernels;
};

// Built on first use, so register_kernel also works from static initializers in other source
// files, whatever order they run in.
State& state() {
  static State s;
  return s;
}

Class g_device, g_queue, g_library, g_function, g_pipeline, g_buffer, g_command_buffer, g_compute, g_blit;

struct Device : objc_object {
  id name = nullptr;  // NSString, owned
  void dealloc() override { release(name); }
};

struct Buffer : objc_object {
  uint8_t* data = nullptr;
  sx_ns_uinteger_t length = 0;
  void dealloc() override { free(data); }
};

struct Function : objc_object {
  std::string name;
};

struct Pipeline : objc_object {
  std::string function_name;
  // A copy taken when the pipeline is made; registering the name again or calling reset_metal does
  // not change it.
  Kernel kernel;
};

struct Library : objc_object {
  std::set<std::string> names;
};

struct CommandBuffer;

struct Queue : objc_object {
  std::deque<CommandBuffer*> pending;  // committed, not yet run (owned)
  void dealloc() override;
};

struct Encoder;

struct CommandBuffer : objc_object {
  Queue* queue = nullptr;  // cleared when the queue goes
  id label = nullptr;      // NSString, owned
  std::vector<std::function<void()>> commands;
  std::vector<id> resources;  // retained by the encoded commands
  // Not owned. The encoder retains the command buffer, so a reference in this direction as well
  // would form a cycle.
  Encoder* open_encoder = nullptr;
  sx_ns_uinteger_t status = SX_MTL_COMMAND_BUFFER_NOT_ENQUEUED;
  void dealloc() override {
    release(label);
    for (id r : resources) release(r);
    resources.clear();
    commands.clear();
  }
  void run() {
    MetalLog& log = state().log;
    // Failed executions are counted too.
    log.executed += 1;
    // A countdown shared by all command buffers: with a value of 2, the next two to run end in the
    // error status with their commands skipped, and the third runs normally.
    if (state().config.failing_executions > 0) {
      state().config.failing_executions -= 1;
      status = SX_MTL_COMMAND_BUFFER_ERROR;
      return;
    }
    for (auto& c : commands) c();
    status = SX_MTL_COMMAND_BUFFER_COMPLETED;
  }
};

// Committed buffers that have not run are dropped, not executed. The back pointer is cleared first
// because a caller may still hold the buffer, and command_buffer_wait tests it for null.
void Queue::dealloc() {
  for (CommandBuffer* b : pending) {
    b->queue = nullptr;
    release(b);
  }
  pending.clear();
}

struct Encoder : objc_object {
  CommandBuffer* buffer = nullptr;  // owned
  bool ended = false;
  Pipeline* pipeline = nullptr;
  // The three tables are parallel, indexed by argument slot. A non-null entry in bound marks a
  // buffer argument, whose data pointer is worked out from bound and offsets when the command
  // runs.
  std::vector<KernelArgument> arguments = std::vector<KernelArgument>(kArgumentSlots);
  std::vector<Buffer*> bound = std::vector<Buffer*>(kArgumentSlots, nullptr);
  std::vector<sx_ns_uinteger_t> offsets = std::vector<sx_ns_uinteger_t>(kArgumentSlots, 0);
  void dealloc() override {
    if (!ended) fail("an encoder was released before endEncoding");
    release(buffer);
  }
  void check_open(const char* what) const {
    if (ended) fail("%s on an ended encoder", what);
  }
};

// ---- Devices -------------------------------------------------------------

id make_device(const std::string& name) {
  auto* d = new Device;
  track(d, g_device);
  d->name = make_string(name);
  return d;
}

// The extra retain, balanced by the autorelease, keeps the name usable even if the device is
// released before the pool drains.
id device_name(id self, SEL) { return autorelease(retain(as<Device>(self, "MTLDevice")->name)); }

id device_new_queue(id self, SEL) {
  if (state().config.queue_fails) return nullptr;
  auto* q = new Queue;
  track(q, g_queue);
  return q;
}

id device_new_library(id self, SEL, id data, id* error) {
  // Cleared and not filled in later, so the null result is what tells a caller that the library
  // was refused.
  if (error != nullptr) *error = nullptr;
  auto* bytes = as<DispatchData>(data, "dispatch data");
  std::vector<std::string> names;
  if (state().config.library_refused ||
      !parse_library_image(bytes->bytes.data(), bytes->bytes.size(), &names)) {
    return nullptr;
  }
  auto* l = new Library;
  track(l, g_library);
  l->names.insert(names.begin(), names.end());
  return l;
}

id device_new_pipeline(id self, SEL, id function, id* error) {
  if (error != nullptr) *error = nullptr;
  Function* f = as<Function>(function, "MTLFunction");
  auto it = state().kernels.find(f->name);
  // A function with no registered kernel still gets a pipeline, from a default Kernel;
  // encode_dispatch is where a kernel without a run function is refused.
  const Kernel kernel = it != state().kernels.end() ? it->second : Kernel{};
  if (kernel.pipeline_fails) return nullptr;
  auto* p = new Pipeline;
  track(p, g_pipeline);
  p->function_name = f->name;
  p->kernel = kernel;
  return p;
}

id device_new_buffer(id self, SEL, sx_ns_uinteger_t length, sx_ns_uinteger_t options) {
  if (options != SX_MTL_RESOURCE_STORAGE_SHARED) fail("the stand-in makes shared-storage buffers only");
  // Both cases return before anything is allocated, so there is nothing to undo.
  if (length == 0 || state().config.buffers_fail) return nullptr;  // Metal makes no empty buffers
  auto* b = new Buffer;
  b->data = static_cast<uint8_t*>(malloc(length));
  if (b->data == nullptr) fail("out of host memory");
  memset(b->data, 0xA5, length);  // stale-looking contents, as undefined memory
  b->length = length;
  track(b, g_buffer);
  return b;
}

// ---- Libraries and pipelines ----------------------------------------------

id library_new_function(id self, SEL, id name) {
  const std::string& text = string_text(name);
  if (as<Library>(self, "MTLLibrary")->names.count(text) == 0) return nullptr;
  // Lets a test hide a function that the library image does list.
  if (state().config.missing_functions.count(text) != 0) return nullptr;
  auto* f = new Function;
  track(f, g_function);
  f->name = text;
  return f;
}

sx_ns_uinteger_t pipeline_width(id self, SEL) { return as<Pipeline>(self, "pipeline state")->kernel.execution_width; }
sx_ns_uinteger_t pipeline_max_threads(id self, SEL) { return as<Pipeline>(self, "pipeline state")->kernel.max_threads; }

// ---- Buffers ----------------------------------------------------------------

void* buffer_contents(id self, SEL) { return as<Buffer>(self, "MTLBuffer")->data; }
sx_ns_uinteger_t buffer_length(id self, SEL) { return as<Buffer>(self, "MTLBuffer")->length; }

// ---- Queues and command buffers ---------------------------------------------

id queue_command_buffer(id self, SEL) {
  auto* b = new CommandBuffer;
  track(b, g_command_buffer);
  b->queue = as<Queue>(self, "MTLCommandQueue");
  // The caller gets no reference of its own; commit adds one for the queue.
  return autorelease(b);
}

void command_buffer_set_label(id self, SEL, id label) {
  auto* b = as<CommandBuffer>(self, "MTLCommandBuffer");
  // Retain before release: setting the label it already has could otherwise destroy the string in
  // between.
  retain(label);
  release(b->label);
  b->label = label;
}

id command_buffer_label(id self, SEL) { return as<CommandBuffer>(self, "MTLCommandBuffer")->label; }

// Shared by the compute and blit variants, which differ only in the class given. A command buffer
// takes one encoder at a time, and none once it is committed; encoder_end clears open_encoder to
// allow the next.
id make_encoder(id self, Class cls) {
  auto* b = as<CommandBuffer>(self, "MTLCommandBuffer");
  if (b->status != SX_MTL_COMMAND_BUFFER_NOT_ENQUEUED) fail("encoder requested from a committed command buffer");
  if (b->open_encoder != nullptr) fail("a second encoder while one is open on the command buffer");
  auto* e = new Encoder;
  track(e, cls);
  e->buffer = static_cast<CommandBuffer*>(retain(b));
  b->open_encoder = e;
  return autorelease(e);
}

id command_buffer_compute_encoder(id self, SEL) { return make_encoder(self, g_compute); }
id command_buffer_blit_encoder(id self, SEL) { return make_encoder(self, g_blit); }

void command_buffer_commit(id self, SEL) {
  auto* b = as<CommandBuffer>(self, "MTLCommandBuffer");
  if (b->open_encoder != nullptr) fail("commit with an encoder still open");
  if (b->status != SX_MTL_COMMAND_BUFFER_NOT_ENQUEUED) fail("a command buffer committed twice");
  if (b->queue == nullptr) fail("commit after the queue was released");
  b->status = SX_MTL_COMMAND_BUFFER_COMMITTED;
  // The queue's own reference, given up in command_buffer_wait after the run or in Queue::dealloc
  // if it never runs.
  b->queue->pending.push_back(static_cast<CommandBuffer*>(retain(b)));
  // The text is copied at commit, so a label set later does not reach the log; a buffer without a
  // label is logged as an empty string.
  state().log.committed_labels.push_back(b->label != nullptr ? string_text(b->label) : "");
}

// Runs the queue in commit order until this buffer has finished. With A, B and C committed,
// waiting on B runs A and B and leaves C pending. A buffer that has already completed or failed
// returns at once.
void command_buffer_wait(id self, SEL) {
  auto* b = as<CommandBuffer>(self, "MTLCommandBuffer");
  if (b->status == SX_MTL_COMMAND_BUFFER_NOT_ENQUEUED) fail("waitUntilCompleted on a buffer never committed");
  while (b->status == SX_MTL_COMMAND_BUFFER_COMMITTED) {
    if (b->queue == nullptr || b->queue->pending.empty()) fail("waiting for a buffer its queue dropped");
    CommandBuffer* next = b->queue->pending.front();
    b->queue->pending.pop_front();
    next->run();
    // This may be the very buffer being waited on, and the loop condition reads its status next,
    // so the caller must still hold a reference.
    release(next);
  }
}

// Stays at committed until a wait runs the buffer; polling the status does not move the work
// forward.
sx_ns_uinteger_t command_buffer_status(id self, SEL) { return as<CommandBuffer>(self, "MTLCommandBuffer")->status; }

// ---- Encoders ------------------------------------------------------------------

void encoder_end(id self, SEL) {
  auto* e = as<Encoder>(self, "encoder");
  e->check_open("endEncoding");
  e->ended = true;
  // Frees the command buffer for its next encoder or for commit, both of which refuse while this
  // pointer is set.
  if (e->buffer->open_encoder == e) e->buffer->open_encoder = nullptr;
}

void encoder_set_pipeline(id self, SEL, id pipeline) {
  auto* e = as<Encoder>(self, "compute encoder");
  e->check_open("setComputePipelineState:");
  e->pipeline = as<Pipeline>(pipeline, "pipeline state");
}

void check_index(sx_ns_uinteger_t index) {
  if (index >= kArgumentSlots) fail("argument index %lu beyond the table", index);
}

void encoder_set_bytes(id self, SEL, const void* bytes, sx_ns_uinteger_t length, sx_ns_uinteger_t index) {
  auto* e = as<Encoder>(self, "compute encoder");
  e->check_open("setBytes:length:atIndex:");
  check_index(index);
  if (length > SX_MTL_SET_BYTES_LIMIT) fail("setBytes: of %lu bytes, above the 4 KB limit", length);
  KernelArgument& a = e->arguments[index];
  a.is_buffer = false;
  // The bytes are copied, so the caller may reuse its storage straight away.
  a.bytes.assign(static_cast<const uint8_t*>(bytes), static_cast<const uint8_t*>(bytes) + length);
  // Drops any buffer bound here earlier; otherwise the dispatch would treat the slot as a buffer
  // and set its data pointer.
  e->bound[index] = nullptr;
}

void encoder_set_buffer(id self, SEL, id buffer, sx_ns_uinteger_t offset, sx_ns_uinteger_t index) {
  auto* e = as<Encoder>(self, "compute encoder");
  e->check_open("setBuffer:offset:atIndex:");
  check_index(index);
  auto* b = as<Buffer>(buffer, "MTLBuffer");
  // An offset equal to the length is accepted, since only larger ones are refused.
  if (offset > b->length) fail("buffer offset %lu beyond the buffer's %lu bytes", offset, b->length);
  e->arguments[index].is_buffer = true;
  e->arguments[index].bytes.clear();
  // Not retained at this point; encode_dispatch retains whatever is bound when it is called.
  e->bound[index] = b;
  e->offsets[index] = offset;
}

// Runs a dispatch: each threadgroup, in an order drawn from the emulator's
// seed, as one block of the GPU-thread emulator in SIMD groups of the
// pipeline's execution width. A grid dispatch leaves the edge threadgroups
// partial: they run with the threads that fall inside the grid.
void run_threadgroups(const Kernel& kernel, const std::vector<KernelArgument>& arguments, sx_mtl_size_t groups,
                      sx_mtl_size_t size, sx_mtl_size_t grid) {
  std::vector<uint64_t> order((size_t)(groups.width * groups.height * groups.depth));
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  static uint64_t dispatches = 0;
  // The counter gives successive dispatches different shuffles, while the same seed and the same
  // sequence of dispatches repeat them.
  std::mt19937_64 random(sx_gpu_emulator::seed() + ++dispatches);
  std::shuffle(order.begin(), order.end(), random);
  for (uint64_t index : order) {
    // Unpacks the flat index with x running fastest. For 4 x 3 x 2 groups, index 17 gives gx = 17
    // % 4 = 1, gy = 4 % 3 = 1 and gz = 4 / 3 = 1.
    const uint32_t gx = (uint32_t)(index % groups.width), gy = (uint32_t)(index / groups.width % groups.height),
                   gz = (uint32_t)(index / groups.width / groups.height);
    const uint32_t ox = gx * (uint32_t)size.width, oy = gy * (uint32_t)size.height, oz = gz * (uint32_t)size.depth;
    // Clips the group to the grid: with a grid width of 10 and a group width of 4, the third group
    // starts at 8 and gets min(4, 2) = 2 threads.
    const sx_gpu_emulator::Dim3 block = {(unsigned)std::min<sx_ns_uinteger_t>(size.width, grid.width - ox),
                                         (unsigned)std::min<sx_ns_uinteger_t>(size.height, grid.height - oy),
                                         (unsigned)std::min<sx_ns_uinteger_t>(size.depth, grid.depth - oz)};
    // A global, set before each group runs; it holds for one group at a time, which works because
    // the groups run one after another.
    sx_metal_kernel::g_threadgroup = {.group = {gx, gy, gz}, .origin = {ox, oy, oz},
                                      .groups = {(uint32_t)groups.width, (uint32_t)groups.height,
                                                 (uint32_t)groups.depth}};
    // Each call covers a single group, so the shuffled loop here decides the order of the groups.
    sx_gpu_emulator::run(
        {1, 1, 1}, block,
        [&]() {
          const sx_gpu_emulator::Dim3 t = sx_gpu_emulator::current.thread;
          ThreadPosition at = {};
          // The emulator's thread position is local to the block, so the origin is added: local x
          // 1 in a group starting at 8 is grid x 9.
          at.grid[0] = ox + t.x, at.grid[1] = oy + t.y, at.grid[2] = oz + t.z;
          at.group[0] = gx, at.group[1] = gy, at.group[2] = gz;
          at.local[0] = t.x, at.local[1] = t.y, at.local[2] = t.z;
          at.group_size[0] = block.x, at.group_size[1] = block.y, at.group_size[2] = block.z;
          kernel.run(arguments, at);
        },
        kernel.execution_width);
  }
}

// Checks the encoder's current state, appends a closure that will run the dispatch, and logs it.
// Both dispatch methods arrive here with groups, size and grid already worked out; threadgroups
// merely records which of them was called.
void encode_dispatch(Encoder* e, sx_mtl_size_t groups, sx_mtl_size_t size, sx_mtl_size_t grid, bool threadgroups) {
  e->check_open("dispatch");
  if (e->pipeline == nullptr) fail("dispatch without a pipeline state");
  // Copied so that the closure does not depend on the pipeline object still existing when it runs.
  const Kernel kernel = e->pipeline->kernel;
  if (kernel.run == nullptr) fail("no stand-in kernel for function %s", e->pipeline->function_name.c_str());
  if (size.width * size.height * size.depth > kernel.max_threads || size.width * size.height * size.depth == 0) {
    fail("threadgroup of %lu x %lu x %lu threads for a pipeline of at most %u", size.width, size.height, size.depth,
         kernel.max_threads);
  }
  // The alignment list may be shorter than the slot table, and a zero entry sets no requirement.
  // An offset of 20 against an alignment of 16 leaves 4 and is refused.
  for (size_t i = 0; i < kernel.alignments.size() && i < kArgumentSlots; ++i) {
    if (e->bound[i] != nullptr && kernel.alignments[i] != 0 && e->offsets[i] % kernel.alignments[i] != 0) {
      fail("buffer %zu bound at offset %lu, not aligned to %u bytes", i, e->offsets[i], kernel.alignments[i]);
    }
  }
  // Resolve the arguments when the command runs: buffers may change until then.
  std::vector<KernelArgument> arguments = e->arguments;
  // Snapshots, so that binding other buffers for a later dispatch on the same encoder leaves this
  // one unchanged.
  std::vector<Buffer*> bound = e->bound;
  std::vector<sx_ns_uinteger_t> offsets = e->offsets;
  for (Buffer* b : bound) {
    // Keeps the raw pointers captured below valid until the command buffer is deallocated. A
    // buffer bound in two slots is retained twice and released twice.
    if (b != nullptr) e->buffer->resources.push_back(retain(b));
  }
  // Declared mutable because the closure writes the data pointers into its own copy of the
  // arguments.
  e->buffer->commands.push_back([=]() mutable {
    for (size_t i = 0; i < bound.size(); ++i) {
      if (bound[i] != nullptr) arguments[i].data = bound[i]->data + offsets[i];
    }
    run_threadgroups(kernel, arguments, groups, size, grid);
  });
  // Counted at encoding, so a dispatch appears in the log even if its command buffer is never
  // committed or fails.
  state().log.dispatches += 1;
  DispatchRecord record;
  record.function = e->pipeline->function_name;
  record.threadgroups = threadgroups;
  // Must stay in the same order as the destinations on the next line, since they are paired by
  // position.
  const sx_mtl_size_t* sizes[3] = {&grid, &size, &groups};
  uint64_t* into[3] = {record.grid, record.size, record.groups};
  for (int k = 0; k < 3; ++k) {
    into[k][0] = sizes[k]->width, into[k][1] = sizes[k]->height, into[k][2] = sizes[k]->depth;
  }
  // One entry per slot, with -1 for a slot holding inline bytes or nothing, which sets it apart
  // from a buffer bound at offset 0.
  for (size_t i = 0; i < bound.size(); ++i) record.offsets.push_back(bound[i] != nullptr ? (int64_t)offsets[i] : -1);
  state().log.dispatched.push_back(record);
}

// Division rounded up: 10 threads in groups of 4 need (10 + 3) / 4 = 3 groups. Zero threads give
// zero groups, and size must not be zero.
sx_ns_uinteger_t groups_for(sx_ns_uinteger_t threads, sx_ns_uinteger_t size) { return (threads + size - 1) / size; }

void encoder_dispatch_threads(id self, SEL, sx_mtl_size_t grid, sx_mtl_size_t size) {
  auto* e = as<Encoder>(self, "compute encoder");
  // Tested here because groups_for divides by these values before encode_dispatch makes its own
  // check.
  if (size.width == 0 || size.height == 0 || size.depth == 0) fail("empty threadgroup");
  const sx_mtl_size_t groups = {.width = groups_for(grid.width, size.width),
                                .height = groups_for(grid.height, size.height),
                                .depth = groups_for(grid.depth, size.depth)};
  encode_dispatch(e, groups, size, grid, false);
}

void encoder_dispatch_threadgroups(id self, SEL, sx_mtl_size_t groups, sx_mtl_size_t size) {
  auto* e = as<Encoder>(self, "compute encoder");
  // The grid is an exact multiple of the group size, so no group gets clipped: 3 groups of 4
  // threads make a width of 12.
  const sx_mtl_size_t grid = {.width = groups.width * size.width,
                              .height = groups.height * size.height,
                              .depth = groups.depth * size.depth};
  encode_dispatch(e, groups, size, grid, true);
}

Buffer* blit_buffer(id buffer, sx_ns_uinteger_t offset, sx_ns_uinteger_t length) {
  auto* b = as<Buffer>(buffer, "MTLBuffer");
  // Written as a subtraction because offset + length could wrap around. The first test guarantees
  // that the subtraction itself does not.
  if (offset > b->length || length > b->length - offset) fail("blit range beyond the buffer");
  return b;
}

void blit_copy(id self, SEL, id source, sx_ns_uinteger_t source_offset, id destination,
               sx_ns_uinteger_t destination_offset, sx_ns_uinteger_t size) {
  auto* e = as<Encoder>(self, "blit encoder");
  e->check_open("copyFromBuffer:");
  Buffer* from = blit_buffer(source, source_offset, size);
  Buffer* to = blit_buffer(destination, destination_offset, size);
  // Both buffers are held until the command buffer is deallocated, as the closure captures plain
  // pointers. Their contents are read when the copy runs, not now.
  e->buffer->resources.push_back(retain(from));
  e->buffer->resources.push_back(retain(to));
  e->buffer->commands.push_back(
      [=]() { memmove(to->data + destination_offset, from->data + source_offset, size); });
  state().log.blits += 1;
}

void blit_fill(id self, SEL, id buffer, sx_ns_range_t range, uint8_t value) {
  auto* e = as<Encoder>(self, "blit encoder");
  e->check_open("fillBuffer:range:value:");
  Buffer* b = blit_buffer(buffer, range.location, range.length);
  e->buffer->resources.push_back(retain(b));
  e->buffer->commands.push_back([=]() { memset(b->data + range.location, value, range.length); });
  state().log.blits += 1;
}

}  // namespace

MetalConfig& metal_config() { return state().config; }
MetalLog& metal_log() { return state().log; }

// Objects that already exist are left alone, and references obtained from metal_config or
// metal_log stay valid because the values are assigned in place.
void reset_metal() {
  state().config = MetalConfig{};
  state().log = MetalLog{};
  state().kernels.clear();
}

void register_kernel(const std::string& function_name, const Kernel& kernel) {
  // A second registration under the same name replaces the first for pipelines made afterwards.
  state().kernels[function_name] = kernel;
}

// Must run before any Metal object is made, since the creating functions pass these handles to
// track.
void define_metal_classes(Class object) {
  g_device = define_class("MTLDevice", object, {
      {"name", imp(device_name)},
      {"newCommandQueue", imp(device_new_queue)},
      {"newLibraryWithData:error:", imp(device_new_library)},
      {"newComputePipelineStateWithFunction:error:", imp(device_new_pipeline)},
      {"newBufferWithLength:options:", imp(device_new_buffer)},
  });
  g_queue = define_class("MTLCommandQueue", object, {
      {"commandBuffer", imp(queue_command_buffer)},
  });
  g_library = define_class("MTLLibrary", object, {
      {"newFunctionWithName:", imp(library_new_function)},
  });
  g_function = define_class("MTLFunction", object);
  g_pipeline = define_class("MTLComputePipelineState", object, {
      {"threadExecutionWidth", imp(pipeline_width)},
      {"maxTotalThreadsPerThreadgroup", imp(pipeline_max_threads)},
  });
  g_buffer = define_class("MTLBuffer", object, {
      {"contents", imp(buffer_contents)},
      {"length", imp(buffer_length)},
  });
  g_command_buffer = define_class("MTLCommandBuffer", object, {
      {"setLabel:", imp(command_buffer_set_label)},
      {"label", imp(command_buffer_label)},
      {"computeCommandEncoder", imp(command_buffer_compute_encoder)},
      {"blitCommandEncoder", imp(command_buffer_blit_encoder)},
      {"commit", imp(command_buffer_commit)},
      {"waitUntilCompleted", imp(command_buffer_wait)},
      {"status", imp(command_buffer_status)},
  });
  // Defined before the compute and blit encoders, which name it as their superclass and do not
  // list endEncoding themselves.
  Class encoder = define_class("MTLCommandEncoder", object, {
      {"endEncoding", imp(encoder_end)},
  });
  g_compute = define_class("MTLComputeCommandEncoder", encoder, {
      {"setComputePipelineState:", imp(encoder_set_pipeline)},
      {"setBytes:length:atIndex:", imp(encoder_set_bytes)},
      {"setBuffer:offset:atIndex:", imp(encoder_set_buffer)},
      {"dispatchThreads:threadsPerThreadgroup:", imp(encoder_dispatch_threads)},
      {"dispatchThreadgroups:threadsPerThreadgroup:", imp(encoder_dispatch_threadgroups)},
  });
  g_blit = define_class("MTLBlitCommandEncoder", encoder, {
      {"copyFromBuffer:sourceOffset:toBuffer:destinationOffset:size:", imp(blit_copy)},
      {"fillBuffer:range:value:", imp(blit_fill)},
  });
}

}  // namespace sx_standin

using namespace sx_standin;

extern "C" id MTLCreateSystemDefaultDevice(void) {
  const MetalConfig& config = metal_config();
  class_named("NSObject");  // classes defined
  // A negative index or one past the list means there is no default device: with two devices, 0
  // and 1 are valid and 2 gives null. The cast keeps the comparison signed.
  if (config.default_device < 0 || config.default_device >= (int)config.devices.size()) return nullptr;
  return make_device(config.devices[config.default_device]);
}

extern "C" id MTLCopyAllDevices(void) {
  class_named("NSObject");
  std::vector<id> devices;
  // Each device's initial reference passes to the array, so releasing the array releases them; the
  // caller owns only the array. With no configured devices the result is an empty array, not null.
  for (const std::string& name : metal_config().devices) devices.push_back(make_device(name));
  return make_array(std::move(devices));
}
