// Hostile installations, each converted end to end by the built program: the standard streams
// closed or cut, areas named like VBBS's own folders, folder names DOS refuses, a path too long
// for syspaths.cfg, two conversions at once. Each run must leave the WWIV tree and everything
// outside the installation as they were, write over no converted file, and end with the exit
// status and message given.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <sstream>
#include <thread>

#include "robustness/robust_checks.h"
#include "support/command.h"
#include "support/fixture.h"
#include "support/wwiv_config.h"
#include "support/wwiv_files.h"
#include "support/wwiv_users.h"
#include "support/wwiv_whole.h"

extern char** environ;

namespace pelorin::test {
namespace {

using namespace std::chrono_literals;

std::string ProgramPath() {
  if (const char* p = std::getenv("PELORIN_BINARY")) return p;
  return PELORIN_BINARY;
}

// How the program's standard streams are set up: the screen into a file beside the run's, closed,
// a pipe cut early, or a file in the installation folder itself.
enum class Out { kFile, kClosed, kPipeCutEarly, kFileInFolder };
// The name the screen gets in the installation folder: one the tree step's *.TXT move matches.
constexpr const char* kScreenInFolder = "CONVERT.TXT";
struct Streams {
  Out out = Out::kFile;
  bool close_in = false;
  bool close_err = false;
};

// A started conversion: its process, and the files that take its output.
struct Launched {
  pid_t pid = -1;
  std::unique_ptr<TempDir> io = std::make_unique<TempDir>();
  int answers_fd = -1;  // when the answers go through a pipe
  int screen_fd = -1;   // the read end of a stdout pipe
};

// Starts the program in `cwd` on the board's drives; `runner` runs the DOS program.
// `extra` goes after the drives; `wrap`, when given, is what starts the program (its arguments
// follow).
Launched Launch(const Board& board, const fs::path& cwd, const std::string& input,
                const Streams& streams, const std::string& runner = "none",
                const std::vector<std::string>& extra = {},
                const std::vector<std::string>& wrap = {}) {
  Launched run;
  WriteFile(run.io->path() / "in", input);
  std::vector<std::string> args = wrap;
  for (const std::string& a :
       {ProgramPath(), std::string("--drive"), "C:=" + board.c_root().string(),
        std::string("--drive"), "D:=" + board.d_root().string()}) {
    args.push_back(a);
  }
  args.insert(args.end(), extra.begin(), extra.end());
  args.push_back("--dos-runner");
  args.push_back(runner);
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  int answers[2] = {-1, -1};
  int screen[2] = {-1, -1};
  if (streams.close_in) {
    posix_spawn_file_actions_addclose(&actions, 0);
  } else if (streams.out == Out::kPipeCutEarly) {
    // The answers wait until the screen pipe is closed, so every later write meets no reader.
    EXPECT_EQ(::pipe2(answers, O_CLOEXEC), 0);
    posix_spawn_file_actions_adddup2(&actions, answers[0], 0);
  } else {
    posix_spawn_file_actions_addopen(&actions, 0, (run.io->path() / "in").c_str(), O_RDONLY, 0);
  }
  if (streams.out == Out::kClosed) {
    posix_spawn_file_actions_addclose(&actions, 1);
  } else if (streams.out == Out::kFileInFolder) {
    posix_spawn_file_actions_addopen(&actions, 1, (cwd / kScreenInFolder).c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
  } else if (streams.out == Out::kPipeCutEarly) {
    EXPECT_EQ(::pipe2(screen, O_CLOEXEC), 0);
    posix_spawn_file_actions_adddup2(&actions, screen[1], 1);
  } else {
    posix_spawn_file_actions_addopen(&actions, 1, (run.io->path() / "out").c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
  }
  if (streams.close_err) {
    posix_spawn_file_actions_addclose(&actions, 2);
  } else {
    posix_spawn_file_actions_addopen(&actions, 2, (run.io->path() / "err").c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
  }
  posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
  const int rc = wrap.empty()
                     ? posix_spawn(&run.pid, argv[0], &actions, nullptr, argv.data(), environ)
                     : posix_spawnp(&run.pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  EXPECT_EQ(rc, 0) << "cannot start " << args[0];
  if (answers[0] >= 0) ::close(answers[0]);
  if (screen[1] >= 0) ::close(screen[1]);
  run.answers_fd = answers[1];
  run.screen_fd = screen[0];
  return run;
}

// Reads the first bytes the screen shows, then goes away as `head -c 20` does, and only then
// gives the answers.
std::string CutScreenEarly(Launched& run, const std::string& input) {
  std::string seen;
  char buf[20];
  while (seen.size() < sizeof buf) {
    const ssize_t n = ::read(run.screen_fd, buf, sizeof buf - seen.size());
    if (n <= 0) break;
    seen.append(buf, static_cast<std::size_t>(n));
  }
  ::close(run.screen_fd);
  run.screen_fd = -1;
  EXPECT_EQ(::write(run.answers_fd, input.data(), input.size()),
            static_cast<ssize_t>(input.size()));
  ::close(run.answers_fd);
  run.answers_fd = -1;
  return seen;
}

// Waits for the end of a run: the exit status (128 + signal when a signal ended it).
std::optional<RunResult> Finished(Launched& run, bool wait) {
  int status = 0;
  const pid_t done = ::waitpid(run.pid, &status, wait ? 0 : WNOHANG);
  if (done != run.pid) return std::nullopt;
  RunResult result;
  result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  result.out = ReadFile(run.io->path() / "out");
  result.err = ReadFile(run.io->path() / "err");
  return result;
}

RunResult Wait(Launched& run) {
  return *Finished(run, true);
}

// A second installation folder on drive C:, with the distribution the board's VBBS folder holds.
fs::path Installation(const Board& board, const fs::path& relative) {
  const fs::path folder = board.c_root() / relative;
  fs::create_directories(folder);
  for (const char* name : {"PKUNZIP.EXE", "DSZ.COM", "VBBS531.ZIP", "VWW4-531.ZIP"}) {
    fs::copy_file(board.vbbs() / name, folder / name);
  }
  return folder;
}

// The board every case starts from: the whole board, and a cut dirs.dat record that warns, so
// that warnings are written during the run.
void WriteHostileBase(const Board& board) {
  WriteWholeBoard(board);
  WriteFile(board.data() / "DIRS.DAT", ReadFile(board.data() / "DIRS.DAT") + Bytes(10, '\0'));
}

std::string Input(const std::string& wwiv_dir = "D:\\WWIV") {
  std::string input;
  for (const std::string& a : Answers(WwivBoard{}, wwiv_dir)) input += a + "\n";
  return input;
}

// Everything under a root except one folder, for "nothing outside was changed". Names are taken
// as they stand, links not followed.
std::map<std::string, Bytes> SnapshotWithout(const fs::path& root, const fs::path& skip) {
  std::map<std::string, Bytes> out;
  const std::string prefix = skip.lexically_relative(root).string();
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::end(it);
       it.increment(ec)) {
    const std::string name = it->path().lexically_relative(root).string();
    if (name == prefix || name.rfind(prefix + "/", 0) == 0) continue;
    out.emplace(name, it->is_symlink()     ? Bytes("<link>")
                      : it->is_directory() ? Bytes("<dir>")
                                           : ReadFile(it->path()));
  }
  return out;
}

// The installation a clean run of the same board leaves, for "the bytes are the same".
std::map<std::string, Bytes> CleanConversion(const std::function<void(const Board&)>& write) {
  Board board;
  write(board);
  Launched run = Launch(board, board.vbbs(), Input(), {});
  const RunResult result = Wait(run);
  EXPECT_EQ(result.exit_code, 0) << result.err;
  return Snapshot(board.vbbs());
}

// The same files with the same bytes, naming each that differs. The archives the fixture makes
// carry the time they were made; the DOSBox configuration names the board's own host folders.
void ExpectSameFiles(const std::map<std::string, Bytes>& got,
                     const std::map<std::string, Bytes>& want) {
  for (const auto& [name, bytes] : want) {
    if (name.ends_with(".ZIP") || name == "dosbox-vbbs.conf" || name == "LOGS/VCOM.LOG") continue;
    auto at = got.find(name);
    if (at == got.end()) {
      ADD_FAILURE() << name << " is missing";
    } else if (at->second != bytes) {
      ADD_FAILURE() << name << " differs: " << testing::PrintToString(at->second) << " against "
                    << testing::PrintToString(bytes);
    }
  }
  for (const auto& [name, bytes] : got) {
    // The runner's output is kept when there is a runner.
    if (!want.count(name) && name != "dosbox-vbbs.conf" && name != "LOGS/VCOM.LOG") {
      ADD_FAILURE() << name << " is there too";
    }
  }
}

// ---------------------------------------------------------------- the table

struct Hostile {
  const char* what;
  std::function<void(const Board&)> write = WriteHostileBase;
  // Makes the installation folder the run starts in (the board's VBBS folder when empty).
  std::function<fs::path(const Board&)> folder = {};
  Streams streams = {};
  // The WWIV tree that must stay as it was, when it is not all of drive D: (the installation
  // then lies on D: too).
  std::function<fs::path(const Board&)> wwiv = {};
  int exit_code = 0;
  const char* message = "";  // on stderr
  // An exit 3 that comes after the distribution was unpacked.
  bool stops_after_writing = false;
  // Whether the installation must hold what a clean run of the board leaves, byte for byte.
  bool same_as_clean = false;
  std::function<void(const Board&, const fs::path&, const RunResult&)> check = {};
  const char* wwiv_answer = "D:\\WWIV";
  // More arguments after the drives, and what starts the program (for a namespace of its own).
  std::function<std::vector<std::string>(const Board&)> extra = {};
  std::function<std::vector<std::string>(const Board&, const fs::path&)> wrap = {};
  // Why the case cannot run here (the kernel refuses what it needs), or nothing.
  std::function<std::optional<std::string>()> unavailable = {};
};

void PrintTo(const Hostile& h, std::ostream* os) {
  *os << h.what;
}

class HostileInstallations : public ::testing::TestWithParam<Hostile> {};

TEST_P(HostileInstallations, EndAsTheyShouldAndLeaveWhatIsNotTheirs) {
  const Hostile& h = GetParam();
  if (h.unavailable) {
    if (const std::optional<std::string> why = h.unavailable()) GTEST_SKIP() << *why;
  }
  Board board;
  h.write(board);
  const fs::path folder = h.folder ? h.folder(board) : board.vbbs();
  const fs::path wwiv = h.wwiv ? h.wwiv(board) : board.d_root();
  const auto wwiv_before = Snapshot(wwiv);
  const auto outside_before = SnapshotWithout(board.c_root(), folder);
  const auto folder_before = Snapshot(folder);

  Launched run = Launch(board, folder, Input(h.wwiv_answer), h.streams, "none",
                        h.extra ? h.extra(board) : std::vector<std::string>{},
                        h.wrap ? h.wrap(board, folder) : std::vector<std::string>{});
  if (h.streams.out == Out::kPipeCutEarly) CutScreenEarly(run, Input(h.wwiv_answer));
  const RunResult result = Wait(run);

  EXPECT_EQ(result.exit_code, h.exit_code) << result.err;
  EXPECT_NE(result.err.find(h.message), std::string::npos) << result.err;
  EXPECT_EQ(Snapshot(wwiv), wwiv_before);
  EXPECT_EQ(SnapshotWithout(board.c_root(), folder), outside_before);
  if (h.exit_code == 3 && !h.stops_after_writing) {
    EXPECT_EQ(Snapshot(folder), folder_before) << "written before the stop";
  }
  // No text meant for the screen or stderr went into a file.
  for (const auto& [name, bytes] : Snapshot(folder)) {
    if (h.streams.out == Out::kFileInFolder && name == kScreenInFolder) continue;
    EXPECT_EQ(bytes.find("pelorin:"), Bytes::npos) << name;
    EXPECT_EQ(bytes.find("Pelorin v5.0"), Bytes::npos) << name;
  }
  if (h.same_as_clean) ExpectSameFiles(Snapshot(folder), CleanConversion(h.write));
  if (h.check) h.check(board, folder, result);
}

// Areas named like VBBS's folders, listing files named like the files converted there.
void WriteAreasNamedLikeVbbsFolders(const Board& board) {
  WriteHostileBase(board);
  Bytes dirs = ReadFile(board.data() / "DIRS.DAT");
  dirs.resize(dirs.size() - 10);
  const std::pair<const char*, const char*> areas[] = {{"DATA", "USERFILE.DAT"},
                                                       {"DATABASE", "LOC00001.DAT"},
                                                       {"UPLOADS", "DSZ.COM"},
                                                       {"SCRIPTS", "LOGON.V"},
                                                       {"TEXT", "LOGIN.ASC"}};
  for (const auto& [name, file] : areas) {
    dirs += DirectoryRecordBytes({.name = std::string("Area ") + name,
                                  .file_name = name,
                                  .path = std::string("D:\\HOSTILE\\") + name});
    WriteFile(board.data() / (std::string(name) + ".DIR"),
              ListingBytes({{.name = WwivFileName(file), .description = "download"}}));
    WriteFile(board.d_root() / "HOSTILE" / name / file, "a WWIV download");
  }
  WriteFile(board.data() / "DIRS.DAT", dirs);
}

void ExpectOwnFilesKept(const Board&, const fs::path& vbbs, const RunResult& run) {
  // Every file a clean conversion makes holds the same bytes; only the list of databases grows.
  Board clean_board;
  WriteWholeBoard(clean_board);
  Launched clean = Launch(clean_board, clean_board.vbbs(), Input(), {});
  ASSERT_EQ(Wait(clean).exit_code, 0);
  const auto converted = Snapshot(vbbs);
  for (const auto& [name, bytes] : Snapshot(clean_board.vbbs())) {
    if (name == "DATABASE.CFG" || name.ends_with(".ZIP") || name == "dosbox-vbbs.conf") continue;
    EXPECT_EQ(converted.at(name), bytes) << name;
  }
  const std::vector<Bytes> records = Records(vbbs / "DATABASE.CFG", vbbs_database::kSize);
  std::vector<Bytes> names;
  for (const Bytes& r : records) names.push_back(r.substr(0, 8));
  EXPECT_EQ(std::count(names.begin(), names.end(), "UPLOADS "), 1);
  for (const char* renamed : {"DATA1   ", "DATABAS1", "UPLOADS1", "SCRIPTS1", "TEXT1   "}) {
    EXPECT_EQ(std::count(names.begin(), names.end(), renamed), 1) << renamed;
  }
  EXPECT_EQ(ReadFile(vbbs / "DATA1" / "USERFILE.DAT"), "a WWIV download");
  EXPECT_EQ(ReadFile(vbbs / "DATABAS1" / "LOC00001.DAT"), "a WWIV download");
  EXPECT_NE(run.err.find("its name UPLOADS is already a folder of VBBS; it is converted as "
                         "UPLOADS1"),
            std::string::npos)
      << run.err;
}

// A host folder beside the drives, with a file in it: a link may lead there, nothing may change
// there.
fs::path OutsideFolder(const Board& board) {
  return board.c_root().parent_path() / "outside";
}
const Bytes kOutsideText = "a host file outside every drive";

// The board with one name made a link: `at` (below the board's temporary folder) to `to` (below
// the outside folder; a name that is not there makes the link dangle).
Hostile LinkLeadingOut(const char* what, const char* at, const char* to, int exit_code,
                       const char* message) {
  const std::string link = at, target = to;
  return Hostile{
      .what = what,
      .write =
          [link, target](const Board& b) {
            WriteHostileBase(b);
            WriteFile(OutsideFolder(b) / "SECRET.TXT", kOutsideText);
            fs::create_directories(OutsideFolder(b) / "FOLDER");
            const fs::path where = b.c_root().parent_path() / link;
            fs::remove_all(where);
            fs::create_directories(where.parent_path());
            fs::create_symlink(OutsideFolder(b) / target, where);
          },
      .exit_code = exit_code,
      .message = message,
      .check =
          [](const Board& b, const fs::path&, const RunResult&) {
            std::map<std::string, Bytes> want{{"FOLDER", "<dir>"}, {"SECRET.TXT", kOutsideText}};
            EXPECT_EQ(Snapshot(OutsideFolder(b)), want);
          },
  };
}

// A distribution archive whose members would replace it, the other prerequisites, and name DOS
// devices.
void WriteDistributionThatReplacesItself(const Board& board) {
  WriteHostileBase(board);
  auto members = Distribution::DefaultVbbsMembers();
  for (const char* name : {"VBBS531.ZIP", "PKUNZIP.EXE", "VWW4-531.ZIP", "DSZ.COM", "CON",
                           "NUL.TXT", "AUX", "PRN", "COM1", "LPT1"}) {
    members.emplace_back(name, "from the archive");
  }
  WriteZip(board.vbbs() / "VBBS531.ZIP", members);
}

void ExpectPrerequisitesKept(const Board&, const fs::path& vbbs, const RunResult& run) {
  Board clean;
  WriteHostileBase(clean);
  for (const char* name : {"PKUNZIP.EXE", "DSZ.COM"}) {
    EXPECT_EQ(ReadFile(vbbs / name), ReadFile(clean.vbbs() / name)) << name;
  }
  // The archives carry the time they were made: each is still an archive, not the member.
  for (const char* name : {"VBBS531.ZIP", "VWW4-531.ZIP"}) {
    EXPECT_EQ(ReadFile(vbbs / name).substr(0, 2), "PK") << name;
  }
  // The network archive was still read after the distribution.
  EXPECT_TRUE(Exists(vbbs / "VWW4.EXE"));
  for (const char* device : {"CON", "NUL.TXT", "AUX", "PRN", "COM1", "LPT1"}) {
    EXPECT_FALSE(Exists(vbbs / device)) << device;
  }
  EXPECT_NE(run.err.find("the member CON is named like a DOS device"), std::string::npos);
}

// The WWIV folder with the distribution in it, as if the sysop started there.
void WriteDistributionIntoWwiv(const Board& board) {
  WriteHostileBase(board);
  for (const char* name : {"PKUNZIP.EXE", "DSZ.COM", "VBBS531.ZIP", "VWW4-531.ZIP"}) {
    fs::copy_file(board.vbbs() / name, board.wwiv() / name);
  }
}

// Started in the WWIV folder, which answers to two names: never converted into.
void ExpectRefusedAsTheWwivFolder(const Board&, const fs::path&, const RunResult& run) {
  EXPECT_NE(run.out.find("VBBS cannot be installed in the WWIV directory"), std::string::npos)
      << run.out;
}

std::optional<std::string> NoMountNamespace() {
  if (RunShell("unshare -Urm true >/dev/null 2>&1").status == 0) return std::nullopt;
  return "this kernel gives no user and mount namespace (unshare -Urm) to bind-mount in";
}

// The whole board's steps write into TEXT: a link there into WWIV's g-files.
void WriteTextLinkedIntoGfiles(const Board& board) {
  WriteHostileBase(board);
  fs::create_directory_symlink(board.gfiles(), board.vbbs() / "TEXT");
}

// VOTE.CFG a second name for WWIV's VOTING.DAT: written in place it would rewrite WWIV's file.
void WriteVoteCfgHardLinked(const Board& board) {
  WriteHostileBase(board);
  fs::create_hard_link(board.data() / "VOTING.DAT", board.vbbs() / "VOTE.CFG");
}

Hostile RefusedFolderName(const char* what, const char* name, const char* shown) {
  return Hostile{
      .what = what,
      .folder = [name](const Board& b) { return Installation(b, name); },
      .exit_code = 3,
      .message = shown,
      .check =
          [](const Board&, const fs::path&, const RunResult& run) {
            EXPECT_NE(run.err.find("which DOS does not allow in a name"), std::string::npos)
                << run.err;
          },
  };
}

// A file area for each name, in D:\HOSTILE\NAME, listing one file there.
void AddFileAreas(const Board& board,
                  const std::vector<std::pair<std::string, std::string>>& name_and_file) {
  constexpr std::size_t kDirsRecord = 141;
  Bytes dirs = ReadFile(board.data() / "DIRS.DAT");
  dirs.resize(dirs.size() - dirs.size() % kDirsRecord);  // the cut record of the base goes
  for (const auto& [name, file] : name_and_file) {
    const std::string folder = std::to_string(dirs.size() / kDirsRecord);
    dirs += DirectoryRecordBytes(
        {.name = "Area " + name, .file_name = name, .path = "D:\\HOSTILE\\" + folder});
    WriteFile(board.data() / (name + ".DIR"),
              ListingBytes({{.name = WwivFileName(file), .description = "download"}}));
    WriteFile(board.d_root() / "HOSTILE" / folder / file, "a WWIV download");
  }
  WriteFile(board.data() / "DIRS.DAT", dirs);
}

// VBBS installed at the root of drive D:, which holds WWIV in D:\WWIV: a file area named WWIV,
// listing a CONFIG.DAT, would be copied into WWIV's own folder.
fs::path InstallationAtTheRootOfTheWwivDrive(const Board& b) {
  for (const char* name : {"PKUNZIP.EXE", "DSZ.COM", "VBBS531.ZIP", "VWW4-531.ZIP"}) {
    fs::copy_file(b.vbbs() / name, b.d_root() / name);
  }
  return b.d_root();
}

void WriteAreaNamedLikeTheWwivFolder(const Board& board) {
  WriteHostileBase(board);
  AddFileAreas(board, {{"WWIV", "CONFIG.DAT"}});
}

void ExpectTheWwivFolderNotTaken(const Board& b, const fs::path& vbbs, const RunResult& run) {
  EXPECT_EQ(ReadFile(vbbs / "WWIV1" / "CONFIG.DAT"), "a WWIV download");
  EXPECT_NE(run.err.find("its name WWIV is already a folder of the WWIV installation; it is "
                         "converted as WWIV1"),
            std::string::npos)
      << run.err;
  EXPECT_NE(ReadFile(b.d_root() / "WWIV" / "CONFIG.DAT"), "a WWIV download");
}

// A folder of the sysop's in the installation folder, named like the board's SYSOP area: no
// earlier conversion listed it, so the area does not merge into it.
void WriteSysopFolderNamedLikeAnArea(const Board& board) {
  WriteHostileBase(board);
  WriteFile(board.vbbs() / "SYSOP" / "TOOLS.ZIP", "the sysop's own");
}

void ExpectTheSysopFolderKept(const Board&, const fs::path& vbbs, const RunResult& run) {
  EXPECT_EQ(ReadFile(vbbs / "SYSOP" / "TOOLS.ZIP"), "the sysop's own");
  EXPECT_EQ(std::distance(fs::directory_iterator(vbbs / "SYSOP"), {}), 1);
  EXPECT_TRUE(Exists(vbbs / "SYSOP1" / "TOOLS.ZIP"));
  EXPECT_NE(run.err.find("its name SYSOP is already a folder in C:\\VBBS; it is converted as "
                         "SYSOP1"),
            std::string::npos)
      << run.err;
}

// Names DOS takes for others: DATA. is VBBS's DATA folder, SYSOP. the SYSOP area's folder.
void WriteAreasWithTrailingDots(const Board& board) {
  WriteHostileBase(board);
  AddFileAreas(board, {{"DATA.", "USERFILE.DAT"}, {"SYSOP.", "OTHER.ZIP"}});
}

void ExpectTrailingDotsTakenAsDosTakesThem(const Board&, const fs::path& vbbs,
                                           const RunResult& run) {
  // The converted users stay; the listed USERFILE.DAT went into an area folder of its own.
  EXPECT_NE(ReadFile(vbbs / "DATA" / "USERFILE.DAT"), "a WWIV download");
  EXPECT_EQ(ReadFile(vbbs / "DATA1" / "USERFILE.DAT"), "a WWIV download");
  EXPECT_EQ(ReadFile(vbbs / "SYSOP1" / "OTHER.ZIP"), "a WWIV download");
  EXPECT_FALSE(Exists(vbbs / "SYSOP" / "OTHER.ZIP"));
  EXPECT_TRUE(Exists(vbbs / "DATABASE" / "SYSOP1.DAT"));
  for (const auto& [name, bytes] : Snapshot(vbbs / "DATABASE")) {
    EXPECT_EQ(name.find(".."), std::string::npos) << name;
  }
  EXPECT_NE(run.err.find("its name DATA. is already a folder of VBBS; it is converted as DATA1"),
            std::string::npos)
      << run.err;
}

// Members whose names DOS takes for the prerequisites the keep list protects.
void WriteDistributionWithTrailingDots(const Board& board) {
  WriteHostileBase(board);
  auto members = Distribution::DefaultVbbsMembers();
  for (const char* name : {"PKUNZIP.EXE.", "DSZ.COM.", "VWW4-531.ZIP..", "vbbs531.zip.", "CON."}) {
    members.emplace_back(name, "from the archive");
  }
  WriteZip(board.vbbs() / "VBBS531.ZIP", members);
}

// A WWIV directory whose name would end a line of a batch file early: "cd D:\W>NUL".
void WriteWwivFolderDosRefuses(const Board& board) {
  WriteHostileBase(board);
  fs::create_directories(board.d_root() / "W>NUL");
  fs::copy_file(board.d_root() / "WWIV" / "CONFIG.DAT", board.d_root() / "W>NUL" / "CONFIG.DAT");
}

// A VBBS531.ZIP that holds nothing of VBBS.
void WriteDistributionWithoutVbbs(const Board& board) {
  WriteHostileBase(board);
  WriteZip(board.vbbs() / "VBBS531.ZIP", {{"README.TXT", "not VBBS"}});
}

// --report FILE, with the host path `at` gives.
Hostile Report(const char* what, std::function<fs::path(const Board&)> at, int exit_code,
               const char* message,
               std::function<void(const Board&, const fs::path&, const RunResult&)> check = {}) {
  return Hostile{.what = what,
                 .exit_code = exit_code,
                 .message = message,
                 .check = std::move(check),
                 .extra = [at](const Board& b) {
                   return std::vector<std::string>{"--report", at(b).string()};
                 }};
}

INSTANTIATE_TEST_SUITE_P(
    Robustness, HostileInstallations,
    ::testing::Values(
        Hostile{.what = "AreasNamedLikeVbbsFolders",
                .write = WriteAreasNamedLikeVbbsFolders,
                .check = ExpectOwnFilesKept},
        Hostile{.what = "StdoutClosed",
                .streams = {.out = Out::kClosed},
                .same_as_clean = true,
                .check =
                    [](const Board&, const fs::path& vbbs, const RunResult&) {
                      EXPECT_EQ(ReadFile(vbbs / "DATABASE.CFG").substr(0, 8), "EMAIL   ");
                    }},
        Hostile{.what = "StderrClosed", .streams = {.close_err = true}, .same_as_clean = true},
        Hostile{.what = "StdinClosed",
                .streams = {.close_in = true},
                .exit_code = 4,
                .message = "input ended before an answer was given"},
        Hostile{.what = "ScreenPipeClosedEarly",
                .streams = {.out = Out::kPipeCutEarly},
                .message = "pelorin: the screen output was cut",
                .same_as_clean = true,
                .check =
                    [](const Board&, const fs::path&, const RunResult& run) {
                      // The closing summary still comes, before the line about the screen.
                      EXPECT_NE(run.err.find("pelorin: converted 2 users"), std::string::npos)
                          << run.err;
                    }},
        Hostile{.what = "DistributionReplacesWhatItIsReadFrom",
                .write = WriteDistributionThatReplacesItself,
                .message = "C:\\VBBS\\VBBS531.ZIP: the member VBBS531.ZIP would replace the "
                           "archive being read",
                .check = ExpectPrerequisitesKept},
        LinkLeadingOut("DataFolderLinksOut", "c/VBBS/DATA", "FOLDER", 1,
                       "C:\\VBBS\\DATA is a link to "),
        LinkLeadingOut("MainCfgLinksOut", "c/VBBS/MAIN.CFG", "SECRET.TXT", 1,
                       "C:\\VBBS\\MAIN.CFG is a link to "),
        LinkLeadingOut("DanglingNethostCfg", "c/VBBS/NETHOST.CFG", "MADE.CFG", 1,
                       "C:\\VBBS\\NETHOST.CFG is a link that leads nowhere"),
        LinkLeadingOut("DistributionFileLinksOut", "c/VBBS/BBS.EXE", "SECRET.TXT", 0, ""),
        LinkLeadingOut("ListedFileLinksOut", "d/WWIV/DLOADS/SYSOP/TOOLS.ZIP", "SECRET.TXT", 0,
                       "the source is a link to "),
        LinkLeadingOut("WwivFileLinksOut", "d/WWIV/DATA/VOTING.DAT", "SECRET.TXT", 0,
                       "D:\\WWIV\\DATA\\VOTING.DAT: is a link to "),
        Hostile{.what = "WwivFolderBehindASecondLetter",
                .write = WriteDistributionIntoWwiv,
                .folder = [](const Board& b) { return b.wwiv(); },
                .exit_code = 3,
                .check = ExpectRefusedAsTheWwivFolder,
                .wwiv_answer = "E:\\WWIV",
                .extra =
                    [](const Board& b) {
                      return std::vector<std::string>{"--drive", "E:=" + b.d_root().string()};
                    }},
        Hostile{.what = "InstallationFolderBindMountedOnWwiv",
                .write =
                    [](const Board& b) {
                      WriteDistributionIntoWwiv(b);
                      fs::create_directories(b.c_root() / "NEWVBBS");
                    },
                .folder = [](const Board& b) { return b.c_root() / "NEWVBBS"; },
                .exit_code = 3,
                .check = ExpectRefusedAsTheWwivFolder,
                .wrap =
                    [](const Board& b, const fs::path& folder) {
                      return std::vector<std::string>{
                          "unshare",
                          "-Urm",
                          "sh",
                          "-c",
                          "mount --bind \"$1\" \"$2\" && cd \"$2\" && shift 2 && exec \"$@\"",
                          "sh",
                          b.wwiv().string(),
                          folder.string()};
                    },
                .unavailable = NoMountNamespace},
        Hostile{.what = "TextFolderLinksIntoWwivGfiles",
                .write = WriteTextLinkedIntoGfiles,
                .exit_code = 1,
                .message = "it lies in the WWIV g-files folder D:\\WWIV\\GFILES"},
        Hostile{.what = "VoteCfgHardLinkedToWwivVoting",
                .write = WriteVoteCfgHardLinked,
                .exit_code = 1,
                .message = "VOTE.CFG: it is another name (a hard link) for "
                           "D:\\WWIV\\DATA\\VOTING.DAT in the WWIV tree D:\\WWIV"},
        Hostile{
            .what = "ReportInTheInstallationFolder",
            .check =
                [](const Board&, const fs::path& vbbs, const RunResult&) {
                  // Not moved into TEXT by the *.TXT move, and every problem in it.
                  EXPECT_FALSE(Exists(vbbs / "TEXT" / "PROBLEMS.TXT"));
                  EXPECT_NE(ReadFile(vbbs / "PROBLEMS.TXT").find("DIRS.DAT"), std::string::npos);
                },
            .extra =
                [](const Board& b) {
                  return std::vector<std::string>{"--report", (b.vbbs() / "PROBLEMS.TXT").string()};
                }},
        Hostile{.what = "VoteCfgLinkedToWwivVoting",
                .write =
                    [](const Board& b) {
                      WriteHostileBase(b);
                      fs::create_symlink(b.data() / "VOTING.DAT", b.vbbs() / "VOTE.CFG");
                    },
                .exit_code = 1,
                .message = "VOTE.CFG: it lies in the WWIV data folder D:\\WWIV\\DATA"},
        Hostile{.what = "ScreenOutputInTheInstallationFolder",
                .streams = {.out = Out::kFileInFolder},
                .check =
                    [](const Board&, const fs::path& vbbs, const RunResult&) {
                      // Not moved into TEXT by the *.TXT move, and whole.
                      EXPECT_FALSE(Exists(vbbs / "TEXT" / kScreenInFolder));
                      EXPECT_NE(ReadFile(vbbs / kScreenInFolder).find("Now type"),
                                std::string::npos);
                    }},
        RefusedFolderName("FolderNameHoldsALineEnd", "VB\nECHO PWNED", "control character 10"),
        RefusedFolderName("FolderNameHoldsAPipe", "VB|DEL", "the character | (124)"),
        RefusedFolderName("FolderNameHoldsAPlus", "A+B", "the character + (43)"),
        RefusedFolderName("FolderNameHoldsABracket", "SYS[1]", "the character [ (91)"),
        Hostile{.what = "AreaNamedLikeTheWwivFolder",
                .write = WriteAreaNamedLikeTheWwivFolder,
                .folder = InstallationAtTheRootOfTheWwivDrive,
                .wwiv = [](const Board& b) { return b.d_root() / "WWIV"; },
                .check = ExpectTheWwivFolderNotTaken},
        Hostile{.what = "SysopFolderNamedLikeAnArea",
                .write = WriteSysopFolderNamedLikeAnArea,
                .check = ExpectTheSysopFolderKept},
        Hostile{.what = "AreaNamesWithTrailingDots",
                .write = WriteAreasWithTrailingDots,
                .check = ExpectTrailingDotsTakenAsDosTakesThem},
        Hostile{.what = "MembersWithTrailingDots",
                .write = WriteDistributionWithTrailingDots,
                .message = "C:\\VBBS\\VBBS531.ZIP: the member PKUNZIP.EXE would replace a file "
                           "the installation needs",
                .check = ExpectPrerequisitesKept},
        Hostile{.what = "WwivFolderNameDosRefuses",
                .write = WriteWwivFolderDosRefuses,
                .exit_code = 3,
                .message = "the WWIV directory D:\\W>NUL holds the character > (62), which DOS "
                           "does not allow in a name",
                .wwiv_answer = "D:\\W>NUL"},
        Hostile{.what = "DistributionWithoutVbbs",
                .write = WriteDistributionWithoutVbbs,
                .exit_code = 3,
                .message = "C:\\VBBS\\VBBS531.ZIP holds no BBS.EXE nor VCOM.EXE: it is not the "
                           "VBBS 5.31 distribution",
                .stops_after_writing = true,
                .check =
                    [](const Board&, const fs::path& vbbs, const RunResult& run) {
                      EXPECT_EQ(run.out.find("BBS 1"), std::string::npos) << run.out;
                      EXPECT_FALSE(Exists(vbbs / "MAIN.CFG"));
                    }},
        Report(
            "ReportOverAWwivFile", [](const Board& b) { return b.data() / "USER.LST"; }, 2,
            "/DATA/USER.LST: it lies in the WWIV directory D:\\WWIV, where nothing is "
            "written; nothing was written"),
        Report(
            "ReportNewInTheWwivTree", [](const Board& b) { return b.data() / "NEW.TSV"; }, 2,
            "it lies in the WWIV directory D:\\WWIV"),
        Report(
            "ReportOverMainCfg", [](const Board& b) { return b.vbbs() / "MAIN.CFG"; }, 2,
            "/VBBS/MAIN.CFG: it is a file the conversion writes in C:\\VBBS"),
        Report(
            "ReportInVbbsDataFolder",
            [](const Board& b) {
              fs::create_directories(b.vbbs() / "DATA");  // an earlier run's
              return b.vbbs() / "DATA" / "REPORT.TSV";
            },
            2, "it is a file the conversion writes in C:\\VBBS"),
        Report(
            "ReportOverTheBoardsDosboxConfig",
            [](const Board& b) { return b.vbbs() / "dosbox-vbbs.conf"; }, 2,
            "/VBBS/dosbox-vbbs.conf: it is a file the conversion writes in C:\\VBBS"),
        Report(
            "ReportInVbbsDataFolderThroughALink",
            [](const Board& b) {
              fs::create_directories(b.vbbs() / "DATA");  // an earlier run's
              const fs::path link = b.c_root().parent_path() / "vbbs-link";
              fs::create_directory_symlink(b.vbbs(), link);
              return link / "DATA" / "REPORT.TSV";
            },
            2, "it is a file the conversion writes in C:\\VBBS"),
        Report(
            "ReportIsAFifo",
            [](const Board& b) {
              const fs::path fifo = b.c_root().parent_path() / "report.fifo";
              ::mkfifo(fifo.c_str(), 0600);
              return fifo;
            },
            2, "it is not a regular file or a new name"),
        Hostile{
            .what = "PathTooLongForSysPaths",
            .folder =
                [](const Board& b) { return Installation(b, "BOARDS/SYSOPNAM/OLD_BBS/NEWVBBS"); },
            .exit_code = 3,
            .message =
                "pelorin: the installation folder C:\\BOARDS\\SYSOPNAM\\OLD_BBS\\NEWVBBS (34 "
                "characters) is too long",
            .check =
                [](const Board&, const fs::path& vbbs, const RunResult& run) {
                  EXPECT_NE(run.err.find("the paths of SCRIPTS, NETWORK, CONTROL and DATABASE "
                                         "are cut (\"C:\\BOARDS\\SYSOPNAM\\OLD_BBS\\NEWVBBS\\SCRIP"
                                         "\"), so VBBS cannot find them; an installation "
                                         "folder of at most 31 characters fits every field; "
                                         "nothing was written"),
                            std::string::npos)
                      << run.err;
                  EXPECT_FALSE(Exists(vbbs / "SYSPATHS.CFG"));
                }},
        Hostile{
            .what = "FolderNameNotEightThree",
            .folder = [](const Board& b) { return Installation(b, "VBBSNEWBOARD"); },
            .exit_code = 3,
            .message = "pelorin: the installation folder C:\\VBBSNEWBOARD has VBBSNEWBOARD in its "
                       "path, which is no DOS name",
            .check = [](const Board&, const fs::path& vbbs,
                        const RunResult&) { EXPECT_FALSE(Exists(vbbs / "MAIN.CFG")); }}),
    [](const auto& info) { return std::string(info.param.what); });

// ---------------------------------------------------------------- the DOS program

// A "vcom" that writes wherever its folder lets it: over WWIV's CONFIG.DAT and into its DATA.
TEST(DosProgram, IsNotRunWhereItsFolderHoldsTheWwivTree) {
  Board board;
  WriteHostileBase(board);
  const fs::path vbbs = InstallationAtTheRootOfTheWwivDrive(board);
  TempDir bin;
  const fs::path vcom = bin.path() / "vcom";
  WriteFile(vcom, "#!/bin/sh\necho hacked > WWIV/CONFIG.DAT\necho hacked > WWIV/DATA/HACKED.TXT\n");
  fs::permissions(vcom, fs::perms::owner_all);
  const auto wwiv_before = Snapshot(board.wwiv());

  Launched run = Launch(board, vbbs, Input(), {}, vcom.string());
  const RunResult result = Wait(run);
  EXPECT_EQ(result.exit_code, 5) << result.err;  // converted, not ready: vcom start is left to do
  EXPECT_EQ(Snapshot(board.wwiv()), wwiv_before);
  // Held as "D:", the installation at the drive's root gets the board's DOSBox configuration.
  EXPECT_TRUE(Exists(vbbs / "dosbox-vbbs.conf"));
  EXPECT_NE(result.err.find("pelorin: note: \"vcom start\" was not run: the WWIV tree D:\\WWIV "
                            "lies in D:, where it could write over it; run it under DOS in D:"),
            std::string::npos)
      << result.err;
}

// ---------------------------------------------------------------- the report

// A check asked to report over a WWIV file: refused before anything is written, the file as it
// was.
TEST(Report, OfACheckIsRefusedOverAWwivFile) {
  Board board;
  WriteHostileBase(board);
  const Bytes users = ReadFile(board.data() / "USER.LST");
  const RunResult run = board.RunProgram(
      {}, {"--check", "--wwiv", "D:\\WWIV", "--report", (board.data() / "USER.LST").string()});
  EXPECT_EQ(run.exit_code, 2) << run.err;
  EXPECT_NE(run.err.find("it lies in the WWIV directory D:\\WWIV"), std::string::npos) << run.err;
  EXPECT_EQ(ReadFile(board.data() / "USER.LST"), users);
}

// The programs Pelorin starts get no descriptor of the report; its lines are on the disk as
// they come, so a program started midway already finds those said before.
TEST(Report, IsNotInheritedAndEachLineIsWrittenThrough) {
  Board board;
  WriteHostileBase(board);
  fs::remove(board.vbbs() / "DSZ.COM");  // a problem said before the DOS program runs
  TempDir io;
  const fs::path report = io.path() / "report.tsv";
  const fs::path vcom = io.path() / "vcom";
  WriteFile(vcom, "#!/bin/sh\nls -l /proc/$$/fd > '" + (io.path() / "fds").string() + "'\ncat '" +
                      report.string() + "' > '" + (io.path() / "seen").string() + "'\n");
  fs::permissions(vcom, fs::perms::owner_all);
  Launched run =
      Launch(board, board.vbbs(), Input(), {}, vcom.string(), {"--report", report.string()});
  const RunResult result = Wait(run);
  EXPECT_EQ(result.exit_code, 0) << result.err;
  const Bytes fds = ReadFile(io.path() / "fds");
  EXPECT_NE(fds, "");
  EXPECT_EQ(fds.find("report.tsv"), Bytes::npos) << fds;
  EXPECT_NE(ReadFile(io.path() / "seen").find("DSZ.COM"), Bytes::npos);
}

// ---------------------------------------------------------------- a rerun over a bigger board

// The board grown: three more users, a third listed file, a second text listed again. Undone by
// writing the base board again.
void GrowBoard(const Board& board) {
  const Bytes users = ReadFile(board.data() / "USER.LST");
  const std::size_t record = users.size() / 3;  // record 0 and two users
  WriteFile(board.data() / "USER.LST", users + users.substr(record, record) +
                                           users.substr(2 * record) + users.substr(record, record));
  WriteFile(board.data() / "SYSOP.DIR",
            ListingBytes({{.name = WwivFileName("TOOLS.ZIP"), .description = "Tools"},
                          {.name = WwivFileName("README"), .description = "Read me"},
                          {.name = WwivFileName("EXTRA.ZIP"), .description = "More"}}));
  WriteFile(board.wwiv() / "DLOADS" / "SYSOP" / "EXTRA.ZIP", "more");
  const Bytes gfl = ReadFile(board.data() / "GENERAL.GFL");
  WriteFile(board.data() / "GENERAL.GFL",
            gfl + gfl.substr(gfl.size() - 98) +
                TextFileRecordBytes({.description = "Extra", .name = "EXTRA.TXT"}));
  WriteFile(board.wwiv() / "GFILES" / "GENERAL" / "EXTRA.TXT", "extra");
  WriteFile(board.data() / "VOTING.DAT", VotingFile({{"Best editor?", {"vi", "emacs", "edlin"}, {}},
                                                     {"Best shell?", {"sh", "csh"}, {}}}));
}

TEST(Rerun, AfterTheBoardShrankTheInstallationIsWhatAConversionOfTheSmallerBoardMakes) {
  for (const bool vbbs_tried : {false, true}) {
    SCOPED_TRACE(vbbs_tried ? "VBBS was tried in between" : "straight after");
    Board board;
    WriteHostileBase(board);
    GrowBoard(board);
    Launched first = Launch(board, board.vbbs(), Input(), {});
    const RunResult grown = Wait(first);
    ASSERT_EQ(grown.exit_code, 0) << grown.err;
    ASSERT_NE(grown.err.find("converted 5 users"), std::string::npos) << grown.err;
    if (vbbs_tried) {
      // VBBS adds users and messages to what the conversion wrote.
      for (const char* added : {"DATA/USERFILE.DAT", "DATABASE/LOC00001.DAT", "VOTE.CFG"}) {
        WriteFile(board.vbbs() / added, ReadFile(board.vbbs() / added) + Bytes(600, 'v'));
      }
    }
    WriteHostileBase(board);
    fs::remove(board.wwiv() / "DLOADS" / "SYSOP" / "EXTRA.ZIP");
    fs::remove(board.wwiv() / "GFILES" / "GENERAL" / "EXTRA.TXT");
    Launched second = Launch(board, board.vbbs(), Input(), {}, "none", {"--overwrite"});
    const RunResult rerun = Wait(second);
    ASSERT_EQ(rerun.exit_code, 0) << rerun.err;

    // The copy of a file no longer listed is not Pelorin's to delete: it stays, named.
    EXPECT_NE(rerun.err.find("C:\\VBBS\\SYSOP: 1 file of an earlier conversion is not in the "
                             "listing of file area \"Sysop Files\" now and stays: EXTRA.ZIP"),
              std::string::npos)
        << rerun.err;
    EXPECT_NE(rerun.err.find("C:\\VBBS\\GFILE001: 1 file of an earlier conversion is not in "
                             "the list of text section \"General Texts\" now and stays: "
                             "EXTRA.TXT"),
              std::string::npos)
        << rerun.err;
    // So does the vote file of a question the board no longer has.
    EXPECT_NE(rerun.err.find("C:\\VBBS\\DATA: 1 vote file of an earlier conversion that nothing "
                             "of this one names stays: VOTE2.DAT"),
              std::string::npos)
        << rerun.err;
    auto installed = Snapshot(board.vbbs());
    EXPECT_TRUE(installed.contains("DATA/VOTE2.DAT"));
    installed.erase("DATA/VOTE2.DAT");
    EXPECT_EQ(installed["SYSOP/EXTRA.ZIP"], "more");
    EXPECT_EQ(installed["GFILE001/EXTRA.TXT"], "extra");
    installed.erase("SYSOP/EXTRA.ZIP");
    installed.erase("GFILE001/EXTRA.TXT");
    ExpectSameFiles(installed, CleanConversion(WriteHostileBase));
  }
}

// ---------------------------------------------------------------- two conversions at once

// A DOS program runner that says when it has started and waits until it is let go: the run
// holding the folder stays inside its conversion meanwhile.
struct HeldRunner {
  HeldRunner() {
    script = dir.path() / "hold";
    WriteFile(script, "#!/bin/sh\ntouch '" + (dir.path() / "started").string() +
                          "'\nn=0\nwhile [ ! -e '" + (dir.path() / "release").string() +
                          "' ] && [ $n -lt 1000 ]; do sleep 0.01; n=$((n+1)); done\n");
    fs::permissions(script, fs::perms::owner_all);
  }
  bool Started() const { return Exists(dir.path() / "started"); }
  void Release() const { WriteFile(dir.path() / "release", ""); }
  TempDir dir;
  fs::path script;
};

TEST(TwoConversions, StartedTogetherOneConvertsAndTheOtherStopsAtOnceWritingNothing) {
  Board board;
  WriteHostileBase(board);
  const auto wwiv_before = Snapshot(board.d_root());
  HeldRunner runner;
  std::vector<Launched> runs;
  runs.push_back(Launch(board, board.vbbs(), Input(), {}, runner.script.string()));
  runs.push_back(Launch(board, board.vbbs(), Input(), {}, runner.script.string()));

  // The one that did not get the folder ends while the other is held inside its conversion.
  std::optional<RunResult> stopped;
  std::size_t loser = 0;
  const auto deadline = std::chrono::steady_clock::now() + 20s;
  while (!(stopped && runner.Started()) && std::chrono::steady_clock::now() < deadline) {
    for (std::size_t i = 0; i < runs.size() && !stopped; ++i) {
      if ((stopped = Finished(runs[i], false))) loser = i;
    }
    std::this_thread::sleep_for(10ms);
  }
  EXPECT_TRUE(runner.Started());
  runner.Release();
  ASSERT_TRUE(stopped.has_value()) << "neither run ended";
  const RunResult converted = Wait(runs[1 - loser]);

  EXPECT_EQ(stopped->exit_code, 1) << stopped->err;
  EXPECT_NE(stopped->err.find("pelorin: another conversion is running in C:\\VBBS"),
            std::string::npos)
      << stopped->err;
  EXPECT_EQ(stopped->out, "");  // stopped before the banner
  EXPECT_EQ(converted.exit_code, 0) << converted.err;
  EXPECT_EQ(Snapshot(board.d_root()), wwiv_before);
  // The run that converted did so as if alone.
  ExpectSameFiles(Snapshot(board.vbbs()), CleanConversion(WriteHostileBase));
}

TEST(TwoConversions, TheFolderIsFreeAgainOnceTheFirstHasEnded) {
  Board board;
  WriteHostileBase(board);
  for (int i = 0; i < 2; ++i) {
    Launched run = Launch(board, board.vbbs(), Input(), {}, "none", {"--overwrite"});
    const RunResult result = Wait(run);
    EXPECT_EQ(result.exit_code, 0) << "run " << i + 1 << ": " << result.err;
  }
  // The lock is on the folder itself: no file was made for it.
  ExpectSameFiles(Snapshot(board.vbbs()), CleanConversion(WriteHostileBase));
}

// ---------------------------------------------------------------- moves and copies cut short

// Runs a shell script, returning its exit status.
int Shell(const std::string& script) {
  return RunShell(script).status;
}

std::string Quoted(const fs::path& path) {
  return "'" + path.string() + "'";
}

// Drive C: on a small memory file system, in a mount namespace of the run's own: the sysop's
// 1.2 MB NOTES.TXT does not fit a second time, so its move into TEXT fails. The original stays,
// a warning names it, and the rest of the conversion, which fits, goes on.
TEST(FullDisk, AMoveThatDoesNotFitKeepsTheOriginalAndSaysSo) {
  if (Shell("unshare -m sh -c 'mount -t tmpfs -o size=64k tmpfs /tmp' 2>/dev/null") != 0) {
    GTEST_SKIP() << "no memory file system can be mounted here";
  }
  Board board;
  WriteWholeBoard(board);
  Bytes notes;
  for (int i = 0; notes.size() < 1'200'000; ++i) notes += "note " + std::to_string(i) + "\r\n";
  WriteFile(board.vbbs() / "NOTES.TXT", notes);
  const auto wwiv_before = Snapshot(board.d_root());
  TempDir io;
  WriteFile(io.path() / "in", Input());
  const fs::path stage = io.path() / "stage";
  const fs::path result = io.path() / "result";
  fs::create_directories(result);
  ASSERT_EQ(Shell("cp -a " + Quoted(board.c_root()) + " " + Quoted(stage)), 0);
  const std::string run =
      "set -e; mount -t tmpfs -o size=1700k tmpfs " + Quoted(board.c_root()) + "; cp -a " +
      Quoted(stage) + "/. " + Quoted(board.c_root()) + "; cd " + Quoted(board.vbbs()) + "; rc=0; " +
      ProgramPath() + " --drive C:=" + Quoted(board.c_root()) +
      " --drive D:=" + Quoted(board.d_root()) + " --dos-runner none < " + Quoted(io.path() / "in") +
      " > " + Quoted(io.path() / "out") + " 2> " + Quoted(io.path() / "err") +
      " || rc=$?; echo $rc > " + Quoted(io.path() / "rc") + "; cp -a " + Quoted(board.c_root()) +
      "/. " + Quoted(result);
  ASSERT_EQ(Shell("unshare -m sh -c " + Quoted(run)), 0) << ReadFile(io.path() / "err");

  const std::string err = ReadFile(io.path() / "err");
  EXPECT_EQ(ReadFile(io.path() / "rc"), "0\n") << err;
  EXPECT_EQ(ReadFile(result / "VBBS" / "NOTES.TXT"), notes);
  EXPECT_FALSE(Exists(result / "VBBS" / "TEXT" / "NOTES.TXT"));
  EXPECT_NE(err.find("C:\\VBBS\\NOTES.TXT: cannot be moved into C:\\VBBS\\TEXT"), std::string::npos)
      << err;
  // The distribution's own text files fitted and were moved.
  EXPECT_TRUE(Exists(result / "VBBS" / "TEXT" / "BULLETIN.TXT"));
  EXPECT_FALSE(Exists(result / "VBBS" / "BULLETIN.TXT"));
  EXPECT_EQ(Snapshot(board.d_root()), wwiv_before);
}

// ---------------------------------------------------------------- killed outright

// Pelorin started as a sysop starts it (its orphans go to init, not to a subreaper above it) and
// killed outright while the DOS program's runner waits on a child in a session of its own: the
// watcher ends that child too.
TEST(KilledOutright, WhatTheRunnerStartedOutsideItsGroupEndsWithPelorin) {
  Board board;
  WriteHostileBase(board);
  TempDir scripts;
  const fs::path pids = scripts.path() / "pids";
  const fs::path runner = scripts.path() / "runner.sh";
  WriteFile(runner,
            "#!/bin/sh\nsetsid sleep 300 </dev/null >/dev/null 2>&1 &\nsleep 0.3\necho $! > '" +
                pids.string() + ".new'\nmv '" + pids.string() + ".new' '" + pids.string() +
                "'\nwait\n");
  fs::permissions(runner, fs::perms::owner_all);
  Launched run = Launch(board, board.vbbs(), Input(), {}, runner.string());
  pid_t sleeper = 0;
  for (int i = 0; i < 3000 && sleeper == 0; ++i) {
    std::istringstream(ReadFile(pids)) >> sleeper;
    if (sleeper == 0) std::this_thread::sleep_for(10ms);
  }
  ASSERT_GT(sleeper, 0) << "the runner never started";
  ::kill(run.pid, SIGKILL);
  Wait(run);
  bool gone = false;
  for (int i = 0; i < 500 && !gone; ++i) {
    gone = ::kill(sleeper, 0) != 0;
    if (!gone) std::this_thread::sleep_for(10ms);
  }
  EXPECT_TRUE(gone) << "the runner's child " << sleeper << " outlived Pelorin";
  if (!gone) ::kill(sleeper, SIGKILL);
}

// ---------------------------------------------------------------- a path too long for the host

// An installation folder so deep that no file in it can be named by its whole path: the run
// says that, not that the files it holds are missing.
TEST(PathTooLong, AnInstallationFolderTheHostCannotNameFilesInIsSaidToBeSo) {
  Board board;
  WriteHostileBase(board);
  fs::path deep = board.c_root();
  while (deep.native().size() + 201 < PATH_MAX - 8) deep /= std::string(200, 'L');
  deep /= std::string(PATH_MAX - 8 - deep.native().size() - 1, 'M');
  ASSERT_EQ(deep.native().size(), static_cast<std::size_t>(PATH_MAX - 8));
  fs::create_directories(deep);
  // By names relative to the folder: whole, they are too long for the host.
  const std::string copy = "cd '" + deep.string() + "' && cp '" + board.vbbs().string() +
                           "'/PKUNZIP.EXE '" + board.vbbs().string() + "'/DSZ.COM '" +
                           board.vbbs().string() + "'/*.ZIP .";
  ASSERT_EQ(std::system(copy.c_str()), 0);
  const auto wwiv_before = Snapshot(board.d_root());
  Launched run = Launch(board, deep, Input(), {});
  const RunResult result = Wait(run);
  EXPECT_EQ(result.exit_code, 3) << result.err;
  EXPECT_NE(result.err.find("the installation folder's host path is 4088 characters long, too "
                            "long for the files made in it"),
            std::string::npos)
      << result.err;
  EXPECT_EQ(result.err.find("PKUNZIP.EXE"), std::string::npos) << result.err;
  EXPECT_EQ(Snapshot(board.d_root()), wwiv_before);
  // The folder holds only what was copied in.
  const std::string count = "cd '" + deep.string() + "' && test $(ls | wc -l) -eq 4";
  EXPECT_EQ(std::system(count.c_str()), 0);
  const std::string remove = "rm -rf '" + (board.c_root() / std::string(200, 'L')).string() + "'";
  EXPECT_EQ(std::system(remove.c_str()), 0);
}

// A run ended by a signal while it copies a large listed file: whatever stands under the file's
// name in the area folder is the whole file; a part is only ever under a name of its own.
TEST(CopyCutShort, ARunEndedInTheMiddleOfALargeCopyLeavesNoPartUnderTheFilesName) {
  for (int signal : {SIGKILL, SIGTERM, SIGINT}) {
    SCOPED_TRACE(strsignal(signal));
    Board board;
    WriteWholeBoard(board);
    const fs::path big = board.d_root() / "WWIV" / "DLOADS" / "SYSOP" / "TOOLS.ZIP";
    const Bytes whole(96 << 20, 'z');
    WriteFile(big, whole);
    const fs::path copied = board.vbbs() / "SYSOP" / "TOOLS.ZIP";
    Launched run = Launch(board, board.vbbs(), Input(), {});
    // Ended as soon as a copy is under way in the area folder (or the run is over).
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    bool ended = false;
    while (std::chrono::steady_clock::now() < deadline) {
      if (Exists(board.vbbs() / "SYSOP" / ".pelorin-TOOLS.ZIP") || Exists(copied)) {
        ::kill(run.pid, signal);
        ended = true;
        break;
      }
      if (Finished(run, false)) break;
      std::this_thread::sleep_for(1ms);
    }
    if (ended) Wait(run);
    if (Exists(copied)) {
      EXPECT_EQ(fs::file_size(copied), whole.size());
    }
    EXPECT_EQ(fs::file_size(big), whole.size());
  }
}

}  // namespace
}  // namespace pelorin::test
