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

constexpr NamedStep kStepsAfterIntake[] = {
    {"the archive expansion", ExpandArchives},   // 3
    {"main.cfg", WriteMainCfg},                  // 4
    {"channels.cfg", WriteChannelsCfg},          // 5
    {"the directory tree", BuildDirectoryTree},  // 6
    {"secure.cfg", WriteSecureCfg},              // 7
    {"nethost.cfg", WriteNetworkHostFiles},      // 8
    {"ctrlpanl.cfg", WriteControlPanel},         // 9
    {"doors.cfg", WriteDoors},                   // 10
    {"the users", ConvertUsers},                 // 11
    {"the voting questions", ConvertVoting},     // 12
    {"the message areas", ConvertMessageAreas},  // 13
    {"the private mail", ConvertEmail},          // 14
    {"the file areas", ConvertFileAreas},        // 15
    {"the text sections", ConvertTextSections},  // 16
    {"the final set-up", FinalSetUp},            // 17
};

}  // namespace

std::span<const NamedStep> StepsAfterIntake() {
  return kStepsAfterIntake;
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

}  // namespace

int ConversionDriver(Session& s, std::FILE* err) {
  try {
    PrerequisiteChecks(s);  // 1
    RefuseUnfitInstallation(s);
    if (s.folders_known) s.folders_known();
    ReadWwivConfig(s);  // 2
    VerifySysop(s);
    // Intake only reads; from the archives on, the installation is being written.
    interrupt::SetIncomplete("the VBBS installation in " + s.g.VbbsDir +
                             " is incomplete; run pelorin again to redo it");
    for (const NamedStep& step : kStepsAfterIntake) step.run(s);
    interrupt::SetIncomplete("");
  } catch (const RunStopped& stop) {
    s.con.Finish();
    if (!stop.note.empty()) {
      Say(err, "pelorin: " + ShownText(stop.note, TextForm::kControlsEscaped) + "\n");
    }
    return stop.exit_code;
  } catch (const InputEnded& ended) {
    s.con.LineEnd();
    s.con.Finish();
    // The refusal was shown where the question was; said again here, it tells why no answer
    // was taken.
    if (!s.con.refusal().empty()) Say(err, "pelorin: " + s.con.refusal() + "\n");
    Say(err, std::string("pelorin: ") + ended.what() + "; nothing more was done.\n");
    return exit_code::kInputEnded;
  } catch (const DosError& e) {
    s.progress.Stopped();
    // At the cursor, as the trap always printed it; on a line of its own when that is cheap.
    if (!s.con.screen().AtLineStart()) s.con.LineEnd();
    s.con.PrintLine(ErrorLine(e.number(), e.place()));
    s.con.Finish();
    // The path comes from the board: shown as any board text is, never as terminal commands.
    Say(err, "pelorin: " + e.operation() + " " + ShownText(e.path(), TextForm::kControlsEscaped) +
                 ": " + e.reason() + "\n");
    std::fprintf(err, "pelorin: the conversion stopped there; files written so far are kept.\n");
    return exit_code::kError;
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
