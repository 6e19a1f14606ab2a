// An open file of the Machine: the host disk's file, its failures told with the DOS path.
#include <cerrno>
#include <utility>

#include "common/error.h"
#include "dos/machine.h"

namespace pelorin::dos {

File::File(std::unique_ptr<HostFile> file, std::string dos_path, fs::path host_path)
    : file_(std::move(file)), dos_path_(std::move(dos_path)), host_path_(std::move(host_path)) {}

File& File::operator=(File&& other) noexcept {
  if (this != &other) {
    if (file_) file_->Close();
    file_ = std::move(other.file_);
    dos_path_ = std::move(other.dos_path_);
    host_path_ = std::move(other.host_path_);
  }
  return *this;
}

File::~File() {
  if (file_) file_->Close();
}

std::string File::Read(std::size_t count) {
  if (!file_ || count == 0) return {};
  std::string out(count, '\0');
  std::size_t got = 0;
  if (int err = file_->Read(out.data(), count, got)) FailFromErrno(err, "read", dos_path_);
  out.resize(got);
  return out;
}

std::string File::ReadAll() {
  std::string out;
  for (;;) {
    std::string chunk = Read(1 << 16);
    if (chunk.empty()) break;
    out += chunk;
  }
  return out;
}

void File::Write(std::string_view bytes) {
  if (!file_) {
    throw DosError(pelorin::dos_error::kBadArgument, "write", dos_path_, "file is not open");
  }
  if (int err = file_->Write(bytes)) FailFromErrno(err, "write", dos_path_);
}

void File::Seek(std::uint64_t offset) {
  if (!file_) return;
  if (int err = file_->Seek(offset)) FailFromErrno(err, "seek", dos_path_);
}

std::uint64_t File::Position() {
  return file_ ? file_->Position() : 0;
}

std::uint64_t File::Size() {
  std::uint64_t size = 0;
  if (file_ && file_->Size(size) != 0) return 0;
  return size;
}

void File::Close() {
  if (!file_) return;
  std::unique_ptr<HostFile> file = std::move(file_);
  if (int err = file->Close()) FailFromErrno(err, "close", dos_path_);
}

}  // namespace pelorin::dos
