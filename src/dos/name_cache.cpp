// Finding a DOS path on the host: each name exactly first, then without regard to case from the
// folder's names, read once while the folder stays unchanged.
#include <ctime>

#include "common/error.h"
#include "dos/machine.h"
#include "dos/names.h"

namespace pelorin::dos {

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

std::optional<fs::path> Machine::FindParts(char drive, const std::vector<std::string>& parts,
                                           std::size_t count, std::string* refused) const {
  auto root = drives_.find(drive);
  if (root == drives_.end()) return std::nullopt;
  fs::path at = root->second;
  for (std::size_t i = 0; i < count; ++i) {
    const std::string& part = parts[i];
    fs::path exact = at / part;
    HostInfo info = disk_.Info(exact);
    if (info.type != HostType::kMissing) {
      at = exact;
    } else {
      const FolderNames& names = NamesOf(at);
      auto match = names.by_upper.find(UpperName(part));
      if (match == names.by_upper.end()) return std::nullopt;
      at = at / match->second;
      info = disk_.Info(at);
    }
    // Every path used on either side stays inside the mapped drives.
    if (info.link) {
      if (std::optional<std::string> why = Refused(at)) {
        if (refused) *refused = DosPathOf(at) + " " + *why;
        return std::nullopt;
      }
    }
  }
  return at;
}

const Machine::FolderNames& Machine::NamesOf(const fs::path& folder) const {
  const HostInfo info = disk_.Info(folder);
  const bool known = info.type != HostType::kMissing;
  const std::int64_t changed = known ? info.changed_ns : -1;
  auto [it, added] = folder_names_.try_emplace(folder.native());
  FolderNames& names = it->second;
  if (!added && known && names.changed_ns == changed) return names;
  names.by_upper.clear();
  // Of names equal but for case, the first in order.
  const int err = disk_.List(folder, [&](std::string_view name, HostType) {
    auto [at, fresh] = names.by_upper.try_emplace(UpperName(name), name);
    if (!fresh && name < at->second) at->second = std::string(name);
  });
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
