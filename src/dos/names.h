// DOS names: upper case as DOS stores it, the name DOS takes from what is typed, 8.3 wildcards.
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "common/codec.h"

namespace pelorin::dos {

bool SameName(std::string_view a, std::string_view b);  // without regard to case

// A name as DOS takes it: trailing dots name an empty extension and are not part of the name
// ("README." is README). "." and ".." stay.
std::string_view DosName(std::string_view part);
// A name as DOS compares it with another: trailing dots dropped, upper case. Two names DOS takes
// for one ("DATA." and "data", "SY1.ZIP" and "sy1.zip") give the same text.
std::string ComparedName(std::string_view name);

// DOS 8.3 wildcard match, without regard to case, name and extension separately.
bool MatchesPattern(std::string_view pattern, std::string_view name);

// "DIR\PATTERN" split into the folder part ("." when there is none) and the last name.
std::pair<std::string, std::string> SplitDosPath(std::string_view path);
// `name` in `folder`, a DOS path held without its trailing backslash ("C:" for a drive root, so
// "C:" and "X" give "C:\X"); a folder that has one keeps it; no folder gives the name alone.
std::string InFolder(std::string_view folder, std::string_view name);
// Whether a DOS path starts with a drive letter ("D:\WWIV", the drive-relative "D:NET", "D:").
bool HasDrive(std::string_view path);
// The drive a path starts with, as written ("D:"); empty when it names none.
std::string DriveOf(std::string_view path);

}  // namespace pelorin::dos
