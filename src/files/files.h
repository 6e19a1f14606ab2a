// File areas.
#pragma once

#include "run/board.h"
#include "run/handover.h"
#include "run/session.h"

namespace pelorin {

// Every area of WWIV's dirs.dat: its folder in the VBBS directory, its "F" record appended to
// DATABASE.CFG (left open in `databases` by the message areas, or opened and appended to when run
// alone, then closed), its .DAT entries and .BIN texts in DATABASE, and its files copied; its
// folder and database name taken in `names`, free of the message databases'.
void ConvertFileAreas(Session& s, const Board& board, DatabaseList& databases, AreaNames& names);

}  // namespace pelorin
