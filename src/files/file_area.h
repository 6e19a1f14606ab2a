// One WWIV file area as the file-area list hands it to the listing conversion, and what the
// area's VBBS database holds so far.
#pragma once

#include <cstdint>

#include "run/area_copies.h"
#include "run/board.h"
#include "run/handover.h"
#include "run/record_file.h"
#include "run/session.h"

namespace pelorin {

struct FileArea {
  Bytes name;
  Bytes file_name;  // stem of its WWIV listing files
  Bytes vbbs_name;  // its VBBS folder and database: file_name, unless the installation used that
  Bytes path;       // where its files lie: absolute, or relative to WwivDir; no trailing "\"
  int security = 0;
  int minimum_age = 0;
  int restrictions = 0;
  int max_files = 0;
};

// The listing conversion of one area: its .DAT entries and .BIN texts, and its files copied. A
// folder `names` has as an earlier installation's gets a note of what stays in it unlisted.
// Returns the files carried over (listed and copied) and those listed but not copied.
AreaCounts ConvertFileListing(Session& s, const Board& board, const AreaNames& names,
                              const FileArea& area);

}  // namespace pelorin
