/*
 * Sorts the conversion's file calls by open mode and path: reads pass through to the disk
 * underneath, writes to a DATABASE .DAT or .BIN are compared, and other writes land in the strings
 * of lists_. Text written to a .BIN is hashed as it comes, and the entry that then completes on
 * the .DAT takes that hash and starts the comparison, so an entry's text has to be written before
 * the entry. Copies are hashed and set against the file in place. Findings take their area names
 * from the lists written so far. The handles refer into this disk's maps, so the disk must outlive
 * them.
 */
#include "verify/expecting_disk.h"

#include <fmt/format.h>

#include <algorithm>
#include <cerrno>

#include "common/codec.h"

namespace pelorin::verify {

namespace {

// The most that is read of a copy's source at once: 600 KiB takes reads of 256, 256 and 88 KiB
// when each fills the buffer, then one of 0 that ends the loop.
constexpr std::size_t kPiece = 256 * 1024;

// A file of the board opened for reading, that remembers its path, so that a copy made from it
// can name its source.
class SourceFile : public dos::HostFile {
 public:
  SourceFile(std::unique_ptr<dos::HostFile> file, fs::path host)
      : file_(std::move(file)), host_(std::move(host)) {}
  dos::HostResult<std::size_t> Read(char* to, std::size_t count) override {
    return file_->Read(to, count);
  }
  int Write(std::string_view bytes) override { return file_->Write(bytes); }
  int Seek(std::uint64_t offset) override { return file_->Seek(offset); }
  std::uint64_t Position() const override { return file_->Position(); }
  dos::HostResult<std::uint64_t> Size() override { return file_->Size(); }
  int Close() override { return file_->Close(); }
  dos::HostInfo Info() override { return file_->Info(); }
  // Copied gets at this through a dynamic_cast, to name the source and to tell a board file from
  // one that lies in the installation.
  const fs::path& host() const { return host_; }

 private:
  std::unique_ptr<dos::HostFile> file_;
  fs::path host_;
};

// A list of the installation as the conversion writes it, kept whole.
class ListFile : public dos::HostFile {
 public:
  // Holds a reference to a string in lists_. Adding other lists leaves it valid, since a std::map
  // does not move its elements, but removing or renaming this list ends it, so the handle must no
  // longer be used by then.
  explicit ListFile(std::string& bytes) : bytes_(bytes) {}
  dos::HostResult<std::size_t> Read(char* to, std::size_t count) override {
    // A read near the end is cut short: with 100 bytes kept and the position at 90, asking for 20
    // gives 10, and the next read gives 0.
    const std::size_t got =
        position_ < bytes_.size() ? std::min(count, bytes_.size() - position_) : 0;
    bytes_.copy(to, got, position_);
    position_ += got;
    return got;
  }
  int Write(std::string_view bytes) override {
    // Grows the list first, because replace throws when it starts past the end. Ten bytes written
    // at 50 into a list of 40 make it 60 long, with zeros at 40 to 49.
    if (bytes_.size() < position_ + bytes.size()) bytes_.resize(position_ + bytes.size(), '\0');
    bytes_.replace(position_, bytes.size(), bytes);
    position_ += bytes.size();
    return 0;
  }
  int Seek(std::uint64_t offset) override {
    position_ = static_cast<std::size_t>(offset);
    return 0;
  }
  std::uint64_t Position() const override { return position_; }
  dos::HostResult<std::uint64_t> Size() override { return std::uint64_t{bytes_.size()}; }
  int Close() override { return 0; }
  dos::HostInfo Info() override { return {dos::HostType::kOther}; }

 private:
  std::string& bytes_;
  std::size_t position_ = 0;
};

// One of the two files of a database: what is written goes to the comparison as it comes.
class DatabaseFile : public dos::HostFile {
 public:
  DatabaseFile(ExpectingDisk& disk, DatabaseCheck& db, bool dat)
      : disk_(disk), db_(db), dat_(dat) {}
  dos::HostResult<std::size_t> Read(char*, std::size_t) override { return std::size_t{0}; }
  // The bytes are passed on in order of arrival and without their position, so the comparison
  // holds for a file written straight from start to end; a Seek changes what Position and Size
  // report, not what is compared.
  int Write(std::string_view bytes) override {
    disk_.DatabaseWrite(db_, dat_, bytes);
    position_ += bytes.size();
    end_ = std::max(end_, position_);
    return 0;
  }
  int Seek(std::uint64_t offset) override {
    position_ = offset;
    return 0;
  }
  std::uint64_t Position() const override { return position_; }
  // The size of what this handle was given, not of the database on the real disk; it starts at 0
  // for each handle.
  dos::HostResult<std::uint64_t> Size() override { return end_; }
  // The database's own files are read only while the conversion writes it: a board of many areas
  // holds only one area's buffers (and open files) at a time.
  int Close() override {
    (dat_ ? db_.dat : db_.bin).reset();
    return 0;
  }
  dos::HostInfo Info() override { return {dos::HostType::kOther}; }

 private:
  ExpectingDisk& disk_;
  DatabaseCheck& db_;
  bool dat_;
  std::uint64_t position_ = 0;
  std::uint64_t end_ = 0;
};

// The installation's folder of databases, as a path relative to it begins.
constexpr std::string_view kDatabases = "DATABASE/";

// "DATABASE/NAME.DAT" or ".BIN", by its path relative to the installation: one of the two files
// of a database.
bool IsDatabaseFile(const std::string& rel) {
  // Expects the upper case and "/" that Relative produces. Files in deeper folders match too,
  // which is why Open looks for a further slash.
  return rel.starts_with(kDatabases) && (rel.ends_with(".DAT") || rel.ends_with(".BIN"));
}

}  // namespace

// Works on the text of the paths alone, so the file need not exist and links are not followed.
// With the installation at /v, "/v/data/user.dat" gives "DATA/USER.DAT". The installation's folder
// itself gives "", as does any path before SetInstallation.
std::string ExpectingDisk::Relative(const fs::path& host) const {
  if (vbbs_.empty()) return "";
  const fs::path rel = host.lexically_normal().lexically_relative(vbbs_.lexically_normal());
  if (rel.empty() || *rel.begin() == ".." || rel == ".") return "";
  std::string out;
  for (const auto& part : rel) out += (out.empty() ? "" : "/") + UpperCase(part.string());
  return out;
}

// The pointer leads into lists_ and is good until that list is removed or renamed.
const std::string* ExpectingDisk::List(const std::string& relative) const {
  auto it = lists_.find(relative);
  return it == lists_.end() ? nullptr : &it->second;
}

// The keys of lists_ use "/", so "DATA\USERFILE.DAT" is looked up as "DATA/USERFILE.DAT". Unlike
// Written, this does not find a list still under its temporary name.
WrittenList ExpectingDisk::Records(const std::string& name, int size) const {
  std::string relative = name;
  std::replace(relative.begin(), relative.end(), '\\', '/');
  return WrittenList(List(relative), size);
}

// The finished name wins when both are present. Otherwise the prefix goes in front of the last
// part, after "DATA/" for a list in DATA, and in upper case because Relative made the keys so.
WrittenList ExpectingDisk::Written(const std::string& relative, int size) const {
  if (const std::string* bytes = List(relative)) return WrittenList(bytes, size);
  const std::size_t slash = relative.rfind('/') + 1;  // 0 when there is none
  return WrittenList(List(relative.substr(0, slash) + UpperCase(std::string(dos::kPartPrefix)) +
                          relative.substr(slash)),
                     size);
}

// `name` must be upper case already. The first entry with that name decides, and the list is
// searched anew on each call, which is why callers ask only once they have a difference.
std::string ExpectingDisk::AreaOfDatabase(const std::string& name) const {
  namespace d = area_entry;
  const WrittenList areas = Written("DATABASE.CFG", d::kSize);
  for (std::int64_t k = 0; k < areas.count(); ++k) {
    if (UpperCase(Trimmed(areas[k], d::kName)) != name) continue;
    const std::string kind = Trimmed(areas[k], d::kKind), title = Trimmed(areas[k], d::kTitle);
    if (kind == "F") return "file area " + title;
    return name == "EMAIL" ? "private mail" : "sub-board " + title;
  }
  return "";
}

// File areas are searched before text sections, so a folder named by both is reported as a file
// area.
std::string ExpectingDisk::AreaOfFolder(const std::string& folder) const {
  namespace d = area_entry;
  const WrittenList areas = Written("DATABASE.CFG", d::kSize);
  for (std::int64_t k = 0; k < areas.count(); ++k) {
    if (Trimmed(areas[k], d::kKind) == "F" && UpperCase(Trimmed(areas[k], d::kFolder)) == folder) {
      return "file area " + Trimmed(areas[k], d::kTitle);
    }
  }
  namespace t = section_entry;
  const WrittenList sections = Written("TEXTSECT.CFG", t::kSize);
  for (std::int64_t k = 0; k < sections.count(); ++k) {
    if (UpperCase(Trimmed(sections[k], t::kFolder)) == folder) {
      return "text section " + Trimmed(sections[k], t::kName);
    }
  }
  return "";
}

// Folders from MakeFolder exist only in folders_, so they are looked up before the real disk,
// which would call them missing. Lists kept in memory are not reported here.
dos::HostInfo ExpectingDisk::Info(const fs::path& host) {
  if (folders_.count(host)) return {dos::HostType::kFolder};
  return under_.Info(host);
}

dos::HostResult<std::unique_ptr<dos::HostFile>> ExpectingDisk::Open(const fs::path& host,
                                                                    dos::OpenMode mode) {
  // A read goes to the real disk even when a list of the same name is kept in lists_; the
  // conversion does not get its own output back this way.
  if (!dos::Writes(mode)) return OpenSource(host, mode);
  // What the disk would refuse, this one refuses too, as the conversion would meet it.
  if (Info(host).type == dos::HostType::kFolder) return dos::HostError{EISDIR};
  // A database written anew is written under a name of its own; it is checked as the database.
  const std::string filename = host.filename().string();
  if (filename.starts_with(dos::kPartPrefix)) {
    const fs::path named = host.parent_path() / filename.substr(dos::kPartPrefix.size());
    // Opening again without the prefix makes the checks below see the database's final name, which
    // is also the file compared with. A list with the prefix falls through and is kept under it
    // until Rename.
    if (IsDatabaseFile(Relative(named))) return Open(named, mode);
  }
  const std::string rel = Relative(host);
  // A second slash means a folder below DATABASE; such a file is kept as a list.
  if (IsDatabaseFile(rel) && rel.find('/', kDatabases.size()) == std::string::npos) {
    return OpenDatabaseFile(host, rel);
  }
  return OpenList(rel, mode);
}

dos::HostResult<std::unique_ptr<dos::HostFile>> ExpectingDisk::OpenSource(const fs::path& host,
                                                                          dos::OpenMode mode) {
  using Opened = std::unique_ptr<dos::HostFile>;
  dos::HostResult<Opened> read = under_.Open(host, mode);
  if (!read) return read;
  const std::string name = UpperCase(host.filename().string());
  // Set only after a successful open. A database takes the value at its first write, so its index
  // must be the last one opened before that.
  if (name.ends_with(".SUB") || name.ends_with(".DIR") || name == "EMAIL.DAT") last_index_ = host;
  return Opened(std::make_unique<SourceFile>(std::move(read).value(), host));
}

std::unique_ptr<dos::HostFile> ExpectingDisk::OpenDatabaseFile(const fs::path& host,
                                                               const std::string& rel) {
  // For "DATABASE/LOC00001.DAT", 21 characters less 9 and 4 leave the 8 of "LOC00001". The
  // arithmetic serves ".BIN" as well, being of the same length.
  const std::string stem =  // between "DATABASE/" and ".DAT"
      rel.substr(kDatabases.size(),
                 rel.size() - kDatabases.size() - std::string_view(".DAT").size());
  // The .DAT and the .BIN share this one record, which is how the text hash from one handle meets
  // the entry from the other. Opening a database again keeps its counts.
  DatabaseCheck& db = databases_[stem];
  const bool dat = rel.ends_with(".DAT");
  if (db.name.empty()) db.name = stem;
  (dat ? db.dat_host : db.bin_host) = host;
  return std::make_unique<DatabaseFile>(*this, db, dat);
}

std::unique_ptr<dos::HostFile> ExpectingDisk::OpenList(const std::string& rel, dos::OpenMode mode) {
  // What it writes in the installation is small and kept; what it would write outside it
  // (nothing, as it runs) is taken and forgotten.
  std::string& bytes = lists_[rel.empty() ? "/outside" : rel];
  // Other writing modes carry on with what this run wrote before; the real file's content is never
  // loaded. "/outside" cannot clash with a list, as Relative gives no leading slash.
  if (mode == dos::OpenMode::kOutput || rel.empty()) bytes.clear();
  return std::make_unique<ListFile>(bytes);
}

int ExpectingDisk::MakeFolder(const fs::path& host) {
  if (Info(host).type != dos::HostType::kMissing) return EEXIST;
  folders_.insert(host);
  return 0;
}

int ExpectingDisk::RemoveFile(const fs::path& host) {
  // Only the kept bytes go; a real file of that name stays, and the call succeeds either way.
  lists_.erase(Relative(host));
  return 0;
}

int ExpectingDisk::Rename(const fs::path& from, const fs::path& to) {
  auto it = lists_.find(Relative(from));
  if (it != lists_.end()) {
    // The bytes are moved out before erase destroys the string, and a list already at the new name
    // is replaced. A database finds nothing here, since it was checked under its final name from
    // the start.
    std::string bytes = std::move(it->second);
    lists_.erase(it);
    lists_[Relative(to)] = std::move(bytes);
  }
  return 0;
}

int ExpectingDisk::List(const fs::path& folder,
                        const std::function<void(std::string_view, dos::HostType)>& each) {
  // The real disk is not asked about a folder that exists only in folders_, as it could not list
  // it.
  int err = folders_.count(folder) ? 0 : under_.List(folder, each);
  // The set is ordered, so the search can start at the folder itself; the parent test then drops
  // deeper folders and unrelated ones. Nothing is reported twice, because MakeFolder records only
  // what the real disk lacked.
  for (auto it = folders_.lower_bound(folder); it != folders_.end(); ++it) {
    if (it->parent_path() == folder) each(it->filename().native(), dos::HostType::kFolder);
  }
  return err;
}

void ExpectingDisk::DatabaseWrite(DatabaseCheck& db, bool dat, std::string_view bytes) {
  if (db.source.empty()) db.source = last_index_;
  if (!dat) {
    db.text.Add(bytes);
    return;
  }
  db.header += bytes;
  // Writes need not line up with entries: one and a half entries cause one comparison and leave
  // the half waiting. The erase follows CompareEntry, which reads the entry from the front of the
  // header.
  while (db.header.size() >= static_cast<std::size_t>(item_entry::kSize)) {
    CompareEntry(db);
    db.header.erase(0, item_entry::kSize);
  }
}

void ExpectingDisk::CompareEntry(DatabaseCheck& db) {
  namespace e = item_entry;
  Counted();
  // Counts from 0, while findings count from 1: if the database holds 5 entries, the sixth
  // expected one has k = 5 and is reported as record 6.
  const std::int64_t k = db.entries++;
  const std::string expected = db.header.substr(0, e::kSize);
  const std::string expected_hash = db.text.Hex();
  // Opened at the first comparison and again if a Close of the handle has dropped it.
  if (!db.dat) db.dat = std::make_unique<ReadBack>(under_, db.dat_host);
  if (!db.bin) db.bin = std::make_unique<ReadBack>(under_, db.bin_host);
  // Paths are named only for a difference: a matching entry costs no path work.
  const auto from = [&] {
    return db.source.empty() ? std::string() : " (from " + DosPathOf(db.source) + ")";
  };
  const std::optional<std::string_view> found = db.dat->Record(k, e::kSize);
  if (!found) {
    findings_.Difference(
        DosPathOf(db.dat_host), k + 1,
        fmt::format("is missing{}: the database holds {} entries; expected "
                    "\"{}\" by {}",
                    from(), db.dat->Records(e::kSize), Trimmed(expected, e::kTitle),
                    Trimmed(expected, e::kSenderName)),
        AreaOfDatabase(db.name));
    return;
  }
  const std::vector<std::string> differ =
      EntryDifferences(db, expected, expected_hash, std::string(*found));
  if (differ.empty()) {
    ++db.matching;
    return;
  }
  const std::string area = AreaOfDatabase(db.name);
  for (const std::string& d : differ) {
    findings_.Difference(DosPathOf(db.dat_host), k + 1, d + from(), area);
  }
}

// The text is looked up where the actual entry says it lies, and its position is not compared, so
// a database that stores the same texts in another place still matches.
std::vector<std::string> ExpectingDisk::EntryDifferences(DatabaseCheck& db,
                                                         std::string_view expected,
                                                         const std::string& expected_hash,
                                                         std::string_view actual) {
  namespace e = item_entry;
  std::vector<std::string> differ = Differ(expected, actual,
                                           {{"sender", e::kSenderName},
                                            {"title", e::kTitle},
                                            {"date", e::kDate},
                                            {"time", e::kTime},
                                            {"file name", e::kFileName},
                                            {"file size", e::kFileSize}});
  const std::int64_t expected_length = GetInt(expected, e::kTextLength);
  const std::int64_t position = GetInt(actual, e::kTextPosition);
  const std::int64_t length = GetInt(actual, e::kTextLength);
  Sha256 hash;
  // Positions count from 1: position 101 with length 50 hashes the bytes at offsets 100 to 149.
  // Both signs are tested before the casts, which would turn a negative number into a huge
  // unsigned one.
  if (position < 1 || length < 0 ||
      !db.bin->Hash(static_cast<std::uint64_t>(position - 1), static_cast<std::uint64_t>(length),
                    hash)) {
    differ.push_back(fmt::format("text: its {} bytes at {} run past the end of {} ({} bytes)",
                                 length, position, DosPathOf(db.bin_host), db.bin->size()));
  } else if (const std::string found_hash = hash.Hex();
             length != expected_length || found_hash != expected_hash) {
    differ.push_back(
        fmt::format("text: expected {} bytes (SHA-256 {}), found {} bytes (SHA-256 {})",
                    expected_length, expected_hash, length, found_hash));
  }
  return differ;
}

// Returns 0 or the error number of a failed read; a difference is a finding, not an error. After a
// failed read the item has been counted, but neither `copied` nor the folder's tallies are
// touched.
int ExpectingDisk::Copied(dos::HostFile& from, const fs::path& to, std::uint64_t* copied) {
  // Null when the file was not opened through OpenSource; the copy is still compared, but its
  // source cannot be named.
  const auto* source = dynamic_cast<SourceFile*>(&from);
  const std::string rel = Relative(to);
  // Only the copies into the installation's folders from outside it are the board's files.
  if (rel.empty() || rel.find('/') == std::string::npos ||
      (source && !Relative(source->host()).empty())) {
    if (copied) *copied = dos::kUncounted;
    return 0;
  }
  Counted();
  Sha256 hash;
  std::uint64_t size = 0;
  piece_.resize(kPiece);  // once for the run
  for (;;) {
    const dos::HostResult<std::size_t> got = from.Read(piece_.data(), piece_.size());
    if (!got) return got.error().number;
    if (*got == 0) break;
    hash.Add(std::string_view(piece_.data(), *got));
    size += *got;
  }
  if (copied) *copied = size;
  // The first part alone is the key, so "FILES/A/B.TXT" counts under "FILES".
  const std::string folder = rel.substr(0, rel.find('/'));
  FolderCopies& place = copies_[folder];
  ++place.copied;
  place.names.insert(UpperCase(to.filename().string()));
  if (const auto differs =
          CopyDifference(source ? &source->host() : nullptr, to, size, hash.Hex(), place)) {
    findings_.Difference(DosPathOf(to), 0, *differs, AreaOfFolder(folder));
  }
  return 0;
}

std::optional<std::string> ExpectingDisk::CopyDifference(const fs::path* source, const fs::path& to,
                                                         std::uint64_t size,
                                                         const std::string& expected,
                                                         FolderCopies& place) {
  ReadBack actual(under_, to);
  std::string found_hash;
  // Sizes are compared first, so a file of the wrong length is not hashed. That leaves found_hash
  // empty in the cases that return before the last line, which alone uses it.
  if (actual.is_open() && actual.size() == size) {
    Sha256 found;
    actual.Hash(0, size, found);
    found_hash = found.Hex();
    if (found_hash == expected) {
      ++place.identical;
      return std::nullopt;
    }
  }
  // Named only for a difference: a matching copy costs no path work.
  const std::string from_path = source ? DosPathOf(*source) : std::string("its source");
  if (!actual.is_open()) {
    return fmt::format("is missing: expected a copy of {} ({} bytes)", from_path, size);
  }
  if (actual.size() != size) {
    return ExpectedFound("size", fmt::format("{} bytes as {}", size, from_path),
                         fmt::format("{} bytes", actual.size()));
  }
  return ExpectedFound("SHA-256", expected + " as " + from_path, found_hash);
}

int ExpectingDisk::CopyInto(dos::HostFile& from, const fs::path& to, std::uint64_t* copied) {
  return Copied(from, to, copied);
}

namespace {

// Gets the comparison as a function because Copied is private to ExpectingDisk; the lambda made in
// HoldFolder may call it.
class ComparingFolder : public dos::HostFolder {
 public:
  ComparingFolder(dos::HostDisk& disk, fs::path path,
                  std::function<int(dos::HostFile&, const fs::path&, std::uint64_t*)> copied)
      : HostFolder(disk, std::move(path)), copied_(std::move(copied)) {}
  // The announced size is ignored; the count comes from the bytes read.
  dos::HostStatus CopyWhole(dos::HostFile& from, const std::string& name, std::uint64_t,
                            std::uint64_t* copied) override {
    return dos::StatusOf(copied_(from, path() / name, copied));
  }

 private:
  std::function<int(dos::HostFile&, const fs::path&, std::uint64_t*)> copied_;
};

}  // namespace

dos::HostResult<std::unique_ptr<dos::HostFolder>> ExpectingDisk::HoldFolder(
    const fs::path& folder) {
  return std::unique_ptr<dos::HostFolder>(std::make_unique<ComparingFolder>(
      *this, folder, [this](dos::HostFile& from, const fs::path& to, std::uint64_t* copied) {
        // The lambda keeps `this`, so the folder must not outlive the disk.
        return Copied(from, to, copied);
      }));
}

}  // namespace pelorin::verify
