// Message areas and e-mail.
#pragma once

#include "run/board.h"
#include "run/handover.h"
#include "run/session.h"

namespace pelorin {

// subs.dat's sub-boards into message databases; begins DATABASE.CFG in `databases` with the fixed
// and the message databases and leaves it open for the file areas. `names` learns the databases
// written and what the earlier DATABASE.CFG named.
void ConvertMessageAreas(Session& s, const Board& board, DatabaseList& databases, AreaNames& names);
// EMAIL.DAT's letters into the EMAIL database, which `names` learns.
void ConvertEmail(Session& s, const Board& board, AreaNames& names);

}  // namespace pelorin
