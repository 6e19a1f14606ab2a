// The host's own file system, on POSIX calls: files through one buffer each, copies in the
// kernel.
#include <dirent.h>
#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <utility>

#include "dos/host_disk.h"

namespace pelorin::dos {

std::string HostReason(int err) {
  // Only the walk from a drive's folder gives it for a file or folder: a rename or a copy stays
  // in one folder.
  if (err == EXDEV) return "a link on its way leads out of every mapped drive";
  return std::strerror(err);
}

std::string HostError::text() const {
  switch (kind) {
    case Kind::kSameFile:
      return "source and target are the same file";
    case Kind::kShortCopy:
      return "the copy came out " + std::to_string(copied) + " of " + std::to_string(size) +
             " bytes";
    case Kind::kErrno:
      break;
  }
  return HostReason(number);
}

namespace {

HostInfo FromStat(const struct stat& st) {
  HostInfo info;
  info.type = S_ISREG(st.st_mode)   ? HostType::kFile
              : S_ISDIR(st.st_mode) ? HostType::kFolder
                                    : HostType::kOther;
  info.size = static_cast<std::uint64_t>(st.st_size);
  info.device = static_cast<std::uint64_t>(st.st_dev);
  info.inode = static_cast<std::uint64_t>(st.st_ino);
  info.changed_ns = std::int64_t{st.st_mtim.tv_sec} * 1'000'000'000 + st.st_mtim.tv_nsec;
  info.links = static_cast<std::uint64_t>(st.st_nlink);
  return info;
}

// One buffer serves reads and writes in turn, at the file's own offsets (pread and pwrite), so a
// seek costs nothing and a read inside what was read last needs no call at all. What is pending is
// written before a read, the size or the close.
class RealFile : public HostFile {
 public:
  RealFile(int fd, std::size_t capacity, const struct stat& st)
      : fd_(fd), capacity_(capacity), st_(st), regular_(S_ISREG(st.st_mode)) {}
  RealFile(const RealFile&) = delete;
  RealFile& operator=(const RealFile&) = delete;
  ~RealFile() override {
    if (fd_ >= 0) Close();
  }

  HostResult<std::size_t> Read(char* to, std::size_t count) override {
    std::size_t got = 0;
    if (int err = Flush()) return HostError{err};
    while (got < count && position_ < eof_) {
      if (position_ >= window_ && position_ < window_ + end_) {
        const std::size_t at = static_cast<std::size_t>(position_ - window_);
        const std::size_t take = std::min(count - got, end_ - at);
        std::memcpy(to + got, buffer_.data() + at, take);
        got += take;
        position_ += take;
        continue;
      }
      Room();
      if (count - got >= buffer_.size()) {  // a large read goes straight in
        ssize_t n = ReadAt(to + got, count - got, position_);
        if (n < 0) return HostError{errno};
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
        position_ += static_cast<std::uint64_t>(n);
        continue;
      }
      ssize_t n = ReadAt(buffer_.data(), buffer_.size(), position_);
      if (n < 0) return HostError{errno};
      window_ = position_;
      end_ = static_cast<std::size_t>(n);
      // A short read of a regular file found its end: until the run writes to it, nothing lies
      // beyond, and reads there need no call.
      if (regular_ && end_ < buffer_.size()) eof_ = window_ + end_;
      if (n == 0) break;
    }
    return got;
  }

  int Write(std::string_view bytes) override {
    if (error_) return error_;
    end_ = 0;  // what was read may be written over
    eof_ = kUnknown;
    written_ = true;
    if (pending_ > 0 && start_ + pending_ != position_) {
      if (int err = Flush()) return err;
    }
    Room();
    if (pending_ + bytes.size() > buffer_.size()) {
      if (int err = Flush()) return err;
      if (bytes.size() >= buffer_.size()) {
        error_ = WriteAt(bytes, position_);
        position_ += bytes.size();
        return error_;
      }
    }
    if (pending_ == 0) start_ = position_;
    std::memcpy(buffer_.data() + pending_, bytes.data(), bytes.size());
    pending_ += bytes.size();
    position_ += bytes.size();
    return 0;
  }

  int Seek(std::uint64_t offset) override {
    if (!regular_) {
      if (int err = Flush()) return err;
      if (::lseek(fd_, static_cast<off_t>(offset), SEEK_SET) < 0) return errno;
      end_ = 0;
    }
    position_ = offset;
    return 0;
  }

  std::uint64_t Position() const override { return position_; }

  HostResult<std::uint64_t> Size() override {
    if (!written_) return static_cast<std::uint64_t>(st_.st_size);  // as it was opened
    if (int err = Flush()) return HostError{err};
    struct stat st {};
    if (::fstat(fd_, &st) != 0) return HostError{errno};
    return static_cast<std::uint64_t>(st.st_size);
  }

  int Close() override {
    int err = Flush();
    if (::close(fd_) != 0 && !err) err = errno;
    fd_ = -1;
    return err;
  }

  // As it was when opened (a file opened for reading is not written by the run).
  HostInfo Info() override { return FromStat(st_); }

  int fd() const { return fd_; }
  bool regular() const { return regular_; }

 private:
  void Room() {
    if (buffer_.empty()) buffer_.resize(capacity_);
  }
  ssize_t ReadAt(char* to, std::size_t count, std::uint64_t offset) {
    for (;;) {
      ssize_t n =
          regular_ ? ::pread(fd_, to, count, static_cast<off_t>(offset)) : ::read(fd_, to, count);
      if (n >= 0 || errno != EINTR) return n;
    }
  }
  int WriteAt(std::string_view bytes, std::uint64_t offset) {
    while (!bytes.empty()) {
      ssize_t n = regular_ ? ::pwrite(fd_, bytes.data(), bytes.size(), static_cast<off_t>(offset))
                           : ::write(fd_, bytes.data(), bytes.size());
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return errno;
      bytes.remove_prefix(static_cast<std::size_t>(n));
      offset += static_cast<std::uint64_t>(n);
    }
    return 0;
  }
  // A failed write is kept: the bytes it held are lost, so every later write and the close fail.
  int Flush() {
    if (error_ || pending_ == 0) return error_;
    std::size_t count = std::exchange(pending_, 0);
    return error_ = WriteAt(std::string_view(buffer_.data(), count), start_);
  }

  int fd_;
  std::size_t capacity_;
  struct stat st_;
  bool regular_;
  std::vector<char> buffer_;  // made on the first read or write
  std::size_t pending_ = 0;   // bytes written to the buffer, not yet to the file, from start_
  std::uint64_t start_ = 0;
  std::uint64_t window_ = 0;  // what was read last: end_ bytes from window_
  std::size_t end_ = 0;
  std::uint64_t position_ = 0;
  static constexpr std::uint64_t kUnknown = ~std::uint64_t{0};
  std::uint64_t eof_ = kUnknown;  // where a read found the end
  bool written_ = false;
  int error_ = 0;
};

// ---- files and folders reached from a descriptor of their drive's root
//
// A path below a drive's folder is walked from a descriptor of that folder, never by its whole
// name: with openat2 and RESOLVE_BENEATH the kernel refuses any step out of the drive (a link
// swapped in mid-run leads nowhere); where the kernel lacks openat2, one component at a time
// with O_NOFOLLOW. A link the walk will not take (to another drive, or any link without
// openat2) is resolved by the program itself, and used only when it ends inside a drive.

// Every drive's folder, canonical, with a descriptor of it opened when a Machine takes it as a
// drive and kept: a walk starts from it without opening the folder again (-1: opened each time).
struct Root {
  fs::path path;
  int fd = -1;
};
std::mutex g_roots_mutex;
std::vector<Root> g_roots;

// The drive folder `host` lies in (the deepest), the path below it ("." for the folder) and the
// folder's kept descriptor.
// Whether a path is absolute and in normal form as it stands: no empty, "." or ".." part.
bool PlainAbsolute(std::string_view path) {
  if (path.size() < 2 || path[0] != '/') return false;
  for (std::size_t at = 1; at <= path.size();) {
    std::size_t end = path.find('/', at);
    if (end == std::string_view::npos) end = path.size();
    const std::string_view part = path.substr(at, end - at);
    if (part.empty() || part == "." || part == "..") return false;
    at = end + 1;
  }
  return true;
}

bool RootOf(const fs::path& host, fs::path& root, fs::path& below, int& kept) {
  // The paths a run uses are plain: the deepest root that is a leading part of the name as it
  // stands, found without taking the path apart (this is on every open).
  if (PlainAbsolute(host.native())) {
    const std::string& name = host.native();
    std::lock_guard<std::mutex> hold(g_roots_mutex);
    const Root* best = nullptr;
    for (const Root& candidate : g_roots) {
      const std::string& top = candidate.path.native();
      if (!PlainAbsolute(top) || name.compare(0, top.size(), top) != 0) continue;
      if (name.size() != top.size() && name[top.size()] != '/') continue;
      if (!best || top.size() > best->path.native().size()) best = &candidate;
    }
    if (best) {
      const std::size_t length = best->path.native().size();
      root = best->path;
      below = name.size() == length ? fs::path(".") : fs::path(name.substr(length + 1));
      kept = best->fd;
      return true;
    }
  }
  const fs::path normal = host.lexically_normal();
  std::lock_guard<std::mutex> hold(g_roots_mutex);
  std::size_t best = 0;
  bool found = false;
  for (const Root& candidate : g_roots) {
    fs::path rel = normal.lexically_relative(candidate.path);
    if (rel.empty() || *rel.begin() == "..") continue;
    const std::size_t depth = candidate.path.native().size();
    if (found && depth <= best) continue;
    found = true;
    best = depth;
    root = candidate.path;
    below = rel;
    kept = candidate.fd;
  }
  return found;
}

// openat2 beneath `dir`, or, without it, the walk by components. -1 with errno on failure.
int Beneath(int dir, const char* path, int flags, mode_t mode) {
  static const bool kKernelHasOpenat2 = [] {
    open_how how{};
    how.flags = O_PATH | O_CLOEXEC;
    how.resolve = RESOLVE_BENEATH;
    const long fd = ::syscall(SYS_openat2, AT_FDCWD, ".", &how, sizeof how);
    if (fd < 0) return false;
    ::close(static_cast<int>(fd));
    return true;
  }();
  // The walk by components can be had on a kernel with openat2 too, to try it.
  if (kKernelHasOpenat2 && !std::getenv("PELORIN_WALK_BY_COMPONENTS")) {
    open_how how{};
    how.flags = static_cast<__u64>(static_cast<unsigned>(flags));
    how.mode = (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE ? mode : 0;
    how.resolve = RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS;
    for (int tries = 0;; ++tries) {
      const long fd = ::syscall(SYS_openat2, dir, path, &how, sizeof how);
      // EAGAIN: a rename or mount raced with the walk; the kernel asks for another go.
      if (fd >= 0 || errno != EAGAIN || tries == 8) return static_cast<int>(fd);
    }
  }
  std::string_view rest(path);
  int at = ::dup(dir);
  if (at < 0) return -1;
  for (;;) {
    const std::size_t slash = rest.find('/');
    const std::string part(rest.substr(0, slash));
    if (part == "..") {
      ::close(at);
      errno = EXDEV;
      return -1;
    }
    const bool last = slash == std::string_view::npos;
    // A link as the last component is left to the caller to resolve (O_PATH would open the link
    // itself): said as O_NOFOLLOW says it.
    struct stat st {};
    if (last && !(flags & O_NOFOLLOW) &&
        ::fstatat(at, part.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode)) {
      ::close(at);
      errno = ELOOP;
      return -1;
    }
    const int next =
        last ? ::openat(at, part.c_str(), flags | O_NOFOLLOW, mode)
             : ::openat(at, part.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    int err = errno;
    // A folder on the way that is a link: O_DIRECTORY with O_NOFOLLOW says ENOTDIR.
    if (next < 0 && !last && err == ENOTDIR &&
        ::fstatat(at, part.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode)) {
      err = ELOOP;
    }
    ::close(at);
    if (next < 0 || last) {
      errno = err;
      return next;
    }
    at = next;
    rest.remove_prefix(slash + 1);
  }
}

// Opens `host` as ::open would, but from its drive's root (a path on no drive is opened as it
// stands). -1 with errno on failure; EXDEV for a path that leads out of every drive.
int OpenConfined(const fs::path& host, int flags, mode_t mode = 0666) {
  fs::path root, below;
  int kept = -1;
  if (!RootOf(host, root, below, kept)) return ::open(host.c_str(), flags, mode);
  for (int go = 0;; ++go) {
    const int top = kept >= 0 ? kept : ::open(root.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (top < 0) return -1;
    const int fd = Beneath(top, below.c_str(), flags, mode);
    const int err = errno;
    if (top != kept) ::close(top);
    if (fd >= 0 || go == 1 || (err != EXDEV && err != ELOOP)) {
      errno = err;
      return fd;
    }
    // A link the walk does not take: resolved here, and used only when it stays in a drive. A
    // name that is to be no link keeps its own last component.
    std::error_code ec;
    const fs::path canon = (flags & O_NOFOLLOW)
                               ? fs::weakly_canonical(host.parent_path(), ec) / host.filename()
                               : fs::weakly_canonical(host, ec);
    fs::path again;
    if (ec || !RootOf(canon, root, again, kept)) {
      errno = EXDEV;
      return -1;
    }
    if (again == below) {  // nothing resolved: the link is the last component
      errno = err;
      return -1;
    }
    below = again;
  }
}

// The folder a name is made, removed or renamed in, and the name: reached as OpenConfined does.
struct Parent {
  int fd = -1;
  std::string name;
  Parent(const Parent&) = delete;
  Parent& operator=(const Parent&) = delete;
  explicit Parent(const fs::path& host) {
    const fs::path folder = host.parent_path();
    name = host.filename().string();
    fd = OpenConfined(folder.empty() ? fs::path(".") : folder, O_PATH | O_DIRECTORY | O_CLOEXEC);
  }
  ~Parent() {
    if (fd >= 0) ::close(fd);
  }
};

// Up by each folder's own "..", from the descriptor `fd` (closed here).
int UpFrom(int fd, const std::function<bool(const FileIdentity&)>& each) {
  FileIdentity last;
  for (;;) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
      const int err = errno;
      ::close(fd);
      return err;
    }
    const FileIdentity here{static_cast<std::uint64_t>(st.st_dev),
                            static_cast<std::uint64_t>(st.st_ino)};
    if (here == last || !each(here)) break;  // the root is its own ".."
    last = here;
    const int up = ::openat(fd, "..", O_PATH | O_DIRECTORY | O_CLOEXEC);
    ::close(fd);
    if (up < 0) return errno;
    fd = up;
  }
  ::close(fd);
  return 0;
}

// A file with no name in the folder `dir` (O_TMPFILE), linked in under `name` once whole: one
// change of the folder where a temporary name and a rename take two. A name taken (a file to
// replace) gets it by a temporary name and a rename within the folder. Nothing where the file
// system has no such files or the kernel cannot copy between the two: the copy goes the base way.
std::optional<HostStatus> CopyWholeAt(int in, int dir, const std::string& name, std::uint64_t size,
                                      std::uint64_t* copied) {
  int out = ::openat(dir, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
  if (out < 0) return std::nullopt;
  off_t at = 0;
  int err = 0;
  while (static_cast<std::uint64_t>(at) < size) {
    ssize_t n = ::copy_file_range(in, &at, out, nullptr, 1 << 30, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      err = errno;
      break;
    }
    if (n == 0) break;
  }
  *copied = static_cast<std::uint64_t>(at);
  if (err == EXDEV || err == EINVAL || err == ENOSYS || err == EOPNOTSUPP) {
    ::close(out);  // the kernel cannot copy between these: the base way, through a buffer
    return std::nullopt;
  }
  const bool short_copy = !err && *copied != size;
  if (!err && !short_copy) {
    const std::string self = "/proc/self/fd/" + std::to_string(out);
    if (::linkat(AT_FDCWD, self.c_str(), dir, name.c_str(), AT_SYMLINK_FOLLOW) != 0) {
      if (errno != EEXIST) {  // no /proc: the base way
        ::close(out);
        return std::nullopt;
      }
      // Taken: whole under a name of its own first, then in the old file's place at once.
      const std::string part = PartName(name);
      ::unlinkat(dir, part.c_str(), 0);
      if (::linkat(AT_FDCWD, self.c_str(), dir, part.c_str(), AT_SYMLINK_FOLLOW) != 0) {
        err = errno;
      } else if (::renameat(dir, part.c_str(), dir, name.c_str()) != 0) {
        err = errno;
        ::unlinkat(dir, part.c_str(), 0);
      }
    }
  }
  if (::close(out) != 0 && !err && !short_copy) err = errno;
  // A copy cut short had no name: closing it was its end.
  if (short_copy) return HostError::ShortCopy(*copied, size);
  return StatusOf(err);
}

// Writes and reads go in pieces of up to 1 MiB; a small file gets no more room than it needs.
constexpr std::size_t kBuffer = 1 << 20;

std::size_t ReadBuffer(const struct stat& st) {
  const auto size = static_cast<std::size_t>(st.st_size);
  return std::clamp<std::size_t>((size + 4095) / 4096 * 4096, 4096, kBuffer);
}

class Real : public HostDisk {
 public:
  bool SeenByPrograms() const override { return true; }
  void Confine(const fs::path& root) override {
    const fs::path normal = root.lexically_normal();
    std::lock_guard<std::mutex> hold(g_roots_mutex);
    auto it = std::find_if(g_roots.begin(), g_roots.end(),
                           [&](const Root& known) { return known.path == normal; });
    if (it == g_roots.end()) it = g_roots.insert(g_roots.end(), Root{normal});
    // Opened afresh for each Machine: a folder made again under the same name is the one used.
    if (it->fd >= 0) ::close(it->fd);
    it->fd = ::open(normal.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  }
  fs::path Canonical(const fs::path& host) override {
    std::error_code ec;
    fs::path canon = fs::weakly_canonical(host, ec);
    return (ec ? host : canon).lexically_normal();
  }

  HostInfo Info(const fs::path& host) override {
    struct stat st {};
    if (::lstat(host.c_str(), &st) != 0) return {};
    if (!S_ISLNK(st.st_mode)) return FromStat(st);
    HostInfo info;
    if (::stat(host.c_str(), &st) == 0)
      info = FromStat(st);
    else
      info.type = HostType::kOther;
    info.link = true;
    return info;
  }

  HostResult<std::unique_ptr<HostFile>> Open(const fs::path& host, OpenMode mode) override {
    int flags = O_CLOEXEC;
    switch (mode) {
      case OpenMode::kRead:
        // Without waiting on a pipe or a device: only a regular file is read.
        flags |= O_RDONLY | O_NONBLOCK;
        break;
      case OpenMode::kReadNoLink:
        flags |= O_RDONLY | O_NONBLOCK | O_NOFOLLOW;
        break;
      case OpenMode::kReadWrite:
        flags |= O_RDWR | O_CREAT;
        break;
      case OpenMode::kOutput:
        flags |= O_WRONLY | O_CREAT | O_TRUNC;
        break;
    }
    int fd = OpenConfined(host, flags);
    if (fd < 0) return HostError{errno};
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
      int err = errno;
      ::close(fd);
      return HostError{err};
    }
    if (mode == OpenMode::kRead || mode == OpenMode::kReadNoLink) {
      // The type of the file opened, not of the name: O_NONBLOCK means nothing to a regular one.
      if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return HostError{S_ISDIR(st.st_mode) ? EISDIR : ENODEV};
      }
      return std::unique_ptr<HostFile>(std::make_unique<RealFile>(fd, ReadBuffer(st), st));
    }
    return std::unique_ptr<HostFile>(std::make_unique<RealFile>(fd, kBuffer, st));
  }

  // Up by each folder's own "..", from a descriptor: no name is looked up twice, so whatever
  // names led to the folder, the folders met are the ones that hold it.
  int FoldersUp(const fs::path& host,
                const std::function<bool(const FileIdentity&)>& each) override {
    fs::path at = host;  // ".." as the host takes it: of the folder reached, not of the name
    int fd = -1;
    for (;;) {
      fd = ::open(at.empty() ? "." : at.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
      if (fd >= 0) break;
      if (errno != ENOENT && errno != ENOTDIR) return errno;
      if (at.empty() || at == at.parent_path()) return errno;
      at = at.parent_path();
    }
    return UpFrom(fd, each);
  }

  int MakeFolder(const fs::path& host) override {
    const Parent in(host);
    if (in.fd < 0) return errno;
    return ::mkdirat(in.fd, in.name.c_str(), 0777) == 0 ? 0 : errno;
  }
  int RemoveFile(const fs::path& host) override {
    const Parent in(host);
    if (in.fd < 0) return errno;
    return ::unlinkat(in.fd, in.name.c_str(), 0) == 0 ? 0 : errno;
  }
  int Rename(const fs::path& from, const fs::path& to) override {
    const Parent source(from);
    if (source.fd < 0) return errno;
    const Parent target(to);
    if (target.fd < 0) return errno;
    return ::renameat(source.fd, source.name.c_str(), target.fd, target.name.c_str()) == 0 ? 0
                                                                                           : errno;
  }

  int List(const fs::path& folder,
           const std::function<void(std::string_view, HostType)>& each) override {
    const int fd = OpenConfined(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno;
    DIR* dir = ::fdopendir(fd);
    if (!dir) {
      const int err = errno;
      ::close(fd);
      return err;
    }
    int err = 0;
    for (;;) {
      errno = 0;
      dirent* entry = ::readdir(dir);
      if (!entry) {
        err = errno;
        break;
      }
      std::string_view name = entry->d_name;
      if (name == "." || name == "..") continue;
      HostType type = entry->d_type == DT_REG   ? HostType::kFile
                      : entry->d_type == DT_DIR ? HostType::kFolder
                                                : HostType::kMissing;
      each(name, type);
    }
    ::closedir(dir);
    return err;
  }

  HostResult<std::unique_ptr<HostFolder>> HoldFolder(const fs::path& folder) override;

  // In the kernel (copy_file_range, as cp does), through a buffer across file systems where the
  // kernel cannot.
  int CopyInto(HostFile& from, const fs::path& to, std::uint64_t* copied) override {
    auto* in = dynamic_cast<RealFile*>(&from);
    if (!in || !in->regular()) return HostDisk::CopyInto(from, to, copied);
    const std::uint64_t size = in->Info().size;
    // Never through a link planted under the target's name.
    int out = OpenConfined(to, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW);
    if (out < 0) return errno;
    int err = 0;
    bool kernel = true;
    std::vector<char> buffer;
    off_t at = 0;
    // Up to the size the file had when opened, or its end if it is shorter.
    while (static_cast<std::uint64_t>(at) < size || size == 0) {
      ssize_t n = 0;
      if (kernel) {
        n = ::copy_file_range(in->fd(), &at, out, nullptr, 1 << 30, 0);
        if (n < 0 &&
            (errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP)) {
          kernel = false;
          continue;
        }
      } else {
        if (buffer.empty()) buffer.resize(1 << 20);
        n = ::pread(in->fd(), buffer.data(), buffer.size(), at);
        if (n > 0) {
          std::string_view rest(buffer.data(), static_cast<std::size_t>(n));
          while (!rest.empty()) {
            ssize_t w = ::write(out, rest.data(), rest.size());
            if (w < 0 && errno == EINTR) continue;
            if (w < 0) break;
            rest.remove_prefix(static_cast<std::size_t>(w));
          }
          if (!rest.empty())
            n = -1;
          else
            at += n;
        }
      }
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        err = errno;
        break;
      }
      if (n == 0) break;
    }
    if (::close(out) != 0 && !err) err = errno;
    if (err == ENOSPC || err == EFBIG || err == EIO || err == EDQUOT) RemoveFile(to);
    if (copied) *copied = static_cast<std::uint64_t>(at);
    return err;
  }
};

// A descriptor of the folder, from the walk every open takes.
class RealFolder : public HostFolder {
 public:
  RealFolder(Real& disk, fs::path path, int fd) : HostFolder(disk, std::move(path)), fd_(fd) {}
  RealFolder(const RealFolder&) = delete;
  RealFolder& operator=(const RealFolder&) = delete;
  ~RealFolder() override { ::close(fd_); }

  // In the kernel, into a file with no name yet; the plain way where it cannot be.
  HostStatus CopyWhole(HostFile& from, const std::string& name, std::uint64_t size,
                       std::uint64_t* copied) override {
    auto* in = dynamic_cast<RealFile*>(&from);
    std::optional<HostStatus> done;
    if (in && in->regular()) done = CopyWholeAt(in->fd(), fd_, name, size, copied);
    return done ? *done : HostFolder::CopyWhole(from, name, size, copied);
  }
  int FoldersUp(const std::function<bool(const FileIdentity&)>& each) override {
    const int fd = ::fcntl(fd_, F_DUPFD_CLOEXEC, 0);
    if (fd < 0) return errno;
    return UpFrom(fd, each);
  }

 private:
  int fd_;
};

HostResult<std::unique_ptr<HostFolder>> Real::HoldFolder(const fs::path& folder) {
  const int fd = OpenConfined(folder, O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return HostError{errno};
  return std::unique_ptr<HostFolder>(std::make_unique<RealFolder>(*this, folder, fd));
}

}  // namespace

HostDisk& RealDisk() {
  static Real disk;
  return disk;
}

// By names: the nearest folder there, made canonical, then its parents.
int HostDisk::FoldersUp(const fs::path& host,
                        const std::function<bool(const FileIdentity&)>& each) {
  fs::path at = host.lexically_normal();
  while (Info(at).type != HostType::kFolder) {
    if (at.empty() || at == at.parent_path()) return ENOENT;
    at = at.parent_path();
  }
  for (at = Canonical(at);; at = at.parent_path()) {
    const FileIdentity here = Identity(at);
    if (here.known() && !each(here)) break;
    if (at.empty() || at == at.parent_path()) break;
  }
  return 0;
}

namespace {

int Which(const FileIdentity& folder, const std::vector<FileIdentity>& trees) {
  for (std::size_t i = 0; i < trees.size(); ++i) {
    if (trees[i].known() && trees[i] == folder) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace

HostResult<std::unique_ptr<HostFolder>> HostDisk::HoldFolder(const fs::path& folder) {
  return std::make_unique<HostFolder>(*this, folder);
}

int HostFolder::FoldersUp(const std::function<bool(const FileIdentity&)>& each) {
  return disk_.FoldersUp(path_, each);
}

int HostFolder::WithinWhich(const std::vector<FileIdentity>& trees) {
  int which = -1;
  FoldersUp([&](const FileIdentity& folder) {
    which = Which(folder, trees);
    return which < 0;
  });
  return which;
}

bool HostDisk::Within(const fs::path& host, const FileIdentity& tree) {
  return WithinWhich(host, {tree}) == 0;
}

int HostDisk::WithinWhich(const fs::path& host, const std::vector<FileIdentity>& trees) {
  int which = -1;
  FoldersUp(host, [&](const FileIdentity& folder) {
    for (std::size_t i = 0; i < trees.size() && which < 0; ++i) {
      if (trees[i].known() && trees[i] == folder) which = static_cast<int>(i);
    }
    return which < 0;
  });
  return which;
}

HostStatus HostDisk::CopyWhole(HostFile& from, const fs::path& to, std::uint64_t size,
                               std::uint64_t* copied) {
  const fs::path folder = to.parent_path();
  HostResult<std::unique_ptr<HostFolder>> held =
      HoldFolder(folder.empty() ? fs::path(".") : folder);
  if (!held) return held.error();
  return (*held)->CopyWhole(from, to.filename().string(), size, copied);
}

HostStatus HostFolder::CopyWhole(HostFile& from, const std::string& name, std::uint64_t size,
                                 std::uint64_t* copied) {
  const fs::path to = path_ / name;
  const fs::path part = PartOf(to);
  if (int err = disk_.CopyInto(from, part, copied)) {
    disk_.RemoveFile(part);
    return HostError{err};
  }
  // A disk that keeps no bytes has none to count.
  if (*copied != kUncounted && *copied != size) {
    disk_.RemoveFile(part);
    return HostError::ShortCopy(*copied, size);
  }
  if (int err = disk_.Rename(part, to)) {
    disk_.RemoveFile(part);
    return HostError{err};
  }
  return {};
}

int HostDisk::CopyInto(HostFile& from, const fs::path& to, std::uint64_t* copied) {
  HostResult<std::unique_ptr<HostFile>> opened = Open(to, OpenMode::kOutput);
  if (!opened) return opened.error().number;
  const std::unique_ptr<HostFile> out = std::move(opened).value();
  std::vector<char> buffer(1 << 16);
  int err = from.Seek(0);
  std::uint64_t total = 0;
  while (!err) {
    const HostResult<std::size_t> got = from.Read(buffer.data(), buffer.size());
    if ((err = ErrnoOf(got)) || *got == 0) break;
    err = out->Write(std::string_view(buffer.data(), *got));
    total += *got;
  }
  if (copied) *copied = total;
  if (int closed = out->Close(); closed && !err) err = closed;
  if (err == ENOSPC || err == EFBIG || err == EIO || err == EDQUOT) RemoveFile(to);
  return err;
}

}  // namespace pelorin::dos
