// The board's identity as the sysop is shown it, at the intake and again once VBBS is set up.
#pragma once

#include "common/console.h"
#include "run/board.h"

namespace pelorin {

// The banner, then the board's name, phone, node number (with its network once that is known)
// and sysop, and the welcome.
void ShowIdentity(Console& con, const BoardIdentity& board);

}  // namespace pelorin
