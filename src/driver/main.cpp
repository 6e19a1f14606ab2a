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
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "common/console.h"
#include "common/cp437.h"
#include "common/error.h"
#include "common/interrupt.h"
#include "common/result.h"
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
#include "run/paths.h"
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
  if (options.overwrite) return std::nullopt;
  const std::string what = earlier.Description();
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

// dosbox-vbbs.conf in the installation folder `vbbs_dir` (a host file, never followed as a link):
// the command that starts the board, or nothing with a note why.
std::optional<std::string> WriteBoardConfig(const dos::Machine& machine, const Options& options,
                                            const std::string& vbbs_dir) {
  Result<std::string, dos::UnmountableDrive> text = dos::BoardConfig(options.drives, vbbs_dir);
  // At a drive root the installation is held as "C:", which alone would name the drive's current
  // folder.
  const std::optional<fs::path> folder = machine.Find(DriveRoot(vbbs_dir));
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

// The host folder Pelorin is started in; none (said why) when the host cannot give its path.
std::optional<fs::path> StartingFolder() {
  std::error_code ec;
  fs::path cwd = fs::current_path(ec);
  if (!ec) return cwd;
  // Its path longer than the host gives out, most often: said as such.
  std::fprintf(stderr, "pelorin: the current folder's path cannot be had from the host (%s)\n",
               ec.message().c_str());
  return std::nullopt;
}

// The DOS machine over the mapped drives, in the folder Pelorin is started in (a usage error when
// it lies on none). The check's stands on `dry_run`, a disk that writes nothing.
std::optional<dos::Machine> StartMachine(const Options& options, const fs::path& cwd,
                                         std::optional<dos::DryRunDisk>& dry_run) {
  if (options.check) dry_run.emplace();
  std::optional<dos::Machine> machine = dos::Machine::StartIn(
      options.drives, cwd, dry_run ? static_cast<dos::HostDisk&>(*dry_run) : dos::RealDisk());
  if (!machine) {
    UsageError("the current folder " + cwd.string() + " is on no mapped drive: " +
               (options.check ? "start pelorin --check inside a --drive folder"
                              : "start pelorin in the VBBS folder, inside a --drive folder"));
  }
  return machine;
}

// The --report file, when one is asked for: opened before anything is read (a usage error when it
// cannot be, or may not be for the folders known then), told the folders as they are known, and
// closed last.
class RunReport {
 public:
  RunReport(dos::Machine& machine, const Options& options)
      : machine_(machine), path_(options.report) {
    if (path_) {
      if (const Result<void, ReportError> opened = report_.Open(*path_); !opened) {
        UsageError("--report " + *path_ + ": cannot write it (" + opened.error().text() + ")");
      }
    }
    // What can be told before the answers is told now; the WWIV tree once it is known.
    if (auto no = Refusal(options.wwiv_dir.value_or(""), machine.CurrentDirectory())) {
      UsageError(*no);
    }
    ProtectOwnFiles(machine, path_);
    report_.WhenMade([this](const dos::FileIdentity& made) {
      machine_.ProtectFile(made, "the report " + *path_);
    });
  }

  bool wanted() const { return path_.has_value(); }
  // "--report FILE: why", when the report may not be written for these folders (DOS paths).
  std::optional<std::string> Refusal(const std::string& wwiv, const std::string& vbbs) {
    std::optional<std::string> no = report_.Refusal(machine_, wwiv, vbbs);
    if (no) no = "--report " + *path_ + ": " + *no;
    return no;
  }
  void Folders(const std::string& wwiv, const std::string& vbbs) { report_.Folders(wwiv, vbbs); }
  void Add(const Problem& p) { report_.Add(p); }
  // Where the problems and notes go; none without a report.
  std::function<void(const Problem&)> Sink() {
    if (!path_) return {};
    return [this](const Problem& p) { Add(p); };
  }
  // Said last, after everything else on stderr; the exit status stays the run's.
  void Close() {
    if (!path_) return;
    if (const Result<void, ReportError> closed = report_.Close(); !closed) {
      std::fprintf(stderr, "pelorin: the report %s is incomplete: %s\n", path_->c_str(),
                   closed.error().text().c_str());
    }
  }

 private:
  dos::Machine& machine_;
  std::optional<std::string> path_;
  ProblemReport report_;
};

// pelorin --verify without the password: the installation read back against the board, with no
// conversion before it.
int VerifyAlone(const Options& options, const fs::path& cwd, RunReport& report) {
  VerifyCommand command{options.wwiv_dir, options.network, report.Sink(), {}};
  if (report.wanted()) {
    // Known once the WWIV directory is, given or answered: the report is refused where it may
    // not be, and its lines start.
    command.folders = [&](const std::string& wwiv, const std::string& vbbs) {
      if (auto no = report.Refusal(wwiv, vbbs)) UsageError(*no);
      report.Folders(wwiv, vbbs);
    };
  }
  const int code = VerifyFromCommandLine(options.drives, cwd, command);
  report.Close();
  return code;
}

// pelorin --check.
int Check(const Options& options, dos::Machine& machine, RunReport& report) {
  CheckOptions check;
  check.wwiv_dir = options.wwiv_dir;
  check.network = options.network;
  check.report = report.Sink();
  if (report.wanted()) {
    check.folders = [&](const std::string& wwiv, const std::string& vbbs) {
      if (auto no = report.Refusal(wwiv, vbbs)) UsageError(*no);
      report.Folders(wwiv, vbbs);
    };
  }
  const int code = CheckFromCommandLine(machine, check);
  report.Close();
  return code;
}

// The deepest file the conversion makes lies two names below the installation folder
// ("/DATABASE/LOC00001.DAT"): a folder whose path leaves no room for that would make every file
// look missing. Said on stderr; returns the exit status.
std::optional<int> RefusedAsTooLong(const fs::path& cwd) {
  constexpr std::size_t kDeepest = 22;
  if (cwd.native().size() + kDeepest < PATH_MAX) return std::nullopt;
  std::fprintf(stderr,
               "pelorin: the installation folder's host path is %zu characters long, too long "
               "for the files made in it (the host allows at most %d in a path); nothing was "
               "written: install in a folder with a shorter path\n",
               cwd.native().size(), PATH_MAX - 1);
  return exit_code::kMissingPrerequisite;
}

// Two conversions into one folder would write through each other's files: said on stderr;
// returns the exit status.
int RefusedAsHeld(const dos::Machine& machine, const fs::path& cwd) {
  std::fprintf(stderr,
               "pelorin: another conversion is running in %s (%s); nothing was done: wait "
               "until it has ended\n",
               machine.CurrentDirectory().c_str(), cwd.c_str());
  return exit_code::kError;
}

// A conversion's session and what it is shown on: the console on the terminal or in lines, the
// board the intake finds (also when the run stops in it), and what ran where, for the closing
// lines.
struct Conversion {
  Conversion(dos::Machine& machine, const Options& options, RunReport& report);

  // The report's header names the WWIV folder once the intake has it.
  void ReportFolders() {
    report.Folders(board.WwivDir, board.VbbsDir.empty() ? installation : board.VbbsDir);
  }
  // The installation folder a DOS program's warnings are about.
  std::string ProgramFolder() const {
    return board.VbbsDir.empty() ? machine.CurrentDirectory() : board.VbbsDir;
  }

  dos::Machine& machine;
  RunReport& report;
  const std::string installation;  // where Pelorin was started, as DOS names it
  ConsoleParts parts;
  Console console;
  ConsoleProgress progress;
  Board board;
  Session session;
  std::vector<std::string> ran;
};

Conversion::Conversion(dos::Machine& dos, const Options& options, RunReport& run_report)
    : machine(dos),
      report(run_report),
      installation(dos.CurrentDirectory()),
      parts(MakeProcessConsole()),
      console(*parts.screen, *parts.answers),
      progress(console),
      session(dos, console, progress) {
  if (options.hub_phone) session.settings.hub_phone = *options.hub_phone;
  session.given.wwiv_dir = options.wwiv_dir;
  session.given.network = options.network;
  if (options.password_file) {
    session.given.password = PasswordLine(*options.password_file);
    session.given.password_from =
        *options.password_file == "-" ? "the first line of standard input" : *options.password_file;
    if (*options.password_file == "-") parts.answers->LinesReadBefore(1);
  }
  if (options.report) {
    // A signal's ending says where the warnings it had no room for are, as the closing does.
    interrupt::SetDroppedWhere("in the report (" + *options.report + ")");
  }
  if (report.wanted()) {
    session.report_sink = [this](const Problem& p) {
      ReportFolders();
      report.Add(p);
    };
    session.folders_known = [this] {
      if (auto no = report.Refusal(board.WwivDir, board.VbbsDir)) {
        throw RunStopped{exit_code::kUsage, *no + "; nothing was written"};
      }
      ReportFolders();
    };
  }
  // Warnings are held for the closing report, which lists each once, grouped by file: on a
  // screen they would tear through the positioned progress rows, in a log they would be said
  // twice. A signal that ends the run before the report writes them.
  // The form stderr shows text in is known once: not asked of the terminal a warning.
  session.warning_sink = [form = FormFor(STDERR_FILENO)](const std::string& line) {
    interrupt::Hold(ShownLines("pelorin: warning: " + line + "\n", form));
  };
}

// A conversion says more when a signal ends it: what it leaves incomplete.
void InstallInterrupt(const Conversion& run) {
  interrupt::Install();
  // Interrupted, the cursor goes below the screen's rows, so the closing lines stand apart.
  if (run.parts.kind == ConsoleKind::kScreen) {
    interrupt::SetScreenEnding(STDOUT_FILENO, "\x1b[25;1H\r\n");
  }
}

// Asked before anything is written; noted when the sysop lets it be written over. Returns the
// exit status when the run ends here.
std::optional<int> AskOverEarlierInstallation(Conversion& run, const Options& options) {
  const std::optional<EarlierInstallation> earlier =
      FindEarlierInstallation(run.machine, !options.overwrite);
  if (!earlier) return std::nullopt;
  const bool terminal = run.parts.kind != ConsoleKind::kLines || ::isatty(STDIN_FILENO);
  if (const std::optional<int> end = MayWriteOver(*earlier, options, run.console, terminal)) {
    return end;
  }
  run.session.Note(run.installation, 0,
                   EarlierInstallationNote(EarlierInstallationFiles(run.machine, run.installation),
                                           "this conversion"));
  return std::nullopt;
}

// The distribution's DOS program (vcom start) runs in DOSBox, through another program
// (--dos-runner) or not at all; what ran is kept for the closing lines, its warnings are about the
// installation folder, and the screen shows where the run stands before it takes its time.
void SetDosRunner(Conversion& run, const Options& options) {
  auto warn = [&run](const std::string& text) { run.session.Warn(run.ProgramFolder(), text); };
  auto ran = [&run](const std::string& text) { run.ran.push_back(text); };
  const std::string runner = options.dos_runner.value_or(dos::OnPath("dosbox") ? "dosbox" : "none");
  dos::DosProgramRunner run_dos;
  if (runner == "dosbox") {
    dos::DosboxSettings dosbox;
    dosbox.drives = options.drives;
    dosbox.limit = std::chrono::seconds(options.dos_timeout);
    dosbox.warn = warn;
    dosbox.ran = ran;
    run_dos = dos::MakeDosboxRunner(std::move(dosbox));
  } else if (runner != "none") {
    run_dos = dos::MakeCommandRunner(runner, options.dos_timeout, warn, ran);
  }
  if (!run_dos) return;
  run.machine.SetDosProgramRunner(
      [&screen = *run.parts.screen, run_dos](const dos::DosProgramCall& call) {
        screen.Flush();
        return run_dos(call);
      });
}

// After the driver returned `code`: warnings grouped by file first, then what ran, the counts and
// the notes; what is read last is the summary and what is left to do. Returns the exit status.
int CloseRun(Conversion& run, const Options& options, int code) {
  run.console.Finish();
  if (code == exit_code::kDone) {
    const std::optional<std::string> dosbox =
        WriteBoardConfig(run.machine, options, run.board.VbbsDir);
    Say(stderr, ClosingLines(run.session, code, run.ran, options.report));
    const std::string& here = run.board.VbbsDir;
    if (run.machine.DosProgramFailed()) {
      code = exit_code::kDosProgramNotRun;
      Say(stderr, "pelorin: the board is not ready: run \"vcom start\" under DOS in " + here +
                      ", then type BBS 1 there (exit status 5)\n");
    } else {
      Say(stderr, "pelorin: type BBS 1 in " + here + " under DOS to start the board\n");
    }
    if (dosbox) Say(stderr, "pelorin: in DOSBox: " + *dosbox + "\n");
  } else {
    Say(stderr, ClosingLines(run.session, code, run.ran, options.report));
  }
  // Said only when a write was lost, and that the conversion went on only when it did.
  if (run.parts.screen->OutputCut()) {
    std::fprintf(stderr,
                 "pelorin: the screen output was cut: standard output was closed during "
                 "the run%s\n",
                 code == exit_code::kDone ? "; the conversion went on to its end" : "");
  }
  run.ReportFolders();
  return code;
}

// With the password given, --verify follows a conversion in the same run.
int VerifyAfter(const Conversion& run, const Options& options, const fs::path& cwd) {
  std::fflush(stderr);
  // The report knows its folders from the conversion.
  const VerifyCommand command{run.board.WwivDir, run.board.network, run.report.Sink(), {}};
  return VerifyFromCommandLine(options.drives, cwd, command);
}

// The conversion, in the folder Pelorin is started in.
int Convert(dos::Machine& machine, const Options& options, const fs::path& cwd, RunReport& report) {
  if (const std::optional<int> refused = RefusedAsTooLong(cwd)) return *refused;
  const FolderLockAttempt lock = FolderLock::Take(cwd);
  if (lock.result == LockResult::kHeld) return RefusedAsHeld(machine, cwd);
  Conversion run(machine, options, report);
  InstallInterrupt(run);
  if (lock.result == LockResult::kUnavailable) {
    run.session.Warn(machine.CurrentDirectory(),
                     "cannot be locked (" + std::string(std::strerror(lock.error)) +
                         "); make sure no other conversion runs in this folder at the same time");
  }
  if (const std::optional<int> end = AskOverEarlierInstallation(run, options)) {
    report.Close();
    return *end;
  }
  SetDosRunner(run, options);
  int code = CloseRun(run, options, ConversionDriver(run.session, run.board));
  if (code == exit_code::kDone && options.verify) code = VerifyAfter(run, options, cwd);
  report.Close();
  return code;
}

// What the command line asks for.
int Run(int argc, char** argv) {
  OpenClosedStandardStreams();
  IgnoreBrokenPipe();
  MakeTmpdirAbsolute();
  const Options options = ParseCommandLine(argc, argv);
  EndChildrenAlways();
  const std::optional<fs::path> cwd = StartingFolder();
  if (!cwd) return exit_code::kMissingPrerequisite;
  if (options.tour) return TourFromCommandLine(options.drives, *cwd);
  std::optional<dos::DryRunDisk> dry_run;
  std::optional<dos::Machine> machine = StartMachine(options, *cwd, dry_run);
  RunReport report(*machine, options);
  if (options.verify && !options.password_file) return VerifyAlone(options, *cwd, report);
  if (options.check) return Check(options, *machine, report);
  return Convert(*machine, options, *cwd, report);
}

}  // namespace

int main(int argc, char** argv) {
  // A usage error ends the run wherever it is met, before anything is written: the run's own
  // parts, unwound, leave nothing behind.
  try {
    return Run(argc, argv);
  } catch (const BadUsage& usage) {
    std::fputs(UsageLines(usage).c_str(), stderr);
    return usage.exit_status();
  }
}
