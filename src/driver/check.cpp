#include "driver/check.h"

#include <fmt/format.h>
#include <unistd.h>

#include <cstdio>

#include "common/codec.h"
#include "common/error.h"
#include "config/config.h"
#include "driver/driver.h"
#include "driver/earlier_installation.h"
#include "files/files.h"
#include "install/install.h"
#include "intake/intake.h"
#include "messages/messages.h"
#include "run/paths.h"
#include "run/session.h"
#include "textsections/textsections.h"
#include "users/users.h"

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

void NoteEarlierInstallation(Session& s, const std::string& vbbs_dir) {
  const std::string found = EarlierInstallationFiles(s.dos, vbbs_dir);
  if (found.empty()) return;
  s.Note(vbbs_dir, 0, "holds an earlier installation (" + found + "): a conversion writes over it");
}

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

}  // namespace

CheckResult RunCheck(dos::Machine& machine, Console& ask, const CheckOptions& options) {
  MemoryScreen screen;  // the steps' progress rows are not part of the report
  LaterAnswers answers;
  Console console(screen, answers);
  Session s(machine, console);
  s.settings.name_missing_files = true;
  s.warning_sink = [](const std::string&) {};  // the report lists them, grouped by file
  s.report_sink = options.report;

  CheckResult result;
  // A board that cannot be checked at all: one problem, and the report is that line, on stderr.
  auto unreadable = [&](const std::string& file, const std::string& text) {
    s.Warn(file, text);
    result.exit_code = kCannotCheck;
    result.report = "pelorin: " + Problem{file, 0, text}.Line() + "\n";
    result.stopped = true;
    return result;
  };
  const std::string vbbs_dir = CurrentDirectory(s);
  std::string wwiv_dir;
  try {
    if (options.wwiv_dir) {
      // Refused as a conversion refuses it, in the same words.
      if (auto why = WhyNotWwivDirectory(s, *options.wwiv_dir, true)) {
        s.Warn(UpperCase(*options.wwiv_dir), why->text);
        result.exit_code = kCannotCheck;
        result.report =
            "pelorin: " + GivenWwivRefused(*options.wwiv_dir, *why) + "; nothing was checked\n";
        result.stopped = true;
        return result;
      }
      wwiv_dir = StripTrailingBackslash(*options.wwiv_dir);
    } else {
      wwiv_dir = AskWwivDirectory(s, ask, std::nullopt);
    }
    if (wwiv_dir.empty()) wwiv_dir = DriveOf(vbbs_dir);
    if (!machine.IsDirectory(wwiv_dir)) {
      return unreadable(UpperCase(wwiv_dir), "no such folder; nothing was checked");
    }
    wwiv_dir = machine.AbsoluteDosPath(wwiv_dir);
    if (options.folders) options.folders(wwiv_dir, vbbs_dir);
    if (!FileExists(s, InFolder(wwiv_dir, "config.dat"))) {
      return unreadable(InFolder(wwiv_dir, "CONFIG.DAT"),
                        "is missing: " + wwiv_dir + " is no WWIV directory; nothing was checked");
    }
  } catch (const InputEnded& ended) {
    ask.LineEnd();
    result.exit_code = exit_code::kInputEnded;
    // Said again: why the answers given were not taken.
    if (!ask.refusal().empty()) result.report = "pelorin: " + ask.refusal() + "\n";
    result.report += std::string("pelorin: ") + ended.what() + "; nothing was checked\n";
    result.stopped = true;
    return result;
  }

  // The intake of a conversion, with the WWIV directory as its answer and no password asked.
  answers.Set({wwiv_dir});
  bool distribution = true;
  Board board;
  try {
    PrerequisiteChecks(s, board);
  } catch (const RunStopped& stop) {
    distribution = !board.VbbsDir.empty();  // stopped at the distribution archive
    // A missing distribution archive is a problem already; the board can still
    // be read.
    if (board.WwivDir == board.VbbsDir && !board.VbbsDir.empty()) {
      return unreadable(board.VbbsDir, "is the WWIV directory: a conversion cannot run here");
    }
    if (distribution && !stop.note().empty()) s.Warn(vbbs_dir, stop.note());
  } catch (const DosError& e) {
    s.Warn(e.path(), "cannot " + e.operation() + " (" + e.reason() + "); the intake stopped there");
  }
  board.VbbsDir = vbbs_dir;
  board.WwivDir = wwiv_dir;
  try {
    ReadWwivConfig(s, board);
  } catch (const RunStopped&) {
    return unreadable(board.VbbsDir, "is the WWIV data directory: a conversion cannot run here");
  } catch (const DosError& e) {
    return unreadable(UpperCase(e.path()),
                      "cannot " + e.operation() + ": " + e.reason() + "; nothing more was checked");
  }
  ChooseNetworkUnasked(s, board, options.network);
  NoteEarlierInstallation(s, board.VbbsDir);

  const Board& fixed = board;
  Handover handover;
  for (const NamedStep& step : StepsAfterIntake()) {
    // Without the distribution a conversion stops before it; the problem is named already.
    if (!distribution && step.part == StepPart::kDistribution) continue;
    ReplayStep(s, fixed, step, handover);
  }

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

int CheckFromCommandLine(dos::Machine& machine, const CheckOptions& options) {
  // The question, when there is one, goes to stdout as a conversion asks it.
  ConsoleParts console = MakeProcessConsole();
  Screen* screen = console.screen.get();
  Console ask(*screen, *console.answers);
  CheckResult result;
  try {
    result = RunCheck(machine, ask, options);
  } catch (const std::exception& e) {
    // The check must end with its report, whatever a step ran into.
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
