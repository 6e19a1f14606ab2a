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

std::optional<fs::path> Machine::FindParts(char drive, const std::vector<std::string>& parts,
                                           std::size_t count) const {
  auto root = drives_.find(drive);
  if (root == drives_.end()) return std::nullopt;
  fs::path at = root->second;
  for (std::size_t i = 0; i < count; ++i) {
    const std::string& part = parts[i];
    fs::path exact = at / part;
    if (ExistsHost(exact)) {
      at = exact;
      continue;
    }
    const FolderNames& names = NamesOf(at);
    auto match = names.by_upper.find(UpperName(part));
    if (match == names.by_upper.end()) return std::nullopt;
    at = at / match->second;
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
  while (!(at = FindParts(p.drive, p.parts, found))) --found;
  fs::path out = *at;
  for (std::size_t i = found; i < p.parts.size(); ++i) out /= UpperName(p.parts[i]);
  return out;
}

}  // namespace pelorin::dos
