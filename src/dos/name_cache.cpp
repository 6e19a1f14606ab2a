// Finding a DOS path on the host. The folders a path goes through are resolved once and kept until
// the current directory next changes (a step enters each area's folder, so an area's lookups reuse
// them and the next area starts afresh); the last name is then looked up by its exact name, and
// only when that misses without regard to case, from a compact index of the folder's names (the
// hash of each upper-case name and where the name is kept) made on the first miss.
#include <algorithm>
#include <ctime>

#include "common/error.h"
#include "dos/machine.h"
#include "dos/names.h"

namespace pelorin::dos {

namespace {

// So many folders are kept resolved, and so many indexes of names: beyond that they are made
// again, and memory stays as it is however many areas a board has.
constexpr std::size_t kKeptFolders = 64;
constexpr std::size_t kKeptIndexes = 8;

}  // namespace

// FNV-1a over the upper-case name, upper-casing as it goes: no copy of the name is made.
std::uint64_t Machine::HashOfUpper(std::string_view name) {
  std::uint64_t hash = 14695981039346656037ull;
  for (char c : name) hash = (hash ^ static_cast<unsigned char>(UpperChar(c))) * 1099511628211ull;
  return hash;
}

bool Machine::IsDirHost(const fs::path& host) const {
  return disk_.Info(host).type == HostType::kFolder;
}

bool Machine::ExistsHost(const fs::path& host) const {
  return disk_.Info(host).type != HostType::kMissing;
}

bool Machine::Readable(const fs::path& host) const {
  std::unique_ptr<HostFile> file;
  if (disk_.Open(host, OpenMode::kRead, file) != 0) return false;
  file->Close();
  return true;
}

void Machine::Changed(const fs::path& folder) const {
  folder_names_.erase(folder.native());
}

void Machine::ForgetFolders() const {
  resolved_.clear();
  folder_names_.clear();
}

std::optional<std::string> Machine::LinkLeadsOut(const fs::path& host, const HostInfo& info) const {
  if (!info.link) return std::nullopt;
  if (info.type == HostType::kOther) return "is a link that leads nowhere";
  const fs::path resolved = disk_.Canonical(host);
  for (const auto& [letter, root] : drives_) {
    const fs::path rel = resolved.lexically_relative(root);
    if (!rel.empty() && *rel.begin() != "..") return std::nullopt;
  }
  return "is a link to " + resolved.string() + ", outside every mapped drive";
}

std::optional<std::string> Machine::Refused(const fs::path& host) const {
  std::optional<std::string> why = LinkLeadsOut(host, disk_.Info(host));
  if (why && refused_links_.insert(host).second) {
    Warn(DosPathOf(host), *why + "; it is not used");
  }
  return why;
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
      if (part != ".") best += "\\" + UpperName(part.string());
    }
  }
  return best.empty() ? host.string() : best;
}

std::optional<std::string> Machine::NameInFolder(const fs::path& folder,
                                                 std::string_view name) const {
  const FolderNames& names = NamesOf(folder);
  const std::uint64_t hash = HashOfUpper(name);
  auto at = std::lower_bound(names.index.begin(), names.index.end(),
                             std::pair<std::uint64_t, std::uint32_t>{hash, 0});
  // Of names equal but for case, the first in order.
  std::optional<std::string_view> best;
  for (; at != names.index.end() && at->first == hash; ++at) {
    std::string_view candidate(names.names.data() + at->second);
    if (SameName(candidate, name) && (!best || candidate < *best)) best = candidate;
  }
  if (!best) return std::nullopt;
  return std::string(*best);
}

std::optional<fs::path> Machine::FindParts(char drive, const std::vector<std::string>& parts,
                                           std::size_t count, std::string* refused) const {
  auto root = drives_.find(drive);
  if (root == drives_.end()) return std::nullopt;
  if (count == 0) return root->second;
  const std::optional<fs::path> folder = FolderOf(drive, parts, count - 1, refused);
  if (!folder) return std::nullopt;
  const std::string& last = parts[count - 1];
  fs::path at = *folder / last;
  HostInfo info = disk_.Info(at);
  if (info.type == HostType::kMissing) {
    auto found = NameInFolder(*folder, last);
    if (!found) return std::nullopt;
    at = *folder / *found;
    info = disk_.Info(at);
  }
  // Every path used on either side stays inside the mapped drives.
  if (info.link) {
    if (std::optional<std::string> why = Refused(at)) {
      if (refused) *refused = DosPathOf(at) + " " + *why;
      return std::nullopt;
    }
  }
  return at;
}

std::optional<fs::path> Machine::FolderOf(char drive, const std::vector<std::string>& parts,
                                          std::size_t count, std::string* refused) const {
  if (count == 0) return FindParts(drive, parts, 0);
  std::string key(1, drive);
  for (std::size_t i = 0; i < count; ++i) (key += '\\') += parts[i];
  if (auto it = resolved_.find(key); it != resolved_.end()) return it->second;
  auto host = FindParts(drive, parts, count, refused);
  if (!host || !IsDirHost(*host)) return host;
  if (resolved_.size() >= kKeptFolders) resolved_.clear();
  resolved_.emplace(std::move(key), *host);
  return host;
}

const Machine::FolderNames& Machine::NamesOf(const fs::path& folder) const {
  const HostInfo info = disk_.Info(folder);
  const bool known = info.type != HostType::kMissing;
  const std::int64_t changed = known ? info.changed_ns : -1;
  if (folder_names_.size() >= kKeptIndexes && !folder_names_.count(folder.native())) {
    folder_names_.clear();
  }
  auto [it, added] = folder_names_.try_emplace(folder.native());
  FolderNames& names = it->second;
  if (!added && known && names.changed_ns == changed) return names;
  names.index.clear();
  names.names.clear();
  const int err = disk_.List(folder, [&](std::string_view name, HostType) {
    names.index.emplace_back(HashOfUpper(name), static_cast<std::uint32_t>(names.names.size()));
    names.names.append(name);
    names.names.push_back('\0');
  });
  std::sort(names.index.begin(), names.index.end());
  names.index.shrink_to_fit();
  names.names.shrink_to_fit();
  names.changed_ns = -1;
  // Kept only when the folder has not changed within the last moments: a change in the same
  // tick of the file system's clock would leave its time as it was.
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  const std::int64_t now_ns = std::int64_t{now.tv_sec} * 1'000'000'000 + now.tv_nsec;
  if (err == 0 && known && now_ns - changed > 100'000'000) names.changed_ns = changed;
  return names;
}

std::optional<fs::path> Machine::Find(std::string_view path) const {
  Parsed p = Parse(path);
  if (!p.valid) return std::nullopt;
  return FindParts(p.drive, p.parts, p.parts.size());
}

fs::path Machine::HostPathForCreate(std::string_view path) const {
  Parsed p = Parse(path);
  if (!p.valid) {
    throw DosError(pelorin::dos_error::kPathNotFound, "find", std::string(path), "invalid path");
  }
  auto root = drives_.find(p.drive);
  if (root == drives_.end()) {
    throw DosError(pelorin::dos_error::kFileNotFound, "find drive", std::string(path),
                   "no such drive");
  }
  // The longest existing prefix is found as it is; the rest is created in upper case.
  std::size_t found = p.parts.size();
  std::optional<fs::path> at;
  std::string refused;
  while (!(at = FindParts(p.drive, p.parts, found, &refused))) {
    // Written through, it would land outside the drives, or make the file a link names.
    if (!refused.empty()) {
      throw DosError(pelorin::dos_error::kAccessDenied, "write", AbsoluteDosPath(path), refused);
    }
    --found;
  }
  fs::path out = *at;
  for (std::size_t i = found; i < p.parts.size(); ++i) out /= UpperName(p.parts[i]);
  return out;
}

}  // namespace pelorin::dos
