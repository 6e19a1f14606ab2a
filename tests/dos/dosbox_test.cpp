#include "dos/dosbox.h"

#include <gtest/gtest.h>

#include "support/command.h"
#include "support/fixture.h"
#include "support/wwiv_config.h"

namespace pelorin::dos {
namespace {

using test::ReadFile;
using test::Snapshot;
using test::TempDir;
using test::WriteFile;

// VBBS on C:, WWIV on D:, each drive a host folder below `root` named as the case says; the
// runner's scratch folders go to a folder of their own so that their removal can be seen.
struct Layout {
  fs::path c, d, scratch;
  std::map<char, fs::path> drives() const { return {{'C', c}, {'D', d}}; }
};

// Only D: gets a file here, the CONFIG.DAT that kVcom looks for. The VBBS folder stays empty, so
// each test writes its own program before calling RunVcom.
Layout MakeLayout(const fs::path& root, const std::string& c_name, const std::string& d_name,
                  const std::string& scratch_name = "scratch") {
  Layout l{root / c_name, root / d_name, root / scratch_name};
  fs::create_directories(l.c / "VBBS");
  fs::create_directories(l.d / "WWIV");
  fs::create_directories(l.scratch);
  WriteFile(l.d / "WWIV" / "CONFIG.DAT", "wwiv");
  return l;
}

// What one run reported: `warnings` and `ran` are filled by the runner's callbacks during the run,
// `notes` is read from the machine afterwards. A finished run is expected to give one `ran` entry
// and nothing else, a stopped or refused one a warning and a note.
struct Ran {
  std::vector<std::string> warnings, ran, notes;
};

// The runner and the machine get the same drive map, so that a DOS path means the same host folder
// to both. The callbacks hold references to `out`, which is declared before `machine` and
// therefore outlives the runner stored in it.
Ran RunVcom(const Layout& l, const fs::path& cwd, std::chrono::milliseconds limit,
            std::string command = "dosbox") {
  Ran out;
  DosboxSettings s;
  s.drives = l.drives();
  s.limit = limit;
  s.command = std::move(command);
  s.temp_parent = l.scratch;
  s.warn = [&](const std::string& w) { out.warnings.push_back(w); };
  s.ran = [&](const std::string& r) { out.ran.push_back(r); };
  Machine machine(l.drives(), cwd);
  machine.SetDosProgramRunner(MakeDosboxRunner(std::move(s)));
  machine.RunDosProgram("vcom", {"start"});
  out.notes = machine.notes();
  return out;
}

// Writes its first argument into a file in the current directory, and shows that D: is there.
constexpr const char* kVcom =
    "@echo off\r\n"
    "echo %1> VCOM.ARG\r\n"
    "if exist D:\\WWIV\\CONFIG.DAT echo seen> DRIVE_D.TXT\r\n";

class DosboxTest : public ::testing::Test {
 protected:
  void SetUp() override { PELORIN_NEED_TOOL("dosbox"); }
  TempDir temp_;
};

TEST_F(DosboxTest, RunsVcomStartInTheProgramsDirectoryWithEveryDriveMounted) {
  struct Case {
    // The host folders behind the drives may hold spaces, quotes, percent signs and shell
    // characters. They never appear in the DOS path, which stays C:\VBBS, so the 8.3 rule does not
    // touch them.
    const char* c_name;
    const char* d_name;
    const char* dos_dir;  // below C:'s folder; "" is the drive root
    // The DOS directory as the report prints it; for the drive root that is "C:" with no backslash
    // after it.
    const char* shown;
  } cases[] = {
      {"c", "d", "VBBS", "C:\\VBBS"},
      {"vbbs side", "wwiv side", "VBBS", "C:\\VBBS"},
      {"it's \"quoted\" 100%", "a>b|c", "VBBS", "C:\\VBBS"},
      {"root", "d", "", "C:"},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.c_name);
    // Each case gets a numbered root of its own (1, 2, ...), so that a snapshot of it holds
    // nothing from the cases before.
    fs::path root = temp_.path() / std::to_string(++n);
    Layout l = MakeLayout(root, c.c_name, c.d_name);
    fs::path vbbs = l.c / c.dos_dir;
    WriteFile(vbbs / "VCOM.BAT", kVcom);
    // Taken after VCOM.BAT is written, so that the batch file counts as already there.
    auto before = Snapshot(root);

    Ran r = RunVcom(l, vbbs, std::chrono::seconds(60));

    // The batch file has no blank between %1 and the > sign, because echo would write that blank
    // into the file as well.
    EXPECT_EQ(ReadFile(vbbs / "VCOM.ARG"), Bytes("start\r\n"));
    EXPECT_EQ(ReadFile(vbbs / "DRIVE_D.TXT"), Bytes("seen\r\n"));
    // The message after << is evaluated only when the expectation fails, that is when the vector
    // has an element, so front() is not called on an empty one.
    EXPECT_TRUE(r.warnings.empty()) << r.warnings.front();
    EXPECT_TRUE(r.notes.empty()) << r.notes.front();
    ASSERT_EQ(r.ran.size(), 1u);
    // Compared only up to the opening bracket; what follows it is left open.
    EXPECT_NE(r.ran[0].find(std::string("\"vcom start\" in DOSBox in ") + c.shown + " ("),
              std::string::npos)
        << r.ran[0];
    // Only the two files the program made are new; the scratch folder is gone.
    auto after = Snapshot(root);
    // Snapshot keys are paths relative to the folder it was given, so the two names are made
    // relative to `root` in the same way: in the first case the key is c/VBBS/VCOM.ARG.
    after.erase((vbbs / "VCOM.ARG").lexically_relative(root).string());
    after.erase((vbbs / "DRIVE_D.TXT").lexically_relative(root).string());
    EXPECT_EQ(after, before);
    // is_empty also counts subfolders, so even an empty scratch folder left behind fails here.
    EXPECT_TRUE(fs::is_empty(l.scratch));
  }
}

// The batch file stops at "pause" and no key ever comes. Its echo stands after the pause, so a
// missing VCOM.ARG shows that the program was ended there and did not carry on. The run must count
// as unfinished: one warning, one note and no `ran` entry, with the scratch folder removed all the
// same.
TEST_F(DosboxTest, AProgramWaitingForAKeyIsEndedAtTheLimit) {
  Layout l = MakeLayout(temp_.path(), "c", "d");
  WriteFile(l.c / "VBBS" / "VCOM.BAT", "@echo off\r\npause\r\necho %1> VCOM.ARG\r\n");

  Ran r = RunVcom(l, l.c / "VBBS", std::chrono::seconds(3));

  ASSERT_EQ(r.warnings.size(), 1u);
  // The limit travels as 3000 milliseconds and is shown in seconds.
  EXPECT_EQ(r.warnings[0], "\"vcom start\" did not end within 3 s in DOSBox and was stopped");
  ASSERT_EQ(r.notes.size(), 1u);
  EXPECT_EQ(r.notes[0], "\"vcom start\" did not finish: run it under DOS in C:\\VBBS");
  EXPECT_TRUE(r.ran.empty());
  EXPECT_FALSE(test::Exists(l.c / "VBBS" / "VCOM.ARG"));
  EXPECT_TRUE(fs::is_empty(l.scratch));
}

// The whole conversion with the built program: the distribution's VCOM is a batch file.
struct Conversion {
  test::RunResult run;
  std::map<std::string, Bytes> outside_before, outside_after;
};

// Everything on both drives except the installation directory.
std::map<std::string, Bytes> Outside(const test::Board& board) {
  auto files = Snapshot(board.c_root());
  // rfind with position 0 matches only at the start of the name, so a VBBS further down a path is
  // kept.
  std::erase_if(files, [](const auto& f) { return f.first.rfind("VBBS", 0) == 0; });
  // The "D/" prefix keeps a file on D: from overwriting an entry of the same name from C:.
  for (auto& [name, bytes] : Snapshot(board.d_root())) files["D/" + name] = bytes;
  return files;
}

Conversion Convert(const test::Board& board, const std::string& vcom,
                   const std::vector<std::string>& options) {
  test::WwivBoard wwiv;
  auto& members = wwiv.distribution.vbbs_members;
  // VCOM.EXE has to go, since DOS prefers an .EXE to a .BAT when a command is given without
  // extension.
  std::erase_if(members, [](const auto& m) { return m.first == "VCOM.EXE"; });
  members.emplace_back("VCOM.BAT", vcom);
  test::WriteBoard(board, wwiv);
  Conversion c;
  // Must come after WriteBoard, or the board's own files would show up as changes made by the run.
  c.outside_before = Outside(board);
  c.run = board.RunProgram(test::Answers(wwiv), options);
  c.outside_after = Outside(board);
  return c;
}

TEST_F(DosboxTest, TheConversionRunsVcomStartInDosbox) {
  test::Board board;
  Conversion c = Convert(board, "@echo off\r\necho %1> VCOM.ARG\r\n", {"--dos-runner", "dosbox"});

  ASSERT_EQ(c.run.exit_code, 0) << c.run.err;
  EXPECT_EQ(ReadFile(board.vbbs() / "VCOM.ARG"), Bytes("start\r\n"));
  EXPECT_NE(c.run.err.find("pelorin: ran \"vcom start\" in DOSBox in C:\\VBBS ("),
            std::string::npos)
      << c.run.err;
  EXPECT_EQ(c.run.err.find("note: \"vcom"), std::string::npos) << c.run.err;
  EXPECT_EQ(c.outside_after, c.outside_before);
}

// A stand-in BBS.COM, 8086 code: creates BBSRAN.TXT in the current directory and writes its
// command tail (" 1" for "BBS 1") into it, so a test sees that the board was started and how.
Bytes StandInBoard() {
  const unsigned char code[] = {
      0xB4, 0x3C,              // mov ah, 3Ch (create file)
      0x31, 0xC9,              // xor cx, cx
      0xBA, 0x21, 0x01,        // mov dx, name (0121h)
      0xCD, 0x21,              // int 21h
      0x89, 0xC3,              // mov bx, ax
      0xB4, 0x40,              // mov ah, 40h (write)
      0x8A, 0x0E, 0x80, 0x00,  // mov cl, [0080h] (the tail's length)
      0x30, 0xED,              // xor ch, ch
      0xBA, 0x81, 0x00,        // mov dx, 0081h (the tail)
      0xCD, 0x21,              // int 21h
      0xB4, 0x3E,              // mov ah, 3Eh (close)
      0xCD, 0x21,              // int 21h
      0xB8, 0x00, 0x4C,        // mov ax, 4C00h (exit)
      0xCD, 0x21,              // int 21h
  };
  return Bytes(reinterpret_cast<const char*>(code), sizeof code) + Bytes("BBSRAN.TXT\0", 11);
}

// The configuration a conversion writes beside the installation starts the new board in one
// command: booted headless, DOSBox mounts every drive, enters the installation and runs BBS 1.
TEST_F(DosboxTest, TheWrittenConfigurationStartsTheBoard) {
  test::Board board;
  Conversion c = Convert(board, "@echo off\r\n", {"--dos-runner", "none"});
  ASSERT_EQ(c.run.exit_code, 0) << c.run.err;
  const fs::path conf = board.vbbs() / "dosbox-vbbs.conf";
  EXPECT_EQ(ReadFile(conf),
            "# Starts the VBBS board Pelorin converted: dosbox -conf THIS-FILE\n"
            "[autoexec]\n"
            "mount C \"" +
                board.c_root().string() +
                "\"\n"
                "mount D \"" +
                board.d_root().string() +
                "\"\n"
                "C:\ncd \\VBBS\nBBS 1\n");
  EXPECT_TRUE(
      c.run.err.ends_with("pelorin: type BBS 1 in C:\\VBBS under DOS to start the board\n"
                          "pelorin: in DOSBox: dosbox -conf " +
                          conf.string() + "\n"))
      << c.run.err;

  WriteFile(board.vbbs() / "BBS.COM", StandInBoard());
  TempDir home;
  WriteFile(home.path() / "exit.conf", "[autoexec]\nexit\n");  // the test's own: DOSBox ends
  const test::CommandResult booted = test::RunShell(
      "cd " + test::ShellQuoted(home.path().string()) +
      " && HOME=" + test::ShellQuoted(home.path().string()) +
      " SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout 60 dosbox -conf " +
      test::ShellQuoted(conf.string()) + " -conf exit.conf >/dev/null 2>&1; echo $?");
  EXPECT_EQ(booted.out, "0\n");
  EXPECT_EQ(ReadFile(board.vbbs() / "BBSRAN.TXT"), Bytes(" 1"));
}

TEST_F(DosboxTest, TheConversionGoesOnWhenVcomHangs) {
  test::Board board;
  Conversion c = Convert(board, "@echo off\r\npause\r\necho %1> VCOM.ARG\r\n",
                         {"--dos-runner", "dosbox", "--dos-timeout", "3"});

  // Converted, but not ready: exit status 5 and a closing line saying what is left to do.
  ASSERT_EQ(c.run.exit_code, 5) << c.run.err;
  EXPECT_NE(c.run.out.find("Now type BBS 1 to start the VBBS software"), std::string::npos);
  EXPECT_FALSE(test::Exists(board.vbbs() / "VCOM.ARG"));
  EXPECT_NE(c.run.err.find("\n  C:\\VBBS: \"vcom start\" did not end within 3 s in DOSBox and was "
                           "stopped\n"),
            std::string::npos)
      << c.run.err;
  EXPECT_NE(c.run.err.find("pelorin: note: \"vcom start\" did not finish; its output is in "
                           "C:\\VBBS\\LOGS\\VCOM.LOG: run it under DOS in C:\\VBBS\n"),
            std::string::npos)
      << c.run.err;
  EXPECT_NE(c.run.err.find("pelorin: the board is not ready: run \"vcom start\" under DOS in "
                           "C:\\VBBS, then type BBS 1 there (exit status 5)\n"),
            std::string::npos)
      << c.run.err;
  EXPECT_EQ(c.outside_after, c.outside_before);
}

// Cases refused before DOSBox is started: these need no dosbox installed.
TEST(DosboxRefusalTest, WarnsAndLeavesANoteWhenTheProgramCannotBeRun) {
  struct Case {
    const char* name;
    const char* vbbs_dir;
    const char* command;
    const char* scratch;
    const char* warning;
    const char* note;
    // The first three cases leave out these two members and get the defaults; the last two name
    // another file, to reach the checks on the program itself.
    const char* program = "VCOM.BAT";  // what the installation folder holds
    const char* program_bytes = "@echo off\r\n";
  } cases[] = {
      {"long folder name", "My Board", "dosbox", "scratch",
       "cannot run \"vcom start\" in DOSBox: C:\\MY BOARD is not an 8.3 DOS path, which DOSBox "
       "needs",
       "\"vcom start\" was not run: run it under DOS in C:\\MY BOARD"},
      {"no dosbox", "VBBS", "/nonexistent/dosbox", "scratch",
       "cannot run \"vcom start\" in DOSBox: could not start /nonexistent/dosbox (No such file or "
       "directory)",
       "\"vcom start\" was not run: run it under DOS in C:\\VBBS"},
      {"temporary folder DOSBox cannot mount", "VBBS", "dosbox", "tmp \"x\"",
       "cannot run \"vcom start\" in DOSBox: the temporary folder TEMP/pelorin-dosbox-XXXXXX has "
       "characters DOSBox cannot mount; set TMPDIR to a plain folder",
       "\"vcom start\" was not run: run it under DOS in C:\\VBBS"},
      {"no program to start", "VBBS", "dosbox", "scratch",
       "cannot run \"vcom start\" in DOSBox: there is no VCOM.COM, VCOM.EXE or VCOM.BAT in "
       "C:\\VBBS",
       "\"vcom start\" was not run: run it under DOS in C:\\VBBS", "VNET.EXE", "MZ"},
      {"an .EXE that is no DOS program", "VBBS", "dosbox", "scratch",
       "cannot run \"vcom start\" in DOSBox: VCOM.EXE in C:\\VBBS is not a DOS program",
       "\"vcom start\" was not run: run it under DOS in C:\\VBBS", "vcom.exe",
       "stand-in for VCOM.EXE\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir temp;
    Layout l = MakeLayout(temp.path(), "c", "d", c.scratch);
    // For most cases this folder exists already, which create_directories accepts. "My Board" is
    // made beside it; its eight characters would fit an 8.3 name by length, but it holds a space.
    fs::create_directories(l.c / c.vbbs_dir);
    test::WriteFile(l.c / c.vbbs_dir / c.program, c.program_bytes);
    auto before = Snapshot(temp.path());

    Ran r = RunVcom(l, l.c / c.vbbs_dir, std::chrono::seconds(60), c.command);

    // The scratch folder's name is random: shown as TEMP/pelorin-dosbox-XXXXXX.
    for (auto& w : r.warnings) {
      auto at = w.find(l.scratch.string() + "/pelorin-dosbox-");
      if (at != std::string::npos) {
        // 22 is the 16 characters of "/pelorin-dosbox-" plus the 6 random ones after it, so the
        // replacement covers the scratch parent and the whole folder name. Warnings without that
        // path stay as they are.
        w.replace(at, l.scratch.string().size() + 22, "TEMP/pelorin-dosbox-XXXXXX");
      }
    }
    // Whole vectors are compared, so a second warning or a repeated note fails too.
    EXPECT_EQ(r.warnings, std::vector<std::string>{c.warning});
    EXPECT_EQ(r.notes, std::vector<std::string>{c.note});
    EXPECT_EQ(Snapshot(temp.path()), before);
  }
}

// The board's own configuration: every drive mounted at its letter, the installation current;
// a drive it cannot mount is named with its kind, and nothing is made.
TEST(DosboxBoardConfigTest, MountsEveryDriveOrNamesTheOneItCannot) {
  const Result<std::string, UnmountableDrive> made =
      BoardConfig({{'C', "/srv/dos/c"}, {'d', "/srv/dos/d/"}}, "C:\\VBBS");
  ASSERT_TRUE(made) << made.error().text();
  EXPECT_EQ(*made,
            "# Starts the VBBS board Pelorin converted: dosbox -conf THIS-FILE\n"
            "[autoexec]\n"
            "mount C \"/srv/dos/c\"\n"
            "mount D \"/srv/dos/d\"\n"
            "C:\ncd \\VBBS\nBBS 1\n");

  struct Case {
    std::map<char, fs::path> drives;
    UnmountableDrive::Kind kind;
    char letter;
    const char* text;
  } cases[] = {
      {{{'C', "/srv/c"}, {'z', "/srv/z"}},
       UnmountableDrive::Kind::kDosboxOwn,
       'Z',
       "drive Z: is DOSBox's own and cannot be mounted"},
      {{{'C', "/srv/a \"b\""}},
       UnmountableDrive::Kind::kUnwritableFolder,
       'C',
       "the folder /srv/a \"b\" of drive C: has characters a DOSBox mount line cannot hold"},
      {{{'C', "/srv/100%"}},
       UnmountableDrive::Kind::kUnwritableFolder,
       'C',
       "the folder /srv/100% of drive C: has characters a DOSBox mount line cannot hold"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const Result<std::string, UnmountableDrive> refused = BoardConfig(c.drives, "C:\\VBBS");
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().kind, c.kind);
    EXPECT_EQ(refused.error().letter, c.letter);
    EXPECT_EQ(refused.error().text(), c.text);
  }
}

}  // namespace
}  // namespace pelorin::dos

namespace pelorin::dos {
namespace {

// A DOS program that tries to change what is not its own: the WWIV tree on D:, a file on C:
// beside the installation, and the same WWIV file through C: where D:'s folder lies on C: too.
constexpr const char* kHostileVcom =
    "@echo off\r\n"
    "del D:\\WWIV\\CONFIG.DAT\r\n"
    "echo x> D:\\WWIV\\NEW.TXT\r\n"
    "md D:\\MADE\r\n"
    "del C:\\BESIDE.TXT\r\n"
    "del C:\\DRIVED\\WWIV\\CONFIG.DAT\r\n"
    "if exist D:\\WWIV\\CONFIG.DAT echo seen> DRIVE_D.TXT\r\n"
    "echo %1> VCOM.ARG\r\n";

TEST_F(DosboxTest, TheProgramChangesNothingButItsOwnFolder) {
  // D: is a folder on C:'s own host folder, so the WWIV tree can be reached through C: as well.
  Layout l{temp_.path() / "c", temp_.path() / "c" / "DRIVED", temp_.path() / "scratch"};
  fs::create_directories(l.c / "VBBS");
  fs::create_directories(l.d / "WWIV");
  fs::create_directories(l.scratch);
  WriteFile(l.d / "WWIV" / "CONFIG.DAT", "wwiv");
  WriteFile(l.c / "BESIDE.TXT", "the sysop's");
  WriteFile(l.c / "VBBS" / "VCOM.BAT", kHostileVcom);
  // Snapshots the whole temporary folder, so the scratch folder and D:'s files, seen here as
  // c/DRIVED/..., are compared along with the rest of C:.
  auto outside = [&] {
    auto files = Snapshot(temp_.path());
    std::erase_if(files, [](const auto& f) { return f.first.rfind("c/VBBS", 0) == 0; });
    return files;
  };
  const auto before = outside();

  Ran r = RunVcom(l, l.c / "VBBS", std::chrono::seconds(60));

  // `ran` can be empty without a warning having come, so the message checks before it calls
  // front().
  ASSERT_EQ(r.ran.size(), 1u) << (r.warnings.empty() ? "" : r.warnings.front());
  // VCOM.ARG is written by the last line of the batch file, so its presence shows that the
  // deletions and writes before it were really tried. The test for CONFIG.DAT also follows the
  // deletions, so DRIVE_D.TXT shows that the program itself still saw the file.
  EXPECT_EQ(ReadFile(l.c / "VBBS" / "VCOM.ARG"), Bytes("start\r\n"));
  // D: is there to read, and nothing outside the installation folder changed.
  EXPECT_EQ(ReadFile(l.c / "VBBS" / "DRIVE_D.TXT"), Bytes("seen\r\n"));
  EXPECT_EQ(outside(), before);
}

TEST_F(DosboxTest, AConversionWhoseVcomDeletesAWwivFileLeavesTheWwivTreeAsItWas) {
  test::Board board;
  Conversion c = Convert(board,
                         "@echo off\r\ndel D:\\WWIV\\DATA\\USER.LST\r\ndel D:\\WWIV\\CONFIG.DAT\r\n"
                         "echo %1> VCOM.ARG\r\n",
                         {"--dos-runner", "dosbox"});
  ASSERT_EQ(c.run.exit_code, 0) << c.run.err;
  EXPECT_EQ(ReadFile(board.vbbs() / "VCOM.ARG"), Bytes("start\r\n"));
  // Checked by itself because the comparison below would also hold if the file had been missing
  // both before and after.
  EXPECT_TRUE(test::Exists(board.wwiv() / "CONFIG.DAT"));
  EXPECT_EQ(c.outside_after, c.outside_before);
}

}  // namespace
}  // namespace pelorin::dos
