// Test support: a disk in memory, for the fuzz targets and the tests that need no real disk.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "dos/host_disk.h"

namespace pelorin::dos {

// A disk in memory, for the fuzz targets and the tests that need no real disk: a folder tree of
// host paths, which `Save` and `Restore` set back to a state without touching the host.
class MemoryDisk : public HostDisk {
 public:
  MemoryDisk();
  ~MemoryDisk() override;
  MemoryDisk(const MemoryDisk&) = delete;
  MemoryDisk& operator=(const MemoryDisk&) = delete;

  // Copies a host tree in (folders and regular files), under the same paths.
  void Load(const fs::path& host_root);
  // Writes a file, making its folders.
  void Put(const fs::path& host, std::string_view bytes);
  std::string Get(const fs::path& host) const;  // empty when missing
  // Every file below `root` with its bytes, folders as "<dir>", by path relative to `root`.
  std::map<std::string, std::string> Snapshot(const fs::path& root) const;

  struct State;
  std::shared_ptr<const State> Save() const;
  void Restore(const std::shared_ptr<const State>& state);

  fs::path Canonical(const fs::path& host) override { return host.lexically_normal(); }
  HostInfo Info(const fs::path& host) override;
  HostResult<std::unique_ptr<HostFile>> Open(const fs::path& host, OpenMode mode) override;
  int MakeFolder(const fs::path& host) override;
  int RemoveFile(const fs::path& host) override;
  int Rename(const fs::path& from, const fs::path& to) override;
  int List(const fs::path& folder,
           const std::function<void(std::string_view, HostType)>& each) override;

 private:
  std::unique_ptr<State> state_;
};

}  // namespace pelorin::dos
