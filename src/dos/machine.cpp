#include "dos/machine.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <unordered_map>
#include <utility>

#include "common/error.h"

namespace pelorin::dos {
namespace {

std::int64_t g_disk_full_after = -1;  // test hook

char Upper(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

std::string UpperName(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = Upper(c);
  return out;
}

// A name as DOS takes it: trailing dots name an empty extension and are not part of the name
// ("README." is README). "." and ".." stay.
std::string_view DosName(std::string_view part) {
  const std::size_t last = part.find_last_not_of('.');
  return last == std::string_view::npos ? part : part.substr(0, last + 1);
}

// One part of an 8.3 pattern against one part of a name: "*" takes the rest, "?" one character
// (or none at the end).
bool MatchPart(std::string_view pattern, std::string_view name) {
  std::size_t i = 0;
  for (; i < pattern.size(); ++i) {
    char p = pattern[i];
    if (p == '*') return true;
    if (i >= name.size()) {
      if (p == '?') continue;
      return false;
    }
    if (p != '?' && Upper(p) != Upper(name[i])) return false;
  }
  return i >= name.size();
}

std::pair<std::string_view, std::string_view> SplitName(std::string_view name) {
  auto dot = name.rfind('.');
  if (dot == std::string_view::npos || dot == 0) return {name, {}};
  return {name.substr(0, dot), name.substr(dot + 1)};
}

// A folder's names by their upper-case form; of names equal but for case, the first in order.
// `ok` is false when the folder could not be read to its end.
std::unordered_map<std::string, std::string> NamesByUpperCase(const fs::path& folder, bool* ok) {
  std::unordered_map<std::string, std::string> by_upper;
  std::error_code ec;
  for (fs::directory_iterator entry(folder, ec), end; !ec && entry != end; entry.increment(ec)) {
    std::string name = entry->path().filename().string();
    auto [at, fresh] = by_upper.try_emplace(UpperName(name), name);
    if (!fresh && name < at->second) at->second = name;
  }
  if (ok) *ok = !ec;
  return by_upper;
}

std::string Reason(int err) {
  return std::strerror(err);
}

}  // namespace

void ArmDiskFull(std::int64_t bytes) {
  g_disk_full_after = bytes;
}

bool MatchesPattern(std::string_view pattern, std::string_view name) {
  if (pattern == "*.*" || pattern == "*") return !name.empty();
  auto [pname, pext] = SplitName(pattern);
  if (pattern.find('.') == std::string_view::npos) pext = {};
  auto [nname, next] = SplitName(name);
  return MatchPart(pname, nname) && MatchPart(pext, next);
}

// ---------------------------------------------------------------- File

File::File(std::FILE* fp, std::string dos_path, fs::path host_path)
    : fp_(fp), dos_path_(std::move(dos_path)), host_path_(std::move(host_path)) {}

File::File(File&& other) noexcept {
  *this = std::move(other);
}

File& File::operator=(File&& other) noexcept {
  if (this != &other) {
    if (fp_) std::fclose(fp_);
    fp_ = std::exchange(other.fp_, nullptr);
    dos_path_ = std::move(other.dos_path_);
    host_path_ = std::move(other.host_path_);
    empty_ = std::exchange(other.empty_, false);
  }
  return *this;
}

File::~File() {
  if (fp_) std::fclose(fp_);
}

std::string File::Read(std::size_t count) {
  if (!fp_ || count == 0) return {};
  std::string out(count, '\0');
  std::size_t got = std::fread(out.data(), 1, count, fp_);
  if (got < count && std::ferror(fp_)) {
    int err = errno;
    std::clearerr(fp_);
    FailFromErrno(err ? err : EIO, "read", dos_path_);
  }
  out.resize(got);
  return out;
}

std::string File::ReadAll() {
  std::string out;
  for (;;) {
    std::string chunk = Read(1 << 16);
    if (chunk.empty()) break;
    out += chunk;
  }
  return out;
}

void File::Write(std::string_view bytes) {
  if (!fp_) {
    throw DosError(pelorin::dos_error::kBadArgument, "write", dos_path_, "file is not open");
  }
  if (g_disk_full_after >= 0) {
    if (static_cast<std::int64_t>(bytes.size()) > g_disk_full_after) {
      throw DosError(pelorin::dos_error::kDiskFull, "write", dos_path_, Reason(ENOSPC));
    }
    g_disk_full_after -= static_cast<std::int64_t>(bytes.size());
  }
  if (std::fwrite(bytes.data(), 1, bytes.size(), fp_) != bytes.size()) {
    int err = errno;
    std::clearerr(fp_);
    FailFromErrno(err ? err : EIO, "write", dos_path_);
  }
}

void File::Seek(std::uint64_t offset) {
  if (!fp_) return;
  if (fseeko(fp_, static_cast<off_t>(offset), SEEK_SET) != 0)
    FailFromErrno(errno, "seek", dos_path_);
}

std::uint64_t File::Position() {
  if (!fp_) return 0;
  off_t at = ftello(fp_);
  return at < 0 ? 0 : static_cast<std::uint64_t>(at);
}

std::uint64_t File::Size() {
  if (!fp_) return 0;
  std::fflush(fp_);
  struct stat st {};
  if (fstat(fileno(fp_), &st) != 0) return 0;
  return static_cast<std::uint64_t>(st.st_size);
}

void File::Close() {
  if (!fp_) return;
  std::FILE* fp = std::exchange(fp_, nullptr);
  bool failed = std::fflush(fp) != 0;
  int err = errno;
  if (std::fclose(fp) != 0 && !failed) failed = true, err = errno;
  if (failed) FailFromErrno(err ? err : EIO, "close", dos_path_);
}

// ---------------------------------------------------------------- Machine

Machine::Machine(std::map<char, fs::path> drives, const fs::path& host_cwd) {
  std::error_code ec;
  fs::path cwd = fs::weakly_canonical(host_cwd, ec);
  if (ec) cwd = host_cwd;
  std::size_t best = 0;
  bool found = false;
  for (auto& [letter, root] : drives) {
    char drive = Upper(letter);
    fs::path canon = fs::weakly_canonical(root, ec);
    if (ec) canon = root;
    canon = canon.lexically_normal();
    drives_[drive] = canon;
    cwd_[drive] = {};
    fs::path rel = cwd.lexically_relative(canon);
    if (rel.empty() || *rel.begin() == "..") continue;
    std::size_t depth = std::distance(canon.begin(), canon.end());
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
  if (!found) {
    throw std::invalid_argument("the working directory " + host_cwd.string() +
                                " lies on no mapped drive");
  }
}

void Machine::Warn(const std::string& file, const std::string& text) const {
  if (warn_) {
    warn_(file, text);
  } else {
    std::fprintf(stderr, "pelorin: warning: %s: %s\n", file.c_str(), text.c_str());
  }
}

std::string Machine::CurrentDirectory() const {
  std::string out(1, current_drive_);
  out += ':';
  for (const auto& part : cwd_.at(current_drive_)) out += "\\" + UpperName(part);
  return out;
}

bool Machine::ChangeDrive(std::string_view drive) {
  if (drive.size() != 2 || drive[1] != ':') return false;
  char letter = Upper(drive[0]);
  if (!drives_.count(letter)) return false;
  current_drive_ = letter;
  return true;
}

Machine::Parsed Machine::Parse(std::string_view path) const {
  Parsed parsed{current_drive_, {}};
  if (path.size() >= 2 && path[1] == ':') {
    parsed.drive = Upper(path[0]);
    path.remove_prefix(2);
  }
  bool absolute = !path.empty() && (path[0] == '\\' || path[0] == '/');
  if (!absolute) {
    auto it = cwd_.find(parsed.drive);
    if (it != cwd_.end()) parsed.parts = it->second;
  }
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find_first_of("\\/", start);
    if (end == std::string_view::npos) end = path.size();
    std::string_view part = path.substr(start, end - start);
    // DOS refuses an empty name between two separators, as in "WWIV\\config.dat".
    bool first = start == 0, last = end == path.size();
    if (part.empty() && !first && !last) parsed.valid = false;
    if (part == "..") {
      if (!parsed.parts.empty()) parsed.parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parsed.parts.emplace_back(DosName(part));
    }
    start = end + 1;
  }
  return parsed;
}

bool Machine::IsDirHost(const fs::path& host) const {
  std::error_code ec;
  return fs::is_directory(host, ec) || virtual_dirs_.count(host) > 0;
}

bool Machine::ExistsHost(const fs::path& host) const {
  std::error_code ec;
  return fs::symlink_status(host, ec).type() != fs::file_type::not_found ||
         virtual_dirs_.count(host) > 0;
}

std::optional<fs::path> Machine::FindParts(char drive, const std::vector<std::string>& parts,
                                           std::size_t count) const {
  auto root = drives_.find(drive);
  if (root == drives_.end()) return std::nullopt;
  fs::path at = root->second;
  std::error_code ec;
  for (std::size_t i = 0; i < count; ++i) {
    const std::string& part = parts[i];
    fs::path exact = at / part;
    if (ExistsHost(exact)) {
      at = exact;
      continue;
    }
    if (virtual_dirs_.count(at / UpperName(part))) {
      at = at / UpperName(part);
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
  struct stat st {};
  const bool known = ::stat(folder.c_str(), &st) == 0;
  const std::int64_t changed =
      known ? std::int64_t{st.st_mtim.tv_sec} * 1'000'000'000 + st.st_mtim.tv_nsec : -1;
  auto [it, added] = folder_names_.try_emplace(folder.native());
  FolderNames& names = it->second;
  if (!added && known && names.changed_ns == changed) return names;
  bool read = false;
  names.by_upper = NamesByUpperCase(folder, &read);
  names.changed_ns = -1;
  // Kept only when the folder has not changed within the last moments: a change in the same
  // tick of the file system's clock would leave its time as it was.
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  const std::int64_t now_ns = std::int64_t{now.tv_sec} * 1'000'000'000 + now.tv_nsec;
  if (read && known && now_ns - changed > 100'000'000) names.changed_ns = changed;
  return names;
}

std::optional<fs::path> Machine::Find(std::string_view path) const {
  Parsed p = Parse(path);
  if (!p.valid) return std::nullopt;
  return FindParts(p.drive, p.parts, p.parts.size());
}

std::string Machine::AbsoluteDosPath(std::string_view path) const {
  Parsed p = Parse(path);
  std::string out(1, p.drive);
  out += ':';
  for (const auto& part : p.parts) out += "\\" + UpperName(part);
  return out;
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

bool Machine::IsOnDrive(const fs::path& host, char drive) const {
  auto root = drives_.find(Upper(drive));
  if (root == drives_.end()) return false;
  fs::path rel = host.lexically_normal().lexically_relative(root->second);
  return !rel.empty() && *rel.begin() != "..";
}

void Machine::ChangeDirectory(std::string_view path) {
  Parsed p = Parse(path);
  auto host = p.valid ? FindParts(p.drive, p.parts, p.parts.size()) : std::nullopt;
  std::error_code ec;
  if (path.empty() || !host || !IsDirHost(*host)) {
    throw DosError(pelorin::dos_error::kPathNotFound, "change directory to",
                   path.empty() ? "(empty path)" : AbsoluteDosPath(path), "path not found");
  }
  // Keep the names as the host has them, so later lookups are exact.
  std::vector<std::string> parts;
  fs::path rel = host->lexically_relative(drives_.at(p.drive));
  for (const auto& part : rel) {
    if (part != "." && !part.empty()) parts.push_back(part.string());
  }
  cwd_[p.drive] = parts;
}

void Machine::MakeDirectory(std::string_view path) {
  if (Find(path)) {
    throw DosError(pelorin::dos_error::kBadArgument, "make directory", std::string(path),
                   "it exists already");
  }
  fs::path host;
  try {
    host = HostPathForCreate(path);
  } catch (const DosError&) {
    throw DosError(pelorin::dos_error::kBadArgument, "make directory", std::string(path),
                   "no such drive");
  }
  if (dry_run_) {
    virtual_dirs_.insert(host);
    return;
  }
  if (::mkdir(host.c_str(), 0777) != 0) {
    throw DosError(pelorin::dos_error::kBadArgument, "make directory", std::string(path),
                   Reason(errno));
  }
}

bool Machine::IsDirectory(std::string_view path) const {
  auto host = Find(path);
  return host && IsDirHost(*host);
}

File Machine::OpenReadOnly(std::string_view path) {
  File file;
  file.dos_path_ = AbsoluteDosPath(path);
  auto host = Find(path);
  std::error_code ec;
  if (!host) {
    file.empty_ = true;  // a missing WWIV file reads as empty and is never created
    return file;
  }
  // A folder (or a device) where a file should be cannot be read as one, as on DOS; opening a
  // pipe could wait for ever.
  if (!fs::is_regular_file(*host, ec)) {
    throw DosError(pelorin::dos_error::kAccessDenied, "open for reading", file.dos_path_,
                   fs::is_directory(*host, ec) ? "it is a folder, not a file" : "not a file");
  }
  std::FILE* fp = std::fopen(host->c_str(), "rb");
  if (!fp) FailFromErrno(errno, "open for reading", file.dos_path_);
  file.fp_ = fp;
  file.host_path_ = *host;
  std::setvbuf(fp, nullptr, _IOFBF, 1 << 16);
  return file;
}

File Machine::OpenBinary(std::string_view path) {
  std::string dos_path = AbsoluteDosPath(path);
  auto host = Find(path);
  fs::path target = host ? *host : HostPathForCreate(path);
  if (dry_run_) target = "/dev/null";
  int fd = ::open(target.c_str(), O_RDWR | O_CREAT, 0666);
  if (fd < 0) FailFromErrno(errno, "open", dos_path);
  std::FILE* fp = ::fdopen(fd, "r+b");
  if (!fp) {
    int err = errno;
    ::close(fd);
    FailFromErrno(err, "open", dos_path);
  }
  std::setvbuf(fp, nullptr, _IOFBF, 1 << 18);
  return File(fp, dos_path, target);
}

File Machine::OpenOutput(std::string_view path) {
  std::string dos_path = AbsoluteDosPath(path);
  auto host = Find(path);
  fs::path target = host ? *host : HostPathForCreate(path);
  if (dry_run_) target = "/dev/null";
  std::FILE* fp = std::fopen(target.c_str(), "wb");
  if (!fp) FailFromErrno(errno, "open for output", dos_path);
  std::setvbuf(fp, nullptr, _IOFBF, 1 << 16);
  return File(fp, dos_path, target);
}

bool Machine::CanOpenForReading(std::string_view path) const {
  auto host = Find(path);
  std::error_code ec;
  if (!host || !fs::is_regular_file(*host, ec)) return false;
  return ::access(host->c_str(), R_OK) == 0;
}

void Machine::DeleteFile(std::string_view path) {
  auto host = Find(path);
  std::error_code ec;
  if (!host || !fs::is_regular_file(*host, ec)) {
    throw DosError(pelorin::dos_error::kFileNotFound, "delete", AbsoluteDosPath(path),
                   "file not found");
  }
  if (dry_run_) return;
  if (::unlink(host->c_str()) != 0) FailFromErrno(errno, "delete", AbsoluteDosPath(path));
}

std::vector<std::string> Machine::ListFiles(std::string_view directory,
                                            std::string_view pattern) const {
  std::vector<std::string> names;
  auto dir = Find(directory.empty() ? std::string_view(".") : directory);
  std::error_code ec;
  if (!dir || !fs::is_directory(*dir, ec)) return names;
  for (fs::directory_iterator it(*dir, ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    std::string name = it->path().filename().string();
    if (MatchesPattern(pattern, name)) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

namespace {

// Copies one host file to another with a large buffer (the host's copy call where it can).
std::string CopyHostFile(const fs::path& from, const fs::path& to) {
  std::error_code ec;
  if (fs::equivalent(from, to, ec)) return "source and target are the same file";
  fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
  if (!ec) return {};
  // A copy cut short by a full disk would look whole: better none.
  if (ec == std::errc::no_space_on_device || ec == std::errc::file_too_large ||
      ec == std::errc::io_error || ec.value() == EDQUOT) {
    std::error_code ignored;
    fs::remove(to, ignored);
  }
  return ec.message();
}

// Splits "DIR\PATTERN" into the folder part and the last name.
std::pair<std::string, std::string> SplitDosPath(std::string_view path) {
  auto at = path.find_last_of("\\/");
  if (at == std::string_view::npos) {
    if (path.size() >= 2 && path[1] == ':') {
      return {std::string(path.substr(0, 2)), std::string(path.substr(2))};
    }
    return {".", std::string(path)};
  }
  std::string dir(path.substr(0, at + 1));
  if (dir.size() > 1 && !(dir.size() == 3 && dir[1] == ':')) dir.pop_back();
  return {dir, std::string(path.substr(at + 1))};
}

}  // namespace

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
  if (dry_run_) {
    result.copied = static_cast<int>(names.size());
    return result;
  }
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
    std::error_code ec;
    if (fs::is_directory(to, ec)) {
      result.failed.push_back(name + ": the target is a folder");
      continue;
    }
    std::string why = CopyHostFile(from, to);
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
  std::error_code ec;
  if (!source_dir || !target_dir || !fs::is_directory(*target_dir, ec) || dry_run_) {
    for (const std::string& name : names) {
      CopyResult one = Copy(name, folder);
      result.copied += one.copied;
      result.failed.insert(result.failed.end(), one.failed.begin(), one.failed.end());
    }
    return result;
  }
  // The target folder changes with every copy, so its names are kept here as they are added
  // rather than read again.
  const auto sources = NamesByUpperCase(*source_dir, nullptr);
  auto targets = NamesByUpperCase(*target_dir, nullptr);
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
    if (!fs::is_regular_file(from, ec) || ::access(from.c_str(), R_OK) != 0) continue;
    const std::string host_name = from.filename().string();
    fs::path to = *target_dir / host_name;
    if (!ExistsHost(to)) {
      auto [found, added] = targets.try_emplace(UpperName(host_name), UpperName(host_name));
      to = *target_dir / found->second;
    }
    if (fs::is_directory(to, ec)) {
      result.failed.push_back(host_name + ": the target is a folder");
      continue;
    }
    std::string why = CopyHostFile(from, to);
    if (why.empty()) {
      ++result.copied;
    } else {
      result.failed.push_back(host_name + ": " + why);
    }
  }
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
  if (dry_run_) return static_cast<int>(names.size());
  for (const std::string& n : names) {
    std::error_code ec;
    if (fs::is_regular_file(*folder / n, ec) && ::unlink((*folder / n).c_str()) == 0) ++count;
  }
  return count;
}

void Machine::RunDosProgram(std::string_view program, const std::vector<std::string>& args) {
  DosProgramCall call;
  call.program = std::string(program);
  call.args = args;
  call.dos_directory = CurrentDirectory();
  call.host_directory = *Find(call.dos_directory);
  std::string command = call.program;
  for (const auto& a : args) command += " " + a;
  if (dry_run_) return;
  if (!runner_) {
    notes_.push_back("\"" + command + "\" was not run: run it under DOS in " + call.dos_directory);
    return;
  }
  if (auto note = runner_(call)) notes_.push_back(*note);
}

}  // namespace pelorin::dos
