// WWIV system intake: prerequisites and the WWIV directory, config.dat, sysop check.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "common/error.h"
#include "run/board.h"
#include "run/session.h"

namespace pelorin {

// Why the intake stopped the run on purpose: a replay of the conversion (the check) goes on or
// ends by it, not by what the board holds afterwards.
enum class IntakeStop : std::uint8_t {
  kNoDistribution,          // VBBS531.ZIP is not in the installation folder
  kUnfitInstallation,       // VBBS cannot run in the installation folder, or DOS not name it
  kUnfitWwivDirectory,      // the WWIV directory's path holds what DOS does not allow
  kWwivRefused,             // the WWIV directory given (--wwiv) is none
  kInstallationIsWwiv,      // the installation folder is the WWIV directory
  kInstallationIsWwivData,  // the installation folder is the WWIV data directory
  kSystemPasswordRefused,   // the WWIV system password given (--password-file) is not it
};

// The intake's stop on purpose (exit status 3), with its reason.
class IntakeStopped : public RunStopped {
 public:
  explicit IntakeStopped(IntakeStop reason, std::string note = {},
                         const char* file = __builtin_FILE(), int line = __builtin_LINE())
      : RunStopped(exit_code::kMissingPrerequisite, std::move(note), file, line), reason_(reason) {}

  IntakeStop reason() const { return reason_; }

 private:
  IntakeStop reason_;
};

// The intake fills in the board a piece at a time, and what it found stays in `board` when it
// stops the run partway (the closing report names the folders known by then). Once it is done,
// the board is fixed: every step after it is handed it as a const reference.

// Checks the distribution is there and finds the installation folder and the WWIV directory
// (`paths.VbbsDir`, `paths.WwivDir`).
void PrerequisiteChecks(Session& s, BoardPaths& paths);
// Asks on `con` until the answer names a folder that holds config.dat (the empty answer: the
// current drive's root), saying why each answer before was refused; returns it without its
// trailing backslash. A `given` answer (--wwiv) is shown as typed; refused, it stops the run
// (IntakeStop::kWwivRefused).
std::string AskWwivDirectory(Session& s, Console& con, const std::optional<std::string>& given);
// Why an answer cannot be the WWIV directory: the text, and the folder it starts by naming (the
// answer as taken, without its trailing backslash); no folder when it names none.
struct WwivRefusal {
  std::string text;
  std::string folder;
};
// Why `typed` cannot be the WWIV directory; none when it names a folder holding config.dat.
// Without `quote` the reason names the answer by its input line, never by its text.
std::optional<WwivRefusal> WhyNotWwivDirectory(Session& s, const std::string& typed, bool quote);
// The line that says a --wwiv answer was refused: the refusal, after the answer unless the
// refusal starts by naming the folder just as it was given.
std::string GivenWwivRefused(const std::string& given, const WwivRefusal& why);
// Reads config.dat from the WWIV directory `board.WwivDir`: the other folders, who the board is and
// the bytes the steps read. `board.VbbsDir` must be known, and the drives as the run started them
// (the installation folder current): drive-relative folders are taken from them.
void ReadWwivConfig(Session& s, Board& board);
// Shows who the board is and asks for the network (when it has a node number) and the system
// password.
void VerifySysop(Session& s, Board& board);
// Picks the record of NETWORKS.DAT that the network answer names (run once the network is known):
// the board's node number and the folder of its network files come from it.
void ChooseNetwork(Session& s, Board& board);
// The network of a replay of the conversion (the check, the verifier), which asks nothing: for a
// board with a node number the one `given` (--network), else WWIVnet; none for a board without
// one (and the option noted as unused), as a conversion takes it; then chosen as above.
void ChooseNetworkUnasked(Session& s, Board& board, Network given);
// The note that `given` goes unused on a board with no node number (none when it is not).
void NoteNetworkUnused(Session& s, const Board& board, Network given);

}  // namespace pelorin
