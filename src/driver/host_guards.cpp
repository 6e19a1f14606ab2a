/*
 * Host calls that settle the process's descriptors, environment and signals, and a folder lock
 * tied to an object's life. The standard streams have to be opened before other files are, since a
 * new file takes the lowest free descriptor. ProtectOwnFiles hands the machine device and inode
 * numbers, so a file is known under whatever name it is reached.
 */
#include "driver/host_guards.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace pelorin {

void OpenClosedStandardStreams() {
  // Going upwards, open normally returns fd itself, as the lower numbers are taken by then; the
  // dup2 is for when it does not.
  for (int fd = 0; fd <= 2; ++fd) {
    if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    const int opened = ::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
    if (opened >= 0 && opened != fd) {
      ::dup2(opened, fd);
      ::close(opened);
    }
  }
}

void ProtectOwnFiles(dos::Machine& machine, const std::optional<std::string>& report) {
  auto identity = [](const struct stat& st) {
    return dos::FileIdentity{static_cast<std::uint64_t>(st.st_dev),
                             static_cast<std::uint64_t>(st.st_ino)};
  };
  const std::pair<int, const char*> streams[] = {{STDOUT_FILENO, "Pelorin's own output"},
                                                 {STDERR_FILENO, "Pelorin's own error output"}};
  for (const auto& [fd, name] : streams) {
    struct stat st {};
    // Terminals, pipes and devices are passed over.
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) machine.ProtectFile(identity(st), name);
  }
  struct stat st {};
  // A report that does not exist yet fails the stat and is not protected here.
  if (report && ::stat(report->c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
    machine.ProtectFile(identity(st), "the report " + *report);
  }
}

void MakeTmpdirAbsolute() {
  const char* tmpdir = std::getenv("TMPDIR");
  if (!tmpdir || !*tmpdir || tmpdir[0] == '/') return;
  std::error_code ec;
  // Resolved against the current folder of this moment, so it has to run before that changes.
  const std::filesystem::path absolute = std::filesystem::absolute(tmpdir, ec);
  if (!ec) ::setenv("TMPDIR", absolute.c_str(), 1);
}

// Caught by a handler that does nothing rather than set to be ignored: the write fails with
// EPIPE all the same, and the programs the run starts get the default back when they start.
void IgnoreBrokenPipe() {
  struct sigaction action {};
  action.sa_handler = [](int) {};
  action.sa_flags = SA_RESTART;
  sigemptyset(&action.sa_mask);
  ::sigaction(SIGPIPE, &action, nullptr);
}

FolderLockAttempt FolderLock::Take(const std::filesystem::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return {LockResult::kUnavailable, std::nullopt, errno};
  // LOCK_NB makes a held lock fail at once with EWOULDBLOCK instead of waiting for its holder.
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    // Kept before close, which may change errno.
    const int err = errno;
    ::close(fd);
    if (err == EWOULDBLOCK) return {LockResult::kHeld, std::nullopt, 0};
    return {LockResult::kUnavailable, std::nullopt, err};
  }
  return {LockResult::kTaken, FolderLock(fd), 0};
}

// The source is left with -1, so its destructor does not close the descriptor and end the lock.
FolderLock::FolderLock(FolderLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

FolderLock::~FolderLock() {
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace pelorin
