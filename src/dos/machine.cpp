// The Machine's drives, current directories and file opens.
#include "dos/machine.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "common/error.h"
#include "dos/names.h"

namespace pelorin::dos {
namespace {

// A failure of the disk, in its own words where they say more than the errno's.
[[noreturn]] void FailFromDisk(int err, const std::string& operation, const std::string& path,
                               const char* file = __builtin_FILE(), int line = __builtin_LINE()) {
  // The default `file` and `line` are taken at the call, so the error carries the position of the
  // operation that failed. EXDEV alone is turned into "access denied" with the disk's own reason;
  // every other number goes through the common errno table.
  if (err == EXDEV) {
    throw DosError(pelorin::dos_error::kAccessDenied, operation, path, HostReason(err), file, line);
  }
  FailFromErrno(err, operation, path, file, line);
}

// A file opened for writing is made when missing, so the disk's "no such file" can only mean a
// folder on the way is not there (and "not a directory", a file where one should be): DOS says
// "path not found" for both, not "file not found".
[[noreturn]] void FailOpenForWriting(int err, const std::string& operation, const std::string& path,
                                     const char* file = __builtin_FILE(),
                                     int line = __builtin_LINE()) {
  if (err == ENOENT || err == ENOTDIR) {
    throw DosError(pelorin::dos_error::kPathNotFound, operation, path, "path not found", file,
                   line);
  }
  // Position handed on by name: left to the defaults, the error would point at this line and not
  // at the open that failed.
  FailFromDisk(err, operation, path, file, line);
}

}  // namespace

// Delegates the mapping to the private constructor, then insists on its outcome. StartIn runs the
// same mapping but hands back nothing where this one aborts.
Machine::Machine(const std::map<char, fs::path>& drives, const fs::path& host_cwd, HostDisk& disk)
    : Machine(drives, host_cwd, disk, Unplaced{}) {
  if (!placed_) {
    std::fprintf(stderr,
                 "pelorin: fault of the program: a machine started in %s, on no mapped drive\n",
                 host_cwd.c_str());
    std::abort();
  }
}

std::optional<Machine> Machine::StartIn(const std::map<char, fs::path>& drives,
                                        const fs::path& host_cwd, HostDisk& disk) {
  std::optional<Machine> machine;
  // Built here and moved in, since the constructor is private and std::optional could not call it
  // itself.
  machine.emplace(Machine(drives, host_cwd, disk, Unplaced{}));
  if (!machine->placed_) machine.reset();
  return machine;
}

Machine::Machine(const std::map<char, fs::path>& drives, const fs::path& host_cwd, HostDisk& disk,
                 Unplaced)
    : disk_(disk) {
  // Both the starting folder and each root are made canonical before they are compared; the test
  // below is purely lexical and would miss a folder reached under another spelling.
  fs::path cwd = disk_.Canonical(host_cwd);
  std::size_t best = 0;
  bool found = false;
  for (auto& [letter, root] : drives) {
    char drive = UpperChar(letter);
    fs::path canon = disk_.Canonical(root);
    drives_[drive] = canon;
    disk_.Confine(canon);
    cwd_[drive] = {};
    fs::path rel = cwd.lexically_relative(canon);
    // Empty means no relation between the two paths, a leading ".." means the starting folder is
    // outside this root. A starting folder equal to the root gives ".", which passes.
    if (rel.empty() || *rel.begin() == "..") continue;
    auto depth = static_cast<std::size_t>(std::distance(canon.begin(), canon.end()));
    // When roots nest, the deepest one holding the starting folder wins. With C: at /srv/dos and
    // D: at /srv/dos/wwiv, a start in /srv/dos/wwiv/data gives depths 3 and 4 (the leading "/"
    // counts), so D: becomes current with the parts {"data"}. On equal depth the first letter
    // stays, as the test is strict.
    if (!found || depth > best) {
      found = true;
      best = depth;
      current_drive_ = drive;
      std::vector<std::string> parts;
      for (const auto& part : rel) {
        if (part != "." && !part.empty()) parts.push_back(part.string());
      }
      cwd_[drive] = parts;
    }
  }
  placed_ = found;
}

void Machine::Warn(const std::string& file, const std::string& text) const {
  if (warn_) {
    warn_(file, text);
  } else {
    std::fprintf(stderr, "pelorin: warning: %s: %s\n", file.c_str(), text.c_str());
  }
}

bool Machine::ChangeDrive(std::string_view drive) {
  // Exactly a letter and a colon: "D:\" is refused as well as "D". Each drive's current directory
  // is left alone, so coming back to a drive finds it where it was.
  if (drive.size() != 2 || drive[1] != ':') return false;
  char letter = UpperChar(drive[0]);
  if (!drives_.count(letter)) return false;
  current_drive_ = letter;
  return true;
}

void Machine::ChangeDirectory(std::string_view path) {
  if (Result<void, DosError> entered = TryChangeDirectory(path); !entered) throw entered.error();
}

Result<Machine::Parsed, DosError> Machine::FolderEntered(std::string_view path) const {
  // A new area: the folders of the last one are resolved afresh, the names they hold checked.
  NewDirectory();
  Parsed p = Parse(path);
  // A name DOS refuses becomes a default PathMiss, whose kind is kMissing, so it reports a plain
  // "path not found" with no word about a link.
  const Result<fs::path, PathMiss> host =
      p.valid ? FindParts(p.drive, p.parts, p.parts.size()) : PathMiss{};
  if (path.empty() || !host || !IsDirHost(*host)) {
    const bool refused = !host && host.error().kind == PathMiss::Kind::kRefusedLink;
    return DosError(pelorin::dos_error::kPathNotFound, "change directory to",
                    path.empty() ? "(empty path)" : AbsoluteDosPath(path),
                    refused ? "path not found: " + host.error().text() : "path not found");
  }
  // Keep the names as the host has them, so later lookups are exact.
  p.parts.clear();
  // The parts are rebuilt from the path found: "vbbs\data" typed for a host folder VBBS/Data is
  // kept as {"VBBS", "Data"}. A drive's root gives "." and so no parts.
  fs::path rel = host->lexically_relative(drives_.at(p.drive));
  for (const auto& part : rel) {
    if (part != "." && !part.empty()) p.parts.push_back(part.string());
  }
  return p;
}

Result<void, DosError> Machine::TryChangeDirectory(std::string_view path) {
  Result<Parsed, DosError> entered = FolderEntered(path);
  if (!entered) return entered.error();
  // Only the directory of the drive named in the path changes; the current drive does not. On an
  // error this line is not reached and the old directory stands.
  cwd_[entered->drive] = std::move(entered->parts);
  return {};
}

void Machine::MakeDirectory(std::string_view path) {
  if (Result<void, DosError> made = TryMakeDirectory(path); !made) throw made.error();
}

Result<void, DosError> Machine::TryMakeDirectory(std::string_view path) {
  // A file of that name counts too, not only a folder.
  if (Find(path)) {
    return DosError(pelorin::dos_error::kBadArgument, "make directory", std::string(path),
                    "it exists already");
  }
  Result<fs::path, DosError> made = TryHostPathForCreate(path);
  if (!made) {
    // The reason is kept but the error number is replaced, so that callers see error 5 whatever
    // went wrong in finding the path.
    return DosError(pelorin::dos_error::kBadArgument, "make directory", std::string(path),
                    made.error().reason());
  }
  const fs::path host = std::move(made).value();
  GuardWrite(host, "make directory");
  if (int err = disk_.MakeFolder(host)) {
    return DosError(pelorin::dos_error::kBadArgument, "make directory", std::string(path),
                    HostReason(err));
  }
  // Only after the disk has made the folder: an index told of it earlier would answer for a name
  // that is not there if the making failed.
  Made(host.parent_path(), host.filename().native(), true);
  return {};
}

bool Machine::IsDirectory(std::string_view path) const {
  auto host = Find(path);
  return host && IsDirHost(*host);
}

File Machine::OpenReadOnly(std::string_view path) {
  auto host = Find(path);
  if (!host) return File::Missing(AbsoluteDosPath(path));  // a WWIV file is never created
  File file;
  file.dos_path_ = AbsoluteDosPath(path);
  // A folder (or a device) where a file should be cannot be read as one, as on DOS; opening a
  // pipe could wait for ever.
  HostResult<std::unique_ptr<HostFile>> opened = disk_.Open(*host, OpenMode::kRead);
  const int err = ErrnoOf(opened);
  if (err == EISDIR) {
    throw DosError(pelorin::dos_error::kAccessDenied, "open for reading", file.dos_path_,
                   "it is a folder, not a file");
  }
  if (err == ENODEV || err == ENXIO || err == ENOENT) {  // ENOENT: a link to nothing
    throw DosError(pelorin::dos_error::kAccessDenied, "open for reading", file.dos_path_,
                   "not a file");
  }
  if (err) FailFromDisk(err, "open for reading", file.dos_path_);
  file.file_ = std::move(opened).value();
  file.host_path_ = *host;
  return file;
}

std::optional<File> Machine::OpenIfThere(std::string_view path) {
  Parsed p = Parse(path);
  if (!p.valid || p.parts.empty()) return std::nullopt;
  // Only the folder is resolved here. The last part is left to the open itself, which answers both
  // whether the name is there and whether it can be read.
  const Result<fs::path, PathMiss> folder = FolderOf(p.drive, p.parts, p.parts.size() - 1);
  if (!folder || !drives_.count(p.drive)) return std::nullopt;
  File file;
  file.dos_path_ = AbsoluteDosPath(path);
  const std::string& last = p.parts.back();
  // Starts as "no such file" because NameIn may answer from the folder's index without calling the
  // lambda; the check after it then knows the file has still to be opened.
  HostResult<std::unique_ptr<HostFile>> opened = HostError{ENOENT};
  const std::optional<std::string> name = NameIn(*folder, last, [&] {
    opened = disk_.Open(*folder / last, OpenMode::kReadNoLink);
    // Anything but absence counts as found, a refusal or a link included, so the folder is not
    // searched for another spelling when the exact name is there but will not open.
    return ErrnoOf(opened) != ENOENT;
  });
  if (!name) return std::nullopt;
  file.host_path_ = *folder / *name;
  // Reached when the index gave the name or when only another case of it exists: "config.dat"
  // asked for, CONFIG.DAT on the host.
  if (ErrnoOf(opened) == ENOENT) opened = disk_.Open(file.host_path_, OpenMode::kReadNoLink);
  if (ErrnoOf(opened) == ENOENT) return std::nullopt;  // gone since the folder was listed
  if (ErrnoOf(opened) == ELOOP) {  // a link: used only when it stays inside the drives
    if (!LinkUsableOrWarn(file.host_path_)) return std::nullopt;
    // The first open does not follow links. This one does, and comes only after the link has been
    // checked.
    opened = disk_.Open(file.host_path_, OpenMode::kRead);
  }
  const int err = ErrnoOf(opened);
  // A folder is treated as no file here, where OpenReadOnly throws for it.
  if (err == EISDIR) return std::nullopt;
  if (err == ENODEV || err == ENXIO || err == ENOENT) {  // ENOENT: a link to nothing
    throw DosError(pelorin::dos_error::kAccessDenied, "open for reading", file.dos_path_,
                   "not a file");
  }
  if (err) FailFromDisk(err, "open for reading", file.dos_path_);
  file.file_ = std::move(opened).value();
  return file;
}

File Machine::OpenBinary(std::string_view path) {
  std::string dos_path = AbsoluteDosPath(path);
  auto host = Find(path);
  fs::path target = host ? *host : HostPathForCreate(path);
  // Before the open, which may itself create the file.
  GuardWrite(target, "open");
  HostResult<std::unique_ptr<HostFile>> file = disk_.Open(target, OpenMode::kReadWrite);
  if (!file) FailOpenForWriting(file.error().number, "open", dos_path);
  // A new name must enter the folder's index, or later lookups could miss it. An existing file
  // changes no names.
  if (!host) Made(target.parent_path(), target.filename().native());
  return File(std::move(file).value(), dos_path, target);
}

File Machine::OpenOutput(std::string_view path) {
  std::string dos_path = AbsoluteDosPath(path);
  auto host = Find(path);
  fs::path target = host ? *host : HostPathForCreate(path);
  // Has to precede the open, since kOutput would already have emptied an existing file by the time
  // a refusal came.
  GuardWrite(target, "open for output");
  HostResult<std::unique_ptr<HostFile>> file = disk_.Open(target, OpenMode::kOutput);
  if (!file) FailOpenForWriting(file.error().number, "open for output", dos_path);
  if (!host) Made(target.parent_path(), target.filename().native());
  return File(std::move(file).value(), dos_path, target);
}

File Machine::OpenReplacement(std::string_view path, bool keep_tail) {
  std::string dos_path = AbsoluteDosPath(path);
  auto host = Find(path);
  fs::path target = host ? *host : HostPathForCreate(path);
  GuardWrite(target, "open");
  // One per target, as several lists of a folder are written at once.
  const fs::path part = PartOf(target);
  // Both names are checked: the target is replaced at the end, and the part file beside it is
  // written now.
  GuardWrite(part, "open");
  HostResult<std::unique_ptr<HostFile>> file = disk_.Open(part, OpenMode::kOutput);
  if (!file) FailOpenForWriting(file.error().number, "open", dos_path);
  Changed(target.parent_path());
  // Run when the file is finished, with `whole` saying whether to keep it. It holds `this`, so the
  // Machine must neither move nor be destroyed while the file is open.
  File out(std::move(file).value(), dos_path, target, [this, part, target](bool whole) {
    int err = whole ? disk_.Rename(part, target) : 0;
    // A failed rename drops the part file just as an abandoned write does, and the target stays as
    // it was. The value returned is the rename's error, not that of the removal.
    if (!whole || err) disk_.RemoveFile(part);
    Changed(target.parent_path());
    return err;
  });
  // The old bytes go into the part file and writing restarts at 0. With an old file of 1000 bytes
  // and 300 written anew, the last 700 remain. The target can still be read here because nothing
  // replaces it before the close.
  if (keep_tail && host) {
    File old = OpenReadOnly(path);
    out.Write(old.ReadAll());
    old.Close();
    out.Seek(0);
  }
  return out;
}

bool Machine::CanOpenForReading(std::string_view path) const {
  auto host = Find(path);
  return host && Readable(*host);
}

void Machine::DeleteFile(std::string_view path) {
  auto host = Find(path);
  // A folder under that name also gives "file not found"; nothing but a plain file is deleted.
  if (!host || disk_.Info(*host).type != HostType::kFile) {
    throw DosError(pelorin::dos_error::kFileNotFound, "delete", AbsoluteDosPath(path),
                   "file not found");
  }
  GuardWrite(*host, "delete");
  if (int err = disk_.RemoveFile(*host)) FailFromDisk(err, "delete", AbsoluteDosPath(path));
  Changed(host->parent_path());
}

std::vector<std::string> Machine::ListFiles(std::string_view directory,
                                            std::string_view pattern) const {
  std::vector<std::string> names;
  auto dir = Find(directory.empty() ? std::string_view(".") : directory);
  if (!dir || !IsDirHost(*dir)) return names;
  disk_.List(*dir, [&](std::string_view name, HostType type) {
    if (!MatchesPattern(pattern, name)) return;
    // A listing may give no type for an entry, and only then is the disk asked. The pattern is
    // tested first, which spares that question for names that do not match.
    if (type == HostType::kMissing) type = disk_.Info(*dir / name).type;
    if (type == HostType::kFile) names.emplace_back(name);
  });
  // Sorted by byte value, so upper case comes before lower: "B.TXT" precedes "a.txt". The result
  // does not depend on the order in which the disk lists the folder.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace pelorin::dos
