// A disk that counts what it is asked, by folder, over another one: for tests of how often the
// platform layer lists a folder or opens a name that is not there.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <ctime>
#include <filesystem>
#include <map>
#include <memory>

#include "dos/host_disk.h"

namespace pelorin::test {

namespace fs = std::filesystem;

class CountingDisk : public dos::HostDisk {
 public:
  explicit CountingDisk(dos::HostDisk& under = dos::RealDisk()) : under_(under) {}

  struct Counts {
    int listings = 0;
    int opens = 0;
    int missed_opens = 0;  // opens that found no such name
    int infos = 0;
    int missed_infos = 0;
    // Times the folder was reached to make files in it: held for a run of copies, or once for
    // each copy by path (the real disk opens the target's folder for it).
    int folder_opens = 0;
  };
  // What was asked of names in `folder` (and, for listings, of the folder itself).
  Counts Of(const fs::path& folder) const {
    auto it = counts_.find(folder.lexically_normal());
    return it == counts_.end() ? Counts{} : it->second;
  }
  void Reset() { counts_.clear(); }

  fs::path Canonical(const fs::path& host) override { return under_.Canonical(host); }
  dos::HostInfo Info(const fs::path& host) override {
    dos::HostInfo info = under_.Info(host);
    Counts& c = At(host.parent_path());
    ++c.infos;
    if (info.type == dos::HostType::kMissing) ++c.missed_infos;
    return info;
  }
  dos::HostResult<std::unique_ptr<dos::HostFile>> Open(const fs::path& host,
                                                       dos::OpenMode mode) override {
    dos::HostResult<std::unique_ptr<dos::HostFile>> file = under_.Open(host, mode);
    Counts& c = At(host.parent_path());
    ++c.opens;
    if (dos::ErrnoOf(file) == ENOENT) ++c.missed_opens;
    return file;
  }
  int MakeFolder(const fs::path& host) override { return under_.MakeFolder(host); }
  int RemoveFile(const fs::path& host) override { return under_.RemoveFile(host); }
  int Rename(const fs::path& from, const fs::path& to) override { return under_.Rename(from, to); }
  int List(const fs::path& folder,
           const std::function<void(std::string_view, dos::HostType)>& each) override {
    ++At(folder).listings;
    return under_.List(folder, each);
  }
  int CopyInto(dos::HostFile& from, const fs::path& to, std::uint64_t* copied) override {
    ++At(to.parent_path()).folder_opens;
    return under_.CopyInto(from, to, copied);
  }
  dos::HostResult<std::unique_ptr<dos::HostFolder>> HoldFolder(const fs::path& folder) override {
    ++At(folder).folder_opens;
    return under_.HoldFolder(folder);
  }
  bool SeenByPrograms() const override { return under_.SeenByPrograms(); }

 private:
  Counts& At(const fs::path& folder) { return counts_[folder.lexically_normal()]; }
  dos::HostDisk& under_;
  std::map<fs::path, Counts> counts_;
};

// Sets the modification time of `root` and every folder below it a minute back, as a board's
// folders are when a run starts: a listing made just after a folder changed is not kept.
inline void Backdate(const fs::path& root) {
  const auto set = [](const fs::path& folder) {
    timespec times[2] = {{0, UTIME_OMIT}, {::time(nullptr) - 60, 0}};
    ::utimensat(AT_FDCWD, folder.c_str(), times, 0);
  };
  set(root);
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (entry.is_directory()) set(entry.path());
  }
}

}  // namespace pelorin::test
