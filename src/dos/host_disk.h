// The host's side of the platform layer: files and folders by host path, and nothing of DOS.
// Drives, DOS path meaning, wildcards and case rules stay with the Machine above; what a disk is
// (the real one, a dry run that writes nothing, one in memory) is chosen by whoever makes the
// Machine. Every call returns 0 or an errno value, an open the file or its HostError, a copy a
// HostStatus (it can fail in ways of its own); nothing here throws for a failure of the disk.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "common/result.h"

namespace pelorin::dos {

namespace fs = std::filesystem;

enum class HostType : std::uint8_t { kMissing, kFile, kFolder, kOther };

struct HostInfo {
  HostType type = HostType::kMissing;  // of what a link points at; kOther for a dangling link
  bool link = false;                   // the name itself is a symbolic link
  std::uint64_t size = 0;
  std::uint64_t device = 0;  // device and inode: the identity of a file, for a same-file check
  std::uint64_t inode = 0;
  std::int64_t changed_ns = -1;  // last modification; of a folder, when its names last changed
  std::uint64_t links = 1;       // names the file has (more than one: hard links)
};

// What a file or folder is, whatever name reaches it: another drive letter, a link, a bind mount
// or a hard link all give the same device and inode.
struct FileIdentity {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  bool known() const { return device != 0 || inode != 0; }
  friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
  friend auto operator<=>(const FileIdentity&, const FileIdentity&) = default;
};

inline FileIdentity IdentityOf(const HostInfo& info) {
  if (info.type == HostType::kMissing || info.type == HostType::kOther) return {};
  return {info.device, info.inode};
}

enum class OpenMode : std::uint8_t {
  kRead,        // an existing regular file; a folder is refused with EISDIR, anything else ENODEV
  kReadNoLink,  // the same, and a name that is a symbolic link is refused with ELOOP
  kReadWrite,   // created when missing, never truncated
  kOutput,      // created, or truncated when it exists
};

// Whether `target` is a file and the very one `source` is (the same device and inode).
inline bool SameFile(const HostInfo& target, const HostInfo& source) {
  return target.type == HostType::kFile && target.device == source.device &&
         target.inode == source.inode;
}

inline bool Writes(OpenMode mode) {
  return mode == OpenMode::kReadWrite || mode == OpenMode::kOutput;
}

// What an errno value means, in words.
std::string HostReason(int err);

// A failure of the host: an errno value, or one the platform finds itself in a copy.
struct HostError {
  enum class Kind : std::uint8_t {
    kErrno,      // `number` is the errno value
    kSameFile,   // a copy onto the file it reads from
    kShortCopy,  // a copy that came out shorter than its source: `copied` of `size` bytes
  };
  int number = 0;
  Kind kind = Kind::kErrno;
  std::uint64_t copied = 0;
  std::uint64_t size = 0;

  static HostError SameFile() { return {.number = 0, .kind = Kind::kSameFile}; }
  static HostError ShortCopy(std::uint64_t copied, std::uint64_t size) {
    return {.number = 0, .kind = Kind::kShortCopy, .copied = copied, .size = size};
  }
  // Each kind in words: the errno's (HostReason), the same file, the short copy with its sizes.
  std::string text() const;
  bool operator==(const HostError&) const = default;
};
// The result of a call to the host: a value, or the HostError that kept it from being had.
template <class T>
using HostResult = Result<T, HostError>;
// The result of a call to the host that gives nothing back: done, or the HostError.
using HostStatus = Result<void, HostError>;
// An errno value (0: none) as a status.
inline HostStatus StatusOf(int err) {
  if (err) return HostError{err};
  return {};
}
// The errno value of a call that failed with one, 0 for one that did not fail: for a caller that
// takes another way by the error (a name to look up without regard to case on ENOENT).
template <class T>
int ErrnoOf(const HostResult<T>& result) {
  return result ? 0 : result.error().number;
}

// An open host file, read and written at one position.
class HostFile {
 public:
  virtual ~HostFile() = default;
  // Up to `count` bytes into `to`: how many came, 0 at the end.
  virtual HostResult<std::size_t> Read(char* to, std::size_t count) = 0;
  virtual int Write(std::string_view bytes) = 0;
  virtual int Seek(std::uint64_t offset) = 0;
  virtual std::uint64_t Position() const = 0;
  virtual HostResult<std::uint64_t> Size() = 0;
  // Whatever is pending is written first; the file is closed even when that fails.
  virtual int Close() = 0;
  virtual HostInfo Info() = 0;  // of the open file itself
};

// The one temporary name of the platform: a file written whole before it stands under its name
// (a copy, an archive member, a list written anew) is written beside its target under the name
// PartOf gives (one DOS cannot give a file, so it meets nothing of the board's), and renamed into
// place once whole.
inline constexpr std::string_view kPartPrefix = ".pelorin-";
inline std::string PartName(std::string_view name) {
  return std::string(kPartPrefix) + std::string(name);
}
inline fs::path PartOf(const fs::path& target) {
  return target.parent_path() / PartName(target.filename().string());
}

// What a copy that keeps no bytes says it copied.
inline constexpr std::uint64_t kUncounted = ~std::uint64_t{0};

class HostDisk;

// A folder held for copies into it, and the one copy of the platform. The base holds the folder
// by its name and copies the plain way (the bytes under PartOf the target, by the disk's
// CopyInto, then a rename); a disk that copies its own way gives a folder of its own from
// HoldFolder. The real disk's is reached once (from a drive's folder, through no link out of the
// drives), and every copy is made in that very folder whatever becomes of its name meanwhile.
class HostFolder {
 public:
  HostFolder(HostDisk& disk, fs::path path) : disk_(disk), path_(std::move(path)) {}
  HostFolder(const HostFolder&) = delete;
  HostFolder& operator=(const HostFolder&) = delete;
  virtual ~HostFolder() = default;
  // Copies all that `from` (opened for reading) holds onto the file `name` in this folder,
  // without a same-file check. `name` gets the copy only once it is whole and `size` bytes long
  // (a short copy otherwise, with `copied` saying what came): a copy cut short never stands under
  // the name, nor in the place of the file it was to replace. A disk that keeps no bytes leaves
  // `copied` as it is.
  virtual HostStatus CopyWhole(HostFile& from, const std::string& name, std::uint64_t size,
                               std::uint64_t* copied);
  // As HostDisk::FoldersUp, from this folder itself.
  virtual int FoldersUp(const std::function<bool(const FileIdentity& folder)>& each);
  // The first of `trees` this folder is or lies in, by its place in `trees`; -1 for none.
  int WithinWhich(const std::vector<FileIdentity>& trees);
  const fs::path& path() const { return path_; }

 protected:
  HostDisk& disk() const { return disk_; }

 private:
  HostDisk& disk_;
  fs::path path_;
};

class HostDisk {
 public:
  virtual ~HostDisk() = default;

  // A drive's folder as the disk knows it (links resolved where the disk has them).
  virtual fs::path Canonical(const fs::path& host) = 0;
  virtual HostInfo Info(const fs::path& host) = 0;
  // The file opened, or the errno value that kept it shut.
  virtual HostResult<std::unique_ptr<HostFile>> Open(const fs::path& host, OpenMode mode) = 0;
  virtual int MakeFolder(const fs::path& host) = 0;  // EEXIST when the name is taken
  virtual int RemoveFile(const fs::path& host) = 0;
  // Replaces `to` when it is a file.
  virtual int Rename(const fs::path& from, const fs::path& to) = 0;
  // Every name in the folder but "." and "..", in the disk's order, with its type when the disk
  // knows it cheaply (kMissing when it does not).
  virtual int List(const fs::path& folder,
                   const std::function<void(std::string_view name, HostType type)>& each) = 0;
  // The bytes of a copy: all that `from` holds (opened for reading) onto `to`, created or
  // truncated, without a same-file check, and how many went (a disk that keeps none says
  // nothing). A copy cut short by a full disk is removed. Not whole-or-nothing: HostFolder's
  // CopyWhole is the copy, this is what its plain way writes the bytes with.
  virtual int CopyInto(HostFile& from, const fs::path& to, std::uint64_t* copied = nullptr);
  // HostFolder::CopyWhole onto `to`, its folder held for this copy alone.
  HostStatus CopyWhole(HostFile& from, const fs::path& to, std::uint64_t size,
                       std::uint64_t* copied);
  // The folder `folder`, held for copies into it (see HostFolder). The base holds its name only;
  // the real disk holds a descriptor of it, so a run of copies opens the folder once.
  virtual HostResult<std::unique_ptr<HostFolder>> HoldFolder(const fs::path& folder);
  // Whether other programs see the files by their host paths (and so may be handed them).
  virtual bool SeenByPrograms() const { return false; }
  // A drive's folder: what lies below it is reached from a descriptor of it, so that no link,
  // one swapped in during the run included, leads a read or a write out of the drives.
  virtual void Confine(const fs::path& root) { (void)root; }

  // The identity of what the path names, links followed; unknown when nothing is there.
  virtual FileIdentity Identity(const fs::path& host) { return IdentityOf(Info(host)); }
  // The folder `host` is, or would be made in: the nearest existing one up its path, links
  // followed; then each folder above it, as the disk itself leads up (`..` of each, so a bind
  // mount or a link gives no other way out), up to the root. Stops early when `each` says so;
  // 0 or an errno value.
  virtual int FoldersUp(const fs::path& host,
                        const std::function<bool(const FileIdentity& folder)>& each);
  // Whether `host` is the folder `tree`, or lies in it however it is named (a name not there yet
  // counts by the folder it would be made in).
  bool Within(const fs::path& host, const FileIdentity& tree);
  // The first of `trees` that `host` is or lies in, by its place in `trees`; -1 for none.
  int WithinWhich(const fs::path& host, const std::vector<FileIdentity>& trees);
};

// The host's own file system.
HostDisk& RealDisk();

// Reads what the disk under it holds and writes nothing anywhere: folders it makes exist only in
// it, files opened for writing take the bytes and keep none, copies, deletions and renames only
// count. What a run would have written is kept as a list.
class DryRunDisk : public HostDisk {
 public:
  explicit DryRunDisk(HostDisk& under = RealDisk()) : under_(under) {}

  struct Change {
    enum Kind { kFolder, kFile, kCopy, kRemove, kRename } kind;
    fs::path path;
  };
  const std::vector<Change>& changes() const { return changes_; }

  fs::path Canonical(const fs::path& host) override { return under_.Canonical(host); }
  void Confine(const fs::path& root) override { under_.Confine(root); }
  HostInfo Info(const fs::path& host) override;
  // A folder the run made exists only here: the folders up from it are those of the disk under.
  int FoldersUp(const fs::path& host,
                const std::function<bool(const FileIdentity&)>& each) override {
    return under_.FoldersUp(host, each);
  }
  HostResult<std::unique_ptr<HostFile>> Open(const fs::path& host, OpenMode mode) override;
  int MakeFolder(const fs::path& host) override;
  int RemoveFile(const fs::path& host) override;
  int Rename(const fs::path& from, const fs::path& to) override;
  int List(const fs::path& folder,
           const std::function<void(std::string_view, HostType)>& each) override;
  int CopyInto(HostFile& from, const fs::path& to, std::uint64_t* copied) override;
  // Its folders copy nothing: a copy is only counted, under the target's name.
  HostResult<std::unique_ptr<HostFolder>> HoldFolder(const fs::path& folder) override;

 private:
  HostDisk& under_;
  std::set<fs::path> folders_;  // made by the run
  std::vector<Change> changes_;
};

}  // namespace pelorin::dos
