// The board being converted, as the intake found it: where its two installations are, who it is,
// its network and the configuration bytes the steps read. Fixed once the intake is done; every
// step after it is handed it as a const reference.
#pragma once

#include <string>

#include "common/codec.h"
#include "common/network.h"

namespace pelorin {

// Where the two installations are. DOS paths.
struct BoardPaths {
  std::string VbbsDir;  // absolute DOS path, no trailing backslash ("C:" at a root)
  std::string WwivDir;
  std::string MsgsDir;    // as stored (absolute, or relative to WwivDir)
  std::string GfilesDir;  // as stored
  std::string DataDir;    // absolute
};

// Who the board is, from config.dat and the sysop's answers.
struct BoardIdentity {
  Bytes BoardName;
  Bytes BoardPhone;
  Bytes SysopName;
  Bytes SystemPassword;
  Bytes NewUserPassword;
  int NodeNumber = 0;                // unsigned 16-bit, as WWIV stores it
  Network network = Network::kNone;  // none also when the board has no node number
};

// The network of NETWORKS.DAT (WWIV 4.21a and later) the board is converted for, when one is
// chosen: its place in the file (from 0, else -1), the name SUBS.XTR knows it by (else "WWIVnet"
// or "WWIVlink" by the answer) and the folder of its BBSDATA.NET and NN files (else DataDir).
struct NetworkChoice {
  int NetworkIndex = -1;
  Bytes NetworkName;
  std::string NetworkDir;
};

// The groups let a routine take only the part it reads.
struct Board : BoardPaths, BoardIdentity, NetworkChoice {
  // The first 5660 bytes of config.dat, for main.cfg, channels.cfg, secure.cfg and the users.
  Bytes WwivConfig;
};

}  // namespace pelorin
