#include "run/installation_path.h"

#include <algorithm>
#include <vector>

#include "formats/vbbs/syspaths_cfg.h"
#include "run/paths.h"

namespace pelorin {

namespace {

// Whether `name` is a DOS 8.3 name: up to 8 characters, then a dot and up to 3, no blank.
bool IsShortName(std::string_view name) {
  const std::size_t dot = name.find('.');
  const std::string_view base = name.substr(0, dot);
  const std::string_view ext = dot == std::string_view::npos ? "" : name.substr(dot + 1);
  return !base.empty() && base.size() <= 8 && ext.size() <= 3 &&
         ext.find('.') == std::string_view::npos && name.find(' ') == std::string_view::npos &&
         (dot == std::string_view::npos || !ext.empty());
}

}  // namespace

std::optional<std::string> UnfitInstallation(const std::string& vbbs_dir) {
  // "C:\BOARDS\NEW" -> BOARDS, NEW
  std::string_view rest =
      std::string_view(vbbs_dir).substr(std::min<std::size_t>(3, vbbs_dir.size()));
  while (!rest.empty()) {
    const std::size_t end = rest.find('\\');
    const std::string_view part = rest.substr(0, end);
    if (!IsShortName(part)) {
      return "the installation folder " + vbbs_dir + " has " + std::string(part) +
             " in its path, which is no DOS name (at most 8 characters, a dot and 3 more, no "
             "blank): DOS and VBBS cannot use the path; rename it (or install in another "
             "folder)";
    }
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
  }
  return SysPathsCut(vbbs_dir);
}

std::optional<std::string> SysPathsCut(const std::string& vbbs_dir) {
  std::vector<std::string> cut;
  std::size_t longest = static_cast<std::size_t>(SysPathsCfg::Home.width);
  if (DriveRoot(vbbs_dir).size() > longest) cut.push_back("the installation folder itself");
  std::string example;
  for (const auto& [field, folder] : SysPathsCfg::kFolders) {
    const auto width = static_cast<std::size_t>(field.width);
    const std::string path = InFolder(vbbs_dir, folder);
    longest = std::min(longest, width - 1 - std::string_view(folder).size());
    if (path.size() <= width) continue;
    cut.push_back(folder);
    if (example.empty()) example = path.substr(0, width);
  }
  if (cut.empty()) return std::nullopt;
  std::string fields;
  for (std::size_t i = 0; i < cut.size(); ++i) {
    fields += (i == 0 ? "" : i + 1 == cut.size() ? " and " : ", ") + cut[i];
  }
  return "the installation folder " + vbbs_dir + " (" + std::to_string(vbbs_dir.size()) +
         " characters) is too long for its fields of " + std::to_string(SysPathsCfg::Home.width) +
         " characters: the paths of " + fields + " are cut" +
         (example.empty() ? "" : " (\"" + example + "\")") +
         ", so VBBS cannot find them; an installation folder of at most " +
         std::to_string(longest) + " characters fits every field";
}

}  // namespace pelorin
