#include "formats/vbbs/ctrlpanl_cfg.h"

#include "common/network.h"
#include "common/record.h"
#include "config/config.h"
#include "run/paths.h"

namespace pelorin {
namespace {

// The control panel's entries: three fixed ones, and the call to the network host when there is
// one.
Bytes ControlPanelRecord(Network network, int host_node) {
  namespace f = CtrlPanlCfg;
  RecordBuilder r(f::kSize, ' ');
  r.Text(f::Label(1), "Terminal Program").Text(f::Command(1), "TERMINAL.BAT");
  r.Text(f::Label(2), "List BBS Log").Text(f::Command(2), "TYPE BBS.LOG");
  r.Text(f::Label(3), "List Network Log").Text(f::Command(3), "TYPE NETWORK.LOG");
  if (host_node > 0) {
    const Bytes host = NumberText(host_node);
    // A host without a network answer is called the WWIVlink way.
    const NetworkFacts& facts =
        *FactsOf(network == Network::kWwivnet ? Network::kWwivnet : Network::kWwivlink);
    r.Text(f::Label(4), std::string(facts.name) + " @" + host)
        .Text(f::Command(4), UpperCase(facts.batch_prefix) + "CALL.BAT " + host);
  }
  // Entries 5 to 10 stay blank.
  return r.bytes();
}

}  // namespace

void WriteControlPanel(Session& s, const Board& board, HostNode host) {
  dos::File file = s.dos.OpenReplacement(InFolder(board.VbbsDir, "ctrlpanl.cfg"), true);
  file.Write(ControlPanelRecord(board.network, host.node));
  file.Close();
}

}  // namespace pelorin
