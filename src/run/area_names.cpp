#include "run/area_names.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "dos/names.h"
#include "run/paths.h"

namespace pelorin {
namespace {

// Files the last steps write into the installation directory; a folder of that name would stop
// them.
constexpr const char* kLaterFiles[] = {"TEXTSECT.CFG", "WWIVUP.BAT", "WWIVCALL.BAT",
                                       "WWIVNET.BAT",  "LINKUP.BAT", "LINKCALL.BAT",
                                       "LINKNET.BAT"};

// Whether the host folder is the WWIV tree, lies in it or holds it, whatever names lead there.
bool MeetsWwivTree(Session& s, const std::string& wwiv_dir, const std::filesystem::path& folder) {
  if (wwiv_dir.empty()) return false;
  // At a drive root it is held as "D:", which alone would name that drive's current folder.
  const std::optional<std::filesystem::path> wwiv = s.dos.Find(DriveRoot(wwiv_dir));
  if (!wwiv) return false;
  dos::HostDisk& disk = s.dos.disk();
  return disk.Within(folder, disk.Identity(*wwiv)) || disk.Within(*wwiv, disk.Identity(folder));
}

// Why the installation already uses `name`, or nothing when it is free.
std::optional<std::string> InUse(Session& s, const BoardPaths& paths, const AreaNames& names,
                                 const std::string& name, bool database) {
  const std::string compared = dos::ComparedName(name);
  auto among = [&](const auto& own_names) {
    return std::any_of(std::begin(own_names), std::end(own_names),
                       [&](const char* own) { return compared == own; });
  };
  if (among(kInstallationFolders)) return "a folder of VBBS";
  if (names.taken.contains(compared)) return "the name of an earlier area";
  if (database && names.message_databases.contains(compared))
    return "the name of a message database";
  if (among(kLaterFiles)) return "a file of the installation";
  // Whatever lies in the installation directory as a file is the distribution's or an earlier
  // step's. A folder there is an earlier conversion's area only when that conversion's lists
  // name it so; any other is the sysop's (or WWIV's own, where WWIV lies inside).
  const std::string path = InFolder(paths.VbbsDir, name);
  const std::optional<std::filesystem::path> host = s.dos.Find(path);
  if (!host) return std::nullopt;
  if (!s.dos.IsDirectory(path)) return "a file in " + paths.VbbsDir;
  if (MeetsWwivTree(s, paths.WwivDir, *host)) return "a folder of the WWIV installation";
  if (!names.earlier_folders.contains(compared)) return "a folder in " + paths.VbbsDir;
  return std::nullopt;
}

}  // namespace

namespace {

// The first few names, then how many more: "A.ZIP, B.ZIP and 3 more".
std::string FewNamed(const std::vector<std::string>& names) {
  constexpr std::size_t kNamed = 5;
  std::string named;
  for (std::size_t i = 0; i < names.size() && i < kNamed; ++i) named += (i ? ", " : "") + names[i];
  if (names.size() > kNamed) named += " and " + std::to_string(names.size() - kNamed) + " more";
  return named;
}

}  // namespace

void RememberEarlierAreaFolder(AreaNames& names, std::string_view field) {
  const std::size_t end = field.find_last_not_of(std::string_view(" \0", 2));
  if (end == std::string_view::npos) return;
  names.earlier_folders.insert(dos::ComparedName(field.substr(0, end + 1)));
}

void NoteFilesNoLongerListed(Session& s, const std::string& folder, const std::string& list,
                             const std::unordered_set<std::string>& listed) {
  const std::string shown = s.dos.AbsoluteDosPath(folder);
  std::vector<std::string> stale;
  for (const std::string& name : s.dos.ListFiles(shown, "*.*")) {
    if (name.starts_with(".")) continue;  // a copy under way is under a name DOS cannot give
    if (!listed.contains(dos::ComparedName(name))) stale.push_back(name);
  }
  if (stale.empty()) return;
  const bool one = stale.size() == 1;
  s.Note(shown, 0,
         std::to_string(stale.size()) + (one ? " file" : " files") + " of an earlier conversion " +
             (one ? "is" : "are") + " not in " + list + " now and stay" + (one ? "s" : "") + ": " +
             FewNamed(stale));
}

namespace {

// One note naming `stale` (a few, then how many more): "2 vote files of an earlier conversion
// `left` stay: VOTE3.DAT, VOTE4.DAT".
void NoteStale(Session& s, const std::string& folder, const std::vector<std::string>& stale,
               const std::string& noun, const std::string& left) {
  if (stale.empty()) return;
  const bool one = stale.size() == 1;
  s.Note(folder, 0,
         std::to_string(stale.size()) + " " + noun + (one ? "" : "s") +
             " of an earlier conversion " + left + (one ? " stays: " : " stay: ") +
             FewNamed(stale));
}

}  // namespace

void NoteEarlierListsBeyond(Session& s, const std::string& folder, const std::string& prefix,
                            std::int64_t first_unused, const std::string& what) {
  const std::string shown = s.dos.AbsoluteDosPath(folder);
  std::vector<std::string> stale;
  for (const std::string& name : s.dos.ListFiles(shown, prefix + "*.DAT")) {
    const std::string upper = dos::ComparedName(name);
    const std::string digits = upper.substr(prefix.size(), upper.size() - prefix.size() - 4);
    const std::optional<std::int64_t> number = DecimalNumber(digits);
    if (!number || digits.size() > 9) continue;
    if (*number >= first_unused) stale.push_back(name);
  }
  NoteStale(s, shown, stale, what, "that nothing of this one names");
}

void NoteEarlierDatabasesLeft(Session& s, const AreaNames& names,
                              const std::string& database_folder) {
  const std::string shown = s.dos.AbsoluteDosPath(database_folder);
  std::vector<std::string> stale;
  for (const std::string& name : names.earlier_databases) {
    if (names.message_databases.contains(name) || names.taken.contains(name)) continue;
    for (const char* ext : {".DAT", ".BIN"}) {
      if (s.dos.Find(InFolder(shown, name + ext))) stale.push_back(name + ext);
    }
  }
  NoteStale(s, shown, stale, "database file", "that DATABASE.CFG no longer names");
}

std::string FreeAreaName(Session& s, const BoardPaths& paths, AreaNames& names,
                         const std::string& file, std::int64_t record, std::string_view what,
                         std::string_view raw, bool database) {
  // "DATA." is the folder DATA to DOS, and is made as that.
  const std::string_view name = dos::DosName(raw);
  std::string chosen(name);
  if (const std::optional<std::string> why = InUse(s, paths, names, chosen, database)) {
    for (int n = 1;; ++n) {
      const std::string number = std::to_string(n);
      const std::size_t keep = number.size() < 8 ? 8 - number.size() : 0;
      chosen = std::string(name.substr(0, std::min(keep, name.size()))) + number;
      if (!InUse(s, paths, names, chosen, database)) break;
    }
    s.Note(file, record,
           std::string(what) + ": its name " + std::string(raw) + " is already " + *why +
               "; it is converted as " + chosen);
  }
  names.taken.insert(dos::ComparedName(chosen));
  return chosen;
}

}  // namespace pelorin
