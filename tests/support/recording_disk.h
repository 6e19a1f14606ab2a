// A disk that writes down every file it is asked to open (with the mode), to write through a file
// opened before, to make, remove, rename or copy onto, over another one: for tests of which files
// a step reads and writes.
#pragma once

#include <filesystem>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "dos/host_disk.h"

namespace pelorin::test {

namespace fs = std::filesystem;

class RecordingDisk : public dos::HostDisk {
 public:
  explicit RecordingDisk(dos::HostDisk& under = dos::RealDisk()) : under_(under) {}

  struct Call {
    enum Kind { kOpen, kWrite, kMakeFolder, kRemove, kRename, kCopyOnto } kind;
    fs::path path;                              // of a rename: the name it gets
    dos::OpenMode mode = dos::OpenMode::kRead;  // of an open
    fs::path from = {};                         // of a rename: the name it had
  };
  const std::vector<Call>& calls() const { return calls_; }
  void Clear() { calls_.clear(); }

  fs::path Canonical(const fs::path& host) override { return under_.Canonical(host); }
  void Confine(const fs::path& root) override { under_.Confine(root); }
  dos::HostInfo Info(const fs::path& host) override { return under_.Info(host); }
  int FoldersUp(const fs::path& host,
                const std::function<bool(const dos::FileIdentity&)>& each) override {
    return under_.FoldersUp(host, each);
  }
  dos::HostResult<std::unique_ptr<dos::HostFile>> Open(const fs::path& host,
                                                       dos::OpenMode mode) override {
    calls_.push_back({Call::kOpen, host, mode});
    dos::HostResult<std::unique_ptr<dos::HostFile>> file = under_.Open(host, mode);
    // A file open for writing says when it is written, whichever step writes it.
    if (file && (mode == dos::OpenMode::kReadWrite || mode == dos::OpenMode::kOutput)) {
      return std::unique_ptr<dos::HostFile>(
          std::make_unique<WrittenFile>(std::move(file).value(), host, calls_));
    }
    return file;
  }
  int MakeFolder(const fs::path& host) override {
    calls_.push_back({Call::kMakeFolder, host});
    return under_.MakeFolder(host);
  }
  int RemoveFile(const fs::path& host) override {
    calls_.push_back({Call::kRemove, host});
    return under_.RemoveFile(host);
  }
  int Rename(const fs::path& from, const fs::path& to) override {
    calls_.push_back({Call::kRename, to, dos::OpenMode::kRead, from});
    return under_.Rename(from, to);
  }
  int List(const fs::path& folder,
           const std::function<void(std::string_view, dos::HostType)>& each) override {
    return under_.List(folder, each);
  }
  // A held folder's copies come here too: the base holds the folder's name only, and copies by
  // CopyInto under a name of its own, then a rename.
  int CopyInto(dos::HostFile& from, const fs::path& to, std::uint64_t* copied) override {
    calls_.push_back({Call::kCopyOnto, to});
    return under_.CopyInto(from, to, copied);
  }
  // As a disk in memory: no other program sees these files, so all goes through the calls above.
  bool SeenByPrograms() const override { return false; }

 private:
  class WrittenFile : public dos::HostFile {
   public:
    WrittenFile(std::unique_ptr<dos::HostFile> file, fs::path path, std::vector<Call>& calls)
        : file_(std::move(file)), path_(std::move(path)), calls_(calls) {}
    dos::HostResult<std::size_t> Read(char* to, std::size_t count) override {
      return file_->Read(to, count);
    }
    int Write(std::string_view bytes) override {
      calls_.push_back({Call::kWrite, path_});
      return file_->Write(bytes);
    }
    int Seek(std::uint64_t offset) override { return file_->Seek(offset); }
    std::uint64_t Position() const override { return file_->Position(); }
    dos::HostResult<std::uint64_t> Size() override { return file_->Size(); }
    int Close() override { return file_->Close(); }
    dos::HostInfo Info() override { return file_->Info(); }

   private:
    std::unique_ptr<dos::HostFile> file_;
    fs::path path_;
    std::vector<Call>& calls_;
  };

  dos::HostDisk& under_;
  std::vector<Call> calls_;
};

}  // namespace pelorin::test
