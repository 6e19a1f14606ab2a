// WWIV system intake: prerequisites and the WWIV directory, config.dat, sysop check.
#pragma once

#include "run/session.h"

namespace pelorin {

void PrerequisiteChecks(Session& s);
void ReadWwivConfig(Session& s);
void VerifySysop(Session& s);

}  // namespace pelorin
