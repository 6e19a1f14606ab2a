#include "driver/driver.h"

#include <new>
#include <string>

#include "common/cp437.h"
#include "common/error.h"
#include "common/interrupt.h"
#include "config/config.h"
#include "files/files.h"
#include "install/install.h"
#include "intake/intake.h"
#include "messages/messages.h"
#include "textsections/textsections.h"
#include "users/users.h"

namespace pelorin {
namespace {

// The console's number form: a blank (or "-") before the digits, one blank after.
std::string ConsoleNumber(long long n) {
  return (n < 0 ? "-" : " ") + NumberText(n) + " ";
}

using Part = StepPart;

// Every step is handed the board; what one hands on to a later one goes through the handover.
constexpr NamedStep kStepsAfterIntake[] = {
    {"the archive expansion", "VBBS531.ZIP, VWW4-531.ZIP (or VWW4-53B.ZIP) in the installation",
     "the distribution's files", Part::kDistribution,
     [](Session& s, const Board& b, Handover&) { ExpandArchives(s, b); }},  // 3
    {"main.cfg", "the board, with its config.dat bytes", "MAIN.CFG", Part::kBoardData,
     [](Session& s, const Board& b, Handover&) { WriteMainCfg(s, b); }},  // 4
    {"channels.cfg", "the board's config.dat bytes", "CHANNELS.CFG", Part::kBoardData,
     [](Session& s, const Board& b, Handover&) { WriteChannelsCfg(s, b); }},  // 5
    {"the directory tree", "the board", "SYSPATHS.CFG, the folders, the distribution's files moved",
     Part::kBoardData,
     [](Session& s, const Board& b, Handover&) { BuildDirectoryTree(s, b); }},  // 6
    {"secure.cfg", "the board's config.dat bytes", "SECURE.CFG", Part::kBoardData,
     [](Session& s, const Board& b, Handover&) { WriteSecureCfg(s, b); }},  // 7
    {"nethost.cfg", "the board; BBSDATA.NET in the network's folder",
     "NETHOST.CFG; hands on the host node", Part::kBoardData,
     [](Session& s, const Board& b, Handover& h) { h.host = WriteNetworkHostFiles(s, b); }},  // 8
    {"ctrlpanl.cfg", "the board's network; the host node", "CTRLPANL.CFG", Part::kBoardData,
     [](Session& s, const Board& b, Handover& h) { WriteControlPanel(s, b, h.host); }},  // 9
    {"doors.cfg", "CHAINS.DAT", "DOORS.CFG", Part::kBoardData,
     [](Session& s, const Board& b, Handover&) { WriteDoors(s, b); }},  // 10
    {"the users", "USER.LST; the board's config.dat bytes",
     "DATA\\USERFILE.DAT; hands on the user count and record length", Part::kBoardData,
     [](Session& s, const Board& b, Handover& h) { h.users = ConvertUsers(s, b); }},  // 11
    {"the voting questions", "VOTING.DAT, USER.LST; the user count and record length",
     "VOTE.CFG, DATA\\VOTEn.DAT", Part::kBoardData,
     [](Session& s, const Board& b, Handover& h) { ConvertVoting(s, b, h.users); }},  // 12
    {"the message areas",
     "SUBS.DAT, SUBS.XTR, the network's NN files, the .SUB indexes, the messages folder",
     "DATABASE.CFG begun and left open; DATABASE\\*.DAT and .BIN", Part::kBoardData,
     [](Session& s, const Board& b, Handover& h) {
       ConvertMessageAreas(s, b, h.databases);
     }},  // 13
    {"the private mail", "EMAIL.DAT, with the messages folder's EMAIL.DAT",
     "DATABASE\\EMAIL.DAT and .BIN", Part::kBoardData,
     [](Session& s, const Board& b, Handover&) { ConvertEmail(s, b); }},  // 14
    {"the file areas", "DIRS.DAT, the .DIR listings, .EXT descriptions, the areas' folders",
     "DATABASE.CFG finished and closed; the area folders with their files; DATABASE\\*.DAT, .BIN",
     Part::kBoardData,
     [](Session& s, const Board& b, Handover& h) { ConvertFileAreas(s, b, h.databases); }},  // 15
    {"the text sections", "GFILE.DAT, the .GFL lists, the g-files folder",
     "TEXTSECT.CFG, DATA\\TEXTn.DAT, the section folders with their texts", Part::kBoardData,
     [](Session& s, const Board& b, Handover&) { ConvertTextSections(s, b); }},  // 16
    {"the final set-up", "WELCOME.MSG, WELCOME.ANS, NEWUSER.MSG, LOGOFF.MSG in the g-files folder",
     "TEXT\\ screens and TAGLINE.1, the network batch files; INSTALL.EXE deleted, DSZ.COM copied",
     Part::kFinishing, [](Session& s, const Board& b, Handover&) { FinalSetUp(s, b); }},  // 17
};

}  // namespace

std::span<const NamedStep> StepsAfterIntake() {
  return kStepsAfterIntake;
}

void ReplayStep(Session& s, const Board& board, const NamedStep& step, Handover& handover) {
  try {
    step.run(s, board, handover);
  } catch (const DosError& e) {
    s.Warn(e.path(), "a conversion ends here with error " + std::to_string(e.number()) + " (" +
                         e.operation() + ": " + e.reason() + "), in " + step.name);
    // A later step that adds to database.cfg opens it anew.
    handover.databases.Drop();
  } catch (const RunStopped& stop) {
    // A conversion stops on purpose here (a distribution without the board's programs): the
    // reason is a problem of the installation folder, and the replay goes on to read the board.
    s.Warn(board.VbbsDir, "a conversion stops here (" + stop.note() + "), in " + step.name);
  }
}

void Say(std::FILE* to, std::string_view lines) {
  std::fputs(ShownLines(lines, FormFor(::fileno(to))).c_str(), to);
}

std::string ErrorLine(int number, int place) {
  return "Error " + ConsoleNumber(number) + " at Address " + ConsoleNumber(place);
}

namespace {

// Whatever else ends a step still ends the run the way a failure does: the screen finished, the
// reason on stderr, and back to the caller, which writes the closing report.
int StoppedUnexpectedly(Session& s, std::FILE* err, const std::string& why) {
  s.progress.Stopped();
  if (!s.con.screen().AtLineStart()) s.con.LineEnd();
  s.con.Finish();
  Say(err, "pelorin: the conversion stopped on " + why + "; files written so far are kept.\n");
  return exit_code::kError;
}

// How a run that ended early says so: on the screen where it stands, and why on stderr.
void ShowEnd(Session& s, std::FILE* err, const RunEnded& end) {
  switch (end.cause()) {
    case RunEnded::Cause::kStopped:
      s.con.Finish();
      if (const std::string& note = static_cast<const RunStopped&>(end).note(); !note.empty()) {
        Say(err, "pelorin: " + ShownText(note, TextForm::kControlsEscaped) + "\n");
      }
      return;
    case RunEnded::Cause::kInputEnded:
      s.con.LineEnd();
      s.con.Finish();
      // The refusal was shown where the question was; said again here, it tells why no answer
      // was taken.
      if (!s.con.refusal().empty()) Say(err, "pelorin: " + s.con.refusal() + "\n");
      Say(err, std::string("pelorin: ") + end.what() + "; nothing more was done.\n");
      return;
    case RunEnded::Cause::kFailure: {
      const auto& e = static_cast<const DosError&>(end);
      s.progress.Stopped();
      // At the cursor, as the trap always printed it; on a line of its own when that is cheap.
      if (!s.con.screen().AtLineStart()) s.con.LineEnd();
      s.con.PrintLine(ErrorLine(e.number(), e.place()));
      s.con.Finish();
      // The path comes from the board: shown as any board text is, never as terminal commands.
      Say(err, "pelorin: " + e.operation() + " " + ShownText(e.path(), TextForm::kControlsEscaped) +
                   ": " + e.reason() + "\n");
      std::fprintf(err, "pelorin: the conversion stopped there; files written so far are kept.\n");
      return;
    }
  }
}

}  // namespace

int ConversionDriver(Session& s, Board& board, std::FILE* err) {
  try {
    PrerequisiteChecks(s, board);  // 1
    if (s.folders_known) s.folders_known();
    ReadWwivConfig(s, board);  // 2
    VerifySysop(s, board);
    // Intake only reads; from the archives on, the installation is being written.
    interrupt::SetIncomplete("the VBBS installation in " + board.VbbsDir +
                             " is incomplete; run pelorin again to redo it");
    // From here on the board is fixed; what a step hands on, the driver keeps for the next.
    const Board& fixed = board;
    Handover handover;
    for (const NamedStep& step : kStepsAfterIntake) step.run(s, fixed, handover);
    interrupt::SetIncomplete("");
  } catch (const RunEnded& end) {
    ShowEnd(s, err, end);
    return end.exit_status();
  } catch (const std::bad_alloc&) {
    return StoppedUnexpectedly(s, err, "the memory ran out");
  } catch (const std::exception& e) {
    return StoppedUnexpectedly(s, err, std::string("an unexpected failure: ") + e.what());
  } catch (...) {
    return StoppedUnexpectedly(s, err, "an unexpected failure");
  }
  s.con.Finish();
  return exit_code::kDone;
}

}  // namespace pelorin
