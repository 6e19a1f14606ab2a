// The command interpreter's copy and del, and the running of a DOS program, with names as data.
#include <unordered_map>

#include "common/error.h"
#include "dos/machine.h"
#include "dos/names.h"

namespace pelorin::dos {

std::string Machine::CopyWhole(const fs::path& from, const fs::path& to) const {
  // Neither end may lead out of the drives through a link.
  const HostInfo source = disk_.Info(from);
  const HostInfo target = disk_.Info(to);
  if (auto why = LinkLeadsOut(from, source)) return "the source " + *why;
  if (auto why = LinkLeadsOut(to, target)) return "the target " + *why;
  if (target.type == HostType::kFile && target.device == source.device &&
      target.inode == source.inode) {
    return HostReason(kSameFile);
  }
  // A name DOS cannot give a file, so it meets nothing of the board's or the installation's.
  const fs::path part = to.parent_path() / ".pelorin-part";
  if (int err = disk_.CopyFile(from, part)) {
    disk_.RemoveFile(part);
    return HostReason(err);
  }
  // A dry run keeps no copy to measure.
  const HostInfo copied = disk_.Info(part);
  if (copied.type != HostType::kMissing && copied.size != source.size) {
    disk_.RemoveFile(part);
    return "the copy came out " + std::to_string(copied.size) + " of " +
           std::to_string(source.size) + " bytes";
  }
  if (int err = disk_.Rename(part, to)) {
    disk_.RemoveFile(part);
    return HostReason(err);
  }
  return {};
}

CopyResult Machine::Copy(std::string_view source, std::string_view target) {
  CopyResult result;
  auto [dir, pattern] = SplitDosPath(source);
  std::vector<std::string> names;
  if (pattern.find_first_of("*?") != std::string::npos) {
    names = ListFiles(dir, pattern);
  } else if (CanOpenForReading(source)) {
    names.push_back(Find(source)->filename().string());
  }
  if (names.empty()) return result;
  auto source_dir = Find(dir);
  bool into_folder = IsDirectory(target);
  for (const std::string& name : names) {
    fs::path from = *source_dir / name;
    fs::path to;
    try {
      if (into_folder) {
        std::string dos_target = std::string(target) + "\\" + name;
        auto existing = Find(dos_target);
        to = existing ? *existing : HostPathForCreate(dos_target);
      } else {
        auto existing = Find(target);
        to = existing ? *existing : HostPathForCreate(target);
      }
    } catch (const DosError& e) {
      result.failed.push_back(name + ": " + e.reason());
      continue;
    }
    if (IsDirHost(to)) {
      result.failed.push_back(name + ": the target is a folder");
      continue;
    }
    const std::string why = CopyWhole(from, to);
    Changed(to.parent_path());
    if (why.empty()) {
      ++result.copied;
    } else {
      result.failed.push_back(name + ": " + why);
    }
  }
  return result;
}

CopyResult Machine::CopyEach(const std::vector<std::string>& names, std::string_view folder) {
  CopyResult result;
  const std::optional<fs::path> source_dir = Find(".");
  const std::optional<fs::path> target_dir = Find(folder);
  if (!source_dir || !target_dir || !IsDirHost(*target_dir)) {
    for (const std::string& name : names) {
      CopyResult one = Copy(name, folder);
      result.copied += one.copied;
      result.failed.insert(result.failed.end(), one.failed.begin(), one.failed.end());
    }
    return result;
  }
  // The target folder changes with every copy, so its names are kept here as they are added
  // rather than read again.
  auto read_names = [&](const fs::path& dir) {
    std::unordered_map<std::string, std::string> by_upper;
    disk_.List(dir, [&](std::string_view name, HostType) {
      auto [at, fresh] = by_upper.try_emplace(UpperName(name), name);
      if (!fresh && name < at->second) at->second = std::string(name);
    });
    return by_upper;
  };
  const auto sources = read_names(*source_dir);
  auto targets = read_names(*target_dir);
  for (const std::string& listed : names) {
    // One name in the current folder, never a path out of it.
    if (listed.find_first_of("/\\:") != std::string::npos) continue;
    const std::string name(DosName(listed));
    if (name.empty() || name == "." || name == "..") continue;
    fs::path from = *source_dir / name;
    if (!ExistsHost(from)) {
      auto found = sources.find(UpperName(name));
      if (found == sources.end()) continue;
      from = *source_dir / found->second;
    }
    if (disk_.Info(from).type != HostType::kFile || !Readable(from)) continue;
    const std::string host_name = from.filename().string();
    fs::path to = *target_dir / host_name;
    if (!ExistsHost(to)) {
      auto [found, added] = targets.try_emplace(UpperName(host_name), UpperName(host_name));
      to = *target_dir / found->second;
    }
    if (IsDirHost(to)) {
      result.failed.push_back(host_name + ": the target is a folder");
      continue;
    }
    if (const std::string why = CopyWhole(from, to); !why.empty()) {
      result.failed.push_back(host_name + ": " + why);
    } else {
      ++result.copied;
    }
  }
  Changed(*target_dir);
  return result;
}

int Machine::Delete(std::string_view pattern) {
  auto [dir, name] = SplitDosPath(pattern);
  int count = 0;
  auto folder = Find(dir);
  if (!folder) return 0;
  std::vector<std::string> names;
  if (name.find_first_of("*?") != std::string::npos) {
    names = ListFiles(dir, name);
  } else if (auto one = Find(pattern)) {
    names.push_back(one->filename().string());
  }
  for (const std::string& n : names) {
    const fs::path host = *folder / n;
    if (disk_.Info(host).type == HostType::kFile && disk_.RemoveFile(host) == 0) ++count;
  }
  Changed(*folder);
  return count;
}

CopyResult Machine::Move(std::string_view pattern, std::string_view folder) {
  CopyResult result;
  auto [dir, name] = SplitDosPath(pattern);
  const std::vector<std::string> names = ListFiles(dir, name);
  if (names.empty()) return result;
  const std::optional<fs::path> source_dir = Find(dir);
  if (!IsDirectory(folder)) {
    for (const std::string& n : names) {
      result.failed.push_back(n + ": there is no folder " + AbsoluteDosPath(folder) +
                              " to move it to");
    }
    return result;
  }
  for (const std::string& n : names) {
    const std::string dos_target = std::string(folder) + "\\" + n;
    fs::path to;
    try {
      auto existing = Find(dos_target);
      to = existing ? *existing : HostPathForCreate(dos_target);
    } catch (const DosError& e) {
      result.failed.push_back(n + ": " + e.reason());
      continue;
    }
    if (IsDirHost(to)) {
      result.failed.push_back(n + ": the target is a folder");
      continue;
    }
    const fs::path from = *source_dir / n;
    std::string why = CopyWhole(from, to);
    Changed(to.parent_path());
    if (why.empty()) {
      if (int err = disk_.RemoveFile(from)) {
        why = "copied, but the original cannot be deleted (" + HostReason(err) + ")";
      } else {
        ++result.copied;
      }
    }
    if (!why.empty()) result.failed.push_back(n + ": " + why);
  }
  Changed(*source_dir);
  return result;
}

void Machine::RunDosProgram(std::string_view program, const std::vector<std::string>& args) {
  DosProgramCall call;
  call.program = std::string(program);
  call.args = args;
  call.dos_directory = CurrentDirectory();
  call.host_directory = *Find(call.dos_directory);
  std::string command = call.program;
  for (const auto& a : args) command += " " + a;
  // A program sees the host's files only: on any other disk it is not started.
  if (!runner_ || !disk_.SeenByPrograms()) {
    notes_.push_back("\"" + command + "\" was not run: run it under DOS in " + call.dos_directory);
    return;
  }
  if (auto note = runner_(call)) notes_.push_back(*note);
}

}  // namespace pelorin::dos
