/*
 * Takes a host path for the report and writes the run's problems and notes to it as tab-separated
 * lines. Open comes first and leaves an existing file's content alone; Refusal then judges where
 * the path lies, and Folders starts the file once the WWIV folder is known and that check has
 * passed. Lines added earlier are held in memory and follow the header. Close writes whatever is
 * still held; after a refusal nothing is written.
 */
#include "driver/report.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "common/network.h"
#include "common/utf8.h"
#include "dos/names.h"
#include "run/area_names.h"
#include "run/paths.h"

namespace pelorin {

namespace fs = std::filesystem;

// Make clears fd_ before the stream takes the descriptor over, so the two never close the same
// one. fd_ is still open here when an existing file was taken but never written, as after a
// refusal.
ProblemReport::~ProblemReport() {
  if (out_) std::fclose(out_);
  if (fd_ >= 0) ::close(fd_);
}

std::string ReportError::text() const {
  switch (kind) {
    case Kind::kNotRegular:
      return "it is not a regular file or a new name";
    case Kind::kDanglingLink:
      return "it is a link that leads nowhere";
    case Kind::kHost:
      break;
  }
  return std::strerror(error);
}

// Sets path_ only on success. After a failure it stays empty, and Refusal, Add and Close then do
// nothing.
Result<void, ReportError> ProblemReport::Open(const std::string& host_path) {
  using Unfit = ReportError::Kind;
  // Taken here because the header, which shows it, may be written much later.
  started_ = std::time(nullptr);
  struct stat st {};
  if (::stat(host_path.c_str(), &st) == 0) {
    if (!S_ISREG(st.st_mode)) return ReportError{Unfit::kNotRegular};
    // Never waits for a reader (a FIFO swapped in since), never becomes a terminal.
    fd_ = ::open(host_path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd_ < 0) return ReportError{Unfit::kHost, errno};
    // Looks again through the descriptor: the name may have come to mean another file between stat
    // and open.
    if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
      ::close(fd_);
      // Keeps the destructor from closing the descriptor a second time.
      fd_ = -1;
      return ReportError{Unfit::kNotRegular};
    }
    path_ = host_path;
    return {};
  }
  // stat follows links and lstat does not, so a name that only lstat finds is a link whose target
  // could not be reached.
  if (::lstat(host_path.c_str(), &st) == 0) return ReportError{Unfit::kDanglingLink};
  // ENOENT also comes when the folder itself is missing; the folder check below catches that.
  if (errno != ENOENT) return ReportError{Unfit::kHost, errno};
  // A new name: made later, in a folder that must be there and take it.
  fs::path folder = fs::path(host_path).parent_path();
  // A bare name such as "run.txt" has an empty parent path, which stat would not find.
  if (folder.empty()) folder = ".";
  // Making a name in a folder takes both write and search permission on it.
  if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) ||
      ::access(folder.c_str(), W_OK | X_OK) != 0) {
    return ReportError{Unfit::kHost, errno ? errno : ENOTDIR};
  }
  path_ = host_path;
  return {};
}

namespace {

// What a conversion writes in the installation folder itself, or reads there and must keep.
constexpr const char* kInstallationFiles[] = {
    "MAIN.CFG", "CHANNELS.CFG", "SECURE.CFG", "NETHOST.CFG", "CTRLPANL.CFG", "DOORS.CFG",
    "SYSPATHS.CFG", "DATABASE.CFG", "TEXTSECT.CFG", "VOTE.CFG", "WWIVUP.BAT", "WWIVCALL.BAT",
    "WWIVNET.BAT", "LINKUP.BAT", "LINKCALL.BAT", "LINKNET.BAT", "PKUNZIP.EXE", "VBBS531.ZIP",
    "DSZ.COM", "DSZ.EXE", "VWW4.EXE", "BBS.EXE", "VCOM.EXE",
    // Written by Pelorin itself at the end, on the host side.
    "DOSBOX-VBBS.CONF"};

}  // namespace

std::optional<std::string> ProblemReport::Refusal(dos::Machine& machine,
                                                  const std::string& wwiv_dir,
                                                  const std::string& vbbs_dir) {
  // The reason is given once: after a refusal, later calls return nothing.
  if (path_.empty() || refused_) return std::nullopt;
  dos::HostDisk& disk = machine.disk();
  std::error_code ec;
  const fs::path host = fs::absolute(path_, ec).lexically_normal();
  std::optional<std::string> why;
  // A folder at a drive's root is held as "E:": its root, not the drive's current folder.
  const std::optional<fs::path> wwiv =
      wwiv_dir.empty() ? std::nullopt : machine.Find(DriveRoot(wwiv_dir));
  const std::optional<fs::path> vbbs = machine.Find(DriveRoot(vbbs_dir));
  if (wwiv && disk.Within(host, disk.Identity(*wwiv))) {
    why = "it lies in the WWIV directory " + machine.AbsoluteDosPath(DriveRoot(wwiv_dir)) +
          ", where nothing is written";
  } else if (vbbs && disk.Within(host, disk.Identity(*vbbs))) {
    // Where in the installation folder: the folder itself, or one of VBBS's folders below it.
    // Both canonical, so a path through a link names the folder it reaches.
    const fs::path inside =
        fs::weakly_canonical(host, ec).lexically_relative(fs::weakly_canonical(*vbbs, ec));
    const fs::path folder = fs::weakly_canonical(host.parent_path(), ec);
    // File names count only directly in the installation folder, folder names only below it.
    // MAIN.CFG at the top is refused; in a subfolder it is refused only if the first folder on the
    // way down is in kInstallationFolders.
    const bool top = disk.Identity(folder) == disk.Identity(*vbbs);
    const std::string name = dos::ComparedName(host.filename().string());
    const std::string first = inside.empty() ? "" : dos::ComparedName(inside.begin()->string());
    const bool own_folder =
        !top && std::any_of(std::begin(kInstallationFolders), std::end(kInstallationFolders),
                            [&](const char* f) { return first == f; });
    const bool own_file =
        top && (std::any_of(std::begin(kInstallationFiles), std::end(kInstallationFiles),
                            [&](const char* f) { return name == f; }) ||
                std::any_of(std::begin(kNetworkArchives), std::end(kNetworkArchives),
                            [&](std::string_view f) { return name == f; }));
    if (own_folder || own_file) {
      why = "it is a file the conversion writes in " +
            machine.AbsoluteDosPath(DriveRoot(vbbs_dir)) +
            " (give a new name, or one outside VBBS's own folders)";
    }
  }
  if (why) {
    refused_ = true;
  } else if (wwiv) {
    // Without a WWIV folder found, a pass is not final: checked_ stays false and Folders keeps
    // holding the lines.
    checked_ = true;
  }
  return why;
}

void ProblemReport::Make() {
  int fd = fd_;
  fd_ = -1;
  if (fd >= 0) {
    // The error does not stop the opening, but Write then writes nothing and Close returns it.
    if (::ftruncate(fd, 0) != 0) error_ = errno;
  } else {
    // Made now, and never through a name that has since become a link.
    fd = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd < 0) {
      error_ = errno;
      return;
    }
  }
  // From here the stream owns the descriptor, and fclose closes both.
  out_ = ::fdopen(fd, "w");
  if (!out_) {
    error_ = errno;
    ::close(fd);
    return;
  }
  struct stat st {};
  // Runs before the header goes out, since StartLines calls Make ahead of Write.
  if (made_ && ::fstat(fd, &st) == 0) {
    made_(dos::FileIdentity{static_cast<std::uint64_t>(st.st_dev),
                            static_cast<std::uint64_t>(st.st_ino)});
  }
}

std::string ProblemReport::Header(const std::string& wwiv_dir, const std::string& vbbs_dir,
                                  std::time_t when) {
  char date[32] = "";
  std::tm utc{};
  // A start time of 0 gives "1970-01-01 00:00:00 UTC"; a time that cannot be converted leaves the
  // date empty.
  if (gmtime_r(&when, &utc)) std::strftime(date, sizeof date, "%Y-%m-%d %H:%M:%S UTC", &utc);
  return fmt::format(
      "# pelorin {} report, {}\n"
      "# WWIV folder: {}\n"
      "# installation folder: {}\n"
      "# kind\tfile\trecord\tarea\ttext\n",
      PELORIN_VERSION, date, wwiv_dir.empty() ? "(not given)" : ReportText(wwiv_dir),
      ReportText(vbbs_dir));
}

// The four tabs are written even when a field is empty, so the text stays in the fifth column. A
// record of 0 or less leaves its column empty.
std::string ProblemReport::Line(const Problem& problem) {
  return fmt::format("{}\t{}\t{}\t{}\t{}", problem.kind == Kind::kNote ? "note" : "problem",
                     ReportText(problem.file),
                     problem.record > 0 ? std::to_string(problem.record) : "",
                     ReportText(problem.area), ReportText(problem.text));
}

void ProblemReport::Write(const std::string& text) {
  // The first error is kept and ends all writing.
  if (!out_ || error_) return;
  // Flushed every time, so a full disk shows at this line and an abrupt end loses nothing already
  // added.
  if (std::fwrite(text.data(), 1, text.size(), out_) != text.size() || std::fflush(out_) != 0) {
    error_ = errno;
  }
}

void ProblemReport::StartLines() {
  if (header_written_ || refused_) return;
  // Set before Make, so a file that could not be made is not tried again at Close.
  header_written_ = true;
  Make();
  std::string text = Header(wwiv_dir_, vbbs_dir_, started_);
  for (const std::string& line : held_) text += line;
  held_.clear();
  Write(text);
}

void ProblemReport::Folders(const std::string& wwiv_dir, const std::string& vbbs_dir) {
  if (header_written_) return;
  wwiv_dir_ = wwiv_dir;
  vbbs_dir_ = vbbs_dir;
  // Refusal must have passed before this call for writing to start here; otherwise the folders are
  // only remembered for the header that Close writes.
  if (!wwiv_dir_.empty() && checked_) StartLines();
}

void ProblemReport::Add(const Problem& problem) {
  if (path_.empty() || refused_) return;
  const std::string line = Line(problem) + "\n";
  if (!header_written_) {
    held_.push_back(line);
    return;
  }
  Write(line);
}

Result<void, ReportError> ProblemReport::Close() {
  if (path_.empty() || refused_) return {};
  // A run without a single problem still gets its file, holding just the header.
  StartLines();
  // fclose can fail on its own; an earlier error takes precedence.
  if (out_ && std::fclose(out_) != 0 && !error_) error_ = errno;
  out_ = nullptr;
  if (error_) return ReportError{ReportError::Kind::kHost, error_};
  return {};
}

}  // namespace pelorin
