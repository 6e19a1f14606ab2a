// The DOSBox runner. DOSBox is started on a configuration of its own in a scratch folder; the
// [autoexec] mounts the drives, enters the program's directory, calls the program with its output
// sent to a file in the scratch folder and exits. The drives are mounted through links in the
// scratch folder, so a host folder whose name DOSBox's command line cannot carry (quotes, "%",
// spaces) still mounts; only the scratch folder's own path has to be plain.
#include "dos/dosbox.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "dos/command_runner.h"
#include "dos/names.h"
#include "dos/process.h"

extern char** environ;

namespace pelorin::dos {

namespace {

using Clock = std::chrono::steady_clock;

// DOSBox reads the [autoexec] as a batch file: a quote cannot be escaped inside a quoted word,
// "%" starts a batch variable and the redirection signs act wherever they stand.
bool FitsAutoexec(const std::string& host) {
  for (const char ch : host) {
    const auto c = static_cast<unsigned char>(ch);
    if (c < 0x20 || c > 0x7e || std::strchr("\"%<>|", c)) return false;
  }
  return true;
}

// A directory name DOSBox shows just as the host has it: 8.3, DOS name characters only.
bool IsShortName(const std::string& name) {
  auto is_char = [](unsigned char c) {
    return std::isalnum(c) || std::strchr("_-$~!#&@^{}'()`", c);
  };
  std::size_t dot = name.find('.');
  std::string base = name.substr(0, dot);
  std::string ext = dot == std::string::npos ? "" : name.substr(dot + 1);
  if (base.empty() || base.size() > 8 || ext.size() > 3) return false;
  if (dot != std::string::npos && ext.empty()) return false;
  for (const char ch : base + ext) {
    const auto c = static_cast<unsigned char>(ch);
    if (!is_char(c)) return false;
  }
  return true;
}

// Program names and arguments are fixed texts; anything else would be read as shell syntax.
bool IsPlainWord(const std::string& word) {
  if (word.empty()) return false;
  for (const char ch : word) {
    const auto c = static_cast<unsigned char>(ch);
    if (!std::isalnum(c) && !std::strchr("_-.\\:/", c)) return false;
  }
  return true;
}

// No sound, no serial or game ports, small memory, fast CPU; nothing saved anywhere.
constexpr const char* kConfig =
    "[sdl]\nfullscreen=false\noutput=surface\n"
    "[dosbox]\nmachine=svga_s3\nmemsize=8\n"
    "[cpu]\ncore=auto\ncycles=max\n"
    "[mixer]\nnosound=true\n"
    "[speaker]\npcspeaker=false\ntandy=off\ndisney=false\n"
    "[sblaster]\nsbtype=none\n"
    "[gus]\ngus=false\n"
    "[midi]\nmpu401=none\nmididevice=none\n"
    "[joystick]\njoysticktype=none\n"
    "[serial]\nserial1=disabled\nserial2=disabled\nserial3=disabled\nserial4=disabled\n"
    "[dos]\nxms=true\nems=true\numb=true\nkeyboardlayout=none\n"
    "[ipx]\nipx=false\n";

// The last line DOSBox printed, for a failure report.
std::string LastLine(const fs::path& log) {
  std::ifstream in(log, std::ios::binary);
  std::string line, last;
  while (std::getline(in, line)) {
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    if (!line.empty()) last = line;
  }
  return last.substr(0, 200);
}

// The program's drive shows its folder alone, at the same DOS path: real folders down to it in
// the scratch folder, and a link there to the folder itself, so that nothing else of the drive
// (the WWIV tree may lie on it too) is there for the program. At the drive's root the drive is
// its folder.
void ShowFolderAlone(const fs::path& drive_root, const fs::path& folder, const fs::path& at,
                     std::error_code& ec) {
  const fs::path root = fs::weakly_canonical(drive_root, ec);
  if (ec) return;
  const fs::path inside = fs::weakly_canonical(folder, ec).lexically_relative(root);
  if (ec) return;
  if (inside.empty() || inside == ".") {
    fs::create_directory_symlink(root, at, ec);
    return;
  }
  fs::path made = at;
  fs::create_directory(made, ec);
  for (auto part = inside.begin(); !ec && part != inside.end(); ++part) {
    made /= *part;
    if (std::next(part) == inside.end()) {
      fs::create_directory_symlink(root / inside, made, ec);
    } else {
      fs::create_directory(made, ec);
    }
  }
}

struct Outcome {
  enum Kind { kRan, kNotStarted, kTimedOut, kFailed } kind;
  std::string reason;
};

// Runs DOSBox and waits; the runner ends its process group at the limit.
Outcome Run(const DosboxSettings& settings, const fs::path& scratch, const fs::path& conf) {
  ProcessLaunch launch;
  launch.environment.emplace();
  for (char** e = environ; *e; ++e) {
    std::string_view v(*e);
    if (v.starts_with("HOME=") || v.starts_with("SDL_VIDEODRIVER=") ||
        v.starts_with("SDL_AUDIODRIVER=")) {
      continue;
    }
    launch.environment->emplace_back(v);
  }
  // HOME in the scratch folder: whatever DOSBox might keep there goes with it.
  launch.environment->push_back("HOME=" + scratch.string());
  launch.environment->push_back("SDL_VIDEODRIVER=dummy");
  launch.environment->push_back("SDL_AUDIODRIVER=dummy");
  launch.argv = {settings.command, "-conf", conf.string()};
  launch.directory = scratch;
  const fs::path log = scratch / "dosbox.log";
  launch.output = log;
  launch.errors_with_output = true;
  launch.limit = settings.limit;
  // SIGTERM lets DOSBox close as if its window were closed; SIGKILL if it does not.
  launch.grace = std::chrono::seconds(2);
  const ProcessResult run = RunProcess(launch);
  switch (run.outcome) {
    case ProcessResult::kNotStarted:
      return {Outcome::kNotStarted, std::strerror(run.error)};
    case ProcessResult::kTimedOut:
      return {Outcome::kTimedOut, {}};
    case ProcessResult::kExited:
      break;
  }
  if (run.signal == 0 && run.status == 0) return {Outcome::kRan, {}};
  std::string reason = run.signal ? "killed by signal " + std::to_string(run.signal)
                                  : "exit status " + std::to_string(run.status);
  std::string last = LastLine(log);
  if (!last.empty()) reason += ": " + last;
  return {Outcome::kFailed, reason};
}

}  // namespace

std::string UnmountableDrive::text() const {
  if (kind == Kind::kDosboxOwn) return "drive Z: is DOSBox's own and cannot be mounted";
  return "the folder " + folder + " of drive " + std::string(1, letter) +
         ": has characters a DOSBox mount line cannot hold";
}

Result<std::string, UnmountableDrive> BoardConfig(const std::map<char, fs::path>& drives,
                                                  const std::string& dos_directory) {
  std::string text =
      "# Starts the VBBS board Pelorin converted: dosbox -conf THIS-FILE\n"
      "[autoexec]\n";
  for (const auto& [given, host] : drives) {
    const char letter = UpperChar(given);
    std::string path = fs::absolute(host).lexically_normal().string();
    if (path.size() > 1 && path.back() == '/') path.pop_back();
    if (letter == 'Z') return UnmountableDrive{UnmountableDrive::Kind::kDosboxOwn, letter, path};
    if (!FitsAutoexec(path)) {
      return UnmountableDrive{UnmountableDrive::Kind::kUnwritableFolder, letter, path};
    }
    text += "mount " + std::string(1, letter) + " \"" + path + "\"\n";
  }
  const std::string rest = dos_directory.size() > 2 ? dos_directory.substr(2) : "\\";
  text += dos_directory.substr(0, 2) + "\ncd " + rest + "\nBBS 1\n";
  return text;
}

bool OnPath(const std::string& command) {
  return FindOnPath(command).has_value();
}

namespace {

// One call of the runner: the call checked, DOSBox's scratch folder set up, DOSBox run, the
// program's output kept in the installation, and how it ended said.
class DosboxRun {
 public:
  DosboxRun(const DosboxSettings& settings, const DosProgramCall& call)
      : settings_(settings),
        call_(call),
        shown_(call.CommandLine()),
        drive_(call.dos_directory.empty() ? '\0' : call.dos_directory[0]),
        rest_(call.dos_directory.size() > 2 ? call.dos_directory.substr(2) : "\\") {}

  Result<void, ProgramFailure> Go() const {
    if (Result<void, ProgramFailure> fits = Fits(); !fits) return fits;
    const Result<fs::path, ProgramFailure> parent = ScratchParent();
    if (!parent) return parent.error();
    const ScratchFolder scratch(*parent, "dosbox");
    if (Result<void, ProgramFailure> usable = Usable(scratch, *parent); !usable) {
      return usable;
    }
    const Result<fs::path, ProgramFailure> conf = WriteConfig(scratch.path());
    if (!conf) return conf.error();
    const auto started = Clock::now();
    const Outcome outcome = Run(settings_, scratch.path(), *conf);
    const std::string kept = KeepOutput(scratch.path(), outcome);
    return Ended(outcome, kept, Clock::now() - started);
  }

 private:
  // Warned about as it is met; the note says to run the program by hand.
  ProgramFailure Refuse(const std::string& why,
                        ProgramFailure::Kind kind = ProgramFailure::Kind::kRefused) const {
    if (settings_.warn) settings_.warn("cannot run \"" + shown_ + "\" in DOSBox: " + why);
    return {kind, ByHand()};
  }
  std::string ByHand() const {
    return "\"" + shown_ + "\" was not run: run it under DOS in " + call_.dos_directory;
  }

  // The command, the drive and the folder as DOSBox can take them, and a program there to start.
  Result<void, ProgramFailure> Fits() const {
    bool plain = IsPlainWord(call_.program);
    for (const auto& a : call_.args) plain = plain && IsPlainWord(a);
    if (!plain) return Refuse("the command holds characters DOS would read as syntax");
    if (!settings_.drives.count(drive_) || drive_ == 'Z') {
      return Refuse("drive " + std::string(1, drive_) + ": cannot be mounted in DOSBox");
    }
    std::stringstream parts(rest_.substr(1));
    for (std::string part; std::getline(parts, part, '\\');) {
      if (!IsShortName(part)) {
        return Refuse(call_.dos_directory + " is not an 8.3 DOS path, which DOSBox needs");
      }
    }
    return Startable();
  }

  // What DOS would start for PROGRAM in its folder: PROGRAM.COM, .EXE or .BAT, in that order.
  // Nothing to start, or an .EXE without the executable's MZ mark (DOS would run its bytes as
  // machine code), is refused rather than handed to the emulator.
  Result<void, ProgramFailure> Startable() const {
    std::map<std::string, fs::path> found;
    std::error_code ec;
    for (fs::directory_iterator it(call_.host_directory, ec), end; !ec && it != end;
         it.increment(ec)) {
      std::string name = it->path().filename().string();
      name = UpperCase(name);
      if (it->is_regular_file(ec)) found.emplace(name, it->path());
    }
    const std::string stem = UpperCase(call_.program);
    for (const char* ext : {".COM", ".EXE", ".BAT"}) {
      auto it = found.find(stem + ext);
      if (it == found.end()) continue;
      if (std::string(ext) == ".EXE") {
        char mark[2] = {};
        std::ifstream in(it->second, std::ios::binary);
        in.read(mark, 2);
        bool mz = (mark[0] == 'M' && mark[1] == 'Z') || (mark[0] == 'Z' && mark[1] == 'M');
        if (!mz) return Refuse(stem + ext + " in " + call_.dos_directory + " is not a DOS program");
      }
      return {};
    }
    return Refuse("there is no " + stem + ".COM, " + stem + ".EXE or " + stem + ".BAT in " +
                  call_.dos_directory);
  }

  // Where the scratch folder is made: the settings' folder, or the system's temporary folder.
  Result<fs::path, ProgramFailure> ScratchParent() const {
    if (!settings_.temp_parent.empty()) return settings_.temp_parent;
    std::error_code ec;
    fs::path parent = fs::temp_directory_path(ec);
    if (ec) return Refuse("no temporary folder: " + ec.message());
    return parent;
  }

  // The scratch folder made, at a path DOSBox can mount.
  Result<void, ProgramFailure> Usable(const ScratchFolder& scratch, const fs::path& parent) const {
    if (scratch.path().empty()) {
      return Refuse("cannot make a folder in " + parent.string() + ": " + std::strerror(errno));
    }
    if (!FitsAutoexec(scratch.path().string())) {
      return Refuse("the temporary folder " + scratch.path().string() +
                    " has characters DOSBox cannot mount; set TMPDIR to a plain folder");
    }
    return {};
  }

  // Each drive mounted through a link in the scratch folder: the program's own drive showing its
  // folder alone, the others as CD-ROM drives, which DOSBox 0.74 keeps read-only (the program can
  // read the WWIV tree there but not change it).
  Result<std::string, ProgramFailure> Mounts(const fs::path& scratch) const {
    std::string lines;
    std::error_code ec;
    for (const auto& [letter, host] : settings_.drives) {
      if (letter == 'Z') {
        if (settings_.warn) settings_.warn("drive Z: is DOSBox's own: it is not mounted there");
        continue;
      }
      const fs::path link = scratch / std::string(1, letter);
      if (letter == drive_) {
        ShowFolderAlone(fs::absolute(host, ec), call_.host_directory, link, ec);
      } else {
        fs::create_directory_symlink(fs::absolute(host, ec), link, ec);
      }
      if (ec) return Refuse("cannot link drive " + std::string(1, letter) + ": " + ec.message());
      lines += "mount " + std::string(1, letter) + " \"" + link.string() + "\"" +
               (letter == drive_ ? "" : " -t cdrom") + "\n";
    }
    return lines;
  }

  // The program's output goes to a file on a spare drive ("NUL" when every letter is taken): the
  // mount line, if any, added to `autoexec`, and the DOS name of the file.
  std::string OutputFile(const fs::path& scratch, std::string& autoexec) const {
    char spare = 'Y';
    while (spare >= 'D' && settings_.drives.count(spare)) --spare;
    std::error_code ec;
    if (spare < 'D' || !fs::create_directory(scratch / "OUT", ec)) return "NUL";
    autoexec += "mount " + std::string(1, spare) + " \"" + (scratch / "OUT").string() + "\"\n";
    return std::string(1, spare) + ":\\OUTPUT.TXT";
  }

  // DOSBox's configuration in the scratch folder: the settings, then the [autoexec] that mounts
  // the drives, enters the program's folder and calls it.
  Result<fs::path, ProgramFailure> WriteConfig(const fs::path& scratch) const {
    const Result<std::string, ProgramFailure> mounts = Mounts(scratch);
    if (!mounts) return mounts.error();
    std::string autoexec = "[autoexec]\n@echo off\n" + *mounts;
    const std::string output = OutputFile(scratch, autoexec);
    autoexec += std::string(1, drive_) + ":\ncd " + rest_ + "\n";
    // CALL, so that a batch file returns here instead of ending the [autoexec].
    autoexec += "call " + shown_ + " > " + output + "\nexit\n";
    fs::path conf = scratch / "PELORIN.CONF";
    std::ofstream out(conf, std::ios::binary);
    out << kConfig << autoexec;
    out.close();
    if (!out) return Refuse("cannot write " + conf.string());
    return conf;
  }

  // The program's output (and DOSBox's own, when DOSBox failed) kept in the installation's log:
  // the closing words of a note that says so, or nothing.
  std::string KeepOutput(const fs::path& scratch, const Outcome& outcome) const {
    if (call_.host_log.empty()) return {};
    std::ofstream log(call_.host_log, std::ios::binary | std::ios::trunc);
    // At most kProgramLogLimit of both, as a program run directly keeps.
    std::uint64_t room = kProgramLogLimit;
    auto keep = [&](const fs::path& from) {
      std::ifstream in(from, std::ios::binary);
      char buffer[65536];
      while (room > 0 && in) {
        in.read(buffer, static_cast<std::streamsize>(std::min<std::uint64_t>(room, sizeof buffer)));
        const auto got = static_cast<std::uint64_t>(in.gcount());
        log.write(buffer, static_cast<std::streamsize>(got));
        room -= got;
      }
    };
    keep(scratch / "OUT" / "OUTPUT.TXT");
    if (outcome.kind == Outcome::kFailed) keep(scratch / "dosbox.log");
    log.close();
    return log ? "; its output is in " + call_.dos_log : std::string();
  }

  // How DOSBox ended, said: what ran for the closing lines, or why it did not run to its end.
  Result<void, ProgramFailure> Ended(const Outcome& outcome, const std::string& kept,
                                     Clock::duration took) const {
    switch (outcome.kind) {
      case Outcome::kRan: {
        const auto tenths =
            std::chrono::duration_cast<std::chrono::milliseconds>(took).count() / 100;
        if (settings_.ran) {
          settings_.ran("ran \"" + shown_ + "\" in DOSBox in " + call_.dos_directory + " (" +
                        std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + " s)");
        }
        return {};  // the program's exit status is not read
      }
      case Outcome::kNotStarted:
        return Refuse("could not start " + settings_.command + " (" + outcome.reason + ")",
                      ProgramFailure::Kind::kNotStarted);
      case Outcome::kTimedOut: {
        const auto seconds =
            std::chrono::duration_cast<std::chrono::seconds>(settings_.limit).count();
        if (settings_.warn) {
          settings_.warn("\"" + shown_ + "\" did not end within " + std::to_string(seconds) +
                         " s in DOSBox and was stopped");
        }
        return ProgramFailure{ProgramFailure::Kind::kTimedOut, "\"" + shown_ + "\" did not finish" +
                                                                   kept + ": run it under DOS in " +
                                                                   call_.dos_directory};
      }
      case Outcome::kFailed:
        return Refuse(settings_.command + " failed (" + outcome.reason + kept + ")",
                      ProgramFailure::Kind::kFailed);
    }
    return ProgramFailure{ProgramFailure::Kind::kFailed, ByHand()};
  }

  const DosboxSettings& settings_;
  const DosProgramCall& call_;
  const std::string shown_;  // the command line, as it is typed
  const char drive_;         // the program's drive
  const std::string rest_;   // its folder on that drive, "\\" at the root
};

}  // namespace

DosProgramRunner MakeDosboxRunner(DosboxSettings settings) {
  std::map<char, fs::path> drives;
  for (const auto& [letter, host] : settings.drives) {
    drives[UpperChar(letter)] = host;
  }
  settings.drives = std::move(drives);
  return [settings](const DosProgramCall& call) { return DosboxRun(settings, call).Go(); };
}

}  // namespace pelorin::dos
