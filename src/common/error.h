// What ends a run before its end, and the exit status it ends with: a failure with its DOS error
// number (DosError), a stop on purpose (RunStopped), the end of the answers (InputEnded) or a
// command line that cannot be taken (BadUsage). The driver catches the one base, RunEnded, and
// ends the run as its cause says; main catches a BadUsage, wherever it is met.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace pelorin {

// Exit codes a script can use.
namespace exit_code {
inline constexpr int kDone = 0;
inline constexpr int kError = 1;
inline constexpr int kUsage = 2;
inline constexpr int kMissingPrerequisite = 3;
inline constexpr int kInputEnded = 4;
// Converted, but the distribution's DOS program (vcom start) did not run: not ready yet.
inline constexpr int kDosProgramNotRun = 5;
}  // namespace exit_code

// DOS error numbers the program raises (the table of the error trap).
namespace dos_error {
inline constexpr int kBadArgument = 5;  // directory creation, bad text position or length
inline constexpr int kOverflow = 6;
inline constexpr int kOutOfMemory = 7;
inline constexpr int kOther = 51;
inline constexpr int kFileNotFound = 53;
inline constexpr int kDiskFull = 61;
inline constexpr int kTooManyFiles = 67;
inline constexpr int kAccessDenied = 75;
inline constexpr int kPathNotFound = 76;
}  // namespace dos_error

class RunEnded : public std::runtime_error {
 public:
  enum class Cause : std::uint8_t {
    kFailure,     // a DosError: the error trap's line, and its cause on stderr
    kStopped,     // on purpose (a required file missing): said on the screen already
    kInputEnded,  // the answers ran out before a question was answered
    kBadUsage,    // the command line (or what it names) cannot be taken: said with --help's hint
  };

  Cause cause() const { return cause_; }
  int exit_status() const { return exit_status_; }
  // The DOS error number; 0 for an end that has none.
  int number() const { return number_; }
  // A number that identifies the place in the program the run ended at (stable for one build).
  int place() const { return place_; }

 protected:
  RunEnded(Cause cause, int exit_status, int number, const std::string& what, const char* file,
           int line);

 private:
  Cause cause_;
  int exit_status_;
  int number_;
  int place_;
};

// The one failure of the program: a DOS error number, the failing place and what was being done.
// Everything that fails throws it; the error trap at the top prints it. Exit status 1.
class DosError : public RunEnded {
 public:
  DosError(int number, std::string operation, std::string path, std::string reason,
           const char* file = __builtin_FILE(), int line = __builtin_LINE());

  const std::string& operation() const { return operation_; }
  const std::string& path() const { return path_; }
  const std::string& reason() const { return reason_; }

 private:
  std::string operation_;
  std::string path_;
  std::string reason_;
};

// A step ends the run on purpose (a required file missing): the message is already shown on the
// screen; the note, when given, is the line for stderr that says why (and what()).
class RunStopped : public RunEnded {
 public:
  explicit RunStopped(int exit_status, std::string note = {}, const char* file = __builtin_FILE(),
                      int line = __builtin_LINE());

  const std::string& note() const { return note_; }

 private:
  std::string note_;
};

// The answers ran out (the input ended, or a line too long to be one) before a question was
// answered. Exit status 4.
class InputEnded : public RunEnded {
 public:
  explicit InputEnded(const std::string& why = "input ended before an answer was given",
                      const char* file = __builtin_FILE(), int line = __builtin_LINE());
};

// What was given on the command line cannot be taken: what() says why, in the words shown after
// "pelorin: ". Exit status 2.
class BadUsage : public RunEnded {
 public:
  explicit BadUsage(const std::string& why, const char* file = __builtin_FILE(),
                    int line = __builtin_LINE());
};

// The DOS error number that best matches a host errno value.
int DosErrorFromErrno(int err);

// Throws a DosError for the current errno.
[[noreturn]] void FailFromErrno(int err, const std::string& operation, const std::string& path,
                                const char* file = __builtin_FILE(), int line = __builtin_LINE());

}  // namespace pelorin
