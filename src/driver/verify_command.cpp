#include "driver/verify_command.h"

#include <unistd.h>

#include "common/console.h"
#include "common/error.h"
#include "driver/driver.h"
#include "files/files.h"
#include "install/install.h"
#include "intake/intake.h"
#include "run/paths.h"
#include "verify/verify.h"

namespace pelorin {

namespace fs = std::filesystem;

namespace {

// The conversion again, as far as it carries the board's data over: the intake with the WWIV
// directory given (no password asked), then every step but the unpacking of the distribution
// and the final set-up, which carry nothing of the board.
std::optional<verify::Unreadable> Replay(Session& s, Board& board, const VerifyCommand& command) {
  using Reason = verify::Unreadable::Reason;
  const std::string vbbs_dir = CurrentDirectory(s);
  std::string wwiv_dir;
  if (command.wwiv_dir) {
    wwiv_dir = StripTrailingBackslash(*command.wwiv_dir);
  } else {
    ConsoleParts parts = MakeProcessConsole();
    Console ask(*parts.screen, *parts.answers);
    try {
      wwiv_dir = AskWwivDirectory(s, ask, std::nullopt);
    } catch (const InputEnded&) {
      ask.LineEnd();
      throw;  // the exit status says it, as for a conversion or a check
    }
    parts.screen->Flush();
  }
  if (wwiv_dir.empty()) wwiv_dir = DriveOf(vbbs_dir);
  if (!s.dos.IsDirectory(DriveRoot(wwiv_dir))) {
    return verify::Unreadable{Reason::kNoSuchFolder, wwiv_dir, std::nullopt};
  }
  wwiv_dir = s.dos.AbsoluteDosPath(DriveRoot(wwiv_dir));  // "D:" is that drive's root
  if (!FileExists(s, InFolder(wwiv_dir, "config.dat"))) {
    return verify::Unreadable{Reason::kNoWwivDirectory, wwiv_dir, std::nullopt};
  }
  if (command.folders) command.folders(wwiv_dir, vbbs_dir);
  board.VbbsDir = vbbs_dir;
  board.WwivDir = wwiv_dir;
  try {
    ReadWwivConfig(s, board);
  } catch (const IntakeStopped& stop) {
    if (stop.reason() != IntakeStop::kInstallationIsWwivData) throw;
    return verify::Unreadable{Reason::kInstallationIsWwivData, vbbs_dir, std::nullopt};
  } catch (const DosError& e) {
    return verify::Unreadable{Reason::kConfigurationUnreadable, {}, e};
  }
  ChooseNetworkUnasked(s, board, command.network);
  const Board& fixed = board;
  Handover handover;
  for (const NamedStep& step : StepsAfterIntake()) {
    if (step.part != StepPart::kBoardData) continue;
    ReplayStep(s, fixed, step, handover);
  }
  return std::nullopt;
}

}  // namespace

int VerifyFromCommandLine(const std::map<char, fs::path>& drives, const fs::path& cwd,
                          const VerifyCommand& command) {
  verify::Options options;
  options.report = command.report;
  options.progress = ::isatty(STDOUT_FILENO) != 0;
  try {
    return verify::Verify(
        drives, cwd, options, [&](Session& s, Board& board) { return Replay(s, board, command); },
        stdout);
  } catch (const RunEnded& end) {
    if (end.cause() == RunEnded::Cause::kBadUsage) throw;  // said by main, with --help's hint
    if (end.cause() == RunEnded::Cause::kInputEnded) {
      std::fprintf(stderr, "pelorin: %s; nothing was verified\n", end.what());
      return exit_code::kInputEnded;
    }
    // A stop on purpose says why in its note, a failure in its text; either ends the read-back.
    const std::string why = end.what();
    std::fprintf(stderr, "pelorin: the verify stopped%s%s\n", why.empty() ? "" : ": ", why.c_str());
    return verify::exit_code::kUnreadable;
  } catch (const std::exception& e) {
    // The read-back ends with a line saying why, whatever the board held.
    std::fprintf(stderr, "pelorin: the verify stopped: %s\n", e.what());
    return verify::exit_code::kUnreadable;
  }
}

int TourFromCommandLine(const std::map<char, fs::path>& drives, const fs::path& cwd) {
  std::optional<dos::Machine> machine = dos::Machine::StartIn(drives, cwd);
  if (!machine) {
    std::fprintf(stderr, "pelorin: %s is on no mapped drive\n", cwd.c_str());
    return verify::exit_code::kUnreadable;
  }
  return verify::Tour(*machine, stdout);
}

}  // namespace pelorin
