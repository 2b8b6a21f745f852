/*
 * Runs a test body in a forked child, which first gives up root if it has it, and brings its
 * report back through a pipe. The parent reads until the pipe closes or the time runs out, then
 * reaps the child and returns the report or a line saying what failed.
 */
#include "support/lone_user.h"

#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

namespace sx_test {

namespace {

// User ids from here on are taken by no account of a test machine.
constexpr uid_t kFirstLoneUser = 0x40000000;

std::string in_child(const std::function<std::string()>& body) {
  if (geteuid() == 0) {
    const uid_t lone = kFirstLoneUser + static_cast<uid_t>(getpid());
    // The user id goes last: once setuid has dropped root, the process may no longer change its
    // groups.
    if (setgroups(0, nullptr) != 0 || setgid(lone) != 0 || setuid(lone) != 0) {
      return "skip: cannot become an ordinary user";
    }
  }
  return body();
}

}  // namespace

std::string run_as_lone_user(const std::function<std::string()>& body, int seconds) {
  int pipe_ends[2];
  if (pipe(pipe_ends) != 0) return "cannot make a pipe";
  const pid_t child = fork();
  if (child < 0) {
    close(pipe_ends[0]);
    close(pipe_ends[1]);
    return "cannot fork";
  }
  if (child == 0) {
    close(pipe_ends[0]);
    const std::string report = in_child(body);
    for (size_t written = 0; written < report.size();) {
      const ssize_t n = write(pipe_ends[1], report.data() + written, report.size() - written);
      if (n <= 0) break;
      written += static_cast<size_t>(n);
    }
    // _exit skips the exit handlers and unflushed stdio buffers copied from the parent.
    _exit(0);
  }
  // With this end still open in the parent, read would never return 0.
  close(pipe_ends[1]);
  std::string report;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  bool ended = false;
  while (!ended && std::chrono::steady_clock::now() < deadline) {
    pollfd wait = {pipe_ends[0], POLLIN, 0};
    if (poll(&wait, 1, 100) <= 0) continue;
    char buffer[512];
    const ssize_t n = read(pipe_ends[0], buffer, sizeof buffer);
    if (n > 0) report.append(buffer, static_cast<size_t>(n));
    ended = n == 0;
  }
  close(pipe_ends[0]);
  // Without the kill, waitpid could block past the time limit.
  if (!ended) kill(child, SIGKILL);
  int child_status = 0;
  if (waitpid(child, &child_status, 0) != child) return "cannot wait for the child";
  if (!ended) return "did not end within " + std::to_string(seconds) + " s";
  if (!WIFEXITED(child_status) || WEXITSTATUS(child_status) != 0) {
    return report + "the child ended with wait status " + std::to_string(child_status);
  }
  return report;
}

}  // namespace sx_test
