// One WWIV file area as the file-area list hands it to the listing conversion, and what the
// area's VBBS database holds so far.
#pragma once

#include <cstdint>

#include "run/board.h"
#include "run/handover.h"
#include "run/record_file.h"
#include "run/session.h"

namespace pelorin {

struct FileArea {
  std::int64_t number = 0;  // record of dirs.dat, from 1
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
void ConvertFileListing(Session& s, const Board& board, const AreaNames& names,
                        const FileArea& area);

}  // namespace pelorin
