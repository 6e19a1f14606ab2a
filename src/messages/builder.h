// The message database builder: one VBBS database pair (.DAT headers, .BIN texts) in DATABASE,
// made from one WWIV message area's index and message storage.
#pragma once

#include <cstdint>
#include <string>

#include "run/board.h"
#include "run/handover.h"
#include "run/session.h"

namespace pelorin {

// Where a database built so far ends, so a later area can go on from there.
struct DatabaseEnd {
  std::uint64_t headers_end = 0;  // bytes of .DAT written
  std::int64_t bin_position = 1;  // the 1-based position the next text gets
};

// One WWIV message area and the VBBS database it goes into.
struct MessageArea {
  std::string database;  // the VBBS database name
  std::string stem;      // the WWIV file stem of its index and message file
  int host_node = 0;     // where posts come from when their sender line names none; 0: here
  // Letters have an index without a header record and carry their recipient.
  bool IsMail() const { return stem == "EMAIL"; }
};

// Converts the area into its database; with `append`, the area goes on at the end of that
// database instead of starting it afresh. The database's name goes into `names`.
DatabaseEnd BuildMessageDatabase(Session& s, const BoardPaths& paths, const BoardIdentity& board,
                                 AreaNames& names, const MessageArea& area,
                                 const DatabaseEnd* append = nullptr);

}  // namespace pelorin
