/*
 * Builds the exceptions that end a run and translates host errno values into DOS error numbers.
 * Each exception passes its cause, exit status and source position to RunEnded, which folds the
 * position into one place number. FailFromErrno joins the two halves, throwing a DosError with the
 * translated number and the host's own words as the reason.
 */
#include "common/error.h"

#include <cerrno>
#include <cstring>
#include <string_view>
#include <utility>

namespace pelorin {
namespace {

int PlaceOf(const char* file_name, int line) {
  // FNV-1a over the file's base name, folded with the line: short, stable, unique enough.
  std::string_view file = file_name;
  // Only the base name counts, so the folder the program is built in does not change the number.
  if (auto slash = file.find_last_of('/'); slash != std::string_view::npos) {
    file.remove_prefix(slash + 1);
  }
  unsigned hash = 2166136261u;
  for (char c : file) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
  return static_cast<int>((hash % 300u) * 1000u + static_cast<unsigned>(line) % 1000u);
}

}  // namespace

RunEnded::RunEnded(Cause cause, int exit_status, int number, const std::string& what,
                   const char* file, int line)
    : std::runtime_error(what),
      cause_(cause),
      exit_status_(exit_status),
      number_(number),
      place_(PlaceOf(file, line)) {}

// The base is built first, so the message is joined from the three strings before they are moved
// into the members.
DosError::DosError(int number, std::string operation, std::string path, std::string reason,
                   const char* file, int line)
    : RunEnded(Cause::kFailure, exit_code::kError, number, operation + " " + path + ": " + reason,
               file, line),
      operation_(std::move(operation)),
      path_(std::move(path)),
      reason_(std::move(reason)) {}

RunStopped::RunStopped(int exit_status, std::string note, const char* file, int line)
    : RunEnded(Cause::kStopped, exit_status, 0, note, file, line), note_(std::move(note)) {}

InputEnded::InputEnded(const std::string& why, const char* file, int line)
    : RunEnded(Cause::kInputEnded, exit_code::kInputEnded, 0, why, file, line) {}

BadUsage::BadUsage(const std::string& why, const char* file, int line)
    : RunEnded(Cause::kBadUsage, exit_code::kUsage, 0, why, file, line) {}

int DosErrorFromErrno(int err) {
  switch (err) {
    case ENOENT:
      return dos_error::kFileNotFound;
    case ENOTDIR:
      return dos_error::kPathNotFound;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return dos_error::kDiskFull;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
      return dos_error::kAccessDenied;
    case EMFILE:
    case ENFILE:
      return dos_error::kTooManyFiles;
    case ENOMEM:
      return dos_error::kOutOfMemory;
    default:
      return dos_error::kOther;
  }
}

// The caller's file and line are handed on; left to the defaults, every such failure would report
// this one place.
void FailFromErrno(int err, const std::string& operation, const std::string& path, const char* file,
                   int line) {
  throw DosError(DosErrorFromErrno(err), operation, path, std::strerror(err), file, line);
}

}  // namespace pelorin
