// A disk that fails on purpose, over another one: full after so many bytes, an open or a rename
// of a given name refused, a folder whose names cannot change (as a read-only folder, for the
// superuser too).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "dos/host_disk.h"

namespace pelorin::test {

namespace fs = std::filesystem;

class FaultyDisk : public dos::HostDisk {
 public:
  explicit FaultyDisk(dos::HostDisk& under = dos::RealDisk());

  // Writes fail with ENOSPC once `bytes` more bytes have been written (a write that does not fit
  // writes nothing).
  void FullAfter(std::int64_t bytes) { *room_ = bytes; }
  // Opens of a file of this name (without regard to case) fail with `err`.
  void FailOpen(const std::string& name, int err) { open_[Upper(name)] = err; }
  // Asking an open file of this name its size fails with `err`.
  void FailSize(const std::string& name, int err) { size_[Upper(name)] = err; }
  // Renames from or to a file of this name fail with `err`.
  void FailRename(const std::string& name, int err) { rename_[Upper(name)] = err; }
  // An open of a file of this name throws std::bad_alloc, as any step might run out of memory.
  void ExhaustMemoryOnOpen(const std::string& name) { no_memory_.insert(Upper(name)); }
  // No name in this folder can be made, removed or renamed: EACCES.
  void ReadOnly(const fs::path& folder) { read_only_.insert(folder.lexically_normal()); }

  fs::path Canonical(const fs::path& host) override { return under_.Canonical(host); }
  dos::HostInfo Info(const fs::path& host) override { return under_.Info(host); }
  dos::HostResult<std::unique_ptr<dos::HostFile>> Open(const fs::path& host,
                                                       dos::OpenMode mode) override;
  int MakeFolder(const fs::path& host) override;
  int RemoveFile(const fs::path& host) override;
  int Rename(const fs::path& from, const fs::path& to) override;
  int List(const fs::path& folder,
           const std::function<void(std::string_view, dos::HostType)>& each) override {
    return under_.List(folder, each);
  }
  bool SeenByPrograms() const override { return under_.SeenByPrograms(); }

 private:
  static std::string Upper(const std::string& name);
  bool InReadOnly(const fs::path& host) const {
    return read_only_.count(host.lexically_normal().parent_path()) > 0;
  }

  dos::HostDisk& under_;
  std::shared_ptr<std::int64_t> room_;  // shared with the open files; negative: no limit
  std::map<std::string, int> open_;
  std::map<std::string, int> rename_;
  std::map<std::string, int> size_;
  std::set<std::string> no_memory_;
  std::set<fs::path> read_only_;
};

}  // namespace pelorin::test
