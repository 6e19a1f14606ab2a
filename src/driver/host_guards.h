// What the program makes sure of on its host before a conversion starts: standard streams that
// are open, a closed pipe that ends no run, and one conversion at a time in a folder.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "dos/machine.h"

namespace pelorin {

// Opens /dev/null on each of descriptors 0, 1 and 2 that is closed, so that no file the run opens
// takes a standard stream's number and gets the screen's text or the warnings written into it.
void OpenClosedStandardStreams();

// Pelorin's own standard output and error, where they are files, and the report: no step may
// move, replace or write over them (a "*.TXT" move, a file copied or extracted under their name).
void ProtectOwnFiles(dos::Machine& machine, const std::optional<std::string>& report);

// A relative TMPDIR made absolute, for Pelorin and the programs it starts in other folders.
void MakeTmpdirAbsolute();

// A write to a pipe whose reader has gone fails instead of ending the program.
void IgnoreBrokenPipe();

// What taking a folder's lock came to: taken; held by another process; or not to be had (the
// folder cannot be opened or locked), which a run goes on without.
enum class LockResult : std::uint8_t { kTaken, kHeld, kUnavailable };

// An advisory lock on a folder itself (no file is made for it), held while the object lives and
// not inherited by the programs the run starts.
struct FolderLockAttempt;
class FolderLock {
 public:
  static FolderLockAttempt Take(const std::filesystem::path& folder);
  FolderLock(FolderLock&& other) noexcept;
  FolderLock& operator=(FolderLock&&) = delete;
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  ~FolderLock();

 private:
  explicit FolderLock(int fd) : fd_(fd) {}
  int fd_ = -1;
};

struct FolderLockAttempt {
  LockResult result;
  std::optional<FolderLock> lock;  // when taken
  int error = 0;                   // the errno value when unavailable
};

}  // namespace pelorin
