// The disk the conversion runs again on: it reads the real disk (the WWIV board) and writes
// nothing anywhere. What the conversion would write into the installation's lists is kept (they
// are small, a record per user or area); what it would write into a database is compared with
// the installation's database as it comes, message by message; what it would copy is hashed and
// compared with the copy there, file by file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "dos/host_disk.h"
#include "dos/machine.h"
#include "verify/findings.h"
#include "verify/sha256.h"
#include "verify/vbbs_files.h"

namespace pelorin::verify {

namespace fs = std::filesystem;

// One database of the installation (DATABASE\name.DAT and .BIN) against the entries the
// conversion would write into it.
struct DatabaseCheck {
  std::string name;  // upper case, as DATABASE.CFG names it
  fs::path dat_host, bin_host;
  std::unique_ptr<ReadBack> dat, bin;
  Sha256 text;               // of the text the conversion is writing for the next entry
  std::string header;        // the entry's bytes as they come
  std::int64_t entries = 0;  // the conversion wrote
  std::int64_t matching = 0;
  fs::path source;  // the WWIV index (or listing) it is made from
};

// The records of a list the conversion would write, one at a time; whole records only.
class WrittenList {
 public:
  WrittenList(const std::string* bytes, int size)
      : bytes_(bytes ? *bytes : kEmpty), size_(static_cast<std::size_t>(size)) {}
  int size() const { return static_cast<int>(size_); }
  std::int64_t count() const { return static_cast<std::int64_t>(bytes_.size() / size_); }
  std::string_view operator[](std::int64_t k) const {
    return std::string_view(bytes_).substr(static_cast<std::size_t>(k) * size_, size_);
  }

 private:
  static inline const std::string kEmpty;
  const std::string& bytes_;
  std::size_t size_;
};

class ExpectingDisk : public dos::HostDisk {
 public:
  ExpectingDisk(dos::HostDisk& under, Findings& findings) : under_(under), findings_(findings) {}

  // The installation's folder: what is written below it is what the read-back looks at. The
  // machine on this disk gives the DOS paths the findings name.
  void SetInstallation(const dos::Machine& machine, const fs::path& host) {
    machine_ = &machine;
    vbbs_ = host;
  }

  // The records of `size` bytes the conversion wrote into one of the lists, by its name in the
  // installation, upper case ("DATA\USERFILE.DAT", "DATABASE.CFG"); none when it wrote none.
  WrittenList Records(const std::string& name, int size) const;
  std::map<std::string, DatabaseCheck>& databases() { return databases_; }
  // Per folder of the installation (upper case name): the files copied into it and how many
  // came out identical.
  struct FolderCopies {
    std::int64_t copied = 0, identical = 0;
    std::set<std::string> names;  // upper case
  };
  const std::map<std::string, FolderCopies>& copies() const { return copies_; }
  // Items compared so far, for the progress line.
  std::int64_t items() const { return items_; }

  fs::path Canonical(const fs::path& host) override { return under_.Canonical(host); }
  dos::HostInfo Info(const fs::path& host) override;
  dos::HostResult<std::unique_ptr<dos::HostFile>> Open(const fs::path& host,
                                                       dos::OpenMode mode) override;
  int MakeFolder(const fs::path& host) override;
  int RemoveFile(const fs::path& host) override;
  int Rename(const fs::path& from, const fs::path& to) override;
  int List(const fs::path& folder,
           const std::function<void(std::string_view, dos::HostType)>& each) override;
  int CopyInto(dos::HostFile& from, const fs::path& to, std::uint64_t* copied) override;
  // Its folders write nothing: a copy into one is compared with the file already there.
  dos::HostResult<std::unique_ptr<dos::HostFolder>> HoldFolder(const fs::path& folder) override;

  // A write into the database `db`'s .DAT (`dat`) or .BIN.
  void DatabaseWrite(DatabaseCheck& db, bool dat, std::string_view bytes);

 private:
  std::string Relative(const fs::path& host) const;  // "" when outside the installation
  // The DOS path a finding names.
  std::string DosPathOf(const fs::path& host) const {
    return machine_ ? machine_->DosPathOf(host) : host.string();
  }
  // The bytes written into a list by its path relative to the installation, upper case, "/"
  // between parts; nothing when none were.
  const std::string* List(const std::string& relative) const;
  // The list as the conversion wrote it so far, under its name or the name of its own it is
  // written under until it is whole.
  WrittenList Written(const std::string& relative, int size) const;
  // The area a database or a folder of the installation belongs to, from the lists written so
  // far ("sub-board General"); empty when none names it.
  std::string AreaOfDatabase(const std::string& name) const;
  std::string AreaOfFolder(const std::string& folder) const;
  // The conversion's reads: a message index or file listing is remembered as the source of
  // the database written next.
  dos::HostResult<std::unique_ptr<dos::HostFile>> OpenSource(const fs::path& host,
                                                             dos::OpenMode mode);
  // `rel` names one of the two files of a database ("DATABASE/LOC00001.DAT").
  std::unique_ptr<dos::HostFile> OpenDatabaseFile(const fs::path& host, const std::string& rel);
  // Any other file the conversion writes: kept whole when in the installation.
  std::unique_ptr<dos::HostFile> OpenList(const std::string& rel, dos::OpenMode mode);
  void CompareEntry(DatabaseCheck& db);
  // How entry `expected` (its text's hash `expected_hash`) and the database's `actual` differ.
  std::vector<std::string> EntryDifferences(DatabaseCheck& db, std::string_view expected,
                                            const std::string& expected_hash,
                                            std::string_view actual);
  // A copy into the installation from the file `from`: hashed and compared with the file there.
  int Copied(dos::HostFile& from, const fs::path& to, std::uint64_t* copied);
  // How the file `to` differs from the copy of `source` (when known) of `size` bytes with the
  // hash `expected`; nothing when it is identical (counted in `place`).
  std::optional<std::string> CopyDifference(const fs::path* source, const fs::path& to,
                                            std::uint64_t size, const std::string& expected,
                                            FolderCopies& place);

  dos::HostDisk& under_;
  Findings& findings_;
  const dos::Machine* machine_ = nullptr;
  fs::path vbbs_;
  fs::path last_index_;         // the last message index or file listing the conversion opened
  std::set<fs::path> folders_;  // made by the conversion
  std::map<std::string, std::string> lists_;        // by relative path
  std::map<std::string, DatabaseCheck> databases_;  // by name
  std::map<std::string, FolderCopies> copies_;      // by folder name
  std::int64_t items_ = 0;
  std::string piece_;  // what a copy's source is read into
  void Counted() { ++items_; }
};

}  // namespace pelorin::verify
