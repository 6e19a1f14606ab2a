// Target installation: archives, the directory tree, the final set-up.
#pragma once

#include <optional>
#include <string>

#include "run/board.h"
#include "run/session.h"

namespace pelorin {

void ExpandArchives(Session& s, const Board& board);
void BuildDirectoryTree(Session& s, const Board& board);
void FinalSetUp(Session& s, const Board& board);

}  // namespace pelorin
