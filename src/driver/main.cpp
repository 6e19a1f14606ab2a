// pelorin: converts a WWIV installation into a VBBS installation, in the folder it is started in.
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "common/console.h"
#include "common/interrupt.h"
#include "config/config.h"
#include "dos/command_runner.h"
#include "dos/dosbox.h"
#include "dos/machine.h"
#include "dos/process.h"
#include "driver/check.h"
#include "driver/driver.h"
#include "driver/host_guards.h"
#include "driver/report.h"
#include "driver/summary.h"
#include "run/session.h"

namespace fs = std::filesystem;
using namespace pelorin;

namespace {

constexpr const char* kUsage =
    "Usage: pelorin [--drive X:=HOSTDIR]... [--hub-phone NNN-NNN-NNNN] [--dos-runner CMD]\n"
    "               [--dos-timeout SECONDS] [-h|--help] [--version]\n"
    "       pelorin --check [--drive X:=HOSTDIR]... [--wwiv DIR] [--network N|L]\n"
    "       (either with [--report FILE])\n"
    "\n"
    "Converts the WWIV board into a VBBS board in the current folder. Start it in the folder\n"
    "where VBBS is to be installed; it must hold PKUNZIP.EXE and VBBS531.ZIP (and should hold\n"
    "DSZ and VWW4-531.ZIP). It asks for the WWIV directory, the network and the WWIV system\n"
    "password, from the terminal or one answer per line on standard input.\n"
    "\n"
    "The screen: the 80x25 screen with its rows in place when standard input and output are\n"
    "a terminal, TERM is set and not dumb, and the terminal has at least 80 columns and 25\n"
    "rows; otherwise plain lines, one a line of progress. With standard output redirected\n"
    "from a terminal, the questions are asked on the terminal (the password without echo)\n"
    "and the output gets the plain lines.\n"
    "\n"
    "Options:\n"
    "  --drive X:=HOSTDIR     map DOS drive X to a host folder, as the DOS emulator mounts it\n"
    "                         (repeatable; without any, C: is the host root /)\n"
    "  --hub-phone NUMBER     the network hub's dial-up number, NNN-NNN-NNNN\n"
    "                         (default 800-555-1212)\n"
    "  --dos-runner CMD       how the distribution's DOS programs (vcom start) run:\n"
    "                         dosbox  inside DOSBox, headless, every --drive mounted\n"
    "                                 at its letter (the default when dosbox is on the PATH)\n"
    "                         none    not at all; a note says what to run under DOS\n"
    "                         CMD     as CMD PROGRAM ARGS... in the installation folder\n"
    "  --dos-timeout SECONDS  end the runner (DOSBox or CMD) when the program still runs\n"
    "                         after this long, with a warning (default 60)\n"
    "  --check                run the conversion's steps without writing anything anywhere and\n"
    "                         report what it would carry over and every problem it would\n"
    "                         meet, in WWIV and in this folder, one line each (file: problem);\n"
    "                         asks no password; exit 0 clean (notes only), 1 problems found\n"
    "  --wwiv DIR             with --check: the WWIV directory in DOS form, such as D:\\WWIV\n"
    "                         (asked when not given)\n"
    "  --network N|L          with --check: read the board as WWIVnet (N) or WWIVlink (L);\n"
    "                         default N when config.dat gives a node number\n"
    "  --report FILE          also write every problem and note of the check or the\n"
    "                         conversion to FILE after a header, one a line: kind, file,\n"
    "                         record, area, text, separated by tabs (UTF-8)\n"
    "  -h, --help             show this text\n"
    "  --version              show the version, copyright and licence\n"
    "\n"
    "Exit status:\n"
    "  0  converted (after \"Now type BBS 1 to start the VBBS software\")\n"
    "  1  the run ended on an error (the error line and its cause are shown), or another\n"
    "     conversion is running in the folder\n"
    "  2  usage error\n"
    "  3  PKUNZIP.EXE or VBBS531.ZIP missing in the installation folder, that folder is the\n"
    "     WWIV directory, or its path holds a character DOS does not allow in names\n"
    "  4  the input ended before a question was answered\n"
    "  128+N  ended by signal N (130 for Ctrl-C); the installation is left incomplete\n"
    "With --check: 0 no problems (notes only), 1 problems found (or the board could not be\n"
    "read), 2 usage error, 4 the input ended before the WWIV directory was given.\n"
    "\n"
    "The manual page pelorin(1) tells more.\n"
    "Report problems to " PELORIN_BUGS ".\n";

constexpr const char* kVersion =
    "pelorin " PELORIN_SHORT_VERSION
    "\n"
    "Copyright (C) 2026 the Pelorin developers\n"
    "License: MIT <https://opensource.org/licenses/MIT>\n"
    "This is free software: you are free to change and redistribute it.\n"
    "There is NO WARRANTY, to the extent permitted by law.\n";

// --help and --version: what they print must arrive, or the exit status says it did not.
[[noreturn]] void PrintAndExit(const char* text) {
  bool ok = std::fputs(text, stdout) >= 0;
  ok = std::fflush(stdout) == 0 && ok;
  if (!ok) {
    std::fprintf(stderr, "pelorin: cannot write to standard output: %s\n", std::strerror(errno));
    std::_Exit(exit_code::kError);
  }
  std::exit(0);
}

[[noreturn]] void UsageError(const std::string& what) {
  std::fprintf(stderr, "pelorin: %s\nTry 'pelorin --help' for more information.\n", what.c_str());
  std::exit(exit_code::kUsage);
}

struct Options {
  std::map<char, fs::path> drives;
  std::string hub_phone = Settings{}.hub_phone;
  std::optional<std::string> dos_runner;
  int dos_timeout = 60;
  bool check = false;
  CheckOptions check_options;
  std::optional<std::string> report;
};

Options Parse(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    auto value = [&](const char* name) -> std::string {
      std::string prefix = std::string(name) + "=";
      if (arg.rfind(prefix, 0) == 0) return arg.substr(prefix.size());
      if (i + 1 >= argc) UsageError(std::string(name) + " needs a value");
      return argv[++i];
    };
    auto is = [&](const char* name) {
      return arg == name || arg.rfind(std::string(name) + "=", 0) == 0;
    };
    if (arg == "--help" || arg == "-h") {
      PrintAndExit(kUsage);
    } else if (arg == "--version") {
      PrintAndExit(kVersion);
    } else if (is("--drive")) {
      std::string v = value("--drive");
      if (v.size() < 4 || v[1] != ':' || v[2] != '=' ||
          !std::isalpha(static_cast<unsigned char>(v[0]))) {
        UsageError("--drive wants X:=HOSTDIR, such as C:=/srv/dos/c (got '" + v + "')");
      }
      char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(v[0])));
      fs::path host = v.substr(3);
      std::error_code ec;
      if (!fs::is_directory(host, ec)) UsageError("--drive " + v + ": no such folder");
      // A second mapping would silently replace the first: the folder the sysop meant is lost.
      if (o.drives.count(letter)) {
        UsageError("--drive " + std::string(1, letter) + ": is given twice (" +
                   o.drives[letter].string() + " and " + host.string() + "); map each drive once");
      }
      o.drives[letter] = fs::absolute(host);
    } else if (is("--hub-phone")) {
      o.hub_phone = value("--hub-phone");
      if (!IsHubPhone(o.hub_phone)) {
        UsageError("--hub-phone wants NNN-NNN-NNNN, such as 800-555-1212 (got '" + o.hub_phone +
                   "')");
      }
    } else if (is("--dos-runner")) {
      o.dos_runner = value("--dos-runner");
    } else if (is("--dos-timeout")) {
      std::string v = value("--dos-timeout");
      char* end = nullptr;
      long seconds = std::strtol(v.c_str(), &end, 10);
      if (v.empty() || *end != '\0' || seconds < 1 || seconds > 86400) {
        UsageError("--dos-timeout wants a number of seconds from 1 to 86400 (got '" + v + "')");
      }
      o.dos_timeout = static_cast<int>(seconds);
    } else if (arg == "--check") {
      o.check = true;
    } else if (is("--report")) {
      o.report = value("--report");
      if (o.report->empty()) UsageError("--report needs a file name");
    } else if (is("--wwiv")) {
      o.check_options.wwiv_dir = value("--wwiv");
    } else if (is("--network")) {
      std::string v = value("--network");
      if (v != "N" && v != "L" && v != "n" && v != "l") UsageError("--network wants N or L");
      o.check_options.network = NetworkNamedBy(UpperCase(v));
    } else if (!arg.empty() && arg[0] == '-') {
      UsageError("unknown option '" + arg + "'");
    } else {
      UsageError("unexpected argument '" + arg + "': pelorin takes no file names");
    }
  }
  if (o.drives.empty()) o.drives['C'] = "/";
  if (!o.check && (o.check_options.wwiv_dir || o.check_options.network != Network::kNone)) {
    UsageError("--wwiv and --network go with --check (a conversion asks for them)");
  }
  return o;
}

// The files a conversion writes first in the installation folder: one of them there means an
// earlier conversion (or a half-done one) is about to be written over.
std::optional<std::string> EarlierInstallation(const dos::Machine& machine) {
  const std::string here = machine.CurrentDirectory();
  for (const char* name : {"MAIN.CFG", "DATABASE.CFG", "SYSPATHS.CFG", "DATA\\USERFILE.DAT"}) {
    if (machine.Find(here + "\\" + name)) {
      return here + " holds an earlier VBBS installation (" + name + "); this run writes over it";
    }
  }
  return std::nullopt;
}

// Interrupted, ended or hung up: no outside program is left running and no scratch folder is left
// behind; then Pelorin ends as the signal would have ended it.
extern "C" void EndOnSignal(int sig) {
  RestoreTerminalNow();
  dos::EndAllChildren();
  ::signal(sig, SIG_DFL);
  ::raise(sig);
}

void EndChildrenAlways() {
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
    struct sigaction action {};
    action.sa_handler = EndOnSignal;
    sigemptyset(&action.sa_mask);
    ::sigaction(sig, &action, nullptr);
  }
  std::atexit([] { dos::EndAllChildren(); });
}

}  // namespace

int main(int argc, char** argv) {
  OpenClosedStandardStreams();
  IgnoreBrokenPipe();
  Options options = Parse(argc, argv);
  EndChildrenAlways();
  std::error_code ec;
  fs::path cwd = fs::current_path(ec);
  // The check reads the board through a disk that writes nothing.
  std::optional<dos::DryRunDisk> dry_run;
  if (options.check) dry_run.emplace();
  std::optional<dos::Machine> machine;
  try {
    machine.emplace(options.drives, cwd,
                    dry_run ? static_cast<dos::HostDisk&>(*dry_run) : dos::RealDisk());
  } catch (const std::invalid_argument&) {
    UsageError("the current folder " + cwd.string() + " is on no mapped drive: " +
               (options.check ? "start pelorin --check inside a --drive folder"
                              : "start pelorin in the VBBS folder, inside a --drive folder"));
  }
  ProblemReport report;
  std::string why;
  if (options.report && !report.Open(*options.report, why)) {
    UsageError("--report " + *options.report + ": cannot write it (" + why + ")");
  }
  // Said last, after everything else on stderr; the exit status stays the run's.
  auto close_report = [&] {
    if (options.report && !report.Close(why)) {
      std::fprintf(stderr, "pelorin: the report %s is incomplete: %s\n", options.report->c_str(),
                   why.c_str());
    }
  };
  if (options.check) {
    if (options.report) {
      options.check_options.report = [&](const Problem& p) { report.Add(p); };
      options.check_options.folders = [&](const std::string& wwiv, const std::string& vbbs) {
        report.Folders(wwiv, vbbs);
      };
    }
    int code = CheckFromCommandLine(*machine, options.check_options);
    close_report();
    return code;
  }
  // Two conversions into one folder would write through each other's files.
  std::string unlocked;
  const std::optional<FolderLock> lock = FolderLock::Take(cwd, &unlocked);
  if (!lock && unlocked == "held") {
    std::fprintf(stderr,
                 "pelorin: another conversion is running in %s (%s); nothing was done: wait "
                 "until it has ended\n",
                 machine->CurrentDirectory().c_str(), cwd.c_str());
    return exit_code::kError;
  }

  ConsoleParts parts = MakeProcessConsole();
  Screen& screen = *parts.screen;
  Console console(screen, *parts.answers);
  Session session(*machine, console);
  session.settings.hub_phone = options.hub_phone;
  // The report's header names the WWIV folder once the intake has it.
  const std::string installation = machine->CurrentDirectory();
  auto report_folders = [&] {
    report.Folders(session.g.WwivDir, session.g.VbbsDir.empty() ? installation : session.g.VbbsDir);
  };
  if (options.report) {
    session.report_sink = [&](const Problem& p) {
      report_folders();
      report.Add(p);
    };
  }
  // A conversion says more when a signal ends it: what it leaves incomplete.
  interrupt::AtInterrupt(dos::EndAllChildren);
  interrupt::Install();
  // Interrupted, the cursor goes below the screen's rows, so the closing lines stand apart.
  if (parts.kind == ConsoleKind::kScreen) {
    interrupt::SetScreenEnding(STDOUT_FILENO, "\x1b[25;1H\r\n");
  }
  // Warnings go to stderr as they come, and all of them into the closing report. When stderr is
  // the terminal the screen is drawn on, only the report shows them, so they do not tear through
  // the positioned progress rows; a signal that ends the run before the report writes them.
  bool hold_warnings = parts.kind == ConsoleKind::kScreen && ::isatty(STDERR_FILENO);
  session.warning_sink = [&](const std::string& line) {
    if (hold_warnings) {
      interrupt::Hold("pelorin: warning: " + line + "\n");
      return;
    }
    screen.BeforeOtherOutput();
    std::fprintf(stderr, "pelorin: warning: %s\n", line.c_str());
  };
  // The DOS program's warnings are about the installation folder it runs in.
  auto program_warning = [&](const std::string& text) {
    session.Warn(session.g.VbbsDir.empty() ? machine->CurrentDirectory() : session.g.VbbsDir, text);
  };
  if (!lock) {
    session.Warn(machine->CurrentDirectory(),
                 "cannot be locked (" + unlocked +
                     "); make sure no other conversion runs in this folder at the same time");
  }
  std::optional<std::string> earlier = EarlierInstallation(*machine);
  if (earlier) {
    session.Note(installation, 0,
                 "holds an earlier installation (" +
                     EarlierInstallationFiles(*machine, installation) +
                     "): a conversion writes over it");
    console.Notice(*earlier);
    if (hold_warnings) interrupt::Hold("pelorin: " + *earlier + "\n");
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

  int code = ConversionDriver(session);
  console.Finish();
  // On the screen the notice stood on the last row; it is said again with the closing lines.
  if (earlier && hold_warnings) std::fprintf(stderr, "pelorin: %s\n", earlier->c_str());
  for (const auto& line : ran) std::fprintf(stderr, "pelorin: %s\n", line.c_str());
  // The screen says what is missing; this says which folder was looked in and what to do.
  if (code == exit_code::kMissingPrerequisite && session.g.VbbsDir.empty()) {
    std::fprintf(stderr,
                 "pelorin: %s must hold PKUNZIP.EXE and VBBS531.ZIP: start pelorin in the folder "
                 "where VBBS is to be installed\n",
                 machine->CurrentDirectory().c_str());
  } else if (code == exit_code::kMissingPrerequisite && !session.g.WwivDir.empty()) {
    std::fprintf(stderr,
                 "pelorin: %s is the WWIV directory: start pelorin in the folder where VBBS is "
                 "to be installed\n",
                 session.g.VbbsDir.c_str());
  }
  if (code == exit_code::kDone) {
    std::fputs(ClosingSummary(session).c_str(), stderr);
  } else {
    std::fputs(WarningReport(session).c_str(), stderr);
    for (const auto& note : machine->notes()) {
      std::fprintf(stderr, "pelorin: note: %s\n", note.c_str());
    }
  }
  if (screen.OutputCut()) {
    std::fprintf(stderr,
                 "pelorin: the screen output was cut: standard output was closed during the run; "
                 "the conversion went on to its end\n");
  }
  report_folders();
  close_report();
  return code;
}
