// Users and voting.
#pragma once

#include "run/board.h"
#include "run/handover.h"
#include "run/session.h"

namespace pelorin {

// user.lst into DATA\USERFILE.DAT; returns what the voting reads of it.
UsersResult ConvertUsers(Session& s, const Board& board);
// voting.dat into VOTE.CFG and the users' votes into DATA\VOTEn.DAT.
void ConvertVoting(Session& s, const Board& board, const UsersResult& users);

}  // namespace pelorin
