/*
 * Copies the library's error messages into strings the tests own, and builds the message texts to
 * compare them with.
 */
#include "support/error_stack.h"

#include <cstdio>

#include "sx_vesk.h"

namespace sx_test {

std::vector<std::string> take_error_messages() {
  char** stack = nullptr;
  int32_t depth = 0;
  std::vector<std::string> out;
  if (sx_get_error_stack(&stack, &depth) == SX_STATUS_INVALID_STATE) return out;
  for (int32_t i = 0; i < depth; ++i) out.emplace_back(stack[i]);
  sx_free_error_stack(stack);
  return out;
}

std::string message(int code, const std::string& text) {
  char head[32];
  // Code 310 is 136 in hexadecimal, giving "4075eca 00000136: ", 18 characters and a terminator.
  std::snprintf(head, sizeof head, "4075eca %08X: ", static_cast<unsigned>(code));
  return head + text;
}

std::string tag(const std::string& t) { return message(310, t); }

}  // namespace sx_test
