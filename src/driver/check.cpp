#include "driver/check.h"

#include <unistd.h>

#include <cstdio>

#include "common/error.h"
#include "config/config.h"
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

constexpr const char* kWwivQuestion = "What is the full path of your WWIV directory";

std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

std::string Join(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  return folder.back() == '\\' ? folder + name : folder + "\\" + name;
}

// The folders the tree step would make, made in memory for the steps that work in them.
void MakeVirtualTree(Session& s) {
  for (const char* folder : {"DATA", "DATABASE"}) {
    std::string path = Join(s.g.VbbsDir, folder);
    if (!s.dos.IsDirectory(path)) s.dos.MakeDirectory(path);
  }
}

std::string CountLines(const Session& s) {
  auto n = [&](Tally what) { return std::to_string(s.tallies[what]); };
  std::string out;
  out += "  users:            " + n(Tally::kUsers) + "\n";
  out += "  voting questions: " + n(Tally::kVotingQuestions) + "\n";
  out += "  sub-boards:       " + n(Tally::kSubBoards) + ", with " + n(Tally::kMessages) +
         " messages\n";
  out += "  private mail:     " + n(Tally::kLetters) + " letters\n";
  out += "  file areas:       " + n(Tally::kFileAreas) + ", with " + n(Tally::kFilesListed) +
         " files listed, " + n(Tally::kFilesCopied) + " of them in their folders\n";
  out += "  text sections:    " + n(Tally::kTextSections) + ", with " + n(Tally::kTextFilesListed) +
         " texts listed, " + n(Tally::kTextFilesCopied) + " of them in their folders\n";
  return out;
}

using Step = void (*)(Session&);
struct NamedStep {
  const char* name;
  Step run;
};

// The reading steps of a conversion, in its order; the archives, the tree and the final set-up
// read nothing of WWIV's that these do not.
constexpr NamedStep kSteps[] = {
    {"main.cfg", WriteMainCfg},
    {"channels.cfg", WriteChannelsCfg},
    {"secure.cfg", WriteSecureCfg},
    {"nethost.cfg", WriteNetworkHostFiles},
    {"ctrlpanl.cfg", WriteControlPanel},
    {"doors.cfg", WriteDoors},
    {"the users", ConvertUsers},
    {"the voting questions", ConvertVoting},
    {"the message areas", ConvertMessageAreas},
    {"the private mail", ConvertEmail},
    {"the file areas", ConvertFileAreas},
    {"the text sections", ConvertTextSections},
};

}  // namespace

CheckResult RunCheck(dos::Machine& machine, Console& ask, const CheckOptions& options) {
  MemoryScreen screen;  // the steps' progress rows are not part of the report
  ScriptedAnswers no_answers({});
  Console console(screen, no_answers);
  Session s(machine, console);
  s.settings.name_missing_files = true;
  s.warning_sink = [](const std::string&) {};  // the report lists them, grouped by file
  s.report_sink = options.report;

  CheckResult result;
  // A board that cannot be read at all: one problem, and the report is that line.
  auto unreadable = [&](const std::string& file, const std::string& text) {
    s.Warn(file, text);
    result.exit_code = 1;
    result.report = Problem{file, 0, text}.Line() + "\n";
    return result;
  };
  s.g.VbbsDir = CurrentDirectory(s);
  try {
    if (options.wwiv_dir) {
      s.g.WwivDir = StripTrailingBackslash(*options.wwiv_dir);
    } else {
      while (FileExists(s, s.g.WwivDir + "\\config.dat") == "N") {
        s.g.WwivDir = StripTrailingBackslash(ask.Ask(kWwivQuestion));
      }
    }
    if (s.g.WwivDir.empty()) s.g.WwivDir = s.g.VbbsDir.substr(0, 2);
    if (!machine.IsDirectory(s.g.WwivDir)) {
      return unreadable(Upper(s.g.WwivDir), "no such folder; nothing was checked");
    }
    s.g.WwivDir = machine.AbsoluteDosPath(s.g.WwivDir);
    ReadWwivConfig(s);
  } catch (const InputEnded& ended) {
    ask.LineEnd();
    result.exit_code = 4;
    result.report = std::string("pelorin: ") + ended.what() + "; nothing was checked\n";
    return result;
  } catch (const RunStopped&) {
    return unreadable(s.g.VbbsDir, "the check cannot run in the WWIV data directory");
  } catch (const DosError& e) {
    return unreadable(Upper(e.path()),
                      "cannot " + e.operation() + ": " + e.reason() + "; nothing more was checked");
  }
  s.g.NetworkKind = !options.network.empty() ? options.network : s.g.NodeNumber > 0 ? "N" : "";

  MakeVirtualTree(s);
  if (const std::optional<std::string> cut = SysPathsCut(s.g.VbbsDir)) {
    s.Warn(s.g.VbbsDir + "\\SYSPATHS.CFG", *cut);
  }
  for (const NamedStep& step : kSteps) {
    try {
      // The file areas finish database.cfg; a failed message step leaves none open.
      if (step.run == ConvertFileAreas && !s.database_cfg) {
        s.database_cfg = machine.OpenBinary(Join(s.g.VbbsDir, "database.cfg"));
      }
      step.run(s);
    } catch (const DosError& e) {
      s.Warn(e.path(),
             "cannot " + e.operation() + " (" + e.reason() + "); " + step.name + " stopped there");
      s.database_cfg.reset();
    }
  }

  result.report = "Pelorin check of the WWIV board in " + s.g.WwivDir + ": " +
                  std::string(s.g.BoardName) + "\n" + CountLines(s);
  const std::int64_t found = s.problems.total();
  if (found == 0) {
    result.report += "No problems found: the board can be converted as it is.\n";
    return result;
  }
  result.exit_code = 1;
  result.report +=
      std::to_string(found) + (found == 1 ? " problem" : " problems") + " found, by file:\n";
  for (const std::string& line : s.problems.GroupedLines()) result.report += line + "\n";
  return result;
}

int CheckFromCommandLine(dos::Machine& machine, const CheckOptions& options) {
  // The question, when there is one, goes to stdout as a conversion asks it.
  bool terminal = ::isatty(STDIN_FILENO) && ::isatty(STDOUT_FILENO);
  auto screen = terminal ? MakeAnsiScreen(STDOUT_FILENO) : MakePlainScreen(STDOUT_FILENO);
  auto answers = terminal ? MakeTerminalAnswers(STDIN_FILENO) : MakeLineAnswers(STDIN_FILENO);
  Console ask(*screen, *answers);
  CheckResult result = RunCheck(machine, ask, options);
  screen->Flush();
  std::FILE* out = result.exit_code == 4 ? stderr : stdout;
  std::fputs(result.report.c_str(), out);
  return result.exit_code;
}

}  // namespace pelorin
