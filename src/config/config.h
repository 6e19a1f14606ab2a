// The VBBS configuration files.
#pragma once

#include <string_view>

#include "run/session.h"

namespace pelorin {

void WriteMainCfg(Session& s);
void WriteChannelsCfg(Session& s);
void WriteSecureCfg(Session& s);
void WriteNetworkHostFiles(Session& s);
void WriteControlPanel(Session& s);
void WriteDoors(Session& s);

// The hub's dial-up number as main.cfg and nethost.cfg hold it: NNN-NNN-NNNN.
bool IsHubPhone(std::string_view text);

}  // namespace pelorin
