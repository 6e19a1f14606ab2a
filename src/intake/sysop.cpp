#include "common/error.h"
#include "common/network.h"
#include "intake/intake.h"
#include "run/identity.h"
#include "run/paths.h"

namespace pelorin {
namespace {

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

constexpr const char* kNetworkQuestion = "Are you in WWIVnet [N] or WWIVlink [L]";
constexpr const char* kPasswordQuestion = "What is your WWIV system password";
constexpr const char* kPasswordLabel = "WWIV system password";

std::string Times(int n) {
  return n == 1 ? "once" : std::to_string(n) + " times";
}

// The network a board with a node number is in, asked until the answer names one (a given one,
// --network, is shown as typed).
Network AskNetwork(Console& con, Network given) {
  if (given != Network::kNone) {
    return NetworkNamedBy(UpperCase(
        AnswerValue(con.GivenLine(kNetworkQuestion, NetworkLetter(given), false, "network"))));
  }
  Network network = Network::kNone;
  for (int refused = 1; network == Network::kNone; ++refused) {
    // Piped, a line after a refused one may be the password: not echoed.
    const bool later_line = refused > 1 && con.AnswerLineNumber() > 0;
    network = NetworkNamedBy(
        UpperCase(AnswerValue(con.AskLine(kNetworkQuestion, later_line, "? ", "network"))));
    if (network != Network::kNone) break;
    con.PrintLine("    *** Please type N or L ***");
    // Kept for the line that ends the run if the input ends here.
    con.Refuse("the network answer was refused " + Times(refused) + ": type N or L", false);
  }
  con.Accepted();
  return network;
}

// Asks until the sysop gives the system password; a board without one asks nothing. A given
// password (--password-file) that is wrong ends the run: there is no second one.
void AskSystemPassword(Session& s, const Bytes& password) {
  Console& con = s.con;
  if (password.empty()) return;
  if (s.given.password) {
    if (PasswordMatches(con.GivenLine(kPasswordQuestion, *s.given.password, true, kPasswordLabel),
                        password))
      return;
    con.PrintLine("    Security Violation - please contact your SysOp");
    throw IntakeStopped(
        IntakeStop::kSystemPasswordRefused,
        "the WWIV system password in " + s.given.password_from + " was refused; nothing was done");
  }
  for (int refused = 1;; ++refused) {
    if (PasswordMatches(con.AskLine(kPasswordQuestion, true, "? ", kPasswordLabel), password))
      break;
    con.PrintLine("    Security Violation - please contact your SysOp");
    con.Refuse("the WWIV system password was refused " + Times(refused), false);
  }
  con.Accepted();
}

}  // namespace

void VerifySysop(Session& s, Board& board) {
  // The network is not asked yet: the node number is shown without one.
  ShowIdentity(s.con, board);

  board.network = board.NodeNumber > 0 ? AskNetwork(s.con, s.given.network) : Network::kNone;
  // A board in no network has no network to choose: the option is said to have gone unused.
  NoteNetworkUnused(s, board, s.given.network);
  ChooseNetwork(s, board);
  AskSystemPassword(s, board.SystemPassword);
}

}  // namespace pelorin
