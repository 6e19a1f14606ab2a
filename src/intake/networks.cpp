// The network a board of WWIV 4.21a or later is converted for: such a board lists its networks in
// NETWORKS.DAT, each with the node number the board has there and the folder of its files.
#include <string>

#include "common/error.h"
#include "common/network.h"
#include "dos/machine.h"
#include "formats/wwiv/config_dat.h"
#include "intake/intake.h"
#include "run/paths.h"
#include "run/record_file.h"

namespace pelorin {
namespace {

// WWIV's NETWORKS.DAT in the data directory (4.21a and later): one record per network the board
// is in, each with its own node number and folder.
namespace NetworksDat {

inline constexpr int kSize = 100;
inline constexpr Field Type{0, 1, Enc::kByte};
inline constexpr Field Name{1, 16, Enc::kText};
inline constexpr Field Folder{17, 69, Enc::kText};  // absolute, relative to WWIV, or empty
inline constexpr Field Node{86, 2, Enc::kUInt16};

inline constexpr Field kFields[] = {Type, Name, Folder, Node};
static_assert(FieldsFit(kFields, kSize), "a field of NetworksDat lies outside its record");
static_assert(FieldsApart(kFields), "two fields of NetworksDat share bytes");
}  // namespace NetworksDat

struct Choice {
  int index = -1;
  Bytes record;
};

// The first network named as the answer names it; a file of one network gives that one.
Choice FindNetwork(Session& s, dos::File& file, const Bytes& wanted, const std::string& data_dir) {
  Choice choice;
  std::int64_t count = 0;
  Bytes only;
  RecordFile records(s, file, NetworksDat::kSize);
  while (const std::optional<std::string_view> read = records.Next()) {
    const Bytes rec(*read);
    if (!wanted.empty() && UpperCase(GetText(rec, NetworksDat::Name)) == wanted) {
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

// The folder of the network's files: relative to the WWIV directory, or the data directory when
// none is given. A folder that is not there keeps its name, so its files read as missing.
std::string NetworkFolder(Session& s, const BoardPaths& paths, const Bytes& stored,
                          const std::string& networks_path, std::int64_t record) {
  std::string folder = StripTrailingBackslash(stored);
  if (folder.empty()) return paths.DataDir;
  std::string resolved;
  ChangeTo(s, paths.WwivDir);
  if (const Result<void, DosError> entered = TryChangeTo(s, folder); entered) {
    resolved = CurrentDirectory(s);
    s.dos.ProtectTree(resolved, "the WWIV network folder");
  } else {
    bool absolute = folder.size() >= 2 && folder[1] == ':';
    resolved = absolute ? folder : InFolder(paths.WwivDir, folder);
    s.Warn(networks_path, record,
           "the network folder \"" + folder + "\" cannot be entered (" + entered.error().reason() +
               "); its BBSDATA.NET and NN files are taken as missing");
  }
  ChangeTo(s, paths.VbbsDir);
  return resolved;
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
  board.NetworkName = GetText(choice.record, NetworksDat::Name);
  board.NodeNumber = static_cast<int>(GetInt(choice.record, NetworksDat::Node));
  board.NetworkDir = NetworkFolder(s, board, GetText(choice.record, NetworksDat::Folder),
                                   file.dos_path(), choice.index + 1);
}

void ChooseNetworkUnasked(Session& s, Board& board, Network given) {
  board.network = given != Network::kNone ? given
                  : board.NodeNumber > 0  ? Network::kWwivnet
                                          : Network::kNone;
  ChooseNetwork(s, board);
}

}  // namespace pelorin
