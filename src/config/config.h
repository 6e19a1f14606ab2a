// The VBBS configuration files.
#pragma once

#include <string_view>

#include "run/board.h"
#include "run/handover.h"
#include "run/session.h"

namespace pelorin {

// `hub_phone`: the hub's dial-up number (--hub-phone), NNN-NNN-NNNN, as main.cfg and nethost.cfg
// hold it.
void WriteMainCfg(Session& s, const Board& board, std::string_view hub_phone);
void WriteChannelsCfg(Session& s, const Board& board);
void WriteSecureCfg(Session& s, const Board& board);
// nethost.cfg; returns the network host the board calls, for the control panel.
HostNode WriteNetworkHostFiles(Session& s, const Board& board, std::string_view hub_phone);
void WriteControlPanel(Session& s, const Board& board, HostNode host);
void WriteDoors(Session& s, const Board& board);

// The hub's dial-up number as main.cfg and nethost.cfg hold it: NNN-NNN-NNNN.
bool IsHubPhone(std::string_view text);

}  // namespace pelorin
