// The files of a file area or a text section: the area's VBBS folder, the WWIV folder they are
// copied from, and the copies, each file by the name its list gives.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "common/error.h"
#include "common/result.h"
#include "common/tallies.h"
#include "run/session.h"

namespace pelorin {

// What an area carried over and what it did not, as the area's last event tells them.
struct AreaCounts {
  std::int64_t carried = 0;
  std::int64_t skipped = 0;
};

// The area's VBBS folder: an existing one is taken as it is (a rerun); any other failure to create
// it ends the run.
void MakeAreaFolder(Session& s, const std::string& folder);

// Makes the WWIV folder the area's files lie in current, for the copies, which copy them by name
// as DOS does: `folder` as DOS takes it once its base is current (`base`, the result of entering
// that), so a relative one lies in the base. One that cannot be entered (removed, on a drive that
// is not there, an empty path) costs the copies of this area, not the run: a warning names it and
// `what` ("file area \"Games\"").
bool EnterAreaSource(Session& s, Result<void, DosError> base, std::string_view folder,
                     std::string_view what);

// How the files of one kind of area are named in the warnings and counted.
struct AreaFileKind {
  std::string_view name;  // "listed file", "text file"
  Tally copied;
  Tally not_found;
};

// A listed file whose name is not plain is listed only: a warning about record `record` of `list`.
bool Copyable(Session& s, const AreaFileKind& kind, const std::string& list, std::int64_t record,
              std::string_view name);

// One name to copy, with the record of the list that names it.
struct NamedCopy {
  std::string name;
  std::int64_t record = 0;
};
// The names of an area's copies in list order, one a call; nothing past the last.
using NamedCopies = std::function<std::optional<NamedCopy>()>;

// Copies the `count` files `names()` hands out, each a name of the current folder, into `folder`
// (absolute), in order, and returns how many were copied. A file that cannot be copied is warned
// about; one that is not there is not copied (its entry stays) and only counted, unless the check
// or a conversion's report names each: then a second `names()` looks them up again, only when
// some are missing, so a big area costs no second pass. `list` is the list the records are of.
std::int64_t CopyAreaFiles(Session& s, const AreaFileKind& kind, const std::string& list,
                           const std::string& folder, std::int64_t count,
                           const std::function<NamedCopies()>& names);

}  // namespace pelorin
