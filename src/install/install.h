// Target installation: archives, the directory tree, the final set-up.
#pragma once

#include "run/session.h"

namespace pelorin {

void ExpandArchives(Session& s);
void BuildDirectoryTree(Session& s);
void FinalSetUp(Session& s);

}  // namespace pelorin
