/*
 * Builds the DosError exceptions that carry a DOS error number, the failed operation and a place
 * number worked out from the source file and line, and turns errno values into such errors.
 */
#include "common/error.h"

#include <cerrno>
#include <cstring>
#include <string_view>

namespace pelorin {
namespace {

int PlaceOf(const char* file_name, int line) {
  // FNV-1a over the file's base name, folded with the line: short, stable, unique enough.
  std::string_view file = file_name;
  if (auto slash = file.find_last_of('/'); slash != std::string_view::npos) {
    file.remove_prefix(slash + 1);
  }
  unsigned hash = 2166136261u;
  for (char c : file) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
  return static_cast<int>((hash % 300u) * 1000u + static_cast<unsigned>(line) % 1000u);
}

}  // namespace

// The base class is built first, so the message copies the strings before the members below move
// them away.
DosError::DosError(int number, std::string operation, std::string path, std::string reason,
                   const char* file, int line)
    : std::runtime_error(operation + " " + path + ": " + reason),
      number_(number),
      place_(PlaceOf(file, line)),
      operation_(std::move(operation)),
      path_(std::move(path)),
      reason_(std::move(reason)) {}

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

void FailFromErrno(int err, const std::string& operation, const std::string& path, const char* file,
                   int line) {
  throw DosError(DosErrorFromErrno(err), operation, path, std::strerror(err), file, line);
}

}  // namespace pelorin
