#include "intake/intake.h"

namespace pelorin {
namespace {

void ShowIdentity(Console& con, const BoardIdentity& board) {
  con.PrintLine("Board Name:  " + board.BoardName);
  con.PrintLine("Board Phone: " + board.BoardPhone);
  con.PrintLine("Node Number: @" + NumberText(board.NodeNumber));
  con.PrintLine("SysOp Name:  " + board.SysopName);
  con.PrintLine("Welcome " + board.SysopName + "!");
}

std::string_view WithoutLeadingBlanks(std::string_view line) {
  while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
  return line;
}

// Both the answer value and the whole line count, without regard to case, so that a stored
// password with lower-case letters or a comma can still be given.
bool PasswordMatches(std::string_view line, const Bytes& stored) {
  const Bytes wanted = UpperCase(stored);
  return UpperCase(AnswerValue(line)) == wanted || UpperCase(WithoutLeadingBlanks(line)) == wanted;
}

// The network a board with a node number is in, asked until the answer names one.
Network AskNetwork(Console& con) {
  Network network = Network::kNone;
  while (network == Network::kNone) {
    network = NetworkNamedBy(UpperCase(con.Ask("Are you in WWIVnet [N] or WWIVlink [L]")));
    if (network == Network::kNone) con.PrintLine("    *** Please type N or L ***");
  }
  return network;
}

// Asks until the sysop gives the system password; a board without one asks nothing.
void AskSystemPassword(Console& con, const Bytes& password) {
  bool accepted = password.empty();
  while (!accepted) {
    accepted = PasswordMatches(con.AskLine("What is your WWIV system password", true), password);
    if (!accepted) con.PrintLine("    Security Violation - please contact your SysOp");
  }
}

}  // namespace

void VerifySysop(Session& s) {
  ShowBanner(s.con);
  ShowIdentity(s.con, s.g);

  s.g.network = s.g.NodeNumber > 0 ? AskNetwork(s.con) : Network::kNone;
  ChooseNetwork(s);
  AskSystemPassword(s.con, s.g.SystemPassword);
}

}  // namespace pelorin
