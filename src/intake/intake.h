// WWIV system intake: prerequisites and the WWIV directory, config.dat, sysop check.
#pragma once

#include "run/session.h"

namespace pelorin {

void PrerequisiteChecks(Session& s);
// Asks on `con` until the answer names a folder that holds config.dat (the empty answer: the
// current drive's root), saying why each answer before was refused; returns it without its
// trailing backslash.
std::string AskWwivDirectory(Session& s, Console& con);
void ReadWwivConfig(Session& s);
void VerifySysop(Session& s);
// Picks the record of NETWORKS.DAT that the network answer names (run once the network is known):
// the board's node number and the folder of its network files come from it.
void ChooseNetwork(Session& s);

}  // namespace pelorin
