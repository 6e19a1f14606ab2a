// The network a board of WWIV 4.21a or later is converted for: such a board lists its networks in
// NETWORKS.DAT, each with the node number the board has there and the folder of its files.
#include <string>

#include "common/error.h"
#include "common/network.h"
#include "dos/machine.h"
#include "formats/wwiv/networks_dat.h"
#include "intake/intake.h"
#include "run/paths.h"
#include "run/record_file.h"

namespace pelorin {
namespace {

struct Choice {
  int index = -1;
  Bytes record;
};

// The first network named as the answer names it; a file of one network gives that one.
Choice FindNetwork(Session& s, dos::File& file, const Bytes& wanted, const std::string& data_dir) {
  Choice choice;
  std::int64_t count = 0;
  Bytes only;
  RecordFile records(s, file, network_record::kSize);
  while (const std::optional<std::string_view> read = records.Next()) {
    const Bytes rec(*read);
    if (!wanted.empty() && UpperCase(GetText(rec, network_record::kName)) == wanted) {
      return {static_cast<int>(count), rec};
    }
    if (count == 0) only = rec;
    ++count;
  }
  if (count == 1) return {0, only};
  const Bytes found =
      count == 0 ? Bytes("lists no network")
                 : "lists " + NumberText(count) + " networks, none of them named " + wanted;
  s.Warn(file.dos_path(),
         found + "; config.dat's node number and the network files of " + data_dir + " are used");
  return choice;
}

// The folder of the network's files, as DOS takes the stored one with the WWIV directory current
// (a rooted one on WWIV's drive, a drive-relative one in its drive's current folder); the data
// directory when none is given. One that cannot be entered keeps the path it names, so its files
// read as missing.
std::string ResolveNetworkFolder(Session& s, const BoardPaths& paths, const Bytes& stored,
                                 const std::string& networks_path, std::int64_t record) {
  std::string folder = StripTrailingBackslash(stored);
  if (folder.empty()) return paths.DataDir;
  const std::string reached = FromFolder(paths.WwivDir, folder);
  Result<std::string, DosError> found = s.dos.FolderToEnter(reached);
  if (!found) {
    s.Warn(networks_path, record,
           "the network folder \"" + folder + "\" cannot be entered (" + found.error().reason() +
               "); its BBSDATA.NET and NN files are taken as missing");
    return s.dos.AbsoluteDosPath(reached);
  }
  s.dos.ProtectTree(*found, "the WWIV network folder");
  return std::move(found).value();
}

}  // namespace

void ChooseNetwork(Session& s, Board& board) {
  board.NetworkIndex = -1;
  board.NetworkDir = board.DataDir;
  board.NetworkName = NetworkName(board.network);
  // A board in no network has no network to choose.
  if (board.NetworkName.empty()) return;

  const std::string path = InFolder(board.DataDir, "NETWORKS.DAT");
  if (!s.dos.CanOpenForReading(path)) return;
  dos::File file = s.dos.OpenReadOnly(path);
  Choice choice = FindNetwork(s, file, UpperCase(board.NetworkName), board.DataDir);
  file.Close();
  if (choice.index < 0) return;

  board.NetworkIndex = choice.index;
  board.NetworkName = GetText(choice.record, network_record::kName);
  board.NodeNumber = static_cast<int>(GetInt(choice.record, network_record::kSysNum));
  board.NetworkDir = ResolveNetworkFolder(s, board, GetText(choice.record, network_record::kDir),
                                          file.dos_path(), choice.index + 1);
}

void NoteNetworkUnused(Session& s, const Board& board, Network given) {
  if (board.NodeNumber > 0 || given == Network::kNone) return;
  s.Note(InFolder(board.WwivDir, "CONFIG.DAT"), 0,
         "gives no node number, so the board is in no WWIV network: --network is not used");
}

void ChooseNetworkUnasked(Session& s, Board& board, Network given) {
  // As the conversion takes it: a board with no node number is in no network, whatever is given.
  board.network = board.NodeNumber <= 0     ? Network::kNone
                  : given != Network::kNone ? given
                                            : Network::kWwivnet;
  NoteNetworkUnused(s, board, given);
  ChooseNetwork(s, board);
}

}  // namespace pelorin
