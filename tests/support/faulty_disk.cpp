/*
 * Passes calls on to another disk unless a fault set beforehand applies, in which case the error
 * is returned and the disk below is not changed. Faults are looked up by upper-cased file name or
 * by parent folder. An opened file comes back wrapped, so that its writes draw on one byte
 * allowance shared by the disk and the files opened through it, and its size query can fail.
 */
#include "support/faulty_disk.h"

#include <cerrno>
#include <new>

namespace pelorin::test {
namespace {

class FaultyFile : public dos::HostFile {
 public:
  FaultyFile(std::unique_ptr<dos::HostFile> under, std::shared_ptr<std::int64_t> room,
             int size_error)
      : under_(std::move(under)), room_(std::move(room)), size_error_(size_error) {}
  dos::HostResult<std::size_t> Read(char* to, std::size_t count) override {
    return under_->Read(to, count);
  }
  int Write(std::string_view bytes) override {
    if (*room_ >= 0) {
      // Checked before anything is taken off: with 10 bytes left, a write of 11 fails and leaves
      // the 10, and a write of 10 then succeeds and leaves 0.
      if (static_cast<std::int64_t>(bytes.size()) > *room_) return ENOSPC;
      *room_ -= static_cast<std::int64_t>(bytes.size());
    }
    return under_->Write(bytes);
  }
  int Seek(std::uint64_t offset) override { return under_->Seek(offset); }
  std::uint64_t Position() const override { return under_->Position(); }
  dos::HostResult<std::uint64_t> Size() override {
    if (size_error_) return dos::HostError{size_error_};
    return under_->Size();
  }
  int Close() override { return under_->Close(); }
  dos::HostInfo Info() override { return under_->Info(); }

 private:
  std::unique_ptr<dos::HostFile> under_;
  std::shared_ptr<std::int64_t> room_;
  int size_error_;
};

}  // namespace

// The allowance starts negative, which is no limit. It is held by shared pointer so that a limit
// set later also binds files already open.
FaultyDisk::FaultyDisk(dos::HostDisk& under)
    : under_(under), room_(std::make_shared<std::int64_t>(-1)) {}

std::string FaultyDisk::Upper(const std::string& name) {
  std::string out = name;
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

dos::HostResult<std::unique_ptr<dos::HostFile>> FaultyDisk::Open(const fs::path& host,
                                                                 dos::OpenMode mode) {
  if (no_memory_.count(Upper(host.filename().string()))) throw std::bad_alloc();
  if (auto it = open_.find(Upper(host.filename().string())); it != open_.end()) {
    return dos::HostError{it->second};
  }
  // Only making a new name is refused; a file already in the folder can still be opened for
  // writing.
  if (dos::Writes(mode) && InReadOnly(host) && under_.Info(host).type == dos::HostType::kMissing) {
    return dos::HostError{EACCES};
  }
  dos::HostResult<std::unique_ptr<dos::HostFile>> under = under_.Open(host, mode);
  if (!under) return under;
  // The size error is fixed at the open: one set afterwards does not reach this file.
  const auto size_error = size_.find(Upper(host.filename().string()));
  return std::unique_ptr<dos::HostFile>(std::make_unique<FaultyFile>(
      std::move(under).value(), room_, size_error == size_.end() ? 0 : size_error->second));
}

int FaultyDisk::MakeFolder(const fs::path& host) {
  // A folder already there is reported as such even where names cannot change.
  if (InReadOnly(host)) return under_.Info(host).type == dos::HostType::kMissing ? EACCES : EEXIST;
  return under_.MakeFolder(host);
}

int FaultyDisk::RemoveFile(const fs::path& host) {
  if (InReadOnly(host)) return EACCES;
  return under_.RemoveFile(host);
}

int FaultyDisk::Rename(const fs::path& from, const fs::path& to) {
  // The old name is looked up first, so its error wins when both names have one.
  for (const fs::path* name : {&from, &to}) {
    auto it = rename_.find(Upper(name->filename().string()));
    if (it != rename_.end()) return it->second;
  }
  if (InReadOnly(from) || InReadOnly(to)) return EACCES;
  return under_.Rename(from, to);
}

}  // namespace pelorin::test
