// An open file of the Machine: the host disk's file, its failures told with the DOS path.
#include <algorithm>
#include <cassert>
#include <cerrno>
#include <limits>
#include <utility>

#include "common/error.h"
#include "dos/machine.h"

namespace pelorin::dos {

File::File(std::unique_ptr<HostFile> file, std::string dos_path, fs::path host_path)
    : file_(std::move(file)), dos_path_(std::move(dos_path)), host_path_(std::move(host_path)) {}

File::File(std::unique_ptr<HostFile> file, std::string dos_path, fs::path host_path,
           std::function<int(bool whole)> finish)
    : file_(std::move(file)),
      dos_path_(std::move(dos_path)),
      host_path_(std::move(host_path)),
      finish_(std::move(finish)) {}

File File::Missing(std::string dos_path) {
  File file;
  file.dos_path_ = std::move(dos_path);
  file.missing_ = true;
  return file;
}

File::File(File&& other) noexcept
    : file_(std::move(other.file_)),
      dos_path_(std::move(other.dos_path_)),
      host_path_(std::move(other.host_path_)),
      finish_(std::move(other.finish_)),
      missing_(std::exchange(other.missing_, false)) {
  other.finish_ = nullptr;
}

File& File::operator=(File&& other) noexcept {
  if (this != &other) {
    if (file_) file_->Close();
    if (finish_) finish_(false);
    file_ = std::move(other.file_);
    dos_path_ = std::move(other.dos_path_);
    host_path_ = std::move(other.host_path_);
    finish_ = std::move(other.finish_);
    other.finish_ = nullptr;
    missing_ = std::exchange(other.missing_, false);
  }
  return *this;
}

File::~File() {
  if (file_) file_->Close();
  if (finish_) finish_(false);
}

// A File that is neither open nor missing (made empty, moved from or closed) is used by no
// caller: a use of one is a fault of the program, not a failure a board can cause.

std::string File::Read(std::size_t count) {
  assert(file_ || missing_);
  if (!file_ || count == 0) return {};
  // The room grows with what the file gives, so a large read of a small file stays small.
  std::string out;
  std::size_t have = 0;
  for (std::size_t room = std::min<std::size_t>(count, 4096); have < count;
       room = std::min(count, 2 * room)) {
    out.resize(room);
    const HostResult<std::size_t> got = file_->Read(out.data() + have, room - have);
    if (!got) FailFromErrno(got.error().number, "read", dos_path_);
    have += *got;
    if (have < room) break;
  }
  out.resize(have);
  return out;
}

std::string File::ReadAll() {
  // Half the maximum keeps the doubling of `room` in Read from overflowing.
  return Read(std::numeric_limits<std::size_t>::max() / 2);
}

void File::Write(std::string_view bytes) {
  assert(file_);  // a missing file is opened for reading only
  if (int err = file_->Write(bytes)) FailFromErrno(err, "write", dos_path_);
}

void File::Seek(std::uint64_t offset) {
  assert(file_ || missing_);
  if (missing_) return;  // empty: every position reads as its end
  if (int err = file_->Seek(offset)) FailFromErrno(err, "seek", dos_path_);
}

std::uint64_t File::Position() {
  assert(file_ || missing_);
  return file_ ? file_->Position() : 0;
}

std::uint64_t File::Size() {
  assert(file_ || missing_);
  if (missing_) return 0;
  const HostResult<std::uint64_t> size = file_->Size();
  if (!size) FailFromErrno(size.error().number, "read the size of", dos_path_);
  return *size;
}

void File::Close() {
  missing_ = false;
  if (!file_) return;
  std::unique_ptr<HostFile> file = std::move(file_);
  std::function<int(bool)> finish = std::move(finish_);
  finish_ = nullptr;
  if (int err = file->Close()) {
    if (finish) finish(false);
    FailFromErrno(err, "close", dos_path_);
  }
  if (finish) {
    if (int err = finish(true)) FailFromErrno(err, "close", dos_path_);
  }
}

}  // namespace pelorin::dos
