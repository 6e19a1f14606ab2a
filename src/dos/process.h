// Every outside program Pelorin starts goes through here: an argument vector (no shell), a
// working folder, where its input and output go, and a time limit. A child never outlives
// Pelorin: it runs in a process group of its own, which is ended (TERM, then KILL after a short
// grace) at the time limit, when Pelorin ends on a signal it catches (see EndAllChildren), and,
// through a small watcher process and PR_SET_PDEATHSIG, when Pelorin is killed outright.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pelorin::dos {

namespace fs = std::filesystem;

struct ProcessLaunch {
  std::vector<std::string> argv;  // argv[0] is looked up on the PATH when it holds no slash
  fs::path directory;             // empty: the current one
  // Empty: the program's own environment.
  std::optional<std::vector<std::string>> environment;
  fs::path input;   // a file to read; empty: /dev/null
  fs::path output;  // a file made (or truncated) for standard output; empty: /dev/null
  fs::path errors;  // the same for standard error; empty: with the output when
                    // `errors_with_output`, /dev/null otherwise
  bool errors_with_output = false;
  // Non-zero, with `output` or `output_sink`: the output passes through Pelorin, counted, and
  // past this many bytes the program is ended (and `output_cut` set), so that it can never fill
  // the disk.
  std::uint64_t output_limit = 0;
  // Where counted output goes instead of `output` (a file the caller opened its own way): each
  // piece as it comes; an errno value ends the program.
  std::function<int(std::string_view)> output_sink;
  std::chrono::milliseconds limit{0};  // 0: no limit
  std::chrono::milliseconds grace{2000};
};

struct ProcessResult {
  enum Outcome { kExited, kNotStarted, kTimedOut } outcome = kNotStarted;
  int status = 0;                  // the exit status; 128 + the signal when a signal ended it
  int signal = 0;                  // the signal that ended it, 0 when it exited
  int error = 0;                   // why it did not start (an errno value)
  std::uint64_t output_bytes = 0;  // written to `output`, when counted
  bool output_cut = false;         // ended for passing `output_limit`
  int output_error = 0;            // a write to `output` that failed (an errno value)
};

ProcessResult RunProcess(const ProcessLaunch& launch);

// The full path of a program on the PATH (a name holding a slash is taken as it is).
std::optional<std::string> FindOnPath(const std::string& program);

// A fresh folder under `parent` ("pelorin-NAME-XXXXXX"), removed with all in it when the object
// goes, by EndAllChildren, and by the watcher when Pelorin is killed while a child runs. Links in
// it are removed, never followed. An empty path when it could not be made.
class ScratchFolder {
 public:
  ScratchFolder(const fs::path& parent, const std::string& name);
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
  int slot_ = -1;
};

// Ends every running child's process group and removes every scratch folder. Safe to call from
// a signal handler (it uses only async-signal-safe calls); waits at most about a second.
void EndAllChildren() noexcept;

}  // namespace pelorin::dos
