#include "driver/check.h"

#include <fmt/format.h>
#include <unistd.h>

#include <cstdio>

#include "common/codec.h"
#include "common/error.h"
#include "driver/driver.h"
#include "driver/earlier_installation.h"
#include "intake/intake.h"
#include "run/paths.h"
#include "run/session.h"

namespace pelorin {
namespace {

constexpr int kCannotCheck = exit_code::kMissingPrerequisite;  // 3: wrong path, no CONFIG.DAT
constexpr int kProblemsFound = exit_code::kError;              // 1

// An answer source whose lines are known only once the check has found the WWIV directory.
class LaterAnswers : public AnswerSource {
 public:
  void Set(std::vector<std::string> lines) { lines_.emplace(std::move(lines)); }
  std::string ReadLine(Screen& screen, bool hidden) override {
    if (!lines_) throw InputEnded();
    return lines_->ReadLine(screen, hidden);
  }

 private:
  std::optional<ScriptedAnswers> lines_;
};

std::string CountLines(const Session& s) {
  const Tallies& t = s.tallies;
  std::string text = fmt::format("  users:            {}", t[Tally::kUsers]);
  if (t[Tally::kDeletedUsers] > 0) {
    text += fmt::format(", {} of them deleted in WWIV and kept as empty records",
                        t[Tally::kDeletedUsers]);
  }
  text += fmt::format(
      "\n"
      "  voting questions: {}\n"
      "  sub-boards:       {}, with {} messages\n"
      "  private mail:     {} letters\n"
      "  file areas:       {}, with {} files listed, {} of them in their folders\n"
      "  text sections:    {}, with {} texts listed, {} of them in their folders\n",
      t[Tally::kVotingQuestions], t[Tally::kSubBoards], t[Tally::kMessages], t[Tally::kLetters],
      t[Tally::kFileAreas], t[Tally::kFilesListed], t[Tally::kFilesCopied], t[Tally::kTextSections],
      t[Tally::kTextFilesListed], t[Tally::kTextFilesCopied]);
  if (const std::int64_t empty = t[Tally::kEmptyAreas]; empty > 0) {
    text += fmt::format("  unused areas:     {} {} nothing yet; converted empty\n", empty,
                        empty == 1 ? "area holds" : "areas hold");
  }
  return text;
}

// The check's own session: the steps' progress rows are not part of the report, the warnings are
// listed in it, grouped by file.
struct CheckSession {
  CheckSession(dos::Machine& machine, const CheckOptions& options)
      : console(screen, answers), session(machine, console) {
    session.settings.name_missing_files = true;
    session.warning_sink = [](const std::string&) {};
    session.report_sink = options.report;
  }

  MemoryScreen screen;
  LaterAnswers answers;
  Console console;
  Session session;
};

// A board that cannot be checked at all: the report is the lines that say why, for stderr.
CheckResult NotChecked(int exit_status, const std::string& lines) {
  return {.exit_code = exit_status, .report = lines, .stopped = true};
}

// The same for one problem of `file`, which is also the report's one problem.
CheckResult CannotCheck(Session& s, const std::string& file, const std::string& text) {
  s.Warn(file, text);
  return NotChecked(kCannotCheck, "pelorin: " + Problem{file, 0, text}.Line() + "\n");
}

// The WWIV directory, given or asked on `ask`, as an absolute DOS path; the end of the check when
// it is none.
Result<std::string, CheckResult> WwivDirectory(Session& s, Console& ask,
                                               const CheckOptions& options,
                                               const std::string& vbbs_dir) {
  std::string wwiv_dir;
  try {
    if (options.wwiv_dir) {
      // Refused as a conversion refuses it, in the same words.
      if (auto why = WhyNotWwivDirectory(s, *options.wwiv_dir, true)) {
        s.Warn(UpperCase(*options.wwiv_dir), why->text);
        return NotChecked(kCannotCheck, "pelorin: " + GivenWwivRefused(*options.wwiv_dir, *why) +
                                            "; nothing was checked\n");
      }
      wwiv_dir = StripTrailingBackslash(*options.wwiv_dir);
    } else {
      wwiv_dir = AskWwivDirectory(s, ask, std::nullopt);
    }
  } catch (const InputEnded& ended) {
    ask.LineEnd();
    // Said again: why the answers given were not taken.
    const std::string refused = ask.refusal().empty() ? "" : "pelorin: " + ask.refusal() + "\n";
    return NotChecked(exit_code::kInputEnded,
                      refused + "pelorin: " + ended.what() + "; nothing was checked\n");
  }
  if (wwiv_dir.empty()) wwiv_dir = DriveOf(vbbs_dir);
  if (!s.dos.IsDirectory(DriveRoot(wwiv_dir))) {
    return CannotCheck(s, UpperCase(wwiv_dir), "no such folder; nothing was checked");
  }
  wwiv_dir = s.dos.AbsoluteDosPath(DriveRoot(wwiv_dir));  // "D:" is that drive's root
  if (options.folders) options.folders(wwiv_dir, vbbs_dir);
  if (!FileExists(s, InFolder(wwiv_dir, "config.dat"))) {
    return CannotCheck(s, InFolder(wwiv_dir, "CONFIG.DAT"),
                       "is missing: " + wwiv_dir + " is no WWIV directory; nothing was checked");
  }
  return wwiv_dir;
}

// How far the intake came.
struct Intake {
  bool distribution = true;  // VBBS531.ZIP is there: the steps that unpack it run
};

// The intake of a conversion, with `wwiv_dir` as its answer and no password asked: what a
// conversion would stop at is a problem, and the board is read on, unless a conversion cannot run
// in the installation folder at all. Fills in `board`.
Result<Intake, CheckResult> CheckIntake(Session& s, Board& board, const std::string& wwiv_dir,
                                        const std::string& vbbs_dir, Network network) {
  Intake intake;
  try {
    PrerequisiteChecks(s, board);
  } catch (const IntakeStopped& stop) {
    switch (stop.reason()) {
      case IntakeStop::kNoDistribution:  // a problem already
        // The intake stopped before it compared the folders: compared here, so that a check
        // started in the WWIV directory is refused as a conversion there would be.
        if (wwiv_dir == vbbs_dir || s.dos.SameThing(wwiv_dir, vbbs_dir)) {
          return CannotCheck(s, vbbs_dir, "is the WWIV directory: a conversion cannot run here");
        }
        intake.distribution = false;
        break;
      case IntakeStop::kInstallationIsWwiv:
        return CannotCheck(s, vbbs_dir, "is the WWIV directory: a conversion cannot run here");
      case IntakeStop::kUnfitInstallation:
      case IntakeStop::kUnfitWwivDirectory:
      case IntakeStop::kWwivRefused:
      case IntakeStop::kInstallationIsWwivData:
      case IntakeStop::kSystemPasswordRefused:
        if (!stop.note().empty()) s.Warn(vbbs_dir, stop.note());
        break;
    }
  } catch (const DosError& e) {
    s.Warn(e.path(), "cannot " + e.operation() + " (" + e.reason() + "); the intake stopped there");
  }
  board.VbbsDir = vbbs_dir;
  board.WwivDir = wwiv_dir;
  try {
    ReadWwivConfig(s, board);
  } catch (const IntakeStopped& stop) {
    if (stop.reason() != IntakeStop::kInstallationIsWwivData) throw;
    return CannotCheck(s, vbbs_dir, "is the WWIV data directory: a conversion cannot run here");
  } catch (const DosError& e) {
    return CannotCheck(
        s, UpperCase(e.path()),
        "cannot " + e.operation() + ": " + e.reason() + "; nothing more was checked");
  }
  ChooseNetworkUnasked(s, board, network);
  const std::string found = EarlierInstallationFiles(s.dos, vbbs_dir);
  if (!found.empty()) s.Note(vbbs_dir, 0, EarlierInstallationNote(found, "a conversion"));
  return intake;
}

// The steps after the intake, each run to its end whatever it meets.
void ReplaySteps(Session& s, const Board& board, const Intake& intake) {
  Handover handover;
  for (const NamedStep& step : StepsAfterIntake()) {
    // Without the distribution a conversion stops before it; the problem is named already.
    if (!intake.distribution && step.part == StepPart::kDistribution) continue;
    ReplayStep(s, board, step, handover);
  }
}

// The counts, then the notes and the problems, each grouped by file.
CheckResult Report(const Session& s, const Board& board) {
  CheckResult result;
  result.report = "Pelorin check of the WWIV board in " + board.WwivDir + ": " +
                  std::string(board.BoardName) + "\n" + CountLines(s);
  // Notes first: nothing is lost by them; the problems, what is, come last.
  if (const std::int64_t notes = s.notes.total(); notes > 0) {
    result.report += std::to_string(notes) + (notes == 1 ? " note" : " notes") +
                     " (nothing is lost by them), by file:\n";
    for (const std::string& line : s.notes.GroupedLines()) result.report += line + "\n";
  }
  const std::int64_t found = s.problems.total();
  if (found == 0) {
    result.report += "No problems found: the board can be converted as it is.\n";
    return result;
  }
  result.exit_code = kProblemsFound;
  result.report +=
      std::to_string(found) + (found == 1 ? " problem" : " problems") + " found, by file:\n";
  for (const std::string& line : s.problems.GroupedLines()) result.report += line + "\n";
  return result;
}

}  // namespace

CheckResult RunCheck(dos::Machine& machine, Console& ask, const CheckOptions& options) {
  CheckSession check(machine, options);
  Session& s = check.session;
  const std::string vbbs_dir = CurrentDirectory(s);
  const Result<std::string, CheckResult> wwiv_dir = WwivDirectory(s, ask, options, vbbs_dir);
  if (!wwiv_dir) return wwiv_dir.error();
  // The intake's question has its answer now.
  check.answers.Set({*wwiv_dir});
  Board board;
  const Result<Intake, CheckResult> intake =
      CheckIntake(s, board, *wwiv_dir, vbbs_dir, options.network);
  if (!intake) return intake.error();
  ReplaySteps(s, board, *intake);
  return Report(s, board);
}

int CheckFromCommandLine(dos::Machine& machine, const CheckOptions& options) {
  // The question, when there is one, goes to stdout as a conversion asks it.
  ConsoleParts console = MakeProcessConsole();
  Screen* screen = console.screen.get();
  Console ask(*screen, *console.answers);
  CheckResult result;
  try {
    result = RunCheck(machine, ask, options);
  } catch (const BadUsage&) {
    throw;  // a --report refused once the WWIV directory is known: main says it
  } catch (const std::exception& e) {
    // The check ends with a line that says why, whatever ran into what; a step's failure is a
    // problem of the report already.
    result.exit_code = exit_code::kError;
    result.report = std::string("pelorin: the check stopped: ") + e.what() + "\n";
    result.stopped = true;
  }
  screen->Flush();
  // The report goes to stdout; a line that says the board could not be checked goes to stderr.
  Say(result.stopped ? stderr : stdout, result.report);
  return result.exit_code;
}

}  // namespace pelorin
