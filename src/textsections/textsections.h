// Text sections.
#pragma once

#include "run/board.h"
#include "run/handover.h"
#include "run/session.h"

namespace pelorin {

// Every section of WWIV's gfile.dat: its record in textsect.cfg, its GFILEnnn folder with the
// text files copied, and its TEXTn.DAT list in DATA. Each folder takes a name free in `names`.
void ConvertTextSections(Session& s, const Board& board, AreaNames& names);

}  // namespace pelorin
