// The process runner. Children are started with fork and execve so that the child can put itself
// in its own process group and ask to be killed with its parent; the PATH is searched before the
// fork. A watcher, forked just before the child, waits on a pipe from Pelorin: when the pipe
// closes without the word that all went well, Pelorin is gone, and the watcher ends the child's
// group and removes the scratch folders.
#include "dos/process.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

#include "common/codec.h"

extern char** environ;

namespace pelorin::dos {
namespace {

using Clock = std::chrono::steady_clock;

// What a signal handler or the watcher may find: plain slots, written before they are marked.
constexpr int kSlots = 8;
std::atomic<pid_t> g_groups[kSlots];
struct FolderSlot {
  std::atomic<bool> used{false};
  char path[PATH_MAX];
};
FolderSlot g_folders[kSlots];

void SleepMs(long ms) {
  timespec t{ms / 1000, (ms % 1000) * 1'000'000};
  while (::nanosleep(&t, &t) != 0 && errno == EINTR) {
  }
}

// Removes `name` under the folder `at`, and all below it when it is a folder; links are removed,
// never followed. Only system calls, so a signal handler may use it.
void RemoveTreeAt(int at, const char* name, int depth) {
  if (::unlinkat(at, name, 0) == 0 || errno == ENOENT || depth > 16) return;
  int fd = ::openat(at, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return;
  alignas(8) char buffer[4096];
  for (bool removed = true; removed;) {
    removed = false;
    ::lseek(fd, 0, SEEK_SET);
    for (;;) {
      long n = ::syscall(SYS_getdents64, fd, buffer, sizeof buffer);
      if (n <= 0) break;
      for (long off = 0; off < n;) {
        auto* entry = reinterpret_cast<struct dirent64*>(buffer + off);
        off += entry->d_reclen;
        const char* child = entry->d_name;
        if (std::strcmp(child, ".") == 0 || std::strcmp(child, "..") == 0) continue;
        RemoveTreeAt(fd, child, depth + 1);
        removed = true;
      }
    }
  }
  ::close(fd);
  ::unlinkat(at, name, AT_REMOVEDIR);
}

void RemoveFolders() {
  for (auto& slot : g_folders) {
    if (slot.used.load()) RemoveTreeAt(AT_FDCWD, slot.path, 0);
  }
}

// TERM to the group, KILL after the grace. `reap` when the leader is this process's child.
void EndGroup(pid_t group, long grace_ms, bool reap) {
  ::kill(-group, SIGTERM);
  for (long waited = 0; waited < grace_ms; waited += 10) {
    if (reap) {
      if (::waitpid(group, nullptr, WNOHANG) == group) reap = false;
    }
    if (!reap && ::kill(-group, 0) != 0) return;
    SleepMs(10);
  }
  ::kill(-group, SIGKILL);
  if (reap) ::waitpid(group, nullptr, 0);
}

int Register(pid_t group) {
  for (int i = 0; i < kSlots; ++i) {
    pid_t none = 0;
    if (g_groups[i].compare_exchange_strong(none, group)) return i;
  }
  return -1;
}

// What /proc says of a process: its parent and when it started (so that a number used again
// is not taken for the process that had it). Only system calls: a signal handler may use it.
bool ParentOf(pid_t pid, pid_t& parent, unsigned long long& started) {
  char path[64];
  std::snprintf(path, sizeof path, "/proc/%d/stat", static_cast<int>(pid));
  const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  char text[1024];
  const ssize_t n = ::read(fd, text, sizeof text - 1);
  ::close(fd);
  if (n <= 0) return false;
  text[n] = '\0';
  // "PID (NAME) STATE PPID ...": the name may hold anything, so fields count from its last ")".
  char* at = std::strrchr(text, ')');
  if (!at) return false;
  int field = 2;  // the one `at` ends
  parent = 0;
  started = 0;
  for (char* p = at + 1; *p; ++p) {
    if (*p == ' ') {
      ++field;
      continue;
    }
    if (field == 4) parent = parent * 10 + (*p - '0');
    if (field == 22) started = started * 10 + static_cast<unsigned long long>(*p - '0');
    if (field > 22) break;
  }
  return true;
}

// Calls `each(pid, parent, started)` for every process /proc shows; false when it cannot be read.
template <typename Each>
bool ForEachProcess(Each each) {
  const int fd = ::open("/proc", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  alignas(8) char buffer[4096];
  for (;;) {
    const long n = ::syscall(SYS_getdents64, fd, buffer, sizeof buffer);
    if (n <= 0) break;
    for (long off = 0; off < n;) {
      auto* entry = reinterpret_cast<struct dirent64*>(buffer + off);
      off += entry->d_reclen;
      // Only a process's folder is named by a number alone.
      const std::optional<std::int64_t> number = DecimalNumber(entry->d_name);
      if (!number || *number <= 0 || *number > std::numeric_limits<pid_t>::max()) continue;
      const auto pid = static_cast<pid_t>(*number);
      pid_t parent = 0;
      unsigned long long started = 0;
      if (ParentOf(pid, parent, started)) each(pid, parent, started);
    }
  }
  ::close(fd);
  return true;
}

// The same for the children of this process: `each(pid, started)`.
template <typename Each>
bool ForEachChild(Each each) {
  const pid_t self = ::getpid();
  return ForEachProcess([&](pid_t pid, pid_t parent, unsigned long long started) {
    if (parent == self) each(pid, started);
  });
}

// The watcher's own set-up: a group of its own too, so that whatever ends Pelorin's group does not
// take the watcher; deaf to the signals that end a run; the pipe from Pelorin as its input, and
// nothing else open.
void BecomeWatcher(int from_pelorin) {
  ::setpgid(0, 0);
  ::signal(SIGINT, SIG_IGN);
  ::signal(SIGTERM, SIG_IGN);
  ::signal(SIGHUP, SIG_IGN);
  ::signal(SIGPIPE, SIG_IGN);
  ::dup2(from_pelorin, 0);
  for (int fd = 1; fd < 1024; ++fd) ::close(fd);
}

// Reads `count` bytes from the watcher's input; false when it ends (or fails) before.
bool ReadAll(void* to, std::size_t count) {
  std::size_t got = 0;
  while (got < count) {
    ssize_t n = ::read(0, static_cast<char*>(to) + got, count - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  return got == count;
}

// The program's descendants as the watcher notes them as they come, those that leave its group
// too: when Pelorin is killed outright they go to init, where nothing else would end them. A
// process is known by its number and its start, so that a number used again is not taken for
// the program's. Fixed room and system calls only: the watcher is a forked copy of Pelorin.
class Descendants {
 public:
  // The program's group leader, when it is there to be noted.
  void NoteLeader(pid_t group) {
    pid_t parent = 0;
    unsigned long long started = 0;
    if (ParentOf(group, parent, started)) Note(group, started);
  }

  // One look at every process: the children of those noted are noted too. Twice, so that a
  // child and its own child started since the last look are both found.
  void Follow() {
    for (int pass = 0; pass < 2 && count_ > 0; ++pass) {
      ForEachProcess([&](pid_t pid, pid_t parent, unsigned long long started) {
        // A noted number another process has taken since is no longer the program's.
        for (std::size_t i = 0; i < count_; ++i) {
          if (noted_[i].pid == pid && noted_[i].started != started) noted_[i].pid = -1;
        }
        if (IsNoted(parent)) Note(pid, started);
      });
    }
  }

  // Kills those noted that are still the process noted.
  void Kill() const {
    for (std::size_t i = 0; i < count_; ++i) {
      pid_t parent = 0;
      unsigned long long started = 0;
      if (ParentOf(noted_[i].pid, parent, started) && started == noted_[i].started) {
        ::kill(noted_[i].pid, SIGKILL);
      }
    }
  }

 private:
  void Note(pid_t pid, unsigned long long started) {
    if (IsNoted(pid)) return;
    if (count_ < std::size(noted_)) noted_[count_++] = {pid, started};
  }
  bool IsNoted(pid_t pid) const {
    for (std::size_t i = 0; i < count_; ++i) {
      if (noted_[i].pid == pid) return true;
    }
    return false;
  }

  struct Noted {
    pid_t pid;
    unsigned long long started;
  } noted_[64];
  std::size_t count_ = 0;
};

// Waits for Pelorin's word, following the program's descendants meanwhile (ten times a second);
// true when the word is that all went well, false when Pelorin is gone without it.
bool AllWentWell(Descendants& program) {
  for (;;) {
    pollfd ready{0, POLLIN, 0};
    const int polled = ::poll(&ready, 1, 100);
    if (polled < 0 && errno == EINTR) continue;
    if (polled > 0) {
      char word = 0;
      return ReadAll(&word, 1) && word == 'd';
    }
    program.Follow();
  }
}

// The watcher: learns the child's group from Pelorin, then blocks until Pelorin writes that all
// went well, or is gone. Started before the child, so that no moment is left in which a killed
// Pelorin leaves a child (or a scratch folder) with no one to end it.
[[noreturn]] void Watch(int from_pelorin) {
  BecomeWatcher(from_pelorin);
  pid_t group = 0;
  const bool known = ReadAll(&group, sizeof group);
  Descendants program;
  if (known && group > 0) program.NoteLeader(group);
  if (known && AllWentWell(program)) ::_exit(0);
  if (known && group > 0) EndGroup(group, 1000, false);
  program.Kill();
  RemoveFolders();
  ::_exit(0);
}

// Pelorin is the subreaper of what its programs start: a descendant that left the program's
// process group (setsid, a double fork) comes to Pelorin when its parent ends, not to init.
void BecomeSubreaper() {
  static std::once_flag once;
  std::call_once(once, [] { ::prctl(PR_SET_CHILD_SUBREAPER, 1); });
}

// The watchers' process ids: never ended as a program's descendants.
std::atomic<pid_t> g_watchers[kSlots];

bool IsWatcher(pid_t pid) {
  for (auto& watcher : g_watchers) {
    if (watcher.load() == pid) return true;
  }
  return false;
}

// Ends every child of this process but the watchers and those in `kept` (pid and start, as many
// as `count`): TERM, then KILL to what is left after the grace (a watcher of a Pelorin this one
// ran gets to clean up first), again as each one's own children come to this process.
void EndDescendants(const std::pair<pid_t, unsigned long long>* kept, std::size_t count,
                    long grace_ms) {
  for (int round = 0; round < 20; ++round) {
    pid_t found[256];
    std::size_t n = 0;
    ForEachChild([&](pid_t pid, unsigned long long started) {
      for (std::size_t i = 0; i < count; ++i) {
        if (kept[i].first == pid && kept[i].second == started) return;
      }
      if (IsWatcher(pid) || n == std::size(found)) return;
      found[n++] = pid;
      ::kill(pid, SIGTERM);
    });
    if (n == 0) return;
    std::size_t left = n;
    for (long waited = 0; left > 0 && waited < grace_ms; waited += 10) {
      for (std::size_t i = 0; i < n; ++i) {
        if (found[i] > 0 && ::waitpid(found[i], nullptr, WNOHANG) == found[i]) {
          found[i] = 0;
          --left;
        }
      }
      if (left > 0) SleepMs(10);
    }
    for (std::size_t i = 0; i < n; ++i) {
      if (found[i] <= 0) continue;
      ::kill(found[i], SIGKILL);
      ::waitpid(found[i], nullptr, 0);
    }
  }
}

int OpenFor(const fs::path& path, int flags) {
  return ::open(path.empty() ? "/dev/null" : path.c_str(), flags | O_CLOEXEC, 0666);
}

// Output files are the runner's own: a link in their place is not followed.
constexpr int kMade = O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW;

// A file descriptor this process holds, closed when the holder goes.
class Fd {
 public:
  Fd() = default;
  explicit Fd(int fd) : fd_(fd) {}
  Fd(Fd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  Fd& operator=(Fd&& other) noexcept {
    if (this != &other) {
      Close();
      fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd() { Close(); }
  int get() const { return fd_; }
  bool ok() const { return fd_ >= 0; }
  void Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_ = -1;
};

// Both ends of a new pipe, closed on exec; false (errno set) when it cannot be made.
bool MakePipe(Fd& read, Fd& write) {
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) return false;
  read = Fd(ends[0]);
  write = Fd(ends[1]);
  return true;
}

// A child of this process, by its number and when it started (a number can be used again).
using Child = std::pair<pid_t, unsigned long long>;

std::vector<Child> ChildrenNow() {
  std::vector<Child> children;
  ForEachChild([&](pid_t pid, unsigned long long started) { children.emplace_back(pid, started); });
  return children;
}

void Unregister(int slot) {
  if (slot >= 0) g_groups[slot] = 0;
}

// What the program is given, all made before the fork (after it the child makes only system
// calls): its path, arguments, environment and folder.
class ChildImage {
 public:
  ChildImage(const ProcessLaunch& launch, std::string program)
      : program_(std::move(program)), args_(launch.argv), directory_(launch.directory.string()) {
    argv_.reserve(args_.size() + 1);
    for (std::string& a : args_) argv_.push_back(a.data());
    argv_.push_back(nullptr);
    if (launch.environment) {
      env_ = *launch.environment;
      for (std::string& e : env_) envp_.push_back(e.data());
      envp_.push_back(nullptr);
    }
    environment_ = launch.environment ? envp_.data() : environ;
  }
  // The pointers point into the strings held here.
  ChildImage(const ChildImage&) = delete;
  ChildImage& operator=(const ChildImage&) = delete;
  ChildImage(ChildImage&&) = delete;
  ChildImage& operator=(ChildImage&&) = delete;
  ~ChildImage() = default;

  const char* program() const { return program_.c_str(); }
  char* const* argv() const { return argv_.data(); }
  char* const* environment() const { return environment_; }
  const char* directory() const { return directory_.empty() ? nullptr : directory_.c_str(); }

 private:
  std::string program_;
  std::vector<std::string> args_;
  std::vector<std::string> env_;
  std::string directory_;
  std::vector<char*> argv_;
  std::vector<char*> envp_;
  char** environment_ = nullptr;
};

// Whether the output passes through Pelorin, counted: to the caller's sink, or to the file.
bool ToSink(const ProcessLaunch& launch) {
  return launch.output_limit > 0 && launch.output_sink != nullptr;
}
bool Counted(const ProcessLaunch& launch) {
  return ToSink(launch) || (launch.output_limit > 0 && !launch.output.empty());
}

// Where the program's input and output go: the ends it is given as 0, 1 and 2, and for counted
// output the pipe's end it comes out of and the file it is passed on to.
struct Streams {
  Fd in;
  Fd out;
  Fd err;
  Fd counted;       // the read end of the pipe the counted output comes through
  Fd counted_file;  // where counted output goes when no sink takes it

  // 0, or the errno value of what could not be opened.
  int Open(const ProcessLaunch& launch) {
    in = Fd(OpenFor(launch.input, O_RDONLY));
    if (Counted(launch)) {
      if (!ToSink(launch)) counted_file = Fd(OpenFor(launch.output, kMade));
      if ((!ToSink(launch) && !counted_file.ok()) || !MakePipe(counted, out)) return errno;
    } else {
      out = Fd(OpenFor(launch.output, kMade));
    }
    err = Fd(!launch.errors.empty()      ? OpenFor(launch.errors, kMade)
             : launch.errors_with_output ? ::dup(out.get())
                                         : OpenFor({}, O_WRONLY));
    if (!in.ok() || !out.ok() || !err.ok()) return errno;
    return 0;
  }
  // The program has its own: Pelorin's go, so that the pipe ends when the program's writers do.
  void CloseChildEnds() {
    in.Close();
    out.Close();
    err.Close();
  }
};

// The watcher (see Watch), told at the end that all went well, however this run ends.
class Watcher {
 public:
  Watcher() = default;
  Watcher(const Watcher&) = delete;
  Watcher& operator=(const Watcher&) = delete;
  Watcher(Watcher&&) = delete;
  Watcher& operator=(Watcher&&) = delete;
  ~Watcher() {
    if (to_ >= 0) {
      ssize_t ignored = ::write(to_, "d", 1);
      (void)ignored;
      ::close(to_);
      while (pid_ > 0 && ::waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
      }
    }
    if (slot_ >= 0) g_watchers[slot_] = 0;
  }

  // Forks the watcher; when it cannot be, the program runs without one.
  void Start() {
    int watch[2];
    if (::pipe2(watch, O_CLOEXEC) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(watch[1]);
      Watch(watch[0]);
    }
    ::close(watch[0]);
    to_ = watch[1];
    for (int i = 0; i < kSlots && pid_ > 0; ++i) {
      pid_t none = 0;
      if (g_watchers[i].compare_exchange_strong(none, pid_)) {
        slot_ = i;
        break;
      }
    }
  }
  // The program's group, once it has one.
  void Tell(pid_t group) const {
    if (to_ < 0) return;
    ssize_t ignored = ::write(to_, &group, sizeof group);
    (void)ignored;
  }

 private:
  int to_ = -1;
  pid_t pid_ = -1;
  int slot_ = -1;
};

// The forked child: in a group of its own, killed with Pelorin, on its streams, in its folder,
// becomes the program; when it cannot, it writes why (an errno value) to `report` and ends.
[[noreturn]] void BecomeProgram(const ChildImage& image, const Streams& streams, int report,
                                pid_t parent) {
  ::setpgid(0, 0);
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (::getppid() != parent) ::_exit(127);  // Pelorin went before the child was set up
  for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) ::signal(sig, SIG_DFL);
  sigset_t none;
  sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
  int why = 0;
  if (::dup2(streams.in.get(), 0) < 0 || ::dup2(streams.out.get(), 1) < 0 ||
      ::dup2(streams.err.get(), 2) < 0) {
    why = errno;
  }
  if (!why && image.directory() && ::chdir(image.directory()) != 0) why = errno;
  if (!why) {
    ::execve(image.program(), image.argv(), image.environment());
    why = errno;
  }
  ssize_t ignored = ::write(report, &why, sizeof why);
  (void)ignored;
  ::_exit(127);
}

// The program's pid, or -1 (errno set) when it could not be forked.
pid_t StartChild(const ChildImage& image, const Streams& streams, int report) {
  const pid_t parent = ::getpid();
  const pid_t pid = ::fork();
  if (pid == 0) BecomeProgram(image, streams, report, parent);
  return pid;
}

// Why the child could not become the program (its errno), read from `report` once the child has
// either written it or closed the pipe by its exec; nothing when it started.
std::optional<int> StartFailure(Fd report) {
  int why = 0;
  ssize_t got;
  while ((got = ::read(report.get(), &why, sizeof why)) < 0 && errno == EINTR) {
  }
  if (got == sizeof why) return why;
  return std::nullopt;
}

// The program's counted output, passed on to the file or the sink as it comes, and counted in
// the result; past the limit nothing more is passed on.
class CountedOutput {
 public:
  CountedOutput(const ProcessLaunch& launch, Streams& streams, ProcessResult& result)
      : launch_(launch), pipe_(streams.counted), file_(streams.counted_file), result_(result) {}

  // As much as is there within `wait_ms` (with nothing counted, a wait of as long); false once
  // it has passed the limit or cannot be passed on.
  bool Pass(int wait_ms) {
    if (!pipe_.ok()) {
      if (wait_ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(wait_ms));
      return true;
    }
    pollfd ready{pipe_.get(), POLLIN, 0};
    if (::poll(&ready, 1, wait_ms) <= 0) return true;
    const ssize_t n = ::read(pipe_.get(), buffer_, sizeof buffer_);
    if (n <= 0) {
      if (n == 0 || errno != EINTR) pipe_.Close();  // its end: every writer has gone
      return true;
    }
    const auto got = static_cast<std::uint64_t>(n);
    if (result_.output_bytes + got > launch_.output_limit) {
      result_.output_cut = true;
      return false;
    }
    if (ToSink(launch_)) {
      result_.output_error = launch_.output_sink(std::string_view(buffer_, got));
      if (result_.output_error) return false;
      result_.output_bytes += got;
      return true;
    }
    for (ssize_t at = 0; at < n;) {
      const ssize_t w = ::write(file_.get(), buffer_ + at, static_cast<std::size_t>(n - at));
      if (w < 0 && errno == EINTR) continue;
      if (w < 0) {
        result_.output_error = errno;
        return false;
      }
      at += w;
    }
    result_.output_bytes += got;
    return true;
  }

  // What the program wrote before it ended, up to the end of the pipe (or the limit).
  void Drain() {
    while (pipe_.ok() && !result_.output_cut && !result_.output_error) {
      if (!Pass(0)) break;
      pollfd ready{pipe_.get(), POLLIN, 0};
      if (pipe_.ok() && ::poll(&ready, 1, 0) == 0) break;  // a descendant holds it open
    }
  }

 private:
  const ProcessLaunch& launch_;
  Fd& pipe_;
  Fd& file_;
  ProcessResult& result_;
  char buffer_[1 << 16];
};

// Waits for the program to end, passing its output on meanwhile. At the time limit its group is
// ended (TERM, then KILL after the grace) and the run counts as timed out; past the output limit
// it is killed at once. Returns the wait status (0 when timed out).
int WaitForEnd(pid_t pid, const ProcessLaunch& launch, CountedOutput& output,
               ProcessResult& result) {
  const auto deadline = Clock::now() + launch.limit;
  int status = 0;
  result.outcome = ProcessResult::kExited;
  for (;;) {
    const pid_t done = ::waitpid(pid, &status, WNOHANG);
    if (done == pid || (done < 0 && errno != EINTR)) return status;
    if (launch.limit.count() > 0 && Clock::now() >= deadline) {
      EndGroup(pid, static_cast<long>(launch.grace.count()), true);
      result.outcome = ProcessResult::kTimedOut;
      return 0;
    }
    if (!output.Pass(5)) {  // past the limit: ended at once, nothing more is written
      ::kill(-pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      return status;
    }
  }
}

// Whatever the program left running: the rest of its group, and what of it left the group (each
// has come, or comes as its parent ends, to Pelorin as the subreaper). `before`: the children
// this process had before the program started, which are not the program's.
void EndLeftovers(pid_t pid, const std::vector<Child>& before, std::chrono::milliseconds grace) {
  ::kill(-pid, SIGKILL);
  EndDescendants(before.data(), before.size(), static_cast<long>(grace.count()));
}

// The exit status, or 128 + the signal that ended the program.
void TakeStatus(int status, ProcessResult& result) {
  if (WIFSIGNALED(status)) {
    result.signal = WTERMSIG(status);
    result.status = 128 + result.signal;
  } else {
    result.status = WEXITSTATUS(status);
  }
}

}  // namespace

std::optional<std::string> FindOnPath(const std::string& program) {
  if (program.empty()) return std::nullopt;
  if (program.find('/') != std::string::npos) {
    if (::access(program.c_str(), X_OK) == 0) return program;
    return std::nullopt;
  }
  const char* path = std::getenv("PATH");
  std::string_view rest(path ? path : "");
  while (true) {
    auto colon = rest.find(':');
    std::string dir(rest.substr(0, colon));
    std::string candidate = (dir.empty() ? "." : dir) + "/" + program;
    struct stat st {};
    if (::stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
        ::access(candidate.c_str(), X_OK) == 0) {
      return candidate;
    }
    if (colon == std::string_view::npos) break;
    rest.remove_prefix(colon + 1);
  }
  return std::nullopt;
}

ProcessResult RunProcess(const ProcessLaunch& launch) {
  ProcessResult result;
  std::optional<std::string> program =
      launch.argv.empty() ? std::nullopt : FindOnPath(launch.argv[0]);
  if (!program) {
    result.error = ENOENT;
    return result;
  }
  const ChildImage image(launch, *std::move(program));
  BecomeSubreaper();
  const std::vector<Child> before = ChildrenNow();
  Streams streams;
  Fd report;  // the child's errno when it cannot start
  Fd report_end;
  if (const int error = streams.Open(launch); error != 0) {
    result.error = error;
    return result;
  }
  if (!MakePipe(report, report_end)) {
    result.error = errno;
    return result;
  }

  Watcher watcher;
  watcher.Start();
  const pid_t pid = StartChild(image, streams, report_end.get());
  const int fork_error = errno;
  streams.CloseChildEnds();
  report_end.Close();
  if (pid < 0) {
    result.error = fork_error;
    return result;
  }
  ::setpgid(pid, pid);  // also here, so the group exists whichever runs first
  const int slot = Register(pid);
  watcher.Tell(pid);
  if (const std::optional<int> why = StartFailure(std::move(report))) {
    ::waitpid(pid, nullptr, 0);
    Unregister(slot);
    result.error = *why;
    return result;
  }

  CountedOutput output(launch, streams, result);
  const int status = WaitForEnd(pid, launch, output, result);
  output.Drain();
  EndLeftovers(pid, before, launch.grace);
  Unregister(slot);
  if (result.outcome == ProcessResult::kExited) TakeStatus(status, result);
  return result;
}

ScratchFolder::ScratchFolder(const fs::path& parent, const std::string& name) {
  // Absolute, so that a program started in another folder (DOSBox reading its configuration)
  // and the watcher find it.
  std::error_code ec;
  const fs::path base = fs::absolute(parent, ec);
  if (ec) return;
  std::string pattern = (base / ("pelorin-" + name + "-XXXXXX")).string();
  if (!::mkdtemp(pattern.data())) return;
  path_ = pattern;
  for (int i = 0; i < kSlots && pattern.size() < PATH_MAX; ++i) {
    bool free = false;
    if (g_folders[i].used.load()) continue;
    std::memcpy(g_folders[i].path, pattern.c_str(), pattern.size() + 1);
    if (g_folders[i].used.compare_exchange_strong(free, true)) {
      slot_ = i;
      break;
    }
  }
}

ScratchFolder::~ScratchFolder() {
  if (slot_ >= 0) g_folders[slot_].used = false;
  std::error_code ec;
  if (!path_.empty()) fs::remove_all(path_, ec);  // links are removed, never followed
}

void EndAllChildren() noexcept {
  bool any = false;
  for (auto& group : g_groups) {
    pid_t pid = group.exchange(0);
    if (pid > 0) EndGroup(pid, 1000, true);
    any = any || pid > 0;
  }
  // What a program started outside its group, come to Pelorin as the subreaper.
  if (any) EndDescendants(nullptr, 0, 1000);
  RemoveFolders();
}

}  // namespace pelorin::dos
