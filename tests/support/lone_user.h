// Runs a piece of a test in a child process as a user of its own, where a
// process limit (RLIMIT_NPROC) counts the child's threads and nothing else.
#pragma once

#include <functional>
#include <string>

namespace sx_test {

// Forks a child that, when this process runs as root (whose process limit
// the system does not enforce), drops to a user id derived from its own
// process id, which no other process has, so that whatever else runs on
// the machine, tests beside this one included, does not count against its
// limit. The child runs `body` and reports what it returns. Gives "" when
// body found nothing wrong, body's report (what went wrong, or "skip: ..."
// when it cannot test here), "skip: ..." when the child cannot change its
// user, "did not end within N s" when it was still running after `seconds`
// (it is then killed), or how it ended when it did not exit normally.
std::string run_as_lone_user(const std::function<std::string()>& body, int seconds);

}  // namespace sx_test
