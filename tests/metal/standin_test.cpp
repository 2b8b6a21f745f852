// The stand-in itself: the message sender forwards every argument kind,
// and the checker stops the programming errors that Metal stops.
#include <functional>

#include "metal_fixture.h"

namespace {

using metal_test::MetalTest;

// A method taking every argument kind the back end passes: pointers and
// integers in registers, floats in vector registers, a 16-byte struct in
// two registers and 24-byte structs on the stack.
double mixed(id self, SEL, double a, float b, sx_mtl_size_t grid, sx_ns_range_t range, uint8_t small,
             sx_mtl_size_t group, int64_t last) {
  // Fields are weighted differently so that swapped or shifted arguments change the sum: a grid of
  // 1, 2, 3 gives 123 and a range of 4, 5 gives 4005.
  return a + b + (double)(grid.width * 100 + grid.height * 10 + grid.depth) +
         (double)(range.location * 1000 + range.length) + small + (double)(group.width * group.height * group.depth) +
         (double)last;
}

TEST_F(MetalTest, MessageSenderForwardsEveryArgumentKind) {
  Class cls = sx_standin::define_class("SXTestMixed", sx_standin::class_named("NSObject"));
  sx_standin::add_method(cls, "mixed:", sx_standin::imp(mixed));
  // A bare objc_object is enough, as track gives it its class and a count of 1, which the release
  // at the end of the test drops.
  auto* object = new objc_object;
  sx_standin::track(object, cls);
  const double sum = sx_objc_send<double, double, float, sx_mtl_size_t, sx_ns_range_t, uint8_t, sx_mtl_size_t, int64_t>(
      object, sel_registerName("mixed:"), 0.5, 0.25f, {.width = 1, .height = 2, .depth = 3},
      {.location = 4, .length = 5}, 6, {.width = 2, .height = 3, .depth = 4}, -7);
  // The total is 4151.75. Every term is exact in binary floating point, so plain equality is
  // right.
  EXPECT_EQ(sum, 0.75 + 123 + 4005 + 6 + 24 - 7);
  // A nil receiver answers zero.
  EXPECT_EQ(sx_objc_send<sx_ns_uinteger_t>(nullptr, sel_registerName("count")), 0u);
  // A double comes back in xmm0 and an integer in rax, so the two nil checks cover separate
  // registers that the trampoline must clear.
  EXPECT_EQ(sx_objc_send<double>(nullptr, sel_registerName("mixed:")), 0.0);
  sx_standin::release(object);
}

TEST_F(MetalTest, AutoreleasedObjectsLiveUntilTheirPoolEnds) {
  void* outer = objc_autoreleasePoolPush();
  // The retain adds a second reference to the one the outer pool holds, which is what carries the
  // string past that pool's end.
  id kept = sx_standin::retain(sx_objc_send<id, const char*>(reinterpret_cast<id>(objc_getClass("NSString")),
                                                             sel_registerName("stringWithUTF8String:"), "kept"));
  void* inner = objc_autoreleasePoolPush();
  sx_objc_send<id, const char*>(reinterpret_cast<id>(objc_getClass("NSString")),
                                sel_registerName("stringWithUTF8String:"), "dropped");
  // Objects are counted, not references: "kept" counts once although it is held twice, and
  // "dropped" is the other.
  EXPECT_EQ(sx_standin::live_objects(), 2);
  objc_autoreleasePoolPop(inner);
  // Only objects autoreleased since the inner push are released, so "dropped" goes and "kept"
  // stays.
  EXPECT_EQ(sx_standin::live_objects(), 1);
  objc_autoreleasePoolPop(outer);
  // The outer pool has given up its reference; the test's own still keeps the text readable.
  EXPECT_EQ(sx_standin::string_text(kept), "kept");
  sx_standin::release(kept);
}

using MetalDeathTest = MetalTest;

TEST_F(MetalDeathTest, TheCheckerStopsWhatMetalStops) {
  // The threadsafe style runs the test binary afresh for each death check instead of continuing
  // from a bare fork, which matters if other threads exist.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  struct Case {
    const char* rule;
    std::function<void(metal_test::Device&)> breach;
  };
  // Each rule is a pattern searched for in the dying process's error output, so it must stay a
  // fragment of the checker's message.
  const Case cases[] = {
      {"over-release", [](metal_test::Device& d) {
         id buffer = sx_dru_metal_buffer_object(d.buffer({1}));
         // release fails only on an object already deallocated, so the message comes from a
         // release made after the count has reached zero.
         sx_standin::release(buffer);
       }},
      {"autoreleased with no pool", [](metal_test::Device& d) {
         sx_objc_send<id>(d.get()->queue, sel_registerName("commandBuffer"));
       }},
      {"a second encoder while one is open", [](metal_test::Device& d) {
         sx_dru_metal_begin_blit(d.get());
         sx_dru_metal_begin_compute(d.get(), d.pipeline("sx_test_add"));
       }},
      {"commit with an encoder still open", [](metal_test::Device& d) {
         sx_dru_metal_begin_blit(d.get());
         // Sent as a raw message to the command buffer, with the blit encoder from the line above
         // not ended.
         sx_objc_send<void>(d.get()->command_buffer, sel_registerName("commit"));
       }},
      {"released before endEncoding", [](metal_test::Device& d) {
         sx_dru_metal_begin_blit(d.get());
         sx_standin::release(d.get()->blit_encoder);
       }},
      {"above the 4 KB limit", [](metal_test::Device& d) {
         // One byte more than 4 KB, which is 4096.
         std::vector<uint8_t> bytes(4097);
         sx_dru_metal_begin_compute(d.get(), d.pipeline("sx_test_add"));
         sx_dru_metal_set_bytes(d.get(), bytes.data(), 4097, 0);
       }},
      {"not aligned to 4 bytes", [](metal_test::Device& d) {
         d.add(d.pipeline("sx_test_add"), d.buffer({1, 2}), 1.0f, 1, 2);
       }},
      {"threadgroup of 1024 x 1 x 1 threads", [](metal_test::Device& d) {
         sx_dru_metal_pipeline_t* p = d.pipeline("sx_test_add");
         sx_dru_metal_begin_compute(d.get(), p);
         sx_objc_send<void, sx_mtl_size_t, sx_mtl_size_t>(
             d.get()->compute_encoder, sel_registerName("dispatchThreadgroups:threadsPerThreadgroup:"),
             {.width = 1, .height = 1, .depth = 1}, {.width = 1024, .height = 1, .depth = 1});
       }},
  };
  for (const Case& c : cases) {
    // The statement runs in a child process, device included, so one case's broken state cannot
    // reach the next.
    EXPECT_DEATH(
        {
          metal_test::Device device;
          c.breach(device);
        },
        c.rule);
  }
}

}  // namespace
