#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "common/error.h"
#include "formats/vbbs/syspaths_cfg.h"
#include "install/install.h"
#include "run/area_names.h"
#include "run/paths.h"

namespace pelorin {
namespace {

// Distribution files moved out of the installation directory: pattern and target folder.
constexpr std::pair<const char*, const char*> kMoves[] = {
    {"*.v", "scripts"}, {"*.lit", "scripts"}, {"*.cod", "scripts"},  {"*.txt", "text"},
    {"*.asc", "text"},  {"*.ans", "text"},    {"*.doc", "document"}, {"530_read.*", "document"},
};

// The fields after the installation directory itself: the folder each names.
constexpr std::pair<Field, const char*> kSysPathFolders[] = {
    {SysPathsCfg::Scripts, "SCRIPTS"},   {SysPathsCfg::Data, "DATA"},
    {SysPathsCfg::Network, "NETWORK"},   {SysPathsCfg::Text, "TEXT"},
    {SysPathsCfg::Control, "CONTROL"},   {SysPathsCfg::Temp, "TEMP"},
    {SysPathsCfg::Database, "DATABASE"},
};

void WriteSysPaths(Session& s, const std::string& v) {
  RecordBuilder r(SysPathsCfg::kSize, ' ');
  r.Text(SysPathsCfg::Home, DriveRoot(v));
  for (const auto& [field, folder] : kSysPathFolders) r.Text(field, v + "\\" + folder);
  dos::File file = s.dos.OpenReplacement("syspaths.cfg", true);
  file.Write(r.bytes());
  file.Close();
}

// A subdirectory that exists already (or cannot be made) is passed over.
void MakeSubdirectories(Session& s) {
  for (const char* name : kInstallationFolders) {
    try {
      s.dos.MakeDirectory(name);
    } catch (const DosError& e) {
      if (e.number() != dos_error::kBadArgument) throw;
      // Passed over, as DOS passes over an existing folder; a file of the name is trouble later.
      if (!s.dos.IsDirectory(name)) {
        s.Warn(s.dos.AbsoluteDosPath(name),
               "cannot be made as a folder (" + e.reason() +
                   "); the conversion stops where it first works in that folder");
      }
    }
  }
}

std::string NetworkSuffix(Network network) {
  if (network == Network::kWwivnet) return " in WWIVnet";
  if (network == Network::kWwivlink) return " in WWIVlink";
  return "";
}

void ShowIdentity(Console& con, const BoardIdentity& board) {
  ShowBanner(con);
  con.PrintLine("Board Name:  " + board.BoardName);
  con.PrintLine("Board Phone: " + board.BoardPhone);
  con.PrintLine("Node Number: @" + NumberText(board.NodeNumber) + NetworkSuffix(board.network));
  con.PrintLine("SysOp Name:  " + board.SysopName);
  con.PrintLine("Welcome " + board.SysopName + "!");
}

}  // namespace

// Whether `name` is a DOS 8.3 name: up to 8 characters, then a dot and up to 3, no blank.
bool IsShortName(std::string_view name) {
  const std::size_t dot = name.find('.');
  const std::string_view base = name.substr(0, dot);
  const std::string_view ext = dot == std::string_view::npos ? "" : name.substr(dot + 1);
  return !base.empty() && base.size() <= 8 && ext.size() <= 3 &&
         ext.find('.') == std::string_view::npos && name.find(' ') == std::string_view::npos &&
         (dot == std::string_view::npos || !ext.empty());
}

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

void RefuseUnfitInstallation(Session& s) {
  const std::optional<std::string> why = UnfitInstallation(s.g.VbbsDir);
  if (!why) return;
  s.con.PrintLine("*** VBBS cannot run in this folder - Aborting ***");
  throw RunStopped{3, *why + "; nothing was written"};
}

std::optional<std::string> SysPathsCut(const std::string& vbbs_dir) {
  std::vector<std::string> cut;
  std::size_t longest = static_cast<std::size_t>(SysPathsCfg::Home.width);
  if (DriveRoot(vbbs_dir).size() > longest) cut.push_back("the installation folder itself");
  std::string example;
  for (const auto& [field, folder] : kSysPathFolders) {
    const auto width = static_cast<std::size_t>(field.width);
    const std::string path = vbbs_dir + "\\" + folder;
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

void BuildDirectoryTree(Session& s, const Board& board) {
  ChangeTo(s, board.VbbsDir);
  s.progress.Note(Stage::kDirectoryTree, "Setting up directory and file structures");
  WriteSysPaths(s, board.VbbsDir);
  MakeSubdirectories(s);
  s.dos.RunDosProgram("vcom", {"start"});
  ShowIdentity(s.con, board);
  // A file is deleted only once its copy is whole; one that could not be copied stays.
  for (const auto& [pattern, folder] : kMoves) {
    for (const dos::CopyFailure& failure : s.dos.Move(pattern, folder).failed) {
      s.Warn(s.dos.AbsoluteDosPath(failure.name), "cannot be moved into " +
                                                      s.dos.AbsoluteDosPath(folder) + " (" +
                                                      failure.reason + "); it stays where it is");
    }
  }
}

}  // namespace pelorin
