// The VBBS configuration files.
#pragma once

#include "common/session.h"

namespace pelorin {

void WriteMainCfg(Session& s);
void WriteChannelsCfg(Session& s);
void WriteSecureCfg(Session& s);
void WriteNetworkHostFiles(Session& s);
void WriteControlPanel(Session& s);
void WriteDoors(Session& s);

}  // namespace pelorin
