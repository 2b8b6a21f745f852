// Test helpers shared by every test program.
#pragma once

#include <string>
#include <vector>

namespace sx_test {

// Takes the calling thread's error messages (sx_get_error_stack) and frees
// the array. Empty when the thread holds no messages.
std::vector<std::string> take_error_messages();

// The message text the engine writes for a catalogue code and text:
// "4075eca %08X: text".
std::string message(int code, const std::string& text);

// The propagation message of a step tag: message(310, tag).
std::string tag(const std::string& tag);

}  // namespace sx_test
