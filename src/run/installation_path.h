// Whether VBBS can run in an installation folder: what DOS and syspaths.cfg demand of its path.
#pragma once

#include <optional>
#include <string>

namespace pelorin {

// What syspaths.cfg cuts of an installation folder this long, as a warning for the sysop: which
// fields, and the longest folder that fits them all. Nothing when every path fits.
std::optional<std::string> SysPathsCut(const std::string& vbbs_dir);

// Why VBBS could not run in the installation folder `vbbs_dir` as it is (a part of its path that
// is no DOS 8.3 name, a path too long for syspaths.cfg); nothing when it can.
std::optional<std::string> UnfitInstallation(const std::string& vbbs_dir);

}  // namespace pelorin
