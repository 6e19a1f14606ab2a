/*
 * Runs a conversion from the intake to the exit status, and lets the check replay the same steps
 * one at a time. Both go by one ordered table, whose entries pair a description of what a step
 * reads, writes and hands on with the function that does the work. The intake fills in the board;
 * the steps then get it as const and pass their results along in a single Handover, so a step that
 * uses a result must stand after the one that makes it. Failures travel as exceptions: the replay
 * catches them at each step and records a warning, while the conversion catches them around the
 * whole run and turns them into screen text, a reason on the error stream and an exit status.
 */
#include "driver/driver.h"

#include <cstdio>
#include <new>
#include <string>

#include "common/console.h"
#include "common/cp437.h"
#include "common/error.h"
#include "common/interrupt.h"
#include "config/config.h"
#include "driver/options.h"
#include "files/files.h"
#include "install/install.h"
#include "intake/intake.h"
#include "messages/messages.h"
#include "run/progress.h"
#include "textsections/textsections.h"
#include "users/users.h"

namespace pelorin {
namespace {

// The console's number form: the signed form with one blank after.
std::string ConsoleNumber(long long n) {
  return SignedNumberText(n) + " ";
}

using Part = StepPart;
using enum Where;

// Every step is handed the board; what one hands on to a later one goes through the handover. A
// file "kept past what is written" is one whose bytes beyond the new ones stay (an earlier
// installation's, or the distribution's).
constexpr NamedStep kStepsAfterIntake[] = {
    {.name = "the archive expansion",
     .reads = {{kInstallation, "VBBS531.ZIP", "the VBBS distribution"},
               {kInstallation, "VWW4-531.ZIP VWW4-53B.ZIP",
                "the network connector's archive, the first there"}},
     .writes = {{kInstallation, "*", "the distribution's files; VWW4.EXE, VWWIVSYS.DOC"}},
     .takes = "the installation folder",
     .hands_on = "",
     .also = "PKUNZIP extracts in the installation folder, the current one",
     .part = Part::kDistribution,
     .run = [](Session& s, const Board& b, Handover&) { ExpandArchives(s, b); }},
    {.name = "main.cfg",
     .reads = {{kInstallation, "MAIN.CFG", "kept past what is written"}},
     .writes = {{kInstallation, "MAIN.CFG", "the board's identity and settings"}},
     .takes = "the board, with its config.dat bytes; the hub phone (--hub-phone)",
     .hands_on = "",
     .also = "",
     .part = Part::kBoardData,
     .run = [](Session& s, const Board& b,
               Handover&) { WriteMainCfg(s, b, s.settings.hub_phone); }},
    {.name = "channels.cfg",
     .reads = {{kInstallation, "CHANNELS.CFG", "kept past what is written"}},
     .writes = {{kInstallation, "CHANNELS.CFG", "the modem settings"}},
     .takes = "the board's config.dat bytes",
     .hands_on = "",
     .also = "",
     .part = Part::kBoardData,
     .run = [](Session& s, const Board& b, Handover&) { WriteChannelsCfg(s, b); }},
    {.name = "the directory tree",
     .reads = {{kInstallation, "SYSPATHS.CFG", "kept past what is written"},
               {kInstallation, "*.V *.LIT *.COD *.TXT *.ASC *.ANS *.DOC 530_READ.*",
                "the distribution's files to move"}},
     .writes = {{kInstallation, "SYSPATHS.CFG", "VBBS's folders, by full path"},
                {kInstallation,
                 "CONTROL\\ DATA\\ DATABASE\\ DOCUMENT\\ EMAIL\\ LOGS\\ NETWORK\\ SCRIPTS\\ "
                 "TEMP\\ TEXT\\ UPLOADS\\",
                 "VBBS's folders"},
                {kInstallation,
                 "SCRIPTS\\*.V SCRIPTS\\*.LIT SCRIPTS\\*.COD TEXT\\*.TXT TEXT\\*.ASC TEXT\\*.ANS "
                 "DOCUMENT\\*.DOC DOCUMENT\\530_READ.*",
                 "the distribution's files, moved"},
                {kInstallation, "*.V *.LIT *.COD *.TXT *.ASC *.ANS *.DOC 530_READ.*",
                 "deleted once moved"}},
     .takes = "the board",
     .hands_on = "",
     .also = "runs the distribution's vcom start in the installation folder, the current one",
     .part = Part::kBoardData,
     .run = [](Session& s, const Board& b, Handover&) { BuildDirectoryTree(s, b); }},
    {.name = "secure.cfg",
     .reads = {{kInstallation, "SECURE.CFG", "kept past what is written"}},
     .writes = {{kInstallation, "SECURE.CFG", "the security levels"}},
     .takes = "the board's config.dat bytes",
     .hands_on = "",
     .also = "",
     .part = Part::kBoardData,
     .run = [](Session& s, const Board& b, Handover&) { WriteSecureCfg(s, b); }},
    {.name = "nethost.cfg",
     .reads = {{kWwivNetwork, "BBSDATA.NET", "its first record: the host the board calls"},
               {kInstallation, "NETHOST.CFG", "kept past what is written"}},
     .writes = {{kInstallation, "NETHOST.CFG", "the network host"}},
     .takes = "the board and its network; the hub phone (--hub-phone)",
     .hands_on = "the host node",
     .also = "",
     .part = Part::kBoardData,
     .run = [](Session& s, const Board& b,
               Handover& h) { h.host = WriteNetworkHostFiles(s, b, s.settings.hub_phone); }},
    {.name = "ctrlpanl.cfg",
     .reads = {{kInstallation, "CTRLPANL.CFG", "kept past what is written"}},
     .writes = {{kInstallation, "CTRLPANL.CFG", "the control panel"}},
     .takes = "the board's network; the host node",
     .hands_on = "",
     .also = "",
     .part = Part::kBoardData,
     .run = [](Session& s, const Board& b, Handover& h) { WriteControlPanel(s, b, h.host); }},
    {.name = "doors.cfg",
     .reads = {{kWwivData, "CHAINS.DAT", "the chains"},
               {kInstallation, "DOORS.CFG", "kept past what is written"}},
     .writes = {{kInstallation, "DOORS.CFG", "a door for each chain"}},
     .takes = "the board",
     .hands_on = "",
     .also = "",
     .part = Part::kBoardData,
     .run = [](Session& s, const Board& b, Handover&) { WriteDoors(s, b); }},
    {.name = "the users",
     .reads = {{kWwivData, "USER.LST", "the users"}},
     .writes = {{kInstallation, "DATA\\USERFILE.DAT", "the users"}},
     .takes = "the board's config.dat bytes",
     .hands_on = "the user count and record length",
     .also = "",
     .part = Part::kBoardData,
     .run = [](Session& s, const Board& b, Handover& h) { h.users = ConvertUsers(s, b); }},
    {.name = "the voting questions",
     .reads = {{kWwivData, "VOTING.DAT", "the questions"},
               {kWwivData, "USER.LST", "each user's votes"}},
     .writes = {{kInstallation, "VOTE.CFG", "the questions"},
                {kInstallation, "DATA\\VOTE*.DAT", "the votes, a file for each question"}},
     .takes = "the board; the user count and record length",
     .hands_on = "",
     .also = "",
     .part = Part::kBoardData,
     .run = [](Session& s, const Board& b, Handover& h) { ConvertVoting(s, b, h.users); }},
    {.name = "the message areas",
     .reads = {{kWwivData, "SUBS.DAT SUBS.XTR", "the sub-boards and their networks"},
               {kWwivNetwork, "NN*.NET NNALL.NET", "the hosts of network sub-boards"},
               {kWwivData, "*.SUB", "the sub-boards' message indexes"},
               {kWwivMessages, "*", "the messages: block files, and files of their own"},
               {kInstallation, "DATABASE.CFG", "an earlier list: its areas are this run's"}},
     .writes = {{kInstallation, "DATABASE.CFG", "the database list, begun and left open"},
                {kInstallation, "DATABASE\\*.DAT DATABASE\\*.BIN",
                 "a database for each sub-board"}},
     .takes = "the board",
     .hands_on = "DATABASE.CFG, open; the databases' names, and those of the earlier list",
     .also = "enters the messages folder, where the messages are found by name",
     .part = Part::kBoardData,
     .run = [](Session& s, const Board& b,
               Handover& h) { ConvertMessageAreas(s, b, h.databases, h.names); }},
    {.name = "the private mail",
     .reads = {{kWwivData, "EMAIL.DAT", "the letters' index"},
               {kWwivMessages, "*", "the letters: EMAIL.DAT, and files of their own"}},
     .writes = {{kInstallation, "DATABASE\\EMAIL.DAT DATABASE\\EMAIL.BIN", "the mail database"}},
     .takes = "the board; the databases' names",
     .hands_on = "the databases' names, with EMAIL",
     .also = "enters the messages folder, where the letters are found by name",
     .part = Part::kBoardData,
     .run = [](Session& s, const Board& b, Handover& h) { ConvertEmail(s, b, h.names); }},
    {.name = "the file areas",
     .reads = {{kWwivData, "DIRS.DAT", "the file areas"},
               {kWwivData, "*.DIR *.EXT", "the listings and extended descriptions"},
               {kWwivFileArea, "*", "the listed files"}},
     .writes = {{kInstallation, "DATABASE.CFG", "the file areas added, and the list closed"},
                {kInstallation, "*\\", "a folder for each area"},
                {kVbbsFileArea, "*", "the listed files, copied"},
                {kInstallation, "DATABASE\\*.DAT DATABASE\\*.BIN", "a database for each area"}},
     .takes = "the board; DATABASE.CFG as the message areas left it; the names taken",
     .hands_on = "the names taken, with the areas'",
     .also = "enters each area's WWIV folder, whose files are copied by name",
     .part = Part::kBoardData,
     .run = [](Session& s, const Board& b,
               Handover& h) { ConvertFileAreas(s, b, h.databases, h.names); }},
    {.name = "the text sections",
     .reads = {{kWwivData, "GFILE.DAT", "the sections"},
               {kWwivData, "*.GFL", "the sections' lists"},
               {kWwivTextSection, "*", "the listed texts"},
               {kInstallation, "TEXTSECT.CFG", "an earlier list: its folders are this run's"}},
     .writes = {{kInstallation, "TEXTSECT.CFG", "the sections"},
                {kInstallation, "DATA\\TEXT*.DAT", "a list for each section"},
                {kInstallation, "*\\", "a folder for each section"},
                {kVbbsTextSection, "*", "the listed texts, copied"}},
     .takes = "the board; the names taken",
     .hands_on = "",
     .also = "enters each section's WWIV folder, whose texts are copied by name",
     .part = Part::kBoardData,
     .run = [](Session& s, const Board& b, Handover& h) { ConvertTextSections(s, b, h.names); }},
    {.name = "the final set-up",
     .reads = {{kWwivGfiles, "WELCOME.MSG WELCOME.ANS NEWUSER.MSG LOGOFF.MSG",
                "the log-on, new-user and log-off screens"},
               {kInstallation, "INSTALL.EXE", "looked for"},
               {kInstallation, "DSZ.COM", "the file transfer program"}},
     .writes = {{kInstallation,
                 "TEXT\\LOGIN.ASC TEXT\\LOGIN.ANS TEXT\\NEWUSER.TXT TEXT\\LOGOFF.TXT",
                 "the screens"},
                {kInstallation, "TEXT\\TAGLINE.1", "the board's tagline"},
                {kInstallation, "WWIV*.BAT LINK*.BAT", "the network batch files"},
                {kInstallation, "INSTALL.EXE", "deleted"},
                {kInstallation, "UPLOADS\\DSZ.COM", "DSZ, copied"}},
     .takes = "the board",
     .hands_on = "",
     .also = "enters the g-files folder to copy the screens by name",
     .part = Part::kFinishing,
     .run = [](Session& s, const Board& b, Handover&) { FinalSetUp(s, b); }},
};

}  // namespace

// Puts a folder kind into words for a sentence about a step's files. The views point at string
// literals, so a caller may keep them as long as it likes.
std::string_view FolderText(Where where) {
  // There is no default label on purpose of safety in change: a compiler that warns about
  // unhandled enumerators then points here when Where gains a value.
  switch (where) {
    case Where::kWwivData:
      return "WWIV's data folder";
    case Where::kWwivMessages:
      return "WWIV's messages folder";
    case Where::kWwivGfiles:
      return "WWIV's g-files folder";
    case Where::kWwivNetwork:
      return "the network's folder";
    case Where::kWwivFileArea:
      return "a WWIV file area's folder";
    case Where::kWwivTextSection:
      return "a WWIV text section's folder";
    case Where::kInstallation:
      return "the installation folder";
    case Where::kVbbsFileArea:
      return "a file area's folder in the installation";
    case Where::kVbbsTextSection:
      return "a text section's folder in the installation";
  }
  // Reached only by a value that matches none of the labels, which gets an empty text.
  return "";
}

// The table has static storage, so the span stays valid for the whole program, and its length
// comes from the array: a new entry is picked up by both the conversion and the check. Keep the
// order when adding one. The host node from nethost.cfg is used by ctrlpanl.cfg, the user count by
// the voting questions, and DATABASE.CFG is left open by the message areas for the file areas to
// finish.
std::span<const NamedStep> StepsAfterIntake() {
  return kStepsAfterIntake;
}

namespace {

// Why a step ended that no end of a run says, for a handler of it: "the memory ran out", or the
// failure's own text.
std::string UnexpectedFailure() {
  // Works only while an exception is being handled, since it takes no argument and finds the
  // failure by throwing it again. Called with none in flight, the bare throw would end the program
  // through std::terminate.
  try {
    throw;
  } catch (const std::bad_alloc&) {
    // Must come before the std::exception handler: bad_alloc derives from it, and the first
    // handler that matches wins.
    return "the memory ran out";
  } catch (const std::exception& e) {
    return std::string("an unexpected failure: ") + e.what();
  } catch (...) {
    // A thrown object that is not a std::exception has no text to quote.
    return "an unexpected failure";
  }
}

}  // namespace

// Runs one step for the check and lets no exception of the step out, so that the caller's loop
// reaches the next step. What ended the step becomes a warning that names the step. The handover
// is the caller's and carries over from step to step, including what a failed step had already put
// in it.
void ReplayStep(Session& s, const Board& board, const NamedStep& step, Handover& handover) {
  try {
    // Where an entry assigns its result, as the users step does with h.users, a throw comes before
    // the assignment: the handover then keeps its earlier value, and the voting questions run with
    // that.
    step.run(s, board, handover);
  } catch (const DosError& e) {
    // Filed under the path that failed, unlike the two handlers below, which have no path and use
    // the installation folder. The text ends with the step's name, such as "in the users".
    s.Warn(e.path(), "a conversion ends here with error " + std::to_string(e.number()) + " (" +
                         e.operation() + ": " + e.reason() + "), in " + step.name);
    // A later step that adds to database.cfg opens it anew (so after whatever ends one).
    handover.databases.Drop();
  } catch (const RunStopped& stop) {
    // A conversion stops on purpose here (a distribution without the board's programs): the
    // reason is a problem of the installation folder, and the replay goes on to read the board.
    s.Warn(board.VbbsDir, "a conversion stops here (" + stop.note() + "), in " + step.name);
  } catch (...) {
    // Whatever else ends the step ends a conversion there too: a problem of the installation
    // folder, and the replay goes on.
    s.Warn(board.VbbsDir, "a conversion stops here (" + UnexpectedFailure() + "), in " + step.name);
    handover.databases.Drop();
  }
}

// The form is chosen anew from the descriptor of the stream at each call, so stdout and stderr can
// be treated differently in one run. fputs adds no line end: callers supply their own, and a text
// without one leaves the line open. The stream must be open, since its descriptor is asked for.
void Say(std::FILE* to, std::string_view lines) {
  std::fputs(ShownLines(lines, FormFor(::fileno(to))).c_str(), to);
}

// ConsoleNumber leaves a blank after each number and the middle text starts with one too, so two
// blanks stand before "at", and the line ends in a blank. For number 75 and place 0 the pieces are
// "Error ", the 75 with its blank, " at Address ", and the 0 with its blank.
std::string ErrorLine(int number, int place) {
  return "Error " + ConsoleNumber(number) + " at Address " + ConsoleNumber(place);
}

namespace {

// Whatever else ends a step still ends the run the way a failure does: the screen finished, the
// reason on stderr, and back to the caller, which writes the closing report.
int StoppedUnexpectedly(Session& s, std::FILE* err, const std::string& why) {
  // The order matters: the progress display is stopped first, then the line is ended, then the
  // screen is finished, and only after that is anything written to err. ShowEnd keeps the same
  // rule in each of its cases.
  s.progress.Stopped();
  // Asked first, so that a cursor already at the start of a line does not leave an empty one.
  if (!s.con.screen().AtLineStart()) s.con.LineEnd();
  s.con.Finish();
  Say(err, "pelorin: the conversion stopped on " + why + "; files written so far are kept.\n");
  return exit_code::kError;
}

// How a run that ended early says so: on the screen where it stands, and why on stderr.
void ShowEnd(Session& s, std::FILE* err, const RunEnded& end) {
  // The cause decides which class the end is cast to. The casts are unchecked, so a class derived
  // from RunEnded must report the cause that belongs to it; a wrong one would make the cast
  // undefined behaviour.
  switch (end.cause()) {
    case RunEnded::Cause::kStopped:
      s.con.Finish();
      // An empty note means there is nothing to add on stderr. The caller still returns the end's
      // own exit status.
      if (const std::string& note = static_cast<const RunStopped&>(end).note(); !note.empty()) {
        Say(err, "pelorin: " + ShownText(note, TextForm::kControlsEscaped) + "\n");
      }
      return;
    case RunEnded::Cause::kInputEnded:
      // Ended without asking where the cursor is, unlike the failure case below.
      s.con.LineEnd();
      s.con.Finish();
      // The refusal was shown where the question was; said again here, it tells why no answer
      // was taken.
      if (!s.con.refusal().empty()) Say(err, "pelorin: " + s.con.refusal() + "\n");
      Say(err, std::string("pelorin: ") + end.what() + "; nothing more was done.\n");
      return;
    case RunEnded::Cause::kBadUsage:
      s.con.Finish();
      // Written straight to the stream, not through Say, so the usage text goes out without the
      // conversion ShownLines makes.
      std::fputs(UsageLines(static_cast<const BadUsage&>(end)).c_str(), err);
      return;
    case RunEnded::Cause::kFailure: {
      const auto& e = static_cast<const DosError&>(end);
      // The progress display is told only for a failure, here and in StoppedUnexpectedly; the
      // other ends leave it alone.
      s.progress.Stopped();
      // At the cursor, as the trap always printed it; on a line of its own when that is cheap.
      if (!s.con.screen().AtLineStart()) s.con.LineEnd();
      // The screen gets only the number and place. The operation, path and reason follow on err,
      // once the screen is finished.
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

// Returns kDone when each step came back, the end's own status when a RunEnded was thrown, and
// kError for anything else. No exception of the intake or the steps leaves it, so the caller can
// go on to its closing report in each case.
int ConversionDriver(Session& s, Board& board, std::FILE* err) {
  try {
    // Comes first because ReadWwivConfig works from the folders in the board; the check, when this
    // call is cut short, sets VbbsDir and WwivDir itself before it reads on.
    PrerequisiteChecks(s, board);  // 1
    // Optional, hence the test. It is called inside the try, so a RunEnded it throws is shown and
    // returned like one from a step.
    if (s.folders_known) s.folders_known();
    ReadWwivConfig(s, board);  // 2
    // The last call that may change the board. The check makes the two intake calls above but not
    // this one, so what is refused here does not appear in its report.
    VerifySysop(s, board);
    // Intake only reads; from the archives on, the installation is being written.
    interrupt::SetIncomplete("the VBBS installation in " + board.VbbsDir +
                             " is incomplete; run pelorin again to redo it");
    // From here on the board is fixed; what a step hands on, the driver keeps for the next.
    const Board& fixed = board;
    // Lives inside the try block, so after a throw it is destroyed before a handler below runs,
    // and whatever it still owns is released by the time the reason is shown.
    Handover handover;
    // Nothing is caught between steps, in contrast to ReplayStep: the first one that throws ends
    // the loop, and the later ones are not run.
    for (const NamedStep& step : kStepsAfterIntake) step.run(s, fixed, handover);
    // Reached only when the loop ran through. After an early end the text set above is still in
    // place when this function returns.
    interrupt::SetIncomplete("");
  } catch (const RunEnded& end) {
    // Caught by reference, which ShowEnd depends on: a copy would be cut down to RunEnded, and its
    // casts to the derived classes would be invalid.
    ShowEnd(s, err, end);
    return end.exit_status();
  } catch (...) {
    // UnexpectedFailure is called within the handler, while the exception is still current, as its
    // rethrow requires.
    return StoppedUnexpectedly(s, err, UnexpectedFailure());
  }
  // For the successful run only; the early ends have finished the screen in ShowEnd or
  // StoppedUnexpectedly.
  s.con.Finish();
  return exit_code::kDone;
}

}  // namespace pelorin
