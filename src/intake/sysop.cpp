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

}  // namespace

void VerifySysop(Session& s) {
  ShowBanner(s.con);
  ShowIdentity(s.con, s.g);

  s.g.network = Network::kNone;
  if (s.g.NodeNumber > 0) {
    while (s.g.network == Network::kNone) {
      s.g.network = NetworkNamedBy(UpperCase(s.con.Ask("Are you in WWIVnet [N] or WWIVlink [L]")));
      if (s.g.network == Network::kNone) {
        s.con.PrintLine("    *** Please type N or L ***");
      }
    }
  }
  ChooseNetwork(s);

  bool accepted = s.g.SystemPassword.empty();
  while (!accepted) {
    accepted = PasswordMatches(s.con.AskLine("What is your WWIV system password", true),
                               s.g.SystemPassword);
    if (!accepted) s.con.PrintLine("    Security Violation - please contact your SysOp");
  }
}

}  // namespace pelorin
