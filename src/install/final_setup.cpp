#include "common/console.h"
#include "common/error.h"
#include "common/network.h"
#include "dos/machine.h"
#include "install/install.h"
#include "run/paths.h"

namespace pelorin {
namespace {

// WWIV screen and the name it gets in VBBS's text folder, in the order copied: login.ans is
// copied twice so that WWIV's ANSI screen wins over the plain one when there is one.
constexpr std::pair<const char*, const char*> kScreens[] = {
    {"welcome.msg", "login.asc"},   {"welcome.msg", "login.ans"}, {"welcome.ans", "login.ans"},
    {"newuser.msg", "newuser.txt"}, {"logoff.msg", "logoff.txt"},
};

// The three network batch files: name suffix and the connector's argument.
constexpr std::pair<const char*, const char*> kNetworkBatchTable[] = {
    {"up", "B"},
    {"call", "D%1"},
    {"net", "A"},
};

// The g-files folder is entered, as DOS's copy takes the screens by name from the current folder;
// a relative one lies in the WWIV folder, and one that cannot be entered is warned about as such.
void CopyScreens(Session& s, const BoardPaths& paths) {
  if (const Result<void, DosError> entered = TryEnterWwivFolder(s, paths, paths.GfilesDir);
      !entered) {
    s.Warn(entered.error().path(), "cannot be entered as the WWIV g-files directory (" +
                                       entered.error().reason() +
                                       "); no log-on, new-user or log-off screen is copied");
    return;
  }
  for (const auto& [from, to] : kScreens) {
    s.dos.Copy(from, InFolder(InFolder(paths.VbbsDir, "text"), to));
  }
}

void DeleteInstaller(Session& s, const std::string& vbbs_dir) {
  const std::string installer = InFolder(vbbs_dir, "install.exe");
  if (FileExists(s, installer)) s.dos.DeleteFile(installer);
}

void WriteLines(Session& s, std::string_view name, const std::vector<Bytes>& lines) {
  dos::File file = s.dos.OpenOutput(name);
  for (const Bytes& line : lines) file.Write(line + "\r\n");
  file.Close();
}

void WriteNetworkBatchFiles(Session& s, Network network, const BoardPaths& paths) {
  if (network == Network::kNone) return;
  const NetworkFacts& facts = *FactsOf(network);
  const std::string& vbbs = paths.VbbsDir;
  const std::string& wwiv = paths.WwivDir;
  const bool other_drive = DriveOf(vbbs) != DriveOf(wwiv);
  for (const auto& [suffix, argument] : kNetworkBatchTable) {
    std::vector<Bytes> lines{"echo off"};
    if (other_drive) lines.push_back(DriveOf(wwiv));
    lines.push_back("cd " + DriveRoot(wwiv));
    lines.push_back(InFolder(vbbs, "vww4") + " " + argument + " " + DriveRoot(vbbs) +
                    std::string(facts.connector_switch));
    if (other_drive) lines.push_back(DriveOf(vbbs));
    lines.push_back("cd " + DriveRoot(vbbs));
    lines.push_back("vnet 1 /update");
    WriteLines(s, InFolder(paths.VbbsDir, std::string(facts.batch_prefix) + suffix + ".bat"),
               lines);
  }
}

// The board's name, phone and network address, centred.
std::vector<Bytes> TaglineLines(const BoardIdentity& board) {
  std::vector<Bytes> lines{CentreText(board.BoardName), CentreText(board.BoardPhone)};
  if (board.NodeNumber > 0) {
    const Bytes node = "@" + NumberText(board.NodeNumber);
    if (board.network != Network::kNone) {
      lines.push_back(CentreText(node + " in " + std::string(NetworkName(board.network))));
    }
  }
  return lines;
}

// A TEXT folder the tree could not make ends the run here as a path not found.
void WriteTagline(Session& s, const Board& board) {
  WriteLines(s, InFolder(InFolder(board.VbbsDir, "TEXT"), "TAGLINE.1"), TaglineLines(board));
}

}  // namespace

void FinalSetUp(Session& s, const Board& board) {
  const BoardPaths& paths = board;
  CopyScreens(s, paths);
  DeleteInstaller(s, paths.VbbsDir);
  WriteNetworkBatchFiles(s, board.network, paths);
  s.dos.Copy(InFolder(paths.VbbsDir, "DSZ.COM"), InFolder(paths.VbbsDir, "UPLOADS"));
  WriteTagline(s, board);
  s.con.LineEnd();
  s.con.LineEnd();
  s.con.PrintLine("Now type BBS 1 to start the VBBS software");
}

}  // namespace pelorin
