// Message areas and e-mail.
#pragma once

#include "run/board.h"
#include "run/handover.h"
#include "run/session.h"

namespace pelorin {

// subs.dat's sub-boards into message databases; begins DATABASE.CFG in `databases` with the fixed
// and the message databases and leaves it open for the file areas.
void ConvertMessageAreas(Session& s, const Board& board, DatabaseList& databases);
// EMAIL.DAT's letters into the EMAIL database.
void ConvertEmail(Session& s, const Board& board);

}  // namespace pelorin
