// The board being converted, as the intake found it: where its two installations are, who it is,
// its network and the configuration bytes the steps read. Fixed once the intake is done; every
// step after it is handed it as a const reference.
#pragma once

#include <string>

#include "common/codec.h"
#include "common/network.h"

namespace pelorin {

// A folder of WWIV's that config.dat names and a step enters (the messages, the g-files), as the
// intake resolved it.
struct WwivFolder {
  std::string path;  // absolute DOS path; empty when the intake could not enter the folder
  // As config.dat stores it (absolute, relative to WwivDir, or drive-relative as "E:GFILES"),
  // without a trailing backslash: entered from WwivDir again by the step that reads a folder the
  // intake could not enter, so that the step fails there as DOS does.
  std::string stored;
};

// Where the two installations are. DOS paths.
struct BoardPaths {
  std::string VbbsDir;  // absolute DOS path, no trailing backslash ("C:" at a root)
  std::string WwivDir;
  WwivFolder MsgsDir;
  WwivFolder GfilesDir;
  std::string DataDir;  // absolute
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
