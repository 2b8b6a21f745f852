#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "base/error.h"
#include "base/memory.h"
#include "engine/wav.h"
#include "support/error_stack.h"
#include "support/files.h"

namespace {

using sx_test::files_in;
using sx_test::message;
using sx_test::read_bytes;

constexpr uid_t kNobody = 65534;
const std::vector<int16_t> kSamples = {1, -2, 0x1234};
const std::vector<uint8_t> kOldBytes = {'o', 'l', 'd'};

// The file the writer makes of `samples` at 22050 Hz.
std::vector<uint8_t> wav_bytes(const std::vector<int16_t>& samples) {
  const uint8_t d = static_cast<uint8_t>(2 * samples.size());
  std::vector<uint8_t> bytes = {'R', 'I', 'F', 'F', static_cast<uint8_t>(36 + d), 0, 0, 0, 'W', 'A', 'V', 'E',
                                'f', 'm', 't', ' ', 16, 0, 0, 0, 1, 0, 1, 0,
                                0x22, 0x56, 0, 0,        // 22050
                                0x44, 0xAC, 0, 0,        // 44100
                                2, 0, 16, 0, 'd', 'a', 't', 'a', d, 0, 0, 0};
  for (int16_t s : samples) {
    bytes.push_back(static_cast<uint8_t>(s));
    bytes.push_back(static_cast<uint8_t>(static_cast<uint16_t>(s) >> 8));
  }
  return bytes;
}

// Writes kSamples to `path`; gives the status and the messages, one a line.
// Messages left by earlier tests of the same process are dropped first
// (a call must have begun for them to be handed out).
std::string write_wav(const std::string& path) {
  sx_error_stack_begin_call();
  sx_test::take_error_messages();
  sx_error_stack_begin_call();
  sx_wav_writer_t* writer = nullptr;
  const int32_t count = static_cast<int32_t>(kSamples.size());
  sx_status_t status = sx_wav_open(path.c_str(), 22050, count, &writer);
  if (status == SX_STATUS_SUCCESS) {
    sx_wav_write_samples(writer, kSamples.data(), count);
    status = sx_wav_finalize(writer);
  }
  std::string outcome = std::to_string(status);
  for (const std::string& m : sx_test::take_error_messages()) outcome += "\n" + m;
  return outcome;
}

const std::string kWritten = std::to_string(SX_STATUS_SUCCESS);

// Runs `body` as a caller that is not root (root may write any file and
// any directory): where this process is root, in a child that becomes
// "nobody", else here. Gives what the body returned.
std::string as_other_user(const std::function<std::string()>& body) {
  if (geteuid() != 0) return body();
  int fds[2];
  if (pipe(fds) != 0) return "no pipe";
  const pid_t child = fork();
  if (child == 0) {
    close(fds[0]);
    std::string result = "cannot become nobody";
    if (setgroups(0, nullptr) == 0 && setgid(kNobody) == 0 && setuid(kNobody) == 0) result = body();
    (void)!write(fds[1], result.data(), result.size());
    _exit(0);
  }
  close(fds[1]);
  std::string result = child < 0 ? "no child" : "";
  char buffer[512];
  for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) result.append(buffer, static_cast<size_t>(n));
  close(fds[0]);
  if (child > 0) waitpid(child, nullptr, 0);
  return result;
}

TEST(Wav, HeaderAndSamples) {
  const std::string path = sx_test::temp_path("wav_header.wav");
  for (int32_t n : {0, 3}) {
    SCOPED_TRACE(n);
    sx_wav_writer_t* writer = nullptr;
    ASSERT_EQ(sx_wav_open(path.c_str(), 22050, n, &writer), SX_STATUS_SUCCESS);
    ASSERT_EQ(sx_wav_write_samples(writer, kSamples.data(), n), SX_STATUS_SUCCESS);
    ASSERT_EQ(sx_wav_finalize(writer), SX_STATUS_SUCCESS);
    EXPECT_EQ(read_bytes(path), wav_bytes(std::vector<int16_t>(kSamples.begin(), kSamples.begin() + n)));
  }
  // In a file that can seek, the sizes end up those of the samples written.
  sx_wav_writer_t* writer = nullptr;
  ASSERT_EQ(sx_wav_open(path.c_str(), 22050, 5, &writer), SX_STATUS_SUCCESS);
  ASSERT_EQ(sx_wav_write_samples(writer, kSamples.data(), 3), SX_STATUS_SUCCESS);
  ASSERT_EQ(sx_wav_finalize(writer), SX_STATUS_SUCCESS);
  EXPECT_EQ(read_bytes(path), wav_bytes(kSamples));
  std::remove(path.c_str());
}

TEST(Wav, UnopenablePath) {
  sx_wav_writer_t* writer = nullptr;
  EXPECT_EQ(sx_wav_open("/nonexistent-directory/x.wav", 16000, 0, &writer), SX_STATUS_IO_ERROR);
  EXPECT_EQ(writer, nullptr);
  EXPECT_EQ(sx_wav_finalize(nullptr), SX_STATUS_SUCCESS);
}

// A device that takes no more bytes: the failure reaches the caller.
TEST(Wav, FullDiskIsReported) {
  FILE* probe = std::fopen("/dev/full", "wb");
  if (probe == nullptr) GTEST_SKIP() << "no /dev/full";
  std::fclose(probe);
  sx_wav_writer_t* writer = nullptr;
  // The header may sit in the stream's buffer; the failure then shows when
  // the samples or the close reach the device.
  const sx_status_t opened = sx_wav_open("/dev/full", 16000, 100000, &writer);
  if (opened != SX_STATUS_SUCCESS) {
    EXPECT_EQ(opened, SX_STATUS_IO_ERROR);
    return;
  }
  std::vector<int16_t> samples(100000, 7);
  sx_wav_write_samples(writer, samples.data(), static_cast<int32_t>(samples.size()));
  EXPECT_EQ(sx_wav_finalize(writer), SX_STATUS_IO_ERROR);
}

// Gives "reached" where the caller of as_other_user can make, write and
// remove a file in `directory`, else what stopped it.
std::string reach(const std::string& directory) {
  const std::string probe = directory + "/probe";
  FILE* f = std::fopen(probe.c_str(), "wb");
  if (f == nullptr) return "cannot make a file in " + directory + ": " + std::strerror(errno);
  const bool written = std::fwrite("x", 1, 1, f) == 1;
  const bool closed = std::fclose(f) == 0;
  if (std::remove(probe.c_str()) != 0) return "cannot remove a file in " + directory + ": " + std::strerror(errno);
  return written && closed ? "reached" : "cannot write a file in " + directory;
}

// Each test works in a directory of its own that every user may enter and
// write. It is made under the system's temporary folder, not in the build
// tree (whose path another user may be unable to enter, as in a private
// home folder), and the user as_other_user becomes must be able to work in
// it before the test asserts anything: every refusal a test expects then
// comes from the file or directory it prepared, never from the path to it.
class WavFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string failures;
    for (const std::string& base : temporary_folders()) {
      std::string pattern = base + "/sx_vesk_" +
                            ::testing::UnitTest::GetInstance()->current_test_info()->name() + "_XXXXXX";
      if (mkdtemp(pattern.data()) == nullptr) {
        failures += "\n" + base + ": " + std::strerror(errno);
        continue;
      }
      if (chmod(pattern.c_str(), 0777) != 0) {
        failures += "\n" + pattern + ": " + std::strerror(errno);
        remove_tree(pattern);
        continue;
      }
      const std::string reached = as_other_user([&] { return reach(pattern); });
      if (reached == "reached") {
        directory_ = pattern;
        return;
      }
      failures += "\n" + reached;
      remove_tree(pattern);
    }
    FAIL() << "no temporary folder where the other user can work:" << failures;
  }
  void TearDown() override {
    if (!directory_.empty()) remove_tree(directory_);
  }

  // The system's temporary folder ($TMPDIR), then the folders every system
  // has, for a $TMPDIR that other users cannot enter.
  static std::vector<std::string> temporary_folders() {
    std::vector<std::string> folders;
    std::error_code error;
    const std::filesystem::path system = std::filesystem::temp_directory_path(error);
    if (!error) folders.push_back(system.string());
    for (const char* folder : {"/tmp", "/var/tmp"}) {
      if (std::find(folders.begin(), folders.end(), folder) == folders.end()) folders.emplace_back(folder);
    }
    return folders;
  }

  std::string at(const std::string& name) const { return directory_ + "/" + name; }

  // Creates `name` holding kOldBytes with exactly `mode`.
  void put(const std::string& name, mode_t mode = 0666) const {
    FILE* f = std::fopen(at(name).c_str(), "wb");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(std::fwrite(kOldBytes.data(), 1, kOldBytes.size(), f), kOldBytes.size());
    std::fclose(f);
    ASSERT_EQ(chmod(at(name).c_str(), mode), 0);
  }

  static void remove_tree(const std::string& path) {
    struct stat info;
    if (lstat(path.c_str(), &info) != 0) return;
    if (S_ISDIR(info.st_mode)) {
      chmod(path.c_str(), 0777);
      for (const std::string& name : files_in(path)) {
        if (name != "." && name != "..") remove_tree(path + "/" + name);
      }
    }
    std::remove(path.c_str());
  }

  std::string directory_;
};

// Links lead to the file written and stay links: one to an existing file,
// a chain of two, one to a file that does not exist yet (relative targets,
// read from the link's own directory). No temporary file is left.
TEST_F(WavFiles, SymbolicLinksWriteTheFileTheyLeadTo) {
  put("target.wav");
  ASSERT_EQ(symlink("target.wav", at("link.wav").c_str()), 0);
  ASSERT_EQ(symlink("link.wav", at("chain.wav").c_str()), 0);
  ASSERT_EQ(symlink("new.wav", at("dangling.wav").c_str()), 0);
  for (const char* link : {"link.wav", "chain.wav"}) {
    SCOPED_TRACE(link);
    ASSERT_EQ(std::remove(at("target.wav").c_str()), 0);
    put("target.wav");
    EXPECT_EQ(write_wav(at(link)), kWritten);
    EXPECT_EQ(read_bytes(at("target.wav")), wav_bytes(kSamples));
  }
  EXPECT_EQ(write_wav(at("dangling.wav")), kWritten);
  EXPECT_EQ(read_bytes(at("new.wav")), wav_bytes(kSamples));

  for (const char* link : {"link.wav", "chain.wav", "dangling.wav"}) {
    struct stat info;
    ASSERT_EQ(lstat(at(link).c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode)) << link;
  }
  EXPECT_EQ(files_in(directory_), (std::vector<std::string>{".", "..", "chain.wav", "dangling.wav", "link.wav",
                                                            "new.wav", "target.wav"}));
}

// A file the caller may not write is refused as an open for writing would
// refuse it, though its directory would let a new file replace it.
TEST_F(WavFiles, RefusesAFileTheCallerMayNotWrite) {
  put("locked.wav", 0444);
  const std::string path = at("locked.wav");
  EXPECT_EQ(as_other_user([&] { return write_wav(path); }),
            std::to_string(SX_STATUS_IO_ERROR) + "\n" +
                message(901, "Failed to create file `" + path + "`: Permission denied."));
  EXPECT_EQ(read_bytes(path), kOldBytes);
  EXPECT_EQ(files_in(directory_), (std::vector<std::string>{".", "..", "locked.wav"}));
}

// Where no file can be made beside the target, or the target has several
// names, the target itself is written; a new file goes where an ordinary
// open would put it, or is refused as it would be.
TEST_F(WavFiles, WritesInPlaceWhereNoFileCanBeMadeBeside) {
  // A directory the caller may not write, holding a file it may.
  ASSERT_EQ(mkdir(at("closed").c_str(), 0777), 0);
  put("closed/kept.wav");
  ASSERT_EQ(chmod(at("closed").c_str(), 0555), 0);
  const std::string kept = at("closed/kept.wav");
  const std::string absent = at("closed/absent.wav");
  EXPECT_EQ(as_other_user([&] { return write_wav(kept); }), kWritten);
  EXPECT_EQ(read_bytes(kept), wav_bytes(kSamples));
  EXPECT_EQ(as_other_user([&] { return write_wav(absent); }),
            std::to_string(SX_STATUS_IO_ERROR) + "\n" +
                message(901, "Failed to create file `" + absent + "`: Permission denied."));
  EXPECT_EQ(files_in(at("closed")), (std::vector<std::string>{".", "..", "kept.wav"}));

  // A sticky directory, where only the owner of a file may replace it.
  ASSERT_EQ(mkdir(at("sticky").c_str(), 0777), 0);
  ASSERT_EQ(chmod(at("sticky").c_str(), 01777), 0);
  put("sticky/shared.wav");
  const std::string shared = at("sticky/shared.wav");
  EXPECT_EQ(as_other_user([&] { return write_wav(shared); }), kWritten);
  EXPECT_EQ(read_bytes(shared), wav_bytes(kSamples));
  EXPECT_EQ(files_in(at("sticky")), (std::vector<std::string>{".", "..", "shared.wav"}));

  // 251-byte names, which leave no room for a temporary file's suffix.
  const std::string existing = std::string(247, 'e') + ".wav";
  const std::string created = std::string(247, 'c') + ".wav";
  put(existing);
  for (const std::string& name : {existing, created}) {
    EXPECT_EQ(write_wav(at(name)), kWritten);
    EXPECT_EQ(read_bytes(at(name)), wav_bytes(kSamples));
  }

  // Two names of one file: both see the new bytes.
  put("first.wav");
  ASSERT_EQ(link(at("first.wav").c_str(), at("second.wav").c_str()), 0);
  EXPECT_EQ(write_wav(at("first.wav")), kWritten);
  struct stat info;
  ASSERT_EQ(stat(at("first.wav").c_str(), &info), 0);
  EXPECT_EQ(info.st_nlink, 2u);
  EXPECT_EQ(read_bytes(at("second.wav")), wav_bytes(kSamples));
  EXPECT_EQ(files_in(directory_), (std::vector<std::string>{".", "..", created, "closed", existing, "first.wav",
                                                            "second.wav", "sticky"}));
}

// A replaced file keeps its mode whatever the process's mask, and its
// owner where the caller may set it (root may).
TEST_F(WavFiles, ReplacedFileKeepsModeAndOwner) {
  put("shared.wav", 0666);
  if (geteuid() == 0) {
    ASSERT_EQ(chown(at("shared.wav").c_str(), kNobody, kNobody), 0);
  }
  struct stat before;
  ASSERT_EQ(stat(at("shared.wav").c_str(), &before), 0);
  EXPECT_EQ(write_wav(at("shared.wav")), kWritten);
  EXPECT_EQ(read_bytes(at("shared.wav")), wav_bytes(kSamples));
  struct stat after;
  ASSERT_EQ(stat(at("shared.wav").c_str(), &after), 0);
  EXPECT_EQ(after.st_mode & 07777, 0666u);
  EXPECT_EQ(after.st_uid, before.st_uid);
  EXPECT_EQ(after.st_gid, before.st_gid);
}

// An access ACL as the system.posix_acl_access attribute holds it: version
// 2, then {tag, permissions, id} per entry (the id -1 where none applies).
std::string acl(const std::vector<std::array<uint32_t, 3>>& entries) {
  std::string bytes = {2, 0, 0, 0};
  for (const auto& [tag, permissions, id] : entries) {
    for (uint32_t v : {tag, tag >> 8, permissions, permissions >> 8, id, id >> 8, id >> 16, id >> 24}) {
      bytes.push_back(static_cast<char>(v));
    }
  }
  return bytes;
}

constexpr uint32_t kNoId = 0xFFFFFFFFu;
// The entries' tags.
enum : uint32_t { kOwner = 0x01, kUser = 0x02, kOwningGroup = 0x04, kMask = 0x10, kOthers = 0x20 };
// user::rw- user:1234:rw- group::--- mask::rw- other::---
const std::string kAcl1234 =
    acl({{kOwner, 6, kNoId}, {kUser, 6, 1234}, {kOwningGroup, 0, kNoId}, {kMask, 6, kNoId}, {kOthers, 0, kNoId}});

// The value of attribute `name` of `path`; "(none)" when it has none.
std::string attribute(const std::string& path, const char* name) {
  char value[256];
  const ssize_t n = getxattr(path.c_str(), name, value, sizeof value);
  return n < 0 ? std::string("(none)") : std::string(value, static_cast<size_t>(n));
}

// A replaced file keeps its ACL and extended attributes as an ordinary open
// for writing keeps them: without its ACL this 0660 file would let its
// owning group in and keep user 1234 out. It gets none that it did not
// have, though the directory gives new files an ACL of their own. Where an
// attribute cannot be copied (a security one, for a caller that is not
// root), the file is written in place and keeps everything.
TEST_F(WavFiles, ReplacedFileKeepsItsAclAndAttributes) {
  put("acl.wav", 0660);
  const std::string path = at("acl.wav");
  if (setxattr(path.c_str(), "system.posix_acl_access", kAcl1234.data(), kAcl1234.size(), 0) != 0) {
    GTEST_SKIP() << "no ACLs on this file system: " << std::strerror(errno);
  }
  if (setxattr(path.c_str(), "user.origin", "sx", 2, 0) != 0) {
    GTEST_SKIP() << "no user attributes on this file system: " << std::strerror(errno);
  }
  EXPECT_EQ(write_wav(path), kWritten);
  EXPECT_EQ(read_bytes(path), wav_bytes(kSamples));
  EXPECT_EQ(attribute(path, "system.posix_acl_access"), kAcl1234);
  EXPECT_EQ(attribute(path, "user.origin"), "sx");
  struct stat info;
  ASSERT_EQ(stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0660u);

  // Each allocation failing in turn: OUT_OF_MEMORY, the file as it was,
  // nothing left beside it.
  for (int64_t n = 1;; ++n) {
    SCOPED_TRACE("allocation " + std::to_string(n));
    sx_vesk_test_fail_allocation(n);
    const std::string outcome = write_wav(path);
    const bool reached = sx_vesk_test_allocations() >= n;
    sx_vesk_test_fail_allocation(0);
    if (!reached) {
      EXPECT_EQ(outcome, kWritten);
      break;
    }
    EXPECT_EQ(outcome, std::to_string(SX_STATUS_OUT_OF_MEMORY) + "\n" +
                           message(200, "Failed to allocate, out of memory."));
    EXPECT_EQ(read_bytes(path), wav_bytes(kSamples));
    EXPECT_EQ(attribute(path, "system.posix_acl_access"), kAcl1234);
    EXPECT_EQ(files_in(directory_), (std::vector<std::string>{".", "..", "acl.wav"}));
    if (HasFailure()) break;
  }

  ASSERT_EQ(mkdir(at("inherits").c_str(), 0777), 0);
  // A directory whose new files start with that ACL.
  ASSERT_EQ(setxattr(at("inherits").c_str(), "system.posix_acl_default", kAcl1234.data(), kAcl1234.size(), 0), 0);
  put("inherits/plain.wav", 0644);
  const std::string plain = at("inherits/plain.wav");
  ASSERT_EQ(removexattr(plain.c_str(), "system.posix_acl_access"), 0);
  ASSERT_EQ(chmod(plain.c_str(), 0644), 0);
  EXPECT_EQ(write_wav(plain), kWritten);
  EXPECT_EQ(read_bytes(plain), wav_bytes(kSamples));
  EXPECT_EQ(attribute(plain, "system.posix_acl_access"), "(none)");
  ASSERT_EQ(stat(plain.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0644u);

  if (geteuid() == 0 && setxattr(path.c_str(), "security.sx_test", "kept", 4, 0) == 0) {
    ASSERT_EQ(chmod(path.c_str(), 0666), 0);  // the other user may write it
    struct stat before;
    ASSERT_EQ(stat(path.c_str(), &before), 0);
    EXPECT_EQ(as_other_user([&] { return write_wav(path); }), kWritten);
    EXPECT_EQ(read_bytes(path), wav_bytes(kSamples));
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_ino, before.st_ino);  // written in place
    EXPECT_EQ(attribute(path, "security.sx_test"), "kept");
    EXPECT_EQ(attribute(path, "user.origin"), "sx");
  }
  EXPECT_EQ(files_in(directory_), (std::vector<std::string>{".", "..", "acl.wav", "inherits"}));
  EXPECT_EQ(files_in(at("inherits")), (std::vector<std::string>{".", "..", "plain.wav"}));
}

}  // namespace
