// The one failure type of the program: a DOS error number, the failing place and what was being
// done. Everything that fails throws it; the error trap at the top prints it.
#pragma once

#include <stdexcept>
#include <string>

namespace pelorin {

// DOS error numbers the program raises (the table of the error trap).
namespace dos_error {
inline constexpr int kBadArgument = 5;  // directory creation, bad text position or length
inline constexpr int kOverflow = 6;
inline constexpr int kOutOfMemory = 7;
inline constexpr int kBadIndex = 9;
inline constexpr int kOther = 51;
inline constexpr int kFileNotFound = 53;
inline constexpr int kDiskFull = 61;
inline constexpr int kPastEnd = 62;
inline constexpr int kTooManyFiles = 67;
inline constexpr int kAccessDenied = 75;
inline constexpr int kPathNotFound = 76;
}  // namespace dos_error

class DosError : public std::runtime_error {
 public:
  DosError(int number, std::string operation, std::string path, std::string reason,
           const char* file = __builtin_FILE(), int line = __builtin_LINE());

  int number() const { return number_; }
  // A number that identifies the failing place in the program (stable for one build).
  int place() const { return place_; }
  const std::string& operation() const { return operation_; }
  const std::string& path() const { return path_; }
  const std::string& reason() const { return reason_; }

 private:
  int number_;
  int place_;
  std::string operation_;
  std::string path_;
  std::string reason_;
};

// The DOS error number that best matches a host errno value.
int DosErrorFromErrno(int err);

// Throws a DosError for the current errno.
[[noreturn]] void FailFromErrno(int err, const std::string& operation, const std::string& path,
                                const char* file = __builtin_FILE(), int line = __builtin_LINE());

}  // namespace pelorin

namespace pelorin {

// A step ends the run on purpose (a required file missing): the message is already shown on the
// screen; `note`, when given, is the line for stderr that says why.
struct RunStopped {
  int exit_code;
  std::string note = {};
};

}  // namespace pelorin
