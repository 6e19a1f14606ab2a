// Text sections.
#pragma once

#include "run/board.h"
#include "run/session.h"

namespace pelorin {

// Every section of WWIV's gfile.dat: its record in textsect.cfg, its GFILEnnn folder with the
// text files copied, and its TEXTn.DAT list in DATA.
void ConvertTextSections(Session& s, const Board& board);

}  // namespace pelorin
