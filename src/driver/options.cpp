/*
 * Turns the command line into an Options value for one run, or ends in help, version output or a
 * BadUsage exception. Each option is read in the order given and its value checked on the spot
 * where the value alone can decide; the DOS runner and the combinations of options are checked
 * once everything has been read. Refusals pass through UsageError as exceptions, and UsageLines
 * turns such an exception into the text to show. The parser relies on the global state of
 * getopt_long (optind, optarg, optopt), which is not reset here, so parsing is meant to happen
 * once per process.
 */
#include "driver/options.h"

#include <getopt.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

#include "common/codec.h"
#include "config/config.h"
#include "dos/process.h"
#include "driver/driver.h"

namespace fs = std::filesystem;

namespace pelorin {

// The text is printed with fputs, so a percent sign in it would need no doubling. It repeats rules
// that the parser enforces below, such as which options may be combined and the form of each
// value, so a change there has to be made here too. PELORIN_BUGS must be a string literal macro,
// because it is joined to its neighbours at compile time.
const char* const kUsageText =
    "Usage: pelorin [--drive X:=HOSTDIR]... [--wwiv DIR] [--network N|L]\n"
    "               [--password-file FILE|-] [--overwrite] [--hub-phone NNN-NNN-NNNN]\n"
    "               [--dos-runner CMD] [--dos-timeout SECONDS] [--report FILE]\n"
    "       pelorin --check [--drive X:=HOSTDIR]... [--wwiv DIR] [--network N|L]\n"
    "               [--report FILE]\n"
    "       pelorin --verify [--drive X:=HOSTDIR]... [--wwiv DIR] [--network N|L]\n"
    "               [--report FILE]\n"
    "       pelorin --tour [--drive X:=HOSTDIR]...\n"
    "       pelorin -h|--help | --version\n"
    "\n"
    "Converts the WWIV board into a VBBS board in the current folder. Start it in the folder\n"
    "where VBBS is to be installed; it must hold VBBS531.ZIP (and should hold DSZ and\n"
    "VWW4-531.ZIP). It asks for the WWIV directory, the network and the WWIV system\n"
    "password, from the terminal or one answer per line on standard input, unless the options\n"
    "give them.\n"
    "\n"
    "The screen: the 80x25 screen with its rows in place when standard input and output are\n"
    "a terminal, TERM is set and not dumb, and the terminal has at least 80 columns and 25\n"
    "rows; otherwise plain lines, one a line of progress. With standard output redirected\n"
    "from a terminal, the questions, answers (the password not) and refusals go to the\n"
    "terminal alone, and the output gets the plain lines, one line per answer.\n"
    "\n"
    "Options:\n"
    "  --drive X:=HOSTDIR     map DOS drive X to a host folder, as the DOS emulator mounts it\n"
    "                         (repeatable; without any, C: is the host root /)\n"
    "  --wwiv DIR             the WWIV directory in DOS form, such as D:\\WWIV (asked when not\n"
    "                         given)\n"
    "  --network N|L          the board's network: WWIVnet (N) or WWIVlink (L); asked when\n"
    "                         config.dat gives a node number (--check: WWIVnet by default)\n"
    "  --password-file FILE   the WWIV system password is the first line of FILE (- for the\n"
    "                         first line of standard input); it stays out of the shell history\n"
    "  --overwrite            write over an earlier VBBS installation in the folder unasked\n"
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
    "  --verify               read the VBBS installation in this folder back against the WWIV\n"
    "                         board, item by item: users, votes, messages and letters (title,\n"
    "                         sender, date, SHA-256 of the text), listed and copied files (size\n"
    "                         and SHA-256), texts, database.cfg and textsect.cfg; what VBBS\n"
    "                         added since is said as added; writes nothing; exit 0 all match,\n"
    "                         1 differences, 3 a board cannot be read. With --password-file,\n"
    "                         after a conversion in the same run\n"
    "  --tour                 show what the VBBS installation in this folder holds\n"
    "  --report FILE          also write every problem and note of the check or the\n"
    "                         conversion (every difference of --verify) to FILE after a\n"
    "                         header, one a line: kind, file, record, area, text, separated\n"
    "                         by tabs (UTF-8)\n"
    "  -h, --help             show this text\n"
    "  --version              show the version, copyright and licence\n"
    "\n"
    "Exit status:\n"
    "  0  converted (after \"Now type BBS 1 to start the VBBS software\")\n"
    "  1  the run ended on an error (the error line and its cause are shown), or another\n"
    "     conversion is running in the folder\n"
    "  2  usage error\n"
    "  3  refused before anything was written: VBBS531.ZIP missing in the installation\n"
    "     folder, that folder is the WWIV directory, a part of its path is no DOS 8.3 name or\n"
    "     holds a character DOS does not allow, the path is too long for SYSPATHS.CFG, an\n"
    "     earlier installation is there (piped, without --overwrite; or not to be written\n"
    "     over), or an answer given by an option was refused\n"
    "  5  converted, but \"vcom start\" did not run (not started, failed, timed out): run it\n"
    "     under DOS in the installation folder before BBS 1\n"
    "  4  the input ended before a question was answered\n"
    "  128+N  ended by signal N (130 for Ctrl-C); the installation is left incomplete\n"
    "With --check: 0 no problems (notes only), 1 problems found, 2 usage error, 3 the board\n"
    "cannot be checked (no such folder, no CONFIG.DAT; said on stderr), 4 the input ended\n"
    "before the WWIV directory was given.\n"
    "With --verify: 0 all match (what VBBS added since is no difference), 1 differences, 2\n"
    "usage error, 3 the installation or the WWIV board cannot be read, 4 the input ended\n"
    "before the WWIV directory was given. With --tour: 0, or 3 when the folder holds no\n"
    "installation.\n"
    "\n"
    "The manual page pelorin(1) tells more.\n"
    "Report problems to " PELORIN_BUGS ".\n";

const char* const kVersionText =
    "pelorin " PELORIN_SHORT_VERSION
    "\n"
    "Copyright (C) 2026 the Pelorin developers\n"
    "License: MIT <https://opensource.org/licenses/MIT>\n"
    "This is free software: you are free to change and redistribute it.\n"
    "There is NO WARRANTY, to the extent permitted by law.\n";

// Leaves by exception and never returns to the caller. The checks below count on that: code after
// a failed test, such as the dereference in Seconds, runs only when the value was good.
void UsageError(const std::string& what) {
  throw BadUsage(what);
}

// Gives two complete lines, each with its newline, so the caller can write the result as it is.
std::string UsageLines(const BadUsage& usage) {
  return std::string("pelorin: ") + usage.what() + "\nTry 'pelorin --help' for more information.\n";
}

namespace {

// --help and --version: what they print must arrive, or the exit status says it did not.
[[noreturn]] void PrintAndExit(const char* text) {
  // A successful fputs may only have filled the stdio buffer, so a full disk or a closed pipe can
  // first show up at the flush.
  bool ok = std::fputs(text, stdout) >= 0;
  // The flush stands left of && so that it runs even after fputs has failed.
  ok = std::fflush(stdout) == 0 && ok;
  if (!ok) {
    std::fprintf(stderr, "pelorin: cannot write to standard output: %s\n", std::strerror(errno));
    // _Exit skips the atexit handlers and static destructors that std::exit would run, and ends at
    // once with the error status.
    std::_Exit(exit_code::kError);
  }
  std::exit(0);
}

// Long options only (besides -h): the values getopt_long returns for them.
enum OptionId : int {
  kHelp = 'h',
  // The ids without a letter start above every character code, so they cannot collide with 'h' or
  // with the ':' and '?' that getopt_long returns for errors. RefusedOption also uses this gap to
  // tell a short option from a long one.
  kVersion = 256,
  kDrive,
  kHubPhone,
  kDosRunner,
  kDosTimeout,
  kCheck,
  kVerify,
  kTour,
  kReport,
  kWwiv,
  kNetwork,
  kPasswordFile,
  kOverwrite,
};

// The null flag pointer in each row makes getopt_long return the id in the last column. The row of
// nulls ends the table for getopt_long, while the range loops below do visit it and so must test
// the name first. A new option needs an id, a row here and a case in ParseCommandLine.
constexpr option kLongOptions[] = {
    {"help", no_argument, nullptr, kHelp},
    {"version", no_argument, nullptr, kVersion},
    {"drive", required_argument, nullptr, kDrive},
    {"hub-phone", required_argument, nullptr, kHubPhone},
    {"dos-runner", required_argument, nullptr, kDosRunner},
    {"dos-timeout", required_argument, nullptr, kDosTimeout},
    {"check", no_argument, nullptr, kCheck},
    {"verify", no_argument, nullptr, kVerify},
    {"tour", no_argument, nullptr, kTour},
    {"report", required_argument, nullptr, kReport},
    {"wwiv", required_argument, nullptr, kWwiv},
    {"network", required_argument, nullptr, kNetwork},
    {"password-file", required_argument, nullptr, kPasswordFile},
    {"overwrite", no_argument, nullptr, kOverwrite},
    {nullptr, 0, nullptr, 0},
};

// Finds the long name by id for the "needs a value" message, where getopt_long leaves only the id
// in optopt.
std::string NameOf(int id) {
  if (id == kHelp) return "-h";
  for (const option& o : kLongOptions) {
    if (o.name && o.val == id) return std::string("--") + o.name;
  }
  return "an option";
}

// What getopt_long refused: an unknown option, one abbreviated to more than one, or a value
// given to one that takes none.
std::string RefusedOption(const char* arg, int short_option) {
  // The argument's own text decides first: with a leading "--" it is treated as a long option
  // whatever short_option holds. Otherwise a code from 1 to 127 is named as a letter, so "-x"
  // gives "unknown option '-x'".
  std::string text = arg;
  if (text.rfind("--", 0) != 0 && short_option > 0 && short_option < 128) {
    return "unknown option '-" + std::string(1, static_cast<char>(short_option)) + "'";
  }
  // Cuts out the name between the dashes and any '='. For "--check=yes" the '=' is at 7, so 5
  // characters from position 2 give "check"; without '=' the rest of the text is taken.
  std::string name =
      text.substr(2, text.find('=') == std::string::npos ? std::string::npos : text.find('=') - 2);
  std::vector<std::string> matches;
  for (const option& o : kLongOptions) {
    if (!o.name) continue;
    // An exact name of an option without a value can only have been refused because a value was
    // attached, so this answer comes before the search for prefixes.
    if (name == o.name && o.has_arg == no_argument) return "--" + name + " takes no value";
    // Collects the options that begin with the given name. An empty name, as in "--=x", is left
    // out because it would be a prefix of every option.
    if (!name.empty() && std::string(o.name).rfind(name, 0) == 0) matches.push_back(o.name);
  }
  // getopt_long accepts an abbreviation that fits one option, so "--verb" is unknown but "--ver"
  // fits two and is reported as ambiguous (--version, --verify).
  if (matches.size() > 1) {
    std::string all;
    for (const auto& m : matches) all += (all.empty() ? "--" : ", --") + m;
    return "option '" + text + "' is ambiguous (" + all + ")";
  }
  return "unknown option '" + text + "'";
}

void AddDrive(Options& o, const std::string& v) {
  // Four characters are the least that leave one for the folder after "X:=". The size test comes
  // first, which keeps the indexing that follows in range.
  if (v.size() < 4 || v[1] != ':' || v[2] != '=' ||
      !std::isalpha(static_cast<unsigned char>(v[0]))) {
    UsageError("--drive wants X:=HOSTDIR, such as C:=/srv/dos/c (got '" + v + "')");
  }
  // Letters are stored in upper case, so "c:=/a" and "C:=/b" count as the same drive. The cast to
  // unsigned char is needed because toupper is undefined for negative values.
  char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(v[0])));
  fs::path host = v.substr(3);
  std::error_code ec;
  // With the error code passed in, a path that cannot be examined gives false instead of a
  // filesystem exception, so it is refused as a usage error too.
  if (!fs::is_directory(host, ec)) UsageError("--drive " + v + ": no such folder");
  // A second mapping would silently replace the first: the folder the sysop meant is lost.
  if (o.drives.count(letter)) {
    UsageError("--drive " + std::string(1, letter) + ": is given twice (" +
               o.drives[letter].string() + " and " + host.string() + "); map each drive once");
  }
  // A relative folder is fixed against the current directory of this moment, so a later change of
  // directory does not move the drive.
  o.drives[letter] = fs::absolute(host);
}

int Seconds(const std::string& v) {
  const std::optional<std::int64_t> seconds = OptionNumber(v);
  // An empty optional means the text gave no number. The range, one second to one day, is tested
  // on the 64-bit value, so the cast to int below cannot lose anything.
  if (!seconds || *seconds < 1 || *seconds > 86400) {
    UsageError("--dos-timeout wants a number of seconds from 1 to 86400 (got '" + v + "')");
  }
  return static_cast<int>(*seconds);
}

// A runner that cannot start is known now, before anything is written, not at the end of the run.
void CheckRunner(const std::string& runner) {
  // "none" is settled before the search because it names no program. "dosbox" gets no such
  // exception and has to be found like any other command.
  if (runner == "none") return;
  if (runner.empty()) UsageError("--dos-runner needs dosbox, none or a program");
  if (!dos::FindOnPath(runner)) {
    UsageError("--dos-runner " + runner + ": " +
               (runner.find('/') != std::string::npos ? "no such program (or not executable)"
                                                      : "no such program on the PATH") +
               "; give dosbox, none or a program");
  }
}

}  // namespace

// Reads the options in a loop, then tests what depends on several of them. A repeated option
// replaces its earlier value, except --drive, which adds a mapping and refuses the same letter
// twice. The first problem met is the one reported.
Options ParseCommandLine(int argc, char** argv) {
  Options o;
  opterr = 0;  // the messages are pelorin's own
  while (true) {
    int index = 0;
    // The leading ':' in the short option string makes getopt_long return ':' for a missing value
    // instead of '?', which lets the two cases get different messages.
    int id = getopt_long(argc, argv, ":h", kLongOptions, &index);
    if (id == -1) break;
    // optarg is null for options that take no value. An explicit empty value, as in "--report=",
    // also arrives as "", which is why several cases test for it.
    std::string value = optarg ? optarg : "";
    switch (id) {
      case kHelp:
        // PrintAndExit does not return, so no break is needed. Options after --help or --version
        // are never looked at, while a bad one before them is still refused.
        PrintAndExit(kUsageText);
      case kVersion:
        PrintAndExit(kVersionText);
      case kDrive:
        AddDrive(o, value);
        break;
      case kHubPhone:
        if (!IsHubPhone(value)) {
          UsageError("--hub-phone wants NNN-NNN-NNNN, such as 800-555-1212 (got '" + value + "')");
        }
        o.hub_phone = value;
        break;
      case kDosRunner:
        o.dos_runner = value;
        break;
      case kDosTimeout:
        o.dos_timeout = Seconds(value);
        break;
      case kCheck:
        o.check = true;
        break;
      case kVerify:
        o.verify = true;
        break;
      case kTour:
        o.tour = true;
        break;
      case kReport:
        if (value.empty()) UsageError("--report needs a file name");
        o.report = value;
        break;
      case kWwiv:
        if (value.empty()) UsageError("--wwiv needs a folder, such as D:\\WWIV");
        o.wwiv_dir = value;
        break;
      case kNetwork:
        if (value != "N" && value != "L" && value != "n" && value != "l") {
          UsageError("--network wants N or L (got '" + value + "')");
        }
        // Both cases of the letter passed the test above, so it is raised to upper case before the
        // lookup.
        o.network = NetworkNamedBy(UpperCase(value));
        break;
      case kPasswordFile:
        if (value.empty()) UsageError("--password-file needs a file name, or - for standard input");
        o.password_file = value;
        break;
      case kOverwrite:
        o.overwrite = true;
        break;
      case ':':
        // The exception keeps control from falling into the default case.
        UsageError(NameOf(optopt) + " needs a value");
      default:
        UsageError(RefusedOption(argv[optind - 1], optopt));
    }
  }
  // Once the options end, optind points at the first argument that is not one, so anything left
  // over is an operand.
  if (optind < argc) {
    UsageError("unexpected argument '" + std::string(argv[optind]) +
               "': pelorin takes no file names");
  }
  // The default applies only when no drive was mapped at all: with just "--drive D:=/srv/d" there
  // is no C:.
  if (o.drives.empty()) o.drives['C'] = "/";
  // Runs only for a runner named on the command line; without --dos-runner nothing is looked up
  // here.
  if (o.dos_runner) CheckRunner(*o.dos_runner);
  // Each flag counts as 0 or 1, so a sum above 1 means at least two modes were asked for. The
  // plain conversion is the mode with a sum of 0.
  if (int{o.check} + int{o.verify} + int{o.tour} > 1) {
    UsageError("--check, --verify and --tour go one at a time");
  }
  if (o.tour && (o.report || o.wwiv_dir || o.network != Network::kNone || o.password_file ||
                 o.overwrite || o.hub_phone || o.dos_runner)) {
    UsageError("--tour reads the installation alone: it takes --drive only");
  }
  // With both options given, the message names --password-file. --verify is not refused here,
  // since it can take a password file.
  if (o.check && (o.password_file || o.overwrite)) {
    UsageError(std::string(o.password_file ? "--password-file" : "--overwrite") +
               " goes with a conversion (--check asks no password and writes nothing)");
  }
  return o;
}

}  // namespace pelorin
