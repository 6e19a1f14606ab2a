/*
 * Lays out a board's folders, files and archives for a test and reads the results back. The file
 * helpers work on the host's disk, or on a memory disk while a WritesTo object is alive; that
 * choice is one pointer shared by the whole process. Archives are built in memory and written
 * through the same helper as other files, so a board can be made on either disk. A WritesTo must
 * therefore exist before the board it is meant for.
 */
#include "support/fixture.h"

#include <unistd.h>
#include <zip.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <utility>

namespace pelorin::test {

TempDir::TempDir() {
  const char* base = std::getenv("TMPDIR");
  std::string pattern = std::string(base && *base ? base : "/tmp") + "/pelorin-test-XXXXXX";
  // mkdtemp replaces the X's in place, so afterwards the pattern is the name of the folder made.
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ec;
  // A test may have made folders read-only; give the rights back so all of it goes.
  for (auto it = fs::recursive_directory_iterator(path_, ec); !ec && it != fs::end(it);
       it.increment(ec)) {
    // A folder is visited before the iterator steps into it, so the rights given here are what let
    // the walk go on below. Errors go to ec because a destructor must not throw.
    fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
  }
  fs::remove_all(path_, ec);
}

namespace {
dos::MemoryDisk* g_memory = nullptr;  // where the helpers write, when not the host's disk
}  // namespace

// Keeps the disk that was in use, so these objects nest; they must end in the reverse order of
// their making.
WritesTo::WritesTo(dos::MemoryDisk& disk) : before_(std::exchange(g_memory, &disk)) {}

WritesTo::~WritesTo() {
  g_memory = before_;
}

bool WritingToMemory() {
  return g_memory != nullptr;
}

void WriteFile(const fs::path& host, std::string_view bytes) {
  if (g_memory) return g_memory->Put(host, bytes);
  fs::create_directories(host.parent_path());
  std::ofstream out(host, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + host.string());
}

void AppendFile(const fs::path& host, std::string_view bytes) {
  // Rewrites the whole file. On the host's disk a missing file reads as empty, so this creates it.
  WriteFile(host, ReadFile(host) + Bytes(bytes));
}

Bytes ReadFile(const fs::path& host) {
  if (g_memory) return g_memory->Get(host);
  std::ifstream in(host, std::ios::binary);
  if (!in) return {};
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

bool Exists(const fs::path& host) {
  if (g_memory) return g_memory->Info(host).type != dos::HostType::kMissing;
  std::error_code ec;
  return fs::exists(host, ec);
}

void MakeFolders(const fs::path& host) {
  if (!g_memory) {
    fs::create_directories(host);
    return;
  }
  // The memory disk is asked for one level at a time, parents first: a/b/c is made as a, a/b,
  // a/b/c. Results are ignored, since upper levels may already be there.
  fs::path at;
  for (const auto& part : host.lexically_normal()) {
    at /= part;
    g_memory->MakeFolder(at);
  }
}

void RemoveFile(const fs::path& host) {
  if (g_memory) {
    g_memory->RemoveFile(host);
    return;
  }
  std::error_code ec;
  fs::remove(host, ec);
}

std::map<std::string, Bytes> Snapshot(const fs::path& root) {
  if (g_memory) return g_memory->Snapshot(root);
  std::map<std::string, Bytes> files;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::end(it);
       it.increment(ec)) {
    std::string rel = fs::relative(it->path(), root).string();
    // Folders get an entry too, so that one made or removed while empty shows when snapshots are
    // compared.
    files[rel] = it->is_directory() ? Bytes("<dir>") : ReadFile(it->path());
  }
  return files;
}

std::vector<Bytes> Records(const fs::path& host, std::size_t size) {
  const Bytes all = ReadFile(host);
  std::vector<Bytes> out;
  // The size must be above zero, or the loop would not advance. A short tail is kept as it is: 150
  // bytes at size 100 give records of 100 and 50.
  for (std::size_t at = 0; at < all.size(); at += size) out.push_back(all.substr(at, size));
  return out;
}

bool AnyHolds(const std::vector<std::string>& warnings, std::string_view part) {
  for (const std::string& w : warnings) {
    if (w.find(part) != std::string::npos) return true;
  }
  return false;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  // Empty lines are kept, a final newline adds none, and a carriage return stays on its line.
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

std::vector<std::string> Holding(const std::vector<std::string>& warnings, std::string_view part) {
  std::vector<std::string> out;
  for (const std::string& w : warnings) {
    if (w.find(part) != std::string::npos) out.push_back(w);
  }
  return out;
}

void WriteZip(const fs::path& host, const std::vector<std::pair<std::string, Bytes>>& members) {
  // The same archive is asked for again and again (every board has its distribution): the last
  // few are kept.
  static std::vector<std::pair<std::vector<std::pair<std::string, Bytes>>, Bytes>> made;
  for (const auto& [those, bytes] : made) {
    // Names, contents and order must all match for the kept bytes to be used.
    if (those == members) return WriteFile(host, bytes);
  }
  // Made in memory, then written as any other file.
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
  zip_t* zip = buffer ? zip_open_from_source(buffer, ZIP_TRUNCATE, &error) : nullptr;
  zip_error_fini(&error);
  if (!zip) throw std::runtime_error("cannot make zip " + host.string());
  // Closing the archive releases its hold on the buffer; this extra one keeps the buffer alive to
  // be read back below.
  zip_source_keep(buffer);
  for (const auto& [name, bytes] : members) {
    // The bytes are not copied here (the last argument leaves them with the caller), so the
    // members must stay unchanged until the archive is closed.
    zip_source_t* src = zip_source_buffer(zip, bytes.data(), bytes.size(), 0);
    if (!src || zip_file_add(zip, name.c_str(), src, ZIP_FL_OVERWRITE | ZIP_FL_ENC_CP437) < 0) {
      // The archive takes over a source only when the add succeeds, so a failed one is freed here.
      // Discarding then drops the archive's hold on the buffer, and the last free drops ours.
      zip_source_free(src);
      zip_discard(zip);
      zip_source_free(buffer);
      throw std::runtime_error("cannot add " + name + " to " + host.string());
    }
  }
  if (zip_close(zip) != 0) {
    zip_source_free(buffer);
    throw std::runtime_error("cannot write zip " + host.string());
  }
  Bytes out;
  zip_stat_t st;
  if (zip_source_stat(buffer, &st) == 0 && zip_source_open(buffer) == 0) {
    out.resize(st.size);
    zip_int64_t got = zip_source_read(buffer, out.data(), out.size());
    // Cut to what was really read; a failed read leaves nothing.
    out.resize(got < 0 ? 0 : static_cast<std::size_t>(got));
    zip_source_close(buffer);
  }
  zip_source_free(buffer);
  // The oldest goes first, so no more than four archives are kept.
  if (made.size() == 4) made.erase(made.begin());
  made.emplace_back(members, out);
  WriteFile(host, out);
}

// The folders come first, then the programs and the two archives. Later boards usually get those
// archives from the ones WriteZip kept.
Board::Board() {
  MakeFolders(vbbs());
  MakeFolders(data());
  MakeFolders(msgs());
  MakeFolders(gfiles());
  WriteFile(vbbs() / "PKUNZIP.EXE", "MZ stand-in for PKUNZIP");
  WriteFile(vbbs() / "DSZ.COM", "stand-in for DSZ");
  WriteZip(vbbs() / "VBBS531.ZIP", {{"BBS.EXE", "MZ vbbs"},
                                    {"VCOM.EXE", "MZ vcom"},
                                    {"INSTALL.EXE", "MZ install"},
                                    {"LOGON.V", "; logon script"},
                                    {"MENU.LIT", "menu"},
                                    {"SYSOP.COD", "code"},
                                    {"WELCOME.TXT", "Welcome\r\n"},
                                    {"BULLETIN.ASC", "Bulletin\r\n"},
                                    {"LOGO.ANS", "\x1b[1mLogo\r\n"},
                                    {"VBBS.DOC", "Manual\r\n"},
                                    {"530_READ.ME", "Read me\r\n"}});
  WriteZip(vbbs() / "VWW4-531.ZIP", {{"VWW4.EXE", "MZ vww4"}, {"VWWIVSYS.DOC", "vww4 doc\r\n"}});
}

}  // namespace pelorin::test
