// One WWIV file area as the file-area list hands it to the listing conversion, and what the
// area's VBBS database holds so far.
#pragma once

#include <cstdint>
#include <optional>
#include <unordered_set>

#include "run/record_file.h"
#include "run/session.h"

namespace pelorin {

struct FileArea {
  std::int64_t number = 0;  // record of dirs.dat, from 1
  Bytes name;
  Bytes file_name;  // database stem and VBBS folder name
  Bytes path;       // where its files lie: absolute, or relative to WwivDir; no trailing "\"
  int security = 0;
  int minimum_age = 0;
  int restrictions = 0;
  int max_files = 0;
};

// An area that shares its file name with an earlier one is appended to the earlier's database:
// the duplicate test spans both, and the positions go on.
struct AreaDatabase {
  std::int64_t files_written = 0;
  std::int64_t bin_position = 1;  // where the next text goes in the .BIN file, from 1
  // The 12-byte name fields written so far, blanks removed.
  std::unordered_set<Bytes> names;
};

// The listing conversion of one area: its .DAT entries and .BIN texts, and its files copied.
void ConvertFileListing(Session& s, const FileArea& area, AreaDatabase& database);

}  // namespace pelorin
