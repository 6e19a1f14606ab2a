#include "run/area_names.h"

#include <algorithm>
#include <optional>

namespace pelorin {
namespace {

// Files the last steps write into the installation directory; a folder of that name would stop
// them.
constexpr const char* kLaterFiles[] = {"TEXTSECT.CFG", "WWIVUP.BAT", "WWIVCALL.BAT",
                                       "WWIVNET.BAT",  "LINKUP.BAT", "LINKCALL.BAT",
                                       "LINKNET.BAT"};

// Why the installation already uses `name`, or nothing when it is free.
std::optional<std::string> InUse(Session& s, const std::string& name, bool database) {
  const std::string upper = UpperCase(name);
  auto among = [&](const auto& names) {
    return std::any_of(std::begin(names), std::end(names),
                       [&](const char* own) { return upper == own; });
  };
  if (among(kInstallationFolders)) return "a folder of VBBS";
  if (s.area_names.contains(upper)) return "the name of an earlier area";
  if (database && s.message_databases.contains(upper)) return "the name of a message database";
  if (among(kLaterFiles)) return "a file of the installation";
  // Whatever lies in the installation directory as a file is the distribution's or an earlier
  // step's; a folder there is an area's of an earlier run, and is taken as it is.
  const std::string path = s.g.VbbsDir + "\\" + name;
  if (s.dos.Find(path) && !s.dos.IsDirectory(path)) return "a file in " + s.g.VbbsDir;
  return std::nullopt;
}

}  // namespace

std::string FreeAreaName(Session& s, const std::string& file, std::int64_t record,
                         std::string_view what, std::string_view name, bool database) {
  std::string chosen(name);
  if (const std::optional<std::string> why = InUse(s, chosen, database)) {
    for (int n = 1;; ++n) {
      const std::string number = std::to_string(n);
      const std::size_t keep = number.size() < 8 ? 8 - number.size() : 0;
      chosen = std::string(name.substr(0, std::min(keep, name.size()))) + number;
      if (!InUse(s, chosen, database)) break;
    }
    s.Note(file, record,
           std::string(what) + ": its name " + std::string(name) + " is already " + *why +
               "; it is converted as " + chosen);
  }
  s.area_names.insert(UpperCase(chosen));
  return chosen;
}

}  // namespace pelorin
