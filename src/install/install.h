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

// Why VBBS could not run in the installation folder `vbbs_dir` as it is (a part of its path that
// is no DOS 8.3 name, a path too long for syspaths.cfg); nothing when it can.
std::optional<std::string> UnfitInstallation(const std::string& vbbs_dir);
// Before anything is written: stops the run (exit status 3) when UnfitInstallation says why.
void RefuseUnfitInstallation(Session& s);

}  // namespace pelorin
