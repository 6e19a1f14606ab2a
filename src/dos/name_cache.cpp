// Finding a DOS path on the host. The folders a path goes through are resolved once and kept until
// the current directory next changes. A folder's names are indexed on the first lookup that misses
// there, and the index is kept for the whole run, as long as the folder stays as it was listed
// (the same device, inode and modification time, checked once after each change of directory);
// the run's own changes drop it at once. The WWIV side, which the run never writes, is so listed
// once. Where a folder has an index, a name is looked up in it first and opened under the name it
// finds: a name the folder does not hold costs no failed open. The name as it stands is tried
// first only in a folder not indexed yet.
#include <algorithm>
#include <cstring>
#include <ctime>

#include "common/error.h"
#include "dos/machine.h"
#include "dos/names.h"

namespace pelorin::dos {

namespace {

// So many folders are kept resolved: beyond that they are resolved again.
constexpr std::size_t kKeptFolders = 64;

// Blocks of names start small, so a folder of a few names takes little, and grow to this size;
// a block number and an offset in the block then fit one 32-bit word.
constexpr std::uint32_t kFirstBlock = 512;
constexpr std::uint32_t kLargestBlock = 1u << 16;

// A change of a folder within this time before it was listed may be followed by another that
// leaves its modification time as it was (the file system's clock ticks coarsely): such a
// listing is not kept.
constexpr std::int64_t kSettledNs = 100'000'000;

std::int64_t NowNs() {
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  return std::int64_t{now.tv_sec} * 1'000'000'000 + now.tv_nsec;
}

}  // namespace

std::uint32_t NameIndex::Hash(std::string_view name) {
  std::uint32_t hash = 2166136261u;
  for (char c : name) hash = (hash ^ static_cast<unsigned char>(UpperChar(c))) * 16777619u;
  return hash;
}

void NameIndex::Add(std::string_view name) {
  Keep(name);
}

std::optional<std::uint32_t> NameIndex::Keep(std::string_view name) {
  // No host file has such a name; kept, it would read as two.
  if (name.find('\0') != std::string_view::npos) return std::nullopt;
  const std::size_t need = name.size() + 1;
  if (blocks_.empty() || blocks_.back().size - blocks_.back().used < need) {
    // 4 GiB of names: no folder holds so many
    if (blocks_.size() > 0xFFFF) return std::nullopt;
    std::uint32_t size =
        blocks_.empty() ? kFirstBlock : std::min(2 * blocks_.back().size, kLargestBlock);
    // A name longer than a block has one of its own, at its start.
    if (need > size) size = static_cast<std::uint32_t>(need);
    blocks_.push_back({std::make_unique<char[]>(size), size, 0});
  }
  Block& block = blocks_.back();
  std::memcpy(block.bytes.get() + block.used, name.data(), name.size());
  block.bytes[block.used + name.size()] = '\0';
  const std::uint32_t at = static_cast<std::uint32_t>(blocks_.size() - 1) << 16 | block.used;
  block.used += static_cast<std::uint32_t>(need);
  ++names_;
  return at;
}

void NameIndex::Insert(std::string_view name) {
  const std::optional<std::uint32_t> at = Keep(name);
  if (!at) return;
  const Entry entry{Hash(name), *at};
  entries_.insert(std::upper_bound(entries_.begin(), entries_.end(), entry,
                                   [](const Entry& a, const Entry& b) {
                                     return a.hash != b.hash ? a.hash < b.hash : a.at < b.at;
                                   }),
                  entry);
}

void NameIndex::Seal() {
  entries_.clear();
  entries_.reserve(names_);
  for (std::size_t b = 0; b < blocks_.size(); ++b) {
    const Block& block = blocks_[b];
    for (std::uint32_t at = 0; at < block.used;) {
      const std::string_view name(block.bytes.get() + at);
      entries_.push_back({Hash(name), static_cast<std::uint32_t>(b << 16) | at});
      at += static_cast<std::uint32_t>(name.size() + 1);
    }
  }
  std::sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
    return a.hash != b.hash ? a.hash < b.hash : a.at < b.at;
  });
}

const char* NameIndex::NameAt(std::uint32_t at) const {
  return blocks_[at >> 16].bytes.get() + (at & 0xFFFF);
}

std::optional<std::string_view> NameIndex::Find(std::string_view name) const {
  const std::uint32_t hash = Hash(name);
  auto at = std::lower_bound(entries_.begin(), entries_.end(), hash,
                             [](const Entry& e, std::uint32_t h) { return e.hash < h; });
  std::optional<std::string_view> best;
  for (; at != entries_.end() && at->hash == hash; ++at) {
    const std::string_view candidate(NameAt(at->at));
    if (candidate == name) return candidate;
    if (SameName(candidate, name) && (!best || candidate < *best)) best = candidate;
  }
  return best;
}

std::size_t NameIndex::bytes() const {
  std::size_t total = entries_.capacity() * sizeof(Entry) + blocks_.capacity() * sizeof(Block);
  for (const Block& block : blocks_) total += block.size;
  return total;
}

bool Machine::IsDirHost(const fs::path& host) const {
  return disk_.Info(host).type == HostType::kFolder;
}

bool Machine::ExistsHost(const fs::path& host) const {
  return disk_.Info(host).type != HostType::kMissing;
}

bool Machine::Readable(const fs::path& host) const {
  HostResult<std::unique_ptr<HostFile>> file = disk_.Open(host, OpenMode::kRead);
  if (!file) return false;
  (*file)->Close();
  return true;
}

void Machine::Changed(const fs::path& folder) const {
  indexes_.erase(folder.native());
}

void Machine::Made(const fs::path& folder, std::string_view name, bool new_folder) const {
  auto it = indexes_.find(folder.native());
  if (it == indexes_.end()) return;
  KeptIndex& kept = it->second;
  const HostInfo now = disk_.Info(folder);
  // Kept only while it is checked for this directory and the folder is the one it was made of;
  // its time is now that of the run's own change.
  if (kept.epoch != epoch_ || now.type != HostType::kFolder || now.device != kept.device ||
      now.inode != kept.inode) {
    indexes_.erase(it);
    return;
  }
  kept.names.Insert(name);
  kept.changed_ns = now.changed_ns;
  if (!new_folder) return;
  // A folder just made holds no names: its index is had without a listing.
  const HostInfo made = disk_.Info(folder / name);
  if (made.type != HostType::kFolder) return;
  KeptIndex empty;
  empty.device = made.device;
  empty.inode = made.inode;
  empty.changed_ns = made.changed_ns;
  empty.epoch = epoch_;
  empty.names.Seal();
  indexes_.insert_or_assign((folder / name).native(), std::move(empty));
}

void Machine::NewDirectory() const {
  resolved_.clear();
  ++epoch_;  // every kept index is checked again before it is next used
}

void Machine::ForgetFolders() const {
  resolved_.clear();
  indexes_.clear();
}

std::string LinkRefusal::text() const {
  if (kind == Kind::kLeadsNowhere) return "is a link that leads nowhere";
  return "is a link to " + target.string() + ", outside every mapped drive";
}

Result<void, LinkRefusal> Machine::LinkUsable(const fs::path& host, const HostInfo& info) const {
  if (!info.link) return {};
  if (info.type == HostType::kOther) return LinkRefusal{LinkRefusal::Kind::kLeadsNowhere};
  fs::path resolved = disk_.Canonical(host);
  for (const auto& [letter, root] : drives_) {
    const fs::path rel = resolved.lexically_relative(root);
    if (!rel.empty() && *rel.begin() != "..") return {};
  }
  return LinkRefusal{LinkRefusal::Kind::kLeadsOut, std::move(resolved)};
}

Result<void, LinkRefusal> Machine::LinkUsableOrWarn(const fs::path& host) const {
  Result<void, LinkRefusal> usable = LinkUsable(host, disk_.Info(host));
  if (!usable && refused_links_.insert(host).second) {
    Warn(DosPathOf(host), usable.error().text() + "; it is not used");
  }
  return usable;
}

std::string Machine::DosPathOf(const fs::path& host) const {
  std::string best;
  std::size_t depth = 0;
  for (const auto& [letter, root] : drives_) {
    const fs::path rel = host.lexically_normal().lexically_relative(root);
    if (rel.empty() || *rel.begin() == "..") continue;
    const auto root_depth = static_cast<std::size_t>(std::distance(root.begin(), root.end()));
    if (!best.empty() && root_depth <= depth) continue;
    depth = root_depth;
    best = std::string(1, letter) + ":";
    for (const auto& part : rel) {
      if (part != ".") best += "\\" + UpperCase(part.string());
    }
  }
  return best.empty() ? host.string() : best;
}

const NameIndex* Machine::IndexOf(const fs::path& folder) const {
  auto it = indexes_.find(folder.native());
  if (it == indexes_.end()) return nullptr;
  KeptIndex& kept = it->second;
  if (kept.epoch == epoch_) return &kept.names;
  const HostInfo now = disk_.Info(folder);
  if (now.type == HostType::kFolder && now.device == kept.device && now.inode == kept.inode &&
      now.changed_ns == kept.changed_ns) {
    kept.epoch = epoch_;
    return &kept.names;
  }
  indexes_.erase(it);
  return nullptr;
}

std::optional<std::string> Machine::NameInFolder(const fs::path& folder,
                                                 std::string_view name) const {
  if (const NameIndex* index = IndexOf(folder)) {
    const std::optional<std::string_view> found = index->Find(name);
    return found ? std::optional<std::string>(*found) : std::nullopt;
  }
  KeptIndex listed;
  const HostInfo info = disk_.Info(folder);
  const int err =
      disk_.List(folder, [&](std::string_view each, HostType) { listed.names.Add(each); });
  listed.names.Seal();
  const std::optional<std::string_view> found = listed.names.Find(name);
  std::optional<std::string> result = found ? std::optional<std::string>(*found) : std::nullopt;
  // A folder that could not be listed whole, or was changed just before, keeps no index: its
  // names are still tried as they stand, and the next miss lists it again.
  if (err == 0 && info.type == HostType::kFolder && NowNs() - info.changed_ns > kSettledNs) {
    listed.device = info.device;
    listed.inode = info.inode;
    listed.changed_ns = info.changed_ns;
    listed.epoch = epoch_;
    indexes_.insert_or_assign(folder.native(), std::move(listed));
  }
  return result;
}

std::optional<std::string> Machine::NameIn(const fs::path& folder, std::string_view name,
                                           const std::function<bool()>& exact) const {
  if (const NameIndex* index = IndexOf(folder)) {
    const std::optional<std::string_view> found = index->Find(name);
    return found ? std::optional<std::string>(*found) : std::nullopt;
  }
  if (exact()) return std::string(name);
  return NameInFolder(folder, name);
}

Result<fs::path, PathMiss> Machine::FindParts(char drive, const std::vector<std::string>& parts,
                                              std::size_t count) const {
  auto root = drives_.find(drive);
  if (root == drives_.end()) return PathMiss{};
  if (count == 0) return root->second;
  Result<fs::path, PathMiss> folder = FolderOf(drive, parts, count - 1);
  if (!folder) return folder;
  const std::string& last = parts[count - 1];
  HostInfo info;
  bool tried = false;
  const std::optional<std::string> name = NameIn(*folder, last, [&] {
    tried = true;
    info = disk_.Info(*folder / last);
    return info.type != HostType::kMissing;
  });
  if (!name) return PathMiss{};
  fs::path at = *folder / *name;
  if (!tried || info.type == HostType::kMissing) info = disk_.Info(at);
  if (info.type == HostType::kMissing) return PathMiss{};
  // Every path used on either side stays inside the mapped drives.
  if (info.link) {
    if (Result<void, LinkRefusal> usable = LinkUsableOrWarn(at); !usable) {
      return PathMiss{PathMiss::Kind::kRefusedLink, DosPathOf(at), usable.error()};
    }
  }
  return at;
}

Result<fs::path, PathMiss> Machine::FolderOf(char drive, const std::vector<std::string>& parts,
                                             std::size_t count) const {
  if (count == 0) return FindParts(drive, parts, 0);
  std::string key(1, drive);
  for (std::size_t i = 0; i < count; ++i) (key += '\\') += parts[i];
  if (auto it = resolved_.find(key); it != resolved_.end()) return it->second;
  Result<fs::path, PathMiss> host = FindParts(drive, parts, count);
  if (!host || !IsDirHost(*host)) return host;
  if (resolved_.size() >= kKeptFolders) resolved_.clear();
  resolved_.emplace(std::move(key), *host);
  return host;
}

std::optional<fs::path> Machine::Find(std::string_view path) const {
  Parsed p = Parse(path);
  if (!p.valid) return std::nullopt;
  Result<fs::path, PathMiss> host = FindParts(p.drive, p.parts, p.parts.size());
  if (!host) return std::nullopt;
  return std::move(host).value();
}

fs::path Machine::HostPathForCreate(std::string_view path) const {
  Result<fs::path, DosError> host = TryHostPathForCreate(path);
  if (!host) throw host.error();
  return std::move(host).value();
}

Result<fs::path, DosError> Machine::TryHostPathForCreate(std::string_view path) const {
  Parsed p = Parse(path);
  if (!p.valid) {
    return DosError(pelorin::dos_error::kPathNotFound, "find", std::string(path), "invalid path");
  }
  auto root = drives_.find(p.drive);
  if (root == drives_.end()) {
    return DosError(pelorin::dos_error::kFileNotFound, "find drive", std::string(path),
                    "no such drive");
  }
  // The longest existing prefix is found as it is; the rest is created in upper case.
  std::size_t found = p.parts.size();
  Result<fs::path, PathMiss> at = FindParts(p.drive, p.parts, found);
  while (!at) {
    // Written through, it would land outside the drives, or make the file a link names.
    if (at.error().kind == PathMiss::Kind::kRefusedLink) {
      return DosError(pelorin::dos_error::kAccessDenied, "write", AbsoluteDosPath(path),
                      at.error().text());
    }
    at = FindParts(p.drive, p.parts, --found);
  }
  fs::path out = *at;
  for (std::size_t i = found; i < p.parts.size(); ++i) out /= UpperCase(p.parts[i]);
  return out;
}

}  // namespace pelorin::dos
