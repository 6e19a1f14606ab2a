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

// What syspaths.cfg cuts of an installation folder this long, as a warning for the sysop: which
// fields, and the longest folder that fits them all. Nothing when every path fits.
std::optional<std::string> SysPathsCut(const std::string& vbbs_dir);

}  // namespace pelorin
