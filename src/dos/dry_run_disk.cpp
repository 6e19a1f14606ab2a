// The dry run: reads go to the disk under it, writes go nowhere and are listed.
#include <cerrno>

#include "dos/host_disk.h"

namespace pelorin::dos {

namespace {

// Takes the bytes and keeps none, as the null device does.
class Sink : public HostFile {
 public:
  HostResult<std::size_t> Read(char*, std::size_t) override { return std::size_t{0}; }
  int Write(std::string_view bytes) override {
    position_ += bytes.size();
    return 0;
  }
  int Seek(std::uint64_t offset) override {
    position_ = offset;
    return 0;
  }
  std::uint64_t Position() const override { return position_; }
  HostResult<std::uint64_t> Size() override { return std::uint64_t{0}; }
  int Close() override { return 0; }
  HostInfo Info() override { return {HostType::kOther}; }

 private:
  std::uint64_t position_ = 0;
};

}  // namespace

HostInfo DryRunDisk::Info(const fs::path& host) {
  if (folders_.count(host)) return {HostType::kFolder};
  return under_.Info(host);
}

HostResult<std::unique_ptr<HostFile>> DryRunDisk::Open(const fs::path& host, OpenMode mode) {
  if (!Writes(mode)) return under_.Open(host, mode);
  // What the disk would refuse, the dry run refuses too, so that a check meets it.
  if (Info(host).type == HostType::kFolder) return HostError{EISDIR};
  // Nor is a file made in a folder that is not there (those the run made are, here).
  const HostType folder = Info(host.parent_path()).type;
  if (folder == HostType::kMissing) return HostError{ENOENT};
  if (folder != HostType::kFolder) return HostError{ENOTDIR};
  changes_.push_back({Change::kFile, host});
  return std::unique_ptr<HostFile>(std::make_unique<Sink>());
}

int DryRunDisk::MakeFolder(const fs::path& host) {
  if (Info(host).type != HostType::kMissing) return EEXIST;
  folders_.insert(host);
  changes_.push_back({Change::kFolder, host});
  return 0;
}

int DryRunDisk::RemoveFile(const fs::path& host) {
  changes_.push_back({Change::kRemove, host});
  return 0;
}

int DryRunDisk::Rename(const fs::path&, const fs::path& to) {
  changes_.push_back({Change::kRename, to});
  return 0;
}

int DryRunDisk::List(const fs::path& folder,
                     const std::function<void(std::string_view, HostType)>& each) {
  int err = folders_.count(folder) ? 0 : under_.List(folder, each);
  for (auto it = folders_.lower_bound(folder); it != folders_.end(); ++it) {
    if (it->parent_path() == folder) each(it->filename().native(), HostType::kFolder);
  }
  return err;
}

namespace {

class DryRunFolder : public HostFolder {
 public:
  DryRunFolder(DryRunDisk& disk, fs::path path, std::vector<DryRunDisk::Change>& changes)
      : HostFolder(disk, std::move(path)), changes_(changes) {}
  HostStatus CopyWhole(HostFile&, const std::string& name, std::uint64_t, std::uint64_t*) override {
    changes_.push_back({DryRunDisk::Change::kCopy, path() / name});
    return {};
  }

 private:
  std::vector<DryRunDisk::Change>& changes_;
};

}  // namespace

HostResult<std::unique_ptr<HostFolder>> DryRunDisk::HoldFolder(const fs::path& folder) {
  return std::unique_ptr<HostFolder>(std::make_unique<DryRunFolder>(*this, folder, changes_));
}

int DryRunDisk::CopyInto(HostFile&, const fs::path& to, std::uint64_t*) {
  changes_.push_back({Change::kCopy, to});
  return 0;
}

}  // namespace pelorin::dos
