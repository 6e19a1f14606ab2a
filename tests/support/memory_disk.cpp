// A disk in memory: a map of host paths to folders and files.
#include "support/memory_disk.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

namespace pelorin::dos {

namespace {

// A file node holds a string and a folder node holds null. The string is shared so that an open
// MemoryFile goes on working with the same bytes after its node is renamed, removed or replaced by
// Restore.
struct Node {
  HostType type = HostType::kFolder;
  std::shared_ptr<std::string> bytes;  // a file's
  std::uint64_t inode = 0;
  std::int64_t changed = 0;
};

}  // namespace

struct MemoryDisk::State {
  std::map<std::string, Node> nodes;  // by lexically normal host path
  std::uint64_t next_inode = 1;
  // A counter instead of a time: stamps depend on the order of changes alone, so two quick changes
  // still get different values.
  std::int64_t clock = 1;  // changes counted, for the modification stamps
};

namespace {

using Nodes = std::map<std::string, Node>;

// A path as the map holds it; the paths a Machine hands over are normal already.
bool Plain(const std::string& path) {
  if (path.empty() || path[0] != '/' || (path.size() > 1 && path.back() == '/')) return false;
  return path.find("//") == std::string::npos && path.find("/./") == std::string::npos &&
         path.find("/../") == std::string::npos && !path.ends_with("/.") && !path.ends_with("/..");
}

// Every lookup must go through here, since the map compares keys as plain strings. Normalizing
// keeps a trailing slash, which would make a second key for the same folder: "/a/x/../b/" becomes
// "/a/b/" and then "/a/b". The root keeps its slash.
std::string Key(const fs::path& host) {
  if (Plain(host.native())) return host.native();
  std::string key = host.lexically_normal().string();
  while (key.size() > 1 && key.back() == '/') key.pop_back();
  return key;
}

// "/a/b" gives "/a", "/a" gives "/", and the root is its own parent. A key without a slash gives
// an empty string, which ends the walk in Put.
std::string ParentKey(const std::string& key) {
  auto slash = key.rfind('/');
  if (slash == std::string::npos) return {};
  return slash == 0 ? "/" : key.substr(0, slash);
}

// An open file with its own position on bytes it shares with the node, so a write shows at once in
// Get and in other open files on the same node. Closing has nothing to flush.
class MemoryFile : public HostFile {
 public:
  MemoryFile(std::shared_ptr<std::string> bytes, HostInfo info, bool writable)
      : bytes_(std::move(bytes)), info_(info), writable_(writable) {}

  HostResult<std::size_t> Read(char* to, std::size_t count) override {
    // Seek accepts offsets past the end, so this test also keeps the subtraction below from
    // wrapping around.
    if (at_ >= bytes_->size()) return std::size_t{0};
    const std::size_t got = std::min<std::size_t>(count, bytes_->size() - at_);
    bytes_->copy(to, got, static_cast<std::size_t>(at_));
    at_ += got;
    return got;
  }
  int Write(std::string_view bytes) override {
    if (!writable_) return EBADF;
    // A write past the end fills the gap with NULs: with 4 bytes present, seeking to 10 and
    // writing 3 grows the file to 13, and bytes 4 to 9 are NUL.
    if (bytes_->size() < at_ + bytes.size()) bytes_->resize(at_ + bytes.size(), '\0');
    bytes_->replace(at_, bytes.size(), bytes);
    at_ += bytes.size();
    return 0;
  }
  int Seek(std::uint64_t offset) override {
    at_ = offset;
    return 0;
  }
  std::uint64_t Position() const override { return at_; }
  HostResult<std::uint64_t> Size() override { return std::uint64_t{bytes_->size()}; }
  int Close() override { return 0; }
  HostInfo Info() override {
    // The size is taken afresh because this file or another one on the same bytes may have grown
    // or emptied them since the opening; the other fields stay as Open set them.
    info_.size = bytes_->size();
    return info_;
  }

 private:
  std::shared_ptr<std::string> bytes_;
  HostInfo info_;
  bool writable_;
  std::uint64_t at_ = 0;
};

}  // namespace

MemoryDisk::MemoryDisk() : state_(std::make_unique<State>()) {
  // The root has to exist from the start: MakeFolder and Open refuse a path whose parent is
  // absent, and the upward walk in Put stops at the first folder found.
  state_->nodes["/"] = Node{HostType::kFolder, nullptr, state_->next_inode++, 0};
}

MemoryDisk::~MemoryDisk() = default;

void MemoryDisk::Load(const fs::path& host_root) {
  std::error_code ec;
  const fs::path root = host_root.lexically_normal();
  for (fs::path at = root; !at.empty(); at = at.parent_path()) {
    MakeFolder(at);
    if (at == at.parent_path()) break;
  }
  for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::end(it);
       it.increment(ec)) {
    if (it->is_directory(ec)) {
      MakeFolder(it->path());
    } else if (it->is_regular_file(ec)) {
      std::ifstream in(it->path(), std::ios::binary);
      std::ostringstream bytes;
      bytes << in.rdbuf();
      Put(it->path(), bytes.str());
    }
  }
}

// Missing folders are gathered from the nearest upward and made in reverse, because MakeFolder
// makes one level at a time. For "/a/b/f" on an empty disk the list is "/a/b", "/a", and "/a" is
// made first.
void MemoryDisk::Put(const fs::path& host, std::string_view bytes) {
  const std::string key = Key(host);
  std::vector<std::string> missing;
  for (std::string at = ParentKey(key); !at.empty() && !state_->nodes.count(at);
       at = ParentKey(at)) {
    missing.push_back(at);
  }
  for (auto it = missing.rbegin(); it != missing.rend(); ++it) MakeFolder(*it);
  if (HostResult<std::unique_ptr<HostFile>> file = Open(host, OpenMode::kOutput)) {
    (*file)->Write(bytes);
  }
}

// A folder gives an empty string too, so the result does not tell it from an empty file or a
// missing one; Info does.
std::string MemoryDisk::Get(const fs::path& host) const {
  auto it = state_->nodes.find(Key(host));
  if (it == state_->nodes.end() || it->second.type != HostType::kFile) return {};
  return *it->second.bytes;
}

std::map<std::string, std::string> MemoryDisk::Snapshot(const fs::path& root) const {
  std::map<std::string, std::string> out;
  const std::string prefix = Key(root) + "/";
  // The map is sorted, so all keys with the prefix stand together and the walk can stop at the
  // first that lacks it. The closing slash of the prefix keeps "/ab" out of a snapshot of "/a".
  for (auto it = state_->nodes.lower_bound(prefix);
       it != state_->nodes.end() && it->first.compare(0, prefix.size(), prefix) == 0; ++it) {
    out[it->first.substr(prefix.size())] =
        it->second.type == HostType::kFile ? *it->second.bytes : std::string("<dir>");
  }
  return out;
}

std::shared_ptr<const MemoryDisk::State> MemoryDisk::Save() const {
  // Copying the state copies pointers to the file contents, not the contents. Without the loop
  // below, later writes to the disk would change the saved state as well.
  auto saved = std::make_shared<State>(*state_);
  for (auto& [key, node] : saved->nodes) {
    if (node.bytes) node.bytes = std::make_shared<std::string>(*node.bytes);
  }
  return saved;
}

void MemoryDisk::Restore(const std::shared_ptr<const State>& state) {
  *state_ = *state;
  // The contents are copied again here, so that the saved state stays untouched and can be
  // restored any number of times. Files opened before the restore keep their old strings and no
  // longer affect the disk.
  for (auto& [key, node] : state_->nodes) {
    if (node.bytes) node.bytes = std::make_shared<std::string>(*node.bytes);
  }
}

HostInfo MemoryDisk::Info(const fs::path& host) {
  auto it = state_->nodes.find(Key(host));
  if (it == state_->nodes.end()) return {};
  HostInfo info;
  info.type = it->second.type;
  info.size = it->second.bytes ? it->second.bytes->size() : 0;
  // One device number for the whole disk, so the inode alone tells two files apart.
  info.device = 1;
  info.inode = it->second.inode;
  info.changed_ns = it->second.changed;
  return info;
}

HostResult<std::unique_ptr<HostFile>> MemoryDisk::Open(const fs::path& host, OpenMode mode) {
  const std::string key = Key(host);
  auto it = state_->nodes.find(key);
  if (it == state_->nodes.end()) {
    // A missing file is created for the writing modes, but its folder is not: the parent must
    // exist and be a folder.
    if (!Writes(mode)) return HostError{ENOENT};
    auto parent = state_->nodes.find(ParentKey(key));
    if (parent == state_->nodes.end()) return HostError{ENOENT};
    if (parent->second.type != HostType::kFolder) return HostError{ENOTDIR};
    // A new entry changes its folder. With the clock at 5, the folder gets 6 and the new file
    // starts at 6, then moves to 7 with the stamp for writing below.
    parent->second.changed = ++state_->clock;
    it = state_->nodes
             .emplace(key, Node{HostType::kFile, std::make_shared<std::string>(),
                                state_->next_inode++, state_->clock})
             .first;
  } else if (it->second.type == HostType::kFolder) {
    return HostError{EISDIR};
  }
  Node& node = it->second;
  // Emptied in place, not replaced by a new string, so files already open on this node see it
  // become empty too.
  if (mode == OpenMode::kOutput) node.bytes->clear();
  // The stamp moves when a file is opened for writing; MemoryFile knows only the bytes, so its
  // writes leave the stamp alone.
  if (Writes(mode)) node.changed = ++state_->clock;
  HostInfo info;
  info.type = HostType::kFile;
  info.device = 1;
  info.inode = node.inode;
  return std::unique_ptr<HostFile>(std::make_unique<MemoryFile>(node.bytes, info, Writes(mode)));
}

int MemoryDisk::MakeFolder(const fs::path& host) {
  const std::string key = Key(host);
  if (state_->nodes.count(key)) return EEXIST;
  auto parent = state_->nodes.find(ParentKey(key));
  if (parent == state_->nodes.end()) return ENOENT;
  if (parent->second.type != HostType::kFolder) return ENOTDIR;
  parent->second.changed = ++state_->clock;
  state_->nodes.emplace(key, Node{HostType::kFolder, nullptr, state_->next_inode++, state_->clock});
  return 0;
}

int MemoryDisk::RemoveFile(const fs::path& host) {
  const std::string key = Key(host);
  auto it = state_->nodes.find(key);
  if (it == state_->nodes.end()) return ENOENT;
  if (it->second.type == HostType::kFolder) return EISDIR;
  // This drops the node's hold on the bytes; a file still open on them can go on reading and
  // writing.
  state_->nodes.erase(it);
  state_->nodes[ParentKey(key)].changed = ++state_->clock;
  return 0;
}

int MemoryDisk::Rename(const fs::path& from, const fs::path& to) {
  const std::string source = Key(from), target = Key(to);
  auto it = state_->nodes.find(source);
  if (it == state_->nodes.end()) return ENOENT;
  // Keys are full paths, so moving a folder would mean a new key for each entry below it.
  if (it->second.type == HostType::kFolder) return EXDEV;  // folders are not moved here
  // This must come before the target is erased: with equal names that would erase the source
  // itself and leave its iterator dangling.
  if (source == target) return 0;
  auto parent = state_->nodes.find(ParentKey(target));
  if (parent == state_->nodes.end()) return ENOENT;
  if (parent->second.type != HostType::kFolder) return ENOTDIR;
  if (auto old = state_->nodes.find(target); old != state_->nodes.end()) {
    if (old->second.type == HostType::kFolder) return EISDIR;
    state_->nodes.erase(old);
  }
  // The copy carries the inode and the shared bytes to the new name, so the file keeps its
  // identity and open files follow it. It is taken before the erase, which ends the old node.
  Node node = it->second;
  state_->nodes.erase(source);
  state_->nodes[target] = node;
  state_->nodes[ParentKey(source)].changed = ++state_->clock;
  state_->nodes[ParentKey(target)].changed = state_->clock;
  return 0;
}

int MemoryDisk::List(const fs::path& folder,
                     const std::function<void(std::string_view, HostType)>& each) {
  const std::string key = Key(folder);
  auto it = state_->nodes.find(key);
  if (it == state_->nodes.end()) return ENOENT;
  if (it->second.type != HostType::kFolder) return ENOTDIR;
  // The root already ends in a slash; adding another would match no key.
  const std::string prefix = key == "/" ? key : key + "/";
  for (auto child = state_->nodes.lower_bound(prefix);
       child != state_->nodes.end() && child->first.compare(0, prefix.size(), prefix) == 0;
       ++child) {
    std::string_view name = std::string_view(child->first).substr(prefix.size());
    // The range holds the whole subtree, and for the root also the root itself, as an empty name.
    // Listing "/a" reports "b" for "/a/b" and skips "b/c" for "/a/b/c".
    if (name.empty() || name.find('/') != std::string_view::npos) continue;
    // The name points into the map's key and the walk goes on from this entry, so the callback
    // must not remove it and must copy a name it wants to keep.
    each(name, child->second.type);
  }
  return 0;
}

}  // namespace pelorin::dos
