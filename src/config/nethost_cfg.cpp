#include "common/record.h"
#include "config/config.h"
#include "run/paths.h"

namespace pelorin {
namespace BbsDataNet {

// Only the first record of WWIV's node list is read: the host the board calls.
inline constexpr int kSize = 68;
inline constexpr Field HostNode{60, 2, Enc::kInt16};

inline constexpr Field kFields[] = {HostNode};
static_assert(FieldsFit(kFields, kSize), "a field of BbsDataNet lies outside its record");
static_assert(FieldsApart(kFields), "two fields of BbsDataNet share bytes");
}  // namespace BbsDataNet

namespace NetHostCfg {

inline constexpr int kSize = 194;
inline constexpr Field StartTime{0, 5, Enc::kText};
inline constexpr Field EndTime{5, 5, Enc::kText};
inline constexpr Field Word10{10, 2, Enc::kInt16};
inline constexpr Field Word12{12, 2, Enc::kInt16};
inline constexpr Field Word14{14, 2, Enc::kInt16};
inline constexpr Field HubPhone{16, 32, Enc::kText};
inline constexpr Field Blanks48{48, 12, Enc::kText};
// The WWIVnet connection.
inline constexpr Field NetNode{60, 2, Enc::kUInt16};  // as WWIV has it: up to 65535
inline constexpr Field NetHost{62, 2, Enc::kInt16};
inline constexpr Field Blanks64{64, 12, Enc::kText};
inline constexpr Field NetDataDir{76, 32, Enc::kText};
inline constexpr Field Blanks108{108, 12, Enc::kText};
inline constexpr Field Word120{120, 2, Enc::kInt16};
inline constexpr Field Byte122{122, 1, Enc::kByte};
inline constexpr Field Nuls123{123, 20, Enc::kBytes};
inline constexpr Field Word143{143, 2, Enc::kInt16};
inline constexpr Field Nuls145{145, 12, Enc::kBytes};
inline constexpr Field Word157{157, 2, Enc::kInt16};
inline constexpr Field Letter159{159, 1, Enc::kText};
// The WWIVlink connection.
inline constexpr Field LinkNode{160, 2, Enc::kUInt16};
inline constexpr Field LinkDataDir{162, 32, Enc::kText};

inline constexpr Field kFields[] = {
    StartTime, EndTime, Word10,   Word12,     Word14,    HubPhone, Blanks48,
    NetNode,   NetHost, Blanks64, NetDataDir, Blanks108, Word120,  Byte122,
    Nuls123,   Word143, Nuls145,  Word157,    Letter159, LinkNode, LinkDataDir};
static_assert(FieldsFit(kFields, kSize), "a field of NetHostCfg lies outside its record");
static_assert(FieldsApart(kFields), "two fields of NetHostCfg share bytes");
}  // namespace NetHostCfg

namespace {

// The host node from the first record of bbsdata.net in the network's folder; 0 when there is
// none to read.
int ReadHostNode(Session& s, const std::string& folder) {
  dos::File file = s.dos.OpenReadOnly(InFolder(folder, "bbsdata.net"));
  const Bytes first = file.Read(BbsDataNet::kSize);
  file.Close();
  const auto& host = BbsDataNet::HostNode;
  if (first.size() < static_cast<std::size_t>(host.offset) + static_cast<std::size_t>(host.width)) {
    s.Warn(file.dos_path(),
           "is missing or holds no complete first record; the network host node is 0");
    return 0;
  }
  return static_cast<int>(GetInt(first, host));
}

// The board's connection to its network: its node and host in the block of its network, with the
// WWIV data directory.
Bytes NetHostRecord(const BoardIdentity& board, const std::string& data_dir, int host,
                    std::string_view hub_phone) {
  const bool net = board.network == Network::kWwivnet;
  const bool link = board.network == Network::kWwivlink;
  namespace f = NetHostCfg;
  RecordBuilder r(f::kSize, ' ');
  r.Text(f::StartTime, "00:00")
      .Text(f::EndTime, "00:00")
      .Int(f::Word10, 2)
      .Int(f::Word12, 0)
      .Int(f::Word14, 1)
      .Text(f::HubPhone, hub_phone)
      .Text(f::Blanks48, "")
      .Int(f::NetNode, net ? board.NodeNumber : 0)
      .Int(f::NetHost, net ? host : 0)
      .Text(f::Blanks64, "")
      .Text(f::NetDataDir, net ? data_dir : "")
      .Text(f::Blanks108, "")
      .Int(f::Word120, 0)
      .Int(f::Byte122, 0)
      .Raw(f::Nuls123, "")
      .Int(f::Word143, 300)
      .Raw(f::Nuls145, "")
      .Int(f::Word157, 0)
      .Text(f::Letter159, "D")
      .Int(f::LinkNode, link ? board.NodeNumber : 0)
      .Text(f::LinkDataDir, link ? data_dir : "");
  return r.bytes();
}

}  // namespace

HostNode WriteNetworkHostFiles(Session& s, const Board& board) {
  const HostNode host{board.NodeNumber > 0 ? ReadHostNode(s, NetworkFolder(board, board.DataDir))
                                           : 0};
  const Bytes record = NetHostRecord(board, board.DataDir, host.node, s.settings.hub_phone);

  dos::File file = s.dos.OpenReplacement(InFolder(board.VbbsDir, "nethost.cfg"), true);
  file.Write(record);
  file.Close();
  return host;
}

}  // namespace pelorin
