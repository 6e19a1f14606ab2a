#include "common/error.h"
#include "install/install.h"
#include "install/syspaths.h"
#include "run/paths.h"

namespace pelorin {
namespace {

constexpr const char* kSubdirectories[] = {"CONTROL", "DATA", "DATABASE", "DOCUMENT",
                                           "EMAIL",   "LOGS", "NETWORK",  "SCRIPTS",
                                           "TEMP",    "TEXT", "UPLOADS"};

// Distribution files moved out of the installation directory: pattern and target folder.
constexpr std::pair<const char*, const char*> kMoves[] = {
    {"*.v", "scripts"}, {"*.lit", "scripts"}, {"*.cod", "scripts"},  {"*.txt", "text"},
    {"*.asc", "text"},  {"*.ans", "text"},    {"*.doc", "document"}, {"530_read.*", "document"},
};

void WriteSysPaths(Session& s) {
  namespace f = SysPathsCfg;
  const std::string& v = s.g.VbbsDir;
  RecordBuilder r(f::kSize, ' ');
  r.Text(f::Home, DriveRoot(v))
      .Text(f::Scripts, v + "\\SCRIPTS")
      .Text(f::Data, v + "\\DATA")
      .Text(f::Network, v + "\\NETWORK")
      .Text(f::Text, v + "\\TEXT")
      .Text(f::Control, v + "\\CONTROL")
      .Text(f::Temp, v + "\\TEMP")
      .Text(f::Database, v + "\\DATABASE");
  dos::File file = s.dos.OpenBinary("syspaths.cfg");
  file.Write(r.bytes());
  file.Close();
}

// A subdirectory that exists already (or cannot be made) is passed over.
void MakeSubdirectories(Session& s) {
  for (const char* name : kSubdirectories) {
    s.g.ErrorContext = "Making Subdirectories";
    try {
      s.dos.MakeDirectory(name);
    } catch (const DosError& e) {
      if (e.number() != dos_error::kBadArgument) throw;
    }
    s.g.ErrorContext.clear();
  }
}

std::string NetworkSuffix(const std::string& kind) {
  if (kind == "N") return " in WWIVnet";
  if (kind == "L") return " in WWIVlink";
  return "";
}

void ShowIdentity(Session& s) {
  ShowBanner(s.con);
  s.con.PrintLine("Board Name:  " + s.g.BoardName);
  s.con.PrintLine("Board Phone: " + s.g.BoardPhone);
  s.con.PrintLine("Node Number: @" + NumberText(s.g.NodeNumber) + NetworkSuffix(s.g.NetworkKind));
  s.con.PrintLine("SysOp Name:  " + s.g.SysopName);
  s.con.PrintLine("Welcome " + s.g.SysopName + "!");
}

}  // namespace

void BuildDirectoryTree(Session& s) {
  ChangeTo(s, s.g.VbbsDir);
  s.con.PrintAt(16, 1, "Setting up directory and file structures");
  WriteSysPaths(s);
  MakeSubdirectories(s);
  s.dos.RunDosProgram("vcom", {"start"});
  ShowIdentity(s);
  for (const auto& [pattern, folder] : kMoves) {
    s.dos.Copy(pattern, folder);
    s.dos.Delete(pattern);
  }
}

}  // namespace pelorin
