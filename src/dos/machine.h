// The platform layer: DOS drives, directories, files and commands on a host file system. A DOS
// drive is a host folder; names are found exactly first, then without regard to case; whatever is
// created gets an upper-case name. Commands are functions taking names as data, never shell text.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "common/error.h"
#include "common/result.h"
#include "dos/host_disk.h"
#include "dos/name_index.h"
#include "dos/names.h"

namespace pelorin::dos {

namespace fs = std::filesystem;

// An open file. Reads at the end return fewer bytes or none; failures throw DosError naming the
// file by its DOS path.
class File {
 public:
  File() = default;
  File(std::unique_ptr<HostFile> file, std::string dos_path, fs::path host_path);
  File(File&& other) noexcept;
  // A file written under a name of its own: `finish(true)` puts it in place once it is whole
  // (0 or an errno value); `finish(false)` drops it.
  File(std::unique_ptr<HostFile> file, std::string dos_path, fs::path host_path,
       std::function<int(bool whole)> finish);
  File& operator=(File&& other) noexcept;
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  ~File();

  // A file opened for reading where none is: it reads as empty (Read gives nothing, Size and
  // Position 0, Seek stays at the start) and is not open.
  static File Missing(std::string dos_path);

  bool is_open() const { return file_ != nullptr; }
  std::string Read(std::size_t count);  // fewer bytes (or none) at the end
  std::string ReadAll();                // from the current position to the end
  void Write(std::string_view bytes);
  void Seek(std::uint64_t offset);
  std::uint64_t Position();
  std::uint64_t Size();
  // Writes what is pending; a failure throws. A file opened for replacement takes its name here;
  // one that is never closed (a failure on the way) leaves the old file as it was.
  void Close();

  const std::string& dos_path() const { return dos_path_; }
  const fs::path& host_path() const { return host_path_; }

 private:
  std::unique_ptr<HostFile> file_;
  std::string dos_path_;
  fs::path host_path_;
  std::function<int(bool whole)> finish_;
  bool missing_ = false;
  friend class Machine;
};

// Why a link found on the way may not be used.
struct LinkRefusal {
  enum class Kind : std::uint8_t {
    kLeadsNowhere,  // to nothing
    kLeadsOut,      // to `target`, outside every mapped drive
  };
  Kind kind = Kind::kLeadsNowhere;
  fs::path target = {};
  // In words, after the link's name: "is a link ...".
  std::string text() const;
  bool operator==(const LinkRefusal&) const = default;
};

// Why a DOS path has no host path: a part of it is not there, or a link on the way may not be used.
struct PathMiss {
  enum class Kind : std::uint8_t { kMissing, kRefusedLink };
  Kind kind = Kind::kMissing;
  std::string link = {};  // kRefusedLink: the link, as DOS names it
  LinkRefusal why = {};   // kRefusedLink: why not
  // kRefusedLink in words: the link and why it may not be used.
  std::string text() const { return link + " " + why.text(); }
};

// Why a copy or move could not carry a file.
struct CopyError {
  enum class Kind : std::uint8_t {
    kHost,           // the host refused it (`host`): the open, the copy, the same file, a short one
    kSourceLinkOut,  // the source is a link out of the drives, or to nothing (`link`)
    kTargetLinkOut,  // the same for the target
    kTargetIsFolder,  // a folder stands under the target's name
    kNoTarget,        // the target can have no host path (`detail` says why)
    kNoFolder,        // the folder to move into is not there (`detail`: its DOS path)
    kNotDeleted,      // copied, but the original cannot be deleted (`host`)
  };
  Kind kind = Kind::kHost;
  HostError host = {};
  std::string detail = {};
  LinkRefusal link = {};
  // In words, for the warning that names the file.
  std::string text() const;
  bool operator==(const CopyError&) const = default;
};

// A file a copy or move could not carry: its name in the source folder, and why not.
struct CopyFailure {
  std::string name;
  CopyError error;
  bool operator==(const CopyFailure&) const = default;
};

struct CopyResult {
  int copied = 0;
  std::vector<CopyFailure> failed;
};

// How a DOS program of the distribution is run: program name, arguments, the DOS current
// directory and its host folder.
struct DosProgramCall {
  std::string program;
  std::vector<std::string> args;
  std::string dos_directory;
  fs::path host_directory;
  // Where the program's output is kept (LOGS\PROGRAM.LOG in the folder it runs in), so a failure
  // can be looked into; empty when there is no LOGS folder.
  std::string dos_log;
  fs::path host_log;
  std::string CommandLine() const;  // "PROGRAM ARG...", as it is typed
};
// Why a runner did not run a DOS program to its end, and the note for the sysop that says what to
// run by hand.
struct ProgramFailure {
  enum class Kind : std::uint8_t {
    kRefused,     // not started: the runner cannot run it as it stands (said why as a warning)
    kNotStarted,  // the runner's own program could not be started
    kTimedOut,    // still running at the time limit, and ended
    kFailed,      // it ran and failed
  };
  Kind kind;
  std::string text;
};
// Runs one call; done, or why not.
using DosProgramRunner = std::function<Result<void, ProgramFailure>(const DosProgramCall&)>;

class Machine {
 public:
  // drives: letter (upper case) to host folder. host_cwd must lie inside one of them: a caller
  // that cannot know uses StartIn, so one that is wrong is a fault of the program, which stops
  // it in every build (an assertion would let it run on, placed nowhere). Every file and folder is
  // reached through `disk`.
  Machine(const std::map<char, fs::path>& drives, const fs::path& host_cwd,
          HostDisk& disk = RealDisk());
  // The machine for a run started in `host_cwd`, or nothing when that folder lies on no mapped
  // drive.
  static std::optional<Machine> StartIn(const std::map<char, fs::path>& drives,
                                        const fs::path& host_cwd, HostDisk& disk = RealDisk());

  // Warnings of the layer (a failed extraction...) go here, with the DOS path they are about.
  using WarningSink = std::function<void(const std::string& file, const std::string& text)>;
  void SetWarningSink(WarningSink sink) { warn_ = std::move(sink); }
  void SetDosProgramRunner(DosProgramRunner runner) { runner_ = std::move(runner); }

  // --- drives and directories
  std::string CurrentDirectory() const;  // "C:\VBBS", a root as "C:"
  char CurrentDrive() const { return current_drive_; }
  bool ChangeDrive(std::string_view drive);     // "D:"; an unknown drive changes nothing
  void ChangeDirectory(std::string_view path);  // error 76 on failure
  // The same, for a caller that goes on when the folder cannot be entered: the error, not thrown.
  Result<void, DosError> TryChangeDirectory(std::string_view path);
  // The folder a change of directory to `path` would enter, as CurrentDirectory would then give
  // it, or the error it would fail with; no current folder changes.
  Result<std::string, DosError> FolderToEnter(std::string_view path) const;
  void MakeDirectory(std::string_view path);  // error 5 on any failure (also when it exists)
  // The same, for a caller that goes on without the folder: error 5, not thrown (a write into a
  // folder the run must not change still throws).
  Result<void, DosError> TryMakeDirectory(std::string_view path);
  bool IsDirectory(std::string_view path) const;
  const std::map<char, fs::path>& drives() const { return drives_; }

  // The DOS absolute form of a path ("D:\WWIV\DATA"), found components in upper case.
  std::string AbsoluteDosPath(std::string_view path) const;
  // The host path of an existing file or folder, if any.
  std::optional<fs::path> Find(std::string_view path) const;
  // The DOS path of a host path on a mapped drive ("C:\VBBS\DATA"), on the innermost drive that
  // holds it when drives nest; the host path when on none.
  std::string DosPathOf(const fs::path& host) const;
  // The host path a new file or folder gets: existing parts found, the rest upper-cased.
  fs::path HostPathForCreate(std::string_view path) const;
  // The same, or why the path can have none (no such drive, a link out of the drives), not thrown.
  Result<fs::path, DosError> TryHostPathForCreate(std::string_view path) const;
  // What a copy or move onto `dos_target` writes: the existing file or folder, or the path a new
  // one gets.
  Result<fs::path, DosError> TargetOf(std::string_view dos_target) const;

  // --- files
  File OpenReadOnly(std::string_view path);  // a missing file reads as empty; never created
  // The file, opened for reading by its exact name first, then without regard to case; nothing
  // when no such name is there or it names a folder. (One lookup where asking first whether the
  // name is there and is no folder would take three.)
  std::optional<File> OpenIfThere(std::string_view path);
  File OpenBinary(std::string_view path);  // read-write, created when missing, never truncated
  File OpenOutput(std::string_view path);  // created or truncated
  // A list of records to write anew: written under a name of its own beside the file and put in
  // place when closed, so it ends with its last record, is never half-written under its name and
  // never written through another name of the file (a hard link). `keep_tail`: it starts as a
  // copy of the file it replaces, so bytes past those written stay (a distribution's file).
  File OpenReplacement(std::string_view path, bool keep_tail = false);
  bool CanOpenForReading(std::string_view path) const;
  void DeleteFile(std::string_view path);  // error 53 when missing
  // Names of the files in a folder that match a DOS 8.3 pattern, sorted.
  std::vector<std::string> ListFiles(std::string_view directory, std::string_view pattern) const;

  // --- the commands of the command interpreter, names as data
  // "copy SOURCE TARGET": SOURCE a name or pattern; TARGET an existing folder (names kept) or a
  // file name (replaced). Nothing matched is no error.
  CopyResult Copy(std::string_view source, std::string_view target);
  // One "copy NAME FOLDER" per name handed out by `next` (nothing when there are no more), in
  // order, from the current directory into an existing folder, with each folder's names read
  // once rather than once per name, so copying n files into one folder stays linear. Returns how
  // many were copied; each failure is handed to `failed` as it happens rather than kept, so a
  // long list costs no memory. Names not found are neither copied nor failures.
  int CopyEach(const std::function<std::optional<std::string>()>& next, std::string_view folder,
               const std::function<void(CopyFailure)>& failed);
  int Delete(std::string_view pattern);  // "del PATTERN": files only; returns how many
  // "copy PATTERN FOLDER" then "del PATTERN", where a file is deleted only once its copy is
  // whole: a file whose copy failed (or a folder that is not there) stays where it was, and is
  // named in the result.
  CopyResult Move(std::string_view pattern, std::string_view folder);
  // "pkunzip ARCHIVE [MEMBER]" into the current directory; failures warn. No member is written
  // over the archive itself or over a file named in `keep`; a member named like a DOS device
  // (CON, NUL, AUX, PRN, COM1-9, LPT1-9, with any extension) is refused as DOS refuses it; no
  // member grows past its declared size; extraction stops, with a warning, before the archive's
  // output passes the extraction limit. `held`, when given, gets the name of every member the
  // archive holds (as DOS takes it), extracted or not.
  void Unzip(std::string_view archive, std::string_view member = {},
             const std::vector<std::string>& keep = {}, std::set<std::string>* held = nullptr);
  // Far above any real distribution; a test sets a small one.
  static constexpr std::uint64_t kExtractionLimit = std::uint64_t{1} << 30;
  void SetExtractionLimit(std::uint64_t bytes) { extraction_limit_ = bytes; }
  // A DOS program of the distribution ("vcom start"): through the runner, or a note.
  void RunDosProgram(std::string_view program, const std::vector<std::string>& args);
  const std::vector<std::string>& notes() const { return notes_; }
  // Whether a DOS program was to run and did not (not started, failed, timed out): the
  // installation is not ready until it is run by hand. Not so when no runner was given.
  bool DosProgramFailed() const { return dos_program_failed_; }

  HostDisk& disk() const { return disk_; }

  // --- what no write may touch, by identity (another drive letter, a link, a bind mount or a
  // hard link reaches the same folder or file)
  // A folder nothing may be written in: the WWIV tree, a folder the run reads from. `name` says
  // which it is ("the WWIV tree"). A folder not there is passed over.
  void ProtectTree(std::string_view dos_path, std::string name);
  // The installation folder: a write in it is the run's own, even where it lies in a protected
  // folder, unless a protected folder lies between.
  void OwnTree(std::string_view dos_path);
  // A file no step may move, replace or write over (the report, Pelorin's own output).
  void ProtectFile(const FileIdentity& file, std::string name);
  // Whether the folder at `dos_path` is, by identity, a protected folder or lies in one (the
  // installation folder's own rule does not apply): the name of that folder, or nothing.
  std::optional<std::string> InProtectedTree(std::string_view dos_path) const;
  // Whether two DOS paths name one existing folder or file, however they are named.
  bool SameThing(std::string_view a, std::string_view b) const;

 private:
  friend class Unzipping;  // one Unzip, step by step (unzip.cpp)

  struct Protected {
    FileIdentity identity;
    std::string name;  // what it is and its DOS path
    fs::path host;
  };
  // Throws (access denied, naming both) when `host`, about to be written (made, written over in
  // place, or removed), is or lies in a protected folder or is a protected file.
  void GuardWrite(const fs::path& host, std::string_view operation) const;
  // The same, for a caller that does without the write when it is refused: the refusal, not
  // thrown.
  Result<void, DosError> WriteAllowed(const fs::path& host, std::string_view operation) const;
  // The same for a file about to be replaced by a rename or moved away (`info` its own): only a
  // protected file itself is refused, a second name for one of the WWIV tree's files is not
  // written through.
  void GuardReplace(const fs::path& host, const HostInfo& info, std::string_view operation) const;
  Result<void, DosError> ReplaceAllowed(const fs::path& host, const HostInfo& info,
                                        std::string_view operation) const;
  bool IsProtectedFile(const HostInfo& info) const;
  // The folder part alone: for a folder about to get, lose or change names.
  // `held`, when given, is the folder itself as the disk holds it: its own way up is checked.
  void GuardFolder(const fs::path& folder, std::string_view operation, const fs::path& reached,
                   HostFolder* held = nullptr) const;
  Result<void, DosError> FolderAllowed(const fs::path& folder, std::string_view operation,
                                       const fs::path& reached, HostFolder* held) const;
  // The protected file `host` is, if any (one reached through a hard link too).
  // `other`, when given, gets the file's name in the protected folder.
  const Protected* ProtectedFile(const HostInfo& info, fs::path* other = nullptr) const;
  std::vector<Protected> trees_;
  std::vector<Protected> files_;
  FileIdentity own_tree_;
  // The files of the protected folders, gathered the first time a target has more than one name.
  mutable std::optional<std::map<FileIdentity, std::pair<std::size_t, fs::path>>> tree_files_;

  struct Parsed {
    char drive;
    std::vector<std::string> parts;  // components after "." and ".." are applied
    bool valid = true;               // false for a name DOS refuses, such as "A\\B"
  };
  Parsed Parse(std::string_view path) const;
  // The folder a change of directory to `path` enters (its parts as the host names them), or
  // why it cannot (error 76).
  Result<Parsed, DosError> FolderEntered(std::string_view path) const;
  // Whether `host` may be used as far as links go: done for a path that is no link or a link
  // inside the drives; refused for one that leads outside every mapped drive, or to nothing.
  Result<void, LinkRefusal> LinkUsable(const fs::path& host, const HostInfo& info) const;
  // The same for any host path Pelorin is about to use; a refusal is warned about once per path.
  Result<void, LinkRefusal> LinkUsableOrWarn(const fs::path& host) const;
  // The host path of the first `count` parts, or why there is none: one is missing, or is a link
  // that may not be used.
  Result<fs::path, PathMiss> FindParts(char drive, const std::vector<std::string>& parts,
                                       std::size_t count) const;
  void Warn(const std::string& file, const std::string& text) const;
  bool IsDirHost(const fs::path& host) const;
  bool ExistsHost(const fs::path& host) const;
  bool Readable(const fs::path& host) const;  // opens for reading
  // One file of the copy and move commands onto `dos_target` (TargetOf): refused when a folder
  // is there, guarded as `operation` writes it, then copied whole (CopyWhole).
  Result<void, CopyError> CopyOnto(const fs::path& from, const std::string& dos_target,
                                   std::string_view operation);
  // The copy commands' one copy, whole or not at all (HostFolder::CopyWhole): neither end through
  // a link out of the drives, never onto the file it reads.
  Result<void, CopyError> CopyWhole(const fs::path& from, const fs::path& to) const;
  // The same from a file opened for reading, with no check of either end, onto `to` in the
  // folder `held` when one is given (`to` names a file in it).
  HostStatus CopyWholeFrom(HostFile& from, const fs::path& to, HostFolder* held = nullptr) const;
  // The folder's names changed by this run's own hand: its cached names are dropped.
  void Changed(const fs::path& folder) const;
  // The run made the name `name` in `folder` (a folder when `new_folder`): added to the folder's
  // index, so it is not looked for again, and kept with the folder's time after the change. The
  // folder made gets an empty index.
  void Made(const fs::path& folder, std::string_view name, bool new_folder = false) const;

  // The folder of the first `count` parts, resolved once while the current directory stays.
  Result<fs::path, PathMiss> FolderOf(char drive, const std::vector<std::string>& parts,
                                      std::size_t count) const;
  void NewDirectory() const;   // the current directory changed
  void ForgetFolders() const;  // anything may have changed
  mutable std::unordered_map<std::string, fs::path> resolved_;

  // The name in the folder equal to `name` but for case (itself first), if any: from the
  // folder's index, listed now when it has none.
  std::optional<std::string> NameInFolder(const fs::path& folder, std::string_view name) const;
  // The same where a name as it stands may be tried first: from the folder's index when it has
  // one; otherwise `exact` tries the name as it stands (true: it is there, or the try failed for
  // another reason than its absence), and only a miss lists the folder.
  std::optional<std::string> NameIn(const fs::path& folder, std::string_view name,
                                    const std::function<bool()>& exact) const;
  // A folder's names, kept while the folder is as it was listed: its device, inode and
  // modification time, checked once in each current directory (`epoch`).
  struct KeptIndex {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t changed_ns = -1;
    std::uint64_t epoch = 0;
    NameIndex names;
  };
  // The folder's index when it has one that still holds; nothing otherwise.
  const NameIndex* IndexOf(const fs::path& folder) const;
  mutable std::unordered_map<std::string, KeptIndex> indexes_;  // by host path
  mutable std::uint64_t epoch_ = 0;

  // The drives mapped; `placed_` says whether host_cwd lay on one of them.
  struct Unplaced {};
  Machine(const std::map<char, fs::path>& drives, const fs::path& host_cwd, HostDisk& disk,
          Unplaced);
  bool placed_ = false;

  HostDisk& disk_;
  std::map<char, fs::path> drives_;
  std::map<char, std::vector<std::string>> cwd_;  // each drive's current directory (host names)
  char current_drive_ = 'C';
  WarningSink warn_;
  DosProgramRunner runner_;
  std::vector<std::string> notes_;
  bool dos_program_failed_ = false;
  std::uint64_t extraction_limit_ = kExtractionLimit;
  mutable std::set<fs::path> refused_links_;  // warned about already
};

}  // namespace pelorin::dos
