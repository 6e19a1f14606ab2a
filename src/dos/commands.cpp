// The command interpreter's copy and del, and the running of a DOS program, with names as data.
#include <algorithm>
#include <cerrno>

#include "common/error.h"
#include "dos/machine.h"
#include "dos/names.h"

namespace pelorin::dos {

std::string CopyError::text() const {
  switch (kind) {
    case Kind::kHost:
      break;
    case Kind::kSourceLinkOut:
      return "the source " + link.text();
    case Kind::kTargetLinkOut:
      return "the target " + link.text();
    case Kind::kTargetIsFolder:
      return "the target is a folder";
    case Kind::kNoTarget:
      return detail;
    case Kind::kNoFolder:
      return "there is no folder " + detail + " to move it to";
    case Kind::kNotDeleted:
      return "copied, but the original cannot be deleted (" + host.text() + ")";
  }
  return host.text();
}

namespace {

CopyError HostRefused(const HostError& error) {
  return {.kind = CopyError::Kind::kHost, .host = error};
}

}  // namespace

Result<void, CopyError> Machine::CopyWhole(const fs::path& from, const fs::path& to) const {
  using Kind = CopyError::Kind;
  // Neither end may lead out of the drives through a link.
  const HostInfo source = disk_.Info(from);
  const HostInfo target = disk_.Info(to);
  if (const Result<void, LinkRefusal> link = LinkUsable(from, source); !link)
    return CopyError{.kind = Kind::kSourceLinkOut, .link = link.error()};
  if (const Result<void, LinkRefusal> link = LinkUsable(to, target); !link)
    return CopyError{.kind = Kind::kTargetLinkOut, .link = link.error()};
  if (SameFile(target, source)) return HostRefused(HostError::SameFile());
  HostResult<std::unique_ptr<HostFile>> in = disk_.Open(from, OpenMode::kRead);
  if (!in) return HostRefused(in.error());
  if (const HostStatus done = CopyWholeFrom(**in, to); !done) return HostRefused(done.error());
  return {};
}

HostStatus Machine::CopyWholeFrom(HostFile& in, const fs::path& to, HostFolder* held) const {
  const std::uint64_t size = in.Info().size;
  std::uint64_t copied = kUncounted;
  return held ? held->CopyWhole(in, to.filename().string(), size, &copied)
              : disk_.CopyWhole(in, to, size, &copied);
}

Result<fs::path, DosError> Machine::TargetOf(std::string_view dos_target) const {
  if (std::optional<fs::path> existing = Find(dos_target)) return *std::move(existing);
  return TryHostPathForCreate(dos_target);
}

Result<void, CopyError> Machine::CopyOnto(const fs::path& from, const std::string& dos_target,
                                          std::string_view operation) {
  const Result<fs::path, DosError> reached = TargetOf(dos_target);
  if (!reached) {
    return CopyError{.kind = CopyError::Kind::kNoTarget, .detail = reached.error().reason()};
  }
  const fs::path& to = *reached;
  if (IsDirHost(to)) return CopyError{.kind = CopyError::Kind::kTargetIsFolder};
  GuardWrite(to, operation);
  Result<void, CopyError> done = CopyWhole(from, to);
  Changed(to.parent_path());
  return done;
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
    const Result<void, CopyError> done = CopyOnto(
        *source_dir / name, into_folder ? InFolder(target, name) : std::string(target), "copy to");
    if (done) {
      ++result.copied;
    } else {
      result.failed.push_back({name, done.error()});
    }
  }
  return result;
}

int Machine::CopyEach(const std::function<std::optional<std::string>()>& next,
                      std::string_view folder, const std::function<void(CopyFailure)>& failed) {
  int copied = 0;
  const std::optional<fs::path> source_dir = Find(".");
  const std::optional<fs::path> target_dir = Find(folder);
  if (!source_dir || !target_dir || !IsDirHost(*target_dir)) {
    while (const std::optional<std::string> name = next()) {
      CopyResult one = Copy(*name, folder);
      copied += one.copied;
      for (CopyFailure& failure : one.failed) failed(std::move(failure));
    }
    return copied;
  }
  // The target folder is reached once for the whole run and every file is made in that very
  // folder, the one the guard looks at. (One that cannot be reached fails each copy, as a copy
  // into it alone would.)
  HostResult<std::unique_ptr<HostFolder>> reached = disk_.HoldFolder(*target_dir);
  HostFolder* const held = reached ? reached->get() : nullptr;
  GuardFolder(*target_dir, "copy to", *target_dir, held);
  // The names the target folder held at the start, as hashes of their upper-case form: a file
  // whose name matches none of them is new there and is made at once, in upper case. (The files
  // copied in get upper-case names, which the exact lookup then finds.)
  std::vector<std::uint32_t> before;
  disk_.List(*target_dir,
             [&](std::string_view name, HostType) { before.push_back(NameIndex::Hash(name)); });
  std::sort(before.begin(), before.end());
  while (const std::optional<std::string> next_name = next()) {
    const std::string& listed = *next_name;
    // One name in the current folder, never a path out of it.
    if (listed.find_first_of("/\\:") != std::string::npos) continue;
    const std::string name(DosName(listed));
    if (name.empty() || name == "." || name == "..") continue;
    // The source by its exact name, else without regard to case; only a regular file that can be
    // read is copied, the rest is passed over as the copy command does.
    HostResult<std::unique_ptr<HostFile>> opened = HostError{ENOENT};
    const std::optional<std::string> found = NameIn(*source_dir, name, [&] {
      opened = disk_.Open(*source_dir / name, OpenMode::kReadNoLink);
      return ErrnoOf(opened) != ENOENT;
    });
    if (!found) continue;
    const fs::path from = *source_dir / *found;
    if (ErrnoOf(opened) == ENOENT) opened = disk_.Open(from, OpenMode::kReadNoLink);
    if (ErrnoOf(opened) == ELOOP) {  // a link: used only when it stays inside the drives
      if (const Result<void, LinkRefusal> link = LinkUsable(from, disk_.Info(from)); !link) {
        failed({from.filename().string(),
                {.kind = CopyError::Kind::kSourceLinkOut, .link = link.error()}});
        continue;
      }
      opened = disk_.Open(from, OpenMode::kRead);
    }
    if (!opened) continue;
    const std::unique_ptr<HostFile> in = std::move(opened).value();
    const std::string host_name = from.filename().string();
    const std::string upper = UpperCase(host_name);
    fs::path to = *target_dir / upper;
    if (std::binary_search(before.begin(), before.end(), NameIndex::Hash(upper))) {
      // A name the folder may hold already: found as it is, then without regard to case.
      if (const std::optional<std::string> there =
              NameIn(*target_dir, host_name, [&] { return ExistsHost(*target_dir / host_name); })) {
        to = *target_dir / *there;
      }
      const HostInfo target = disk_.Info(to);
      const HostInfo source = in->Info();
      if (const Result<void, LinkRefusal> link = LinkUsable(to, target); !link) {
        failed({host_name, {.kind = CopyError::Kind::kTargetLinkOut, .link = link.error()}});
        continue;
      }
      if (target.type == HostType::kFolder) {
        failed({host_name, {.kind = CopyError::Kind::kTargetIsFolder}});
        continue;
      }
      GuardReplace(to, target, "copy to");
      if (SameFile(target, source)) {
        failed({host_name, HostRefused(HostError::SameFile())});
        continue;
      }
    }
    if (!reached) {
      failed({host_name, HostRefused(reached.error())});
    } else if (const HostStatus done = CopyWholeFrom(*in, to, held); !done) {
      failed({host_name, HostRefused(done.error())});
    } else {
      ++copied;
    }
  }
  Changed(*target_dir);
  return copied;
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
  if (!names.empty()) GuardFolder(*folder, "delete", *folder / names.front());
  for (const std::string& n : names) {
    const fs::path host = *folder / n;
    const HostInfo info = disk_.Info(host);
    // Pelorin's own report or output, matched by a pattern, stays where it is.
    if (IsProtectedFile(info)) continue;
    if (info.type == HostType::kFile && disk_.RemoveFile(host) == 0) ++count;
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
      result.failed.push_back(
          {n, {.kind = CopyError::Kind::kNoFolder, .detail = AbsoluteDosPath(folder)}});
    }
    return result;
  }
  GuardFolder(*source_dir, "move", *source_dir / names.front());
  for (const std::string& n : names) {
    // Pelorin's own report or output, matched by a pattern, stays where it is.
    if (IsProtectedFile(disk_.Info(*source_dir / n))) continue;
    const fs::path from = *source_dir / n;
    const Result<void, CopyError> done = CopyOnto(from, InFolder(folder, n), "move to");
    if (!done) {
      result.failed.push_back({n, done.error()});
    } else if (int err = disk_.RemoveFile(from)) {
      result.failed.push_back({n, {.kind = CopyError::Kind::kNotDeleted, .host = HostError{err}}});
    } else {
      ++result.copied;
    }
  }
  Changed(*source_dir);
  return result;
}

std::string DosProgramCall::CommandLine() const {
  std::string line = program;
  for (const auto& a : args) line += " " + a;
  return line;
}

void Machine::RunDosProgram(std::string_view program, const std::vector<std::string>& args) {
  DosProgramCall call;
  call.program = std::string(program);
  call.args = args;
  call.dos_directory = CurrentDirectory();
  call.host_directory = *Find(call.dos_directory);
  const std::string command = call.CommandLine();
  if (const std::string logs = InFolder(call.dos_directory, "LOGS"); IsDirectory(logs)) {
    std::string name;
    for (char c : call.program) name += static_cast<char>(UpperChar(c));
    const std::string dos_log = InFolder(logs, name + ".LOG");
    const fs::path host_log = HostPathForCreate(dos_log);
    // The log is written by the program's runner, outside this machine's files: never through a
    // link, nor over a second name of a protected file; such a log is not kept.
    const HostInfo info = disk_.Info(host_log);
    const bool safe = !info.link &&
                      (info.type == HostType::kFile || info.type == HostType::kMissing) &&
                      WriteAllowed(host_log, "keep the output in");
    if (safe) {
      call.dos_log = dos_log;
      call.host_log = host_log;
    }
  }
  // A program sees the host's files only: on any other disk it is not started.
  if (!runner_ || !disk_.SeenByPrograms()) {
    notes_.push_back("\"" + command + "\" was not run: run it under DOS in " + call.dos_directory);
    return;
  }
  // The program may write anything its folder holds: where that holds a folder nothing may be
  // written in (VBBS at the root of WWIV's drive, WWIV inside the installation folder, one folder
  // behind two drive letters), it is not run.
  const FileIdentity here = disk_.Identity(call.host_directory);
  for (const Protected& tree : trees_) {
    if (!disk_.Within(tree.host, here)) continue;
    notes_.push_back("\"" + command + "\" was not run: " + tree.name + " lies in " +
                     call.dos_directory + ", where it could write over it; run it under DOS in " +
                     call.dos_directory + " with " + tree.name + " out of its reach (moved, or " +
                     "on a drive the emulator mounts read-only)");
    dos_program_failed_ = true;
    return;
  }
  if (const Result<void, ProgramFailure> ran = runner_(call); !ran) {
    notes_.push_back(ran.error().text);
    dos_program_failed_ = true;
  }
  ForgetFolders();  // the program may have changed any of them
}

}  // namespace pelorin::dos
