// The host's own file system, on POSIX calls: files through one buffer each, copies in the
// kernel.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "dos/host_disk.h"

namespace pelorin::dos {

std::string HostReason(int err) {
  if (err == kSameFile) return "source and target are the same file";
  return std::strerror(err);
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
  return info;
}

// One buffer serves reads and writes in turn; what is pending is written before a read, a seek or
// the size is taken, as a C stream does.
class RealFile : public HostFile {
 public:
  RealFile(int fd, std::size_t buffer) : fd_(fd), buffer_(buffer) {}
  ~RealFile() override {
    if (fd_ >= 0) Close();
  }

  int Read(char* to, std::size_t count, std::size_t& got) override {
    got = 0;
    if (int err = Flush()) return err;
    while (got < count) {
      if (at_ == end_) {
        if (count - got >= buffer_.size()) {  // a large read goes straight in
          ssize_t n = ::read(fd_, to + got, count - got);
          if (n < 0 && errno == EINTR) continue;
          if (n < 0) return errno;
          if (n == 0) break;
          got += static_cast<std::size_t>(n);
          position_ += static_cast<std::uint64_t>(n);
          continue;
        }
        ssize_t n = ::read(fd_, buffer_.data(), buffer_.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        if (n == 0) break;
        at_ = 0;
        end_ = static_cast<std::size_t>(n);
      }
      std::size_t take = std::min(count - got, end_ - at_);
      std::memcpy(to + got, buffer_.data() + at_, take);
      at_ += take;
      got += take;
      position_ += take;
    }
    return 0;
  }

  int Write(std::string_view bytes) override {
    if (error_) return error_;
    if (int err = DropReadAhead()) return err;
    position_ += bytes.size();
    if (pending_ + bytes.size() > buffer_.size()) {
      if (int err = Flush()) return err;
      if (bytes.size() >= buffer_.size()) return error_ = WriteAll(bytes);
    }
    std::memcpy(buffer_.data() + pending_, bytes.data(), bytes.size());
    pending_ += bytes.size();
    return 0;
  }

  int Seek(std::uint64_t offset) override {
    if (int err = Flush()) return err;
    if (int err = DropReadAhead()) return err;
    if (::lseek(fd_, static_cast<off_t>(offset), SEEK_SET) < 0) return errno;
    position_ = offset;
    return 0;
  }

  std::uint64_t Position() const override { return position_; }

  int Size(std::uint64_t& size) override {
    if (int err = Flush()) return err;
    struct stat st {};
    if (::fstat(fd_, &st) != 0) return errno;
    size = static_cast<std::uint64_t>(st.st_size);
    return 0;
  }

  int Close() override {
    int err = Flush();
    if (::close(fd_) != 0 && !err) err = errno;
    fd_ = -1;
    return err;
  }

  HostInfo Info() override {
    struct stat st {};
    if (::fstat(fd_, &st) != 0) return {};
    return FromStat(st);
  }

 private:
  int WriteAll(std::string_view bytes) {
    while (!bytes.empty()) {
      ssize_t n = ::write(fd_, bytes.data(), bytes.size());
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return errno;
      bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return 0;
  }
  // A failed write is kept: the bytes it held are lost, so every later write and the close fail.
  int Flush() {
    if (error_ || pending_ == 0) return error_;
    std::size_t count = std::exchange(pending_, 0);
    return error_ = WriteAll(std::string_view(buffer_.data(), count));
  }
  // Bytes read ahead are given back, so the next write lands at the position.
  int DropReadAhead() {
    if (at_ == end_) return 0;
    off_t back = -static_cast<off_t>(end_ - at_);
    at_ = end_ = 0;
    return ::lseek(fd_, back, SEEK_CUR) < 0 ? errno : 0;
  }

  int fd_;
  std::vector<char> buffer_;
  std::size_t pending_ = 0;  // bytes written to the buffer, not yet to the file
  std::size_t at_ = 0;       // read-ahead: the next byte, and the end of what was read
  std::size_t end_ = 0;
  std::uint64_t position_ = 0;
  int error_ = 0;
};

constexpr std::size_t kBuffer = 1 << 16;

class Real : public HostDisk {
 public:
  bool SeenByPrograms() const override { return true; }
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

  int Open(const fs::path& host, OpenMode mode, std::unique_ptr<HostFile>& file) override {
    int flags = O_CLOEXEC;
    switch (mode) {
      case OpenMode::kRead:
        // Without waiting on a pipe or a device: only a regular file is read.
        flags |= O_RDONLY | O_NONBLOCK;
        break;
      case OpenMode::kReadWrite:
        flags |= O_RDWR | O_CREAT;
        break;
      case OpenMode::kOutput:
        flags |= O_WRONLY | O_CREAT | O_TRUNC;
        break;
    }
    int fd = ::open(host.c_str(), flags, 0666);
    if (fd < 0) return errno;
    if (mode == OpenMode::kRead) {
      struct stat st {};
      if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        int err = S_ISDIR(st.st_mode) ? EISDIR : ENODEV;
        ::close(fd);
        return err;
      }
      ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    }
    file = std::make_unique<RealFile>(fd, kBuffer);
    return 0;
  }

  int MakeFolder(const fs::path& host) override {
    return ::mkdir(host.c_str(), 0777) == 0 ? 0 : errno;
  }
  int RemoveFile(const fs::path& host) override { return ::unlink(host.c_str()) == 0 ? 0 : errno; }
  int Rename(const fs::path& from, const fs::path& to) override {
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
  }

  int List(const fs::path& folder,
           const std::function<void(std::string_view, HostType)>& each) override {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return errno;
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

  int CopyFile(const fs::path& from, const fs::path& to) override {
    int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (in < 0) return errno;
    struct stat src {};
    if (::fstat(in, &src) != 0 || !S_ISREG(src.st_mode)) {
      int err = S_ISDIR(src.st_mode) ? EISDIR : ENODEV;
      ::close(in);
      return err;
    }
    struct stat dst {};
    if (::stat(to.c_str(), &dst) == 0 && dst.st_dev == src.st_dev && dst.st_ino == src.st_ino) {
      ::close(in);
      return kSameFile;
    }
    int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, src.st_mode & 0777);
    if (out < 0) {
      int err = errno;
      ::close(in);
      return err;
    }
    int err = 0;
    bool kernel = true;
    std::vector<char> buffer;
    for (;;) {
      ssize_t n = 0;
      if (kernel) {
        n = ::copy_file_range(in, nullptr, out, nullptr, 1 << 30, 0);
        if (n < 0 &&
            (errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP)) {
          kernel = false;  // across file systems on older kernels: copy through a buffer
          continue;
        }
      } else {
        if (buffer.empty()) buffer.resize(1 << 20);
        n = ::read(in, buffer.data(), buffer.size());
        if (n > 0) {
          std::string_view rest(buffer.data(), static_cast<std::size_t>(n));
          while (!rest.empty()) {
            ssize_t w = ::write(out, rest.data(), rest.size());
            if (w < 0 && errno == EINTR) continue;
            if (w < 0) break;
            rest.remove_prefix(static_cast<std::size_t>(w));
          }
          if (!rest.empty()) n = -1;
        }
      }
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        err = errno;
        break;
      }
      if (n == 0) break;
    }
    ::close(in);
    if (::close(out) != 0 && !err) err = errno;
    if (err == ENOSPC || err == EFBIG || err == EIO || err == EDQUOT) ::unlink(to.c_str());
    return err;
  }
};

}  // namespace

HostDisk& RealDisk() {
  static Real disk;
  return disk;
}

// The same steps on any disk: through its own open, read and write, so a disk in memory or one
// that fails on purpose copies as it does everything else.
int HostDisk::CopyFile(const fs::path& from, const fs::path& to) {
  std::unique_ptr<HostFile> in;
  if (int err = Open(from, OpenMode::kRead, in)) return err;
  HostInfo source = in->Info();
  HostInfo target = Info(to);
  if (target.type == HostType::kFile && target.device == source.device &&
      target.inode == source.inode) {
    return kSameFile;
  }
  std::unique_ptr<HostFile> out;
  if (int err = Open(to, OpenMode::kOutput, out)) return err;
  std::vector<char> buffer(1 << 16);
  int err = 0;
  for (;;) {
    std::size_t got = 0;
    if ((err = in->Read(buffer.data(), buffer.size(), got)) || got == 0) break;
    if ((err = out->Write(std::string_view(buffer.data(), got)))) break;
  }
  in->Close();
  if (int closed = out->Close(); closed && !err) err = closed;
  if (err == ENOSPC || err == EFBIG || err == EIO || err == EDQUOT) RemoveFile(to);
  return err;
}

}  // namespace pelorin::dos
