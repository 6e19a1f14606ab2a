#include "formats/vbbs/nethost_cfg.h"

#include "common/record.h"
#include "config/config.h"
#include "formats/vbbs/main_cfg.h"
#include "formats/wwiv/bbsdata_net.h"
#include "run/paths.h"

namespace pelorin {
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
// WWIV data directory. The fields with no source get the VBBS distribution's fixed starting
// values, whatever the network.
Bytes NetHostRecord(const BoardIdentity& board, const std::string& data_dir, int host,
                    std::string_view hub_phone) {
  const bool net = board.network == Network::kWwivnet;
  const bool link = board.network == Network::kWwivlink;
  namespace f = NetHostCfg;
  RecordBuilder r(f::kSize, ' ');
  r.Text(f::StartTime, "00:00")
      .Text(f::EndTime, "00:00")
      .Int(f::WordAfterTimes(1), 2)
      .Int(f::WordAfterTimes(2), 0)
      .Int(f::WordAfterTimes(3), 1)
      .Text(f::HubPhone, hub_phone)
      .Text(f::SpacesAfterHubPhone, "")
      .Int(f::NetNode, net ? board.NodeNumber : 0)
      .Int(f::NetHost, net ? host : 0)
      .Text(f::SpacesAfterNetHost, "")
      .Text(f::NetDataDir, net ? data_dir : "")
      .Text(f::SpacesAfterNetDataDir, "")
      .Raw(f::NulsAfterNetDataDir, "")
      .Int(f::StartValue, MainCfg::kStartValue)
      .Raw(f::NulsAfterStartValue, "")
      .Text(f::LetterBeforeLink, "D")
      .Int(f::LinkNode, link ? board.NodeNumber : 0)
      .Text(f::LinkDataDir, link ? data_dir : "");
  return r.bytes();
}

}  // namespace

HostNode WriteNetworkHostFiles(Session& s, const Board& board, std::string_view hub_phone) {
  const HostNode host{board.NodeNumber > 0 ? ReadHostNode(s, NetworkFolder(board, board.DataDir))
                                           : 0};
  const Bytes record = NetHostRecord(board, board.DataDir, host.node, hub_phone);

  dos::File file = s.dos.OpenReplacement(InFolder(board.VbbsDir, "nethost.cfg"), true);
  file.Write(record);
  file.Close();
  return host;
}

}  // namespace pelorin
