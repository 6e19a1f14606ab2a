// The message database builder: one VBBS database pair (.DAT headers, .BIN texts) in DATABASE,
// made from one WWIV message area's index and message storage.
#pragma once

#include <cstdint>

#include "run/session.h"

namespace pelorin {

// Where a database built so far ends, so a later area can go on from there.
struct DatabaseEnd {
  std::uint64_t headers_end = 0;  // bytes of .DAT written
  std::int64_t bin_position = 1;  // the 1-based position the next text gets
};

// Converts the area named by s.g.WwivBaseName into the database s.g.DatabaseName; with `append`,
// the area goes on at the end of that database instead of starting it afresh. The caller has
// shown the area's name on row 18. Returns with VbbsDir current.
DatabaseEnd BuildMessageDatabase(Session& s, const DatabaseEnd* append = nullptr);

}  // namespace pelorin
