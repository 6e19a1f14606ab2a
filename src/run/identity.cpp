#include "run/identity.h"

#include <string>

#include "common/codec.h"
#include "common/network.h"

namespace pelorin {

void ShowIdentity(Console& con, const BoardIdentity& board) {
  ShowBanner(con);
  const std::string network = board.network == Network::kNone
                                  ? std::string()
                                  : " in " + std::string(NetworkName(board.network));
  con.PrintLine("Board Name:  " + board.BoardName);
  con.PrintLine("Board Phone: " + board.BoardPhone);
  con.PrintLine("Node Number: @" + NumberText(board.NodeNumber) + network);
  con.PrintLine("SysOp Name:  " + board.SysopName);
  con.PrintLine("Welcome " + board.SysopName + "!");
}

}  // namespace pelorin
