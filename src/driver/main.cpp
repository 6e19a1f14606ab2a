// pelorin: converts a WWIV installation into a VBBS installation, in the folder it is started in.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "common/console.h"
#include "common/cp437.h"
#include "common/error.h"
#include "common/interrupt.h"
#include "config/config.h"
#include "dos/command_runner.h"
#include "dos/dosbox.h"
#include "dos/machine.h"
#include "dos/process.h"
#include "driver/check.h"
#include "driver/driver.h"
#include "driver/earlier_installation.h"
#include "driver/host_guards.h"
#include "driver/options.h"
#include "driver/progress_view.h"
#include "driver/report.h"
#include "driver/summary.h"
#include "driver/verify_command.h"
#include "run/session.h"

namespace fs = std::filesystem;
using namespace pelorin;

namespace {

// The first line of --password-file's file, or of standard input for "-" (read a byte at a time,
// so the lines after it stay for the questions).
std::string PasswordLine(const std::string& from) {
  const bool stdin_line = from == "-";
  if (stdin_line && ::isatty(STDIN_FILENO)) {
    UsageError(
        "--password-file -: standard input is a terminal; leave the option out and type "
        "the password at the question");
  }
  const int fd = stdin_line ? STDIN_FILENO : ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0)
    UsageError("--password-file " + from + ": cannot read it (" + std::strerror(errno) + ")");
  std::string line;
  char c;
  ssize_t n;
  while ((n = ::read(fd, &c, 1)) == 1 || (n < 0 && errno == EINTR)) {
    if (n < 0) continue;
    if (c == '\n' || line.size() > 4096) break;
    line += c;
  }
  const int err = errno;
  if (!stdin_line) ::close(fd);
  if (n < 0)
    UsageError("--password-file " + from + ": cannot read it (" + std::strerror(err) + ")");
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

// Asked before anything is written: an earlier installation is written over only when the
// sysop says so, on the terminal or with --overwrite. Returns the exit status when the run ends
// here.
std::optional<int> MayWriteOver(const EarlierInstallation& earlier, const Options& options,
                                Console& console, bool terminal) {
  const std::string what = earlier.Description();
  if (options.overwrite) return std::nullopt;
  if (!terminal) {
    Say(stderr, "pelorin: " + what + "; nothing was written: give --overwrite to write over it\n");
    return exit_code::kMissingPrerequisite;
  }
  try {
    // Two lines, so that each fits the 80 columns of the screen.
    console.Tell(what + ";");
    const std::string answer =
        AnswerValue(console.AskLine("write over it? [y/N] ", false, "", "write over it"));
    if (answer == "y" || answer == "Y" || UpperCase(answer) == "YES") return std::nullopt;
  } catch (const InputEnded& ended) {
    console.LineEnd();
    console.Finish();
    Say(stderr, std::string("pelorin: ") + ended.what() + "; nothing was written\n");
    return exit_code::kInputEnded;
  }
  console.Finish();
  Say(stderr, "pelorin: nothing was written; " + earlier.folder + " stays as it was\n");
  return exit_code::kMissingPrerequisite;
}

// A path as the sysop can paste it into a shell.
std::string ShellWord(const std::string& text) {
  if (text.find_first_not_of(
          "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789/._-+") ==
      std::string::npos) {
    return text;
  }
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// dosbox-vbbs.conf in the installation folder (a host file, never followed as a link): the
// command that starts the board, or nothing with a note why.
std::optional<std::string> WriteBoardConfig(dos::Machine& machine, const Options& options,
                                            const std::string& vbbs_dir) {
  Result<std::string, dos::UnmountableDrive> text = dos::BoardConfig(options.drives, vbbs_dir);
  const std::optional<fs::path> folder = machine.Find(vbbs_dir);
  std::string why = text ? std::string() : text.error().text();
  if (text && folder) {
    const fs::path path = *folder / kBoardDosboxConfig;
    const int fd =
        ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
    bool ok = fd >= 0;
    if (ok) {
      ok = ::write(fd, text->data(), text->size()) == static_cast<ssize_t>(text->size());
      ok = ::close(fd) == 0 && ok;
    }
    if (ok) return "dosbox -conf " + ShellWord(path.string());
    why = "cannot write " + path.string() + ": " + std::strerror(errno);
  }
  Say(stderr, "pelorin: note: no " + std::string(kBoardDosboxConfig) + " was written (" + why +
                  "); start the board under DOS\n");
  return std::nullopt;
}

// Interrupted, ended or hung up: no outside program is left running and no scratch folder is left
// behind; then Pelorin ends as the signal would have ended it (the signals' owner does it).
void EndChildrenAlways() {
  interrupt::AtInterrupt(dos::EndAllChildren);
  interrupt::InstallEnding();
  std::atexit([] { dos::EndAllChildren(); });
}

}  // namespace

int main(int argc, char** argv) {
  OpenClosedStandardStreams();
  IgnoreBrokenPipe();
  MakeTmpdirAbsolute();
  Options options = ParseCommandLine(argc, argv);
  EndChildrenAlways();
  std::error_code ec;
  fs::path cwd = fs::current_path(ec);
  if (ec) {
    // Its path longer than the host gives out, most often: said as such.
    std::fprintf(stderr, "pelorin: the current folder's path cannot be had from the host (%s)\n",
                 ec.message().c_str());
    return exit_code::kMissingPrerequisite;
  }
  if (options.tour) return TourFromCommandLine(options.drives, cwd);
  // The check reads the board through a disk that writes nothing.
  std::optional<dos::DryRunDisk> dry_run;
  if (options.check) dry_run.emplace();
  std::optional<dos::Machine> machine = dos::Machine::StartIn(
      options.drives, cwd, dry_run ? static_cast<dos::HostDisk&>(*dry_run) : dos::RealDisk());
  if (!machine) {
    UsageError("the current folder " + cwd.string() + " is on no mapped drive: " +
               (options.check ? "start pelorin --check inside a --drive folder"
                              : "start pelorin in the VBBS folder, inside a --drive folder"));
  }
  ProblemReport report;
  if (options.report) {
    if (const Result<void, ReportError> opened = report.Open(*options.report); !opened) {
      UsageError("--report " + *options.report + ": cannot write it (" + opened.error().text() +
                 ")");
    }
  }
  // What can be told before the answers is told now; the WWIV tree once it is known.
  auto report_refused = [&](const std::string& wwiv, const std::string& vbbs) {
    std::optional<std::string> no = report.Refusal(*machine, wwiv, vbbs);
    if (no) no = "--report " + *options.report + ": " + *no;
    return no;
  };
  if (auto no = report_refused(options.wwiv_dir.value_or(""), machine->CurrentDirectory())) {
    UsageError(*no);
  }
  ProtectOwnFiles(*machine, options.report);
  report.WhenMade([&](const dos::FileIdentity& made) {
    machine->ProtectFile(made, "the report " + *options.report);
  });
  // Said last, after everything else on stderr; the exit status stays the run's.
  auto close_report = [&] {
    if (!options.report) return;
    if (const Result<void, ReportError> closed = report.Close(); !closed) {
      std::fprintf(stderr, "pelorin: the report %s is incomplete: %s\n", options.report->c_str(),
                   closed.error().text().c_str());
    }
  };
  // With the password given, --verify follows a conversion in the same run.
  if (options.verify && !options.password_file) {
    VerifyCommand command{options.wwiv_dir, options.network, {}};
    if (options.report) command.report = [&](const Problem& p) { report.Add(p); };
    report.Folders(options.wwiv_dir.value_or(""), machine->CurrentDirectory());
    int code = VerifyFromCommandLine(options.drives, cwd, command);
    close_report();
    return code;
  }
  if (options.check) {
    CheckOptions check;
    check.wwiv_dir = options.wwiv_dir;
    check.network = options.network;
    if (options.report) {
      check.report = [&](const Problem& p) { report.Add(p); };
      check.folders = [&](const std::string& wwiv, const std::string& vbbs) {
        if (auto no = report_refused(wwiv, vbbs)) UsageError(*no);
        report.Folders(wwiv, vbbs);
      };
    }
    int code = CheckFromCommandLine(*machine, check);
    close_report();
    return code;
  }
  // The deepest file the conversion makes lies two names below the installation folder
  // ("/DATABASE/LOC00001.DAT"): a folder whose path leaves no room for that would make every
  // file look missing.
  constexpr std::size_t kDeepest = 22;
  if (cwd.native().size() + kDeepest >= PATH_MAX) {
    std::fprintf(stderr,
                 "pelorin: the installation folder's host path is %zu characters long, too long "
                 "for the files made in it (the host allows at most %d in a path); nothing was "
                 "written: install in a folder with a shorter path\n",
                 cwd.native().size(), PATH_MAX - 1);
    return exit_code::kMissingPrerequisite;
  }
  // Two conversions into one folder would write through each other's files.
  const FolderLockAttempt lock = FolderLock::Take(cwd);
  if (lock.result == LockResult::kHeld) {
    std::fprintf(stderr,
                 "pelorin: another conversion is running in %s (%s); nothing was done: wait "
                 "until it has ended\n",
                 machine->CurrentDirectory().c_str(), cwd.c_str());
    return exit_code::kError;
  }

  ConsoleParts parts = MakeProcessConsole();
  Screen& screen = *parts.screen;
  Console console(screen, *parts.answers);
  ConsoleProgress progress(console);
  Board board;  // what the intake finds, also when the run stops in it
  Session session(*machine, console, progress);
  if (options.hub_phone) session.settings.hub_phone = *options.hub_phone;
  session.given.wwiv_dir = options.wwiv_dir;
  session.given.network = options.network;
  if (options.password_file) {
    session.given.password = PasswordLine(*options.password_file);
    session.given.password_from =
        *options.password_file == "-" ? "the first line of standard input" : *options.password_file;
    if (*options.password_file == "-") parts.answers->LinesReadBefore(1);
  }
  // The report's header names the WWIV folder once the intake has it.
  const std::string installation = machine->CurrentDirectory();
  auto report_folders = [&] {
    report.Folders(board.WwivDir, board.VbbsDir.empty() ? installation : board.VbbsDir);
  };
  if (options.report) {
    session.report_sink = [&](const Problem& p) {
      report_folders();
      report.Add(p);
    };
    session.folders_known = [&] {
      if (auto no = report_refused(board.WwivDir, board.VbbsDir)) {
        throw RunStopped{exit_code::kUsage, *no + "; nothing was written"};
      }
      report_folders();
    };
  }
  // A conversion says more when a signal ends it: what it leaves incomplete.
  interrupt::Install();
  // Interrupted, the cursor goes below the screen's rows, so the closing lines stand apart.
  if (parts.kind == ConsoleKind::kScreen) {
    interrupt::SetScreenEnding(STDOUT_FILENO, "\x1b[25;1H\r\n");
  }
  // Warnings are held for the closing report, which lists each once, grouped by file: on a
  // screen they would tear through the positioned progress rows, in a log they would be said
  // twice. A signal that ends the run before the report writes them.
  session.warning_sink = [&](const std::string& line) {
    interrupt::Hold(ShownLines("pelorin: warning: " + line + "\n", FormFor(STDERR_FILENO)));
  };
  // The DOS program's warnings are about the installation folder it runs in.
  auto program_warning = [&](const std::string& text) {
    session.Warn(board.VbbsDir.empty() ? machine->CurrentDirectory() : board.VbbsDir, text);
  };
  if (lock.result == LockResult::kUnavailable) {
    session.Warn(machine->CurrentDirectory(),
                 "cannot be locked (" + std::string(std::strerror(lock.error)) +
                     "); make sure no other conversion runs in this folder at the same time");
  }
  if (const std::optional<EarlierInstallation> earlier = FindEarlierInstallation(*machine)) {
    const bool terminal = parts.kind != ConsoleKind::kLines || ::isatty(STDIN_FILENO);
    if (const std::optional<int> end = MayWriteOver(*earlier, options, console, terminal)) {
      close_report();
      return *end;
    }
    session.Note(installation, 0,
                 "holds an earlier installation (" +
                     EarlierInstallationFiles(*machine, installation) +
                     "): this conversion writes over it");
  }

  std::vector<std::string> ran;  // what ran where, for the closing lines
  std::string runner = options.dos_runner.value_or(dos::OnPath("dosbox") ? "dosbox" : "none");
  dos::DosProgramRunner run_dos;
  if (runner == "dosbox") {
    dos::DosboxSettings dosbox;
    dosbox.drives = options.drives;
    dosbox.limit = std::chrono::seconds(options.dos_timeout);
    dosbox.warn = program_warning;
    dosbox.ran = [&](const std::string& text) { ran.push_back(text); };
    run_dos = dos::MakeDosboxRunner(std::move(dosbox));
  } else if (runner != "none") {
    run_dos = dos::MakeCommandRunner(runner, options.dos_timeout, program_warning,
                                     [&](const std::string& text) { ran.push_back(text); });
  }
  // The screen shows where the run stands before a DOS program takes its time.
  if (run_dos) {
    machine->SetDosProgramRunner([&screen, run_dos](const dos::DosProgramCall& call) {
      screen.Flush();
      return run_dos(call);
    });
  }

  int code = ConversionDriver(session, board);
  console.Finish();
  // Warnings grouped by file first, then what ran, the counts and the notes: what is read last
  // is the summary and what is left to do.
  if (code == exit_code::kDone) {
    const std::optional<std::string> dosbox = WriteBoardConfig(*machine, options, board.VbbsDir);
    Say(stderr, ClosingLines(session, code, ran, options.report));
    const std::string& here = board.VbbsDir;
    if (machine->DosProgramFailed()) {
      code = exit_code::kDosProgramNotRun;
      Say(stderr, "pelorin: the board is not ready: run \"vcom start\" under DOS in " + here +
                      ", then type BBS 1 there (exit status 5)\n");
    } else {
      Say(stderr, "pelorin: type BBS 1 in " + here + " under DOS to start the board\n");
    }
    if (dosbox) Say(stderr, "pelorin: in DOSBox: " + *dosbox + "\n");
  } else {
    Say(stderr, ClosingLines(session, code, ran, options.report));
  }
  // Said only when a write was lost, and that the conversion went on only when it did.
  if (screen.OutputCut()) {
    std::fprintf(stderr,
                 "pelorin: the screen output was cut: standard output was closed during "
                 "the run%s\n",
                 code == exit_code::kDone ? "; the conversion went on to its end" : "");
  }
  report_folders();
  if (code == exit_code::kDone && options.verify) {
    std::fflush(stderr);
    VerifyCommand command{board.WwivDir, board.network, {}};
    if (options.report) command.report = [&](const Problem& p) { report.Add(p); };
    code = VerifyFromCommandLine(options.drives, cwd, command);
  }
  close_report();
  return code;
}
