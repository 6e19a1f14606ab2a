// Paths, drives and the file probe, in the DOS manner, on the platform layer.
#pragma once

#include <string>
#include <string_view>

#include "common/error.h"
#include "common/result.h"
#include "dos/names.h"
#include "run/board.h"
#include "run/session.h"

namespace pelorin {

std::string StripTrailingBackslash(std::string_view p);
// A drive alone ("C:") as its root ("C:\"); any other path as it stands.
std::string DriveRoot(std::string_view p);
// The path DOS takes `stored` for while `dir` (absolute) is current on its drive: a relative one
// lies in `dir`, a rooted one on `dir`'s drive, a drive-relative one on that drive in `dir`, one on
// another drive in that drive's current folder; a drive alone is its root; empty stays empty.
// Joined, not made absolute, so that a name DOS refuses ("A\\B") is still refused.
std::string FromFolder(std::string_view dir, std::string_view stored);
// The platform layer's, so that it can join and split its own paths too.
using dos::DriveOf;
using dos::HasDrive;
using dos::InFolder;
std::string CurrentDirectory(Session& s);
// Makes the drive of p current when it differs, and returns the text to change directory to.
std::string EnterPath(Session& s, std::string_view p);
// The usual pattern: change directory to EnterPath(p).
void ChangeTo(Session& s, std::string_view p);
// The same, for a caller that goes on when the folder cannot be entered: the error, not thrown.
Result<void, DosError> TryChangeTo(Session& s, std::string_view p);
// The folder of the chosen network's BBSDATA.NET and NN files: the data directory when the board
// names none.
inline std::string NetworkFolder(const NetworkChoice& network, const std::string& data_dir) {
  return network.NetworkDir.empty() ? data_dir : network.NetworkDir;
}
// Makes a folder of WWIV's current: its path as the intake resolved it, or, when the intake could
// not enter it, its stored form from the WWIV directory, which fails as DOS does (error 76).
void EnterWwivFolder(Session& s, const BoardPaths& paths, const WwivFolder& folder);
// The same, for a caller that goes on when the folder cannot be entered: the error, not thrown.
Result<void, DosError> TryEnterWwivFolder(Session& s, const BoardPaths& paths,
                                          const WwivFolder& folder);
// Whether the file can be opened for reading.
bool FileExists(Session& s, std::string_view name);

}  // namespace pelorin
