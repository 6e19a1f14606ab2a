#include "dos/machine.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>

#include "common/error.h"
#include "dos/command_runner.h"
#include "dos/names.h"
#include "support/faulty_disk.h"
#include "support/fixture.h"
#include "support/memory_disk.h"

namespace pelorin::dos {
namespace {

using test::ReadFile;
using test::TempDir;
using test::WriteFile;

// The folder names mix upper and lower case, so a DOS path such as C:\VBBS\SUB reaches vbbs/Sub
// only if the lookup ignores case. GoogleTest builds a new fixture for each test, so no files
// carry over between tests.
class MachineTest : public ::testing::Test {
 protected:
  MachineTest() {
    fs::create_directories(c() / "vbbs" / "Sub");
    fs::create_directories(d() / "WWIV" / "data");
  }
  fs::path c() const { return temp_.path() / "c"; }
  fs::path d() const { return temp_.path() / "d"; }
  // Drive D is given as a lower-case letter here, yet the tests expect "D:" in reports, so the
  // letter's case must not matter.
  Machine Make(const fs::path& cwd) { return Machine({{'C', c()}, {'d', d()}}, cwd); }
  TempDir temp_;
};

TEST_F(MachineTest, StartsInTheMappedFolderAndReportsDosForm) {
  EXPECT_EQ(Make(c() / "vbbs").CurrentDirectory(), "C:\\VBBS");
  EXPECT_EQ(Make(c()).CurrentDirectory(), "C:");
  EXPECT_EQ(Make(d() / "WWIV" / "data").CurrentDirectory(), "D:\\WWIV\\DATA");
  // A run started where it may be anywhere asks first.
  const std::map<char, fs::path> drives = {{'C', c()}, {'d', d()}};
  EXPECT_FALSE(Machine::StartIn(drives, temp_.path()));
  const std::optional<Machine> started = Machine::StartIn(drives, d() / "WWIV");
  ASSERT_TRUE(started);
  EXPECT_EQ(started->CurrentDirectory(), "D:\\WWIV");
}

TEST_F(MachineTest, ChangesDirectoriesTheDosWay) {
  Machine m = Make(c() / "vbbs");
  struct Step {
    const char* command;  // "X:" alone changes drive, anything else is cd
    const char* now;
  } steps[] = {
      {"sub", "C:\\VBBS\\SUB"},           // relative, case-insensitive
      {"..", "C:\\VBBS"},                 //
      {"D:\\wwiv\\DATA", "C:\\VBBS"},     // cd on another drive keeps the current drive
      {"D:", "D:\\WWIV\\DATA"},           // that drive's own current directory
      {"\\", "D:"},                       // root
      {"..", "D:"},                       // stays at the root
      {"wwiv\\.\\data\\..", "D:\\WWIV"},  //
      {"C:", "C:\\VBBS"},
      {"C:\\", "C:"},
      {"Q:", "C:"},  // no such drive: nothing changes
  };
  // One machine walks the whole table, so each row starts from the state left by the rows above;
  // moving a row changes what the later ones should give.
  for (const auto& s : steps) {
    std::string_view cmd = s.command;
    // ".." also has two characters, but its second is no colon, so it goes to ChangeDirectory.
    // "C:\" has three and so means cd to the root, not a change of drive.
    if (cmd.size() == 2 && cmd[1] == ':') {
      m.ChangeDrive(cmd);
    } else {
      m.ChangeDirectory(cmd);
    }
    EXPECT_EQ(m.CurrentDirectory(), s.now) << "after " << s.command;
  }
  try {
    m.ChangeDirectory("NOWHERE");
    ADD_FAILURE() << "cd to a missing folder succeeded";
  } catch (const DosError& e) {
    EXPECT_EQ(e.number(), 76);
  }
}

TEST_F(MachineTest, FindsExactFirstThenIgnoringCaseAndCreatesUpperCase) {
  Machine m = Make(c() / "vbbs");
  WriteFile(c() / "vbbs" / "Config.Dat", "x");
  EXPECT_EQ(m.Find("CONFIG.DAT"), c() / "vbbs" / "Config.Dat");
  // Two spellings now stand side by side, which needs a case-sensitive host file system. The exact
  // one must win over the other.
  WriteFile(c() / "vbbs" / "CONFIG.DAT", "y");
  EXPECT_EQ(m.Find("CONFIG.DAT"), c() / "vbbs" / "CONFIG.DAT");
  // The part that exists keeps its host spelling, Sub, while the new last part is made in upper
  // case.
  EXPECT_EQ(m.HostPathForCreate("sub\\newfile.cfg"), c() / "vbbs" / "Sub" / "NEWFILE.CFG");
  m.MakeDirectory("data");
  EXPECT_TRUE(fs::is_directory(c() / "vbbs" / "DATA"));
  try {
    m.MakeDirectory("Data");
    ADD_FAILURE() << "made an existing folder";
  } catch (const DosError& e) {
    EXPECT_EQ(e.number(), 5);
  }
}

// A caller that goes on without the folder asks the Try form: the same failure as a value, and
// nothing changed; the plain form throws it.
TEST_F(MachineTest, TheTryFormsGiveTheFailureThePlainFormsThrow) {
  Machine m = Make(c() / "vbbs");
  m.MakeDirectory("data");
  struct Case {
    const char* what;
    std::function<Result<void, DosError>(Machine&)> attempt;
    std::function<void(Machine&)> plain;
    int number;
    const char* path;
    const char* reason;
  } cases[] = {
      {"cd to a missing folder", [](Machine& x) { return x.TryChangeDirectory("NOWHERE"); },
       [](Machine& x) { x.ChangeDirectory("NOWHERE"); }, 76, "C:\\VBBS\\NOWHERE", "path not found"},
      {"cd to nothing", [](Machine& x) { return x.TryChangeDirectory(""); },
       [](Machine& x) { x.ChangeDirectory(""); }, 76, "(empty path)", "path not found"},
      {"md of an existing folder", [](Machine& x) { return x.TryMakeDirectory("Data"); },
       [](Machine& x) { x.MakeDirectory("Data"); }, 5, "Data", "it exists already"},
      {"md on a drive not mapped", [](Machine& x) { return x.TryMakeDirectory("Q:\\X"); },
       [](Machine& x) { x.MakeDirectory("Q:\\X"); }, 5, "Q:\\X", "no such drive"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Result<void, DosError> tried = c.attempt(m);
    ASSERT_FALSE(tried);
    EXPECT_EQ(tried.error().number(), c.number);
    EXPECT_EQ(tried.error().path(), c.path);
    EXPECT_EQ(tried.error().reason(), c.reason);
    EXPECT_EQ(m.CurrentDirectory(), "C:\\VBBS");
    try {
      c.plain(m);
      ADD_FAILURE() << "nothing was thrown";
    } catch (const DosError& e) {
      EXPECT_EQ(e.number(), c.number);
      EXPECT_EQ(e.reason(), c.reason);
    }
  }
  EXPECT_TRUE(m.TryChangeDirectory("D:\\WWIV"));
  EXPECT_TRUE(m.TryChangeDirectory("data"));
  EXPECT_EQ(m.CurrentDirectory(), "C:\\VBBS\\DATA");

  // What a copy writes onto: the file there, or the name a new one gets; never a drive not mapped.
  WriteFile(c() / "vbbs" / "Main.Cfg", "x");
  EXPECT_EQ(*m.TargetOf("C:\\VBBS\\MAIN.CFG"), c() / "vbbs" / "Main.Cfg");
  EXPECT_EQ(*m.TargetOf("C:\\VBBS\\new.cfg"), c() / "vbbs" / "NEW.CFG");
  const Result<fs::path, DosError> nowhere = m.TargetOf("Q:\\NEW.CFG");
  ASSERT_FALSE(nowhere);
  EXPECT_EQ(nowhere.error().number(), 53);
  EXPECT_EQ(nowhere.error().reason(), "no such drive");
}

// The folder a change of directory would enter, asked without entering it: the same folder, in
// the form the current directory then has, or the same failure; no drive's folder moves.
TEST_F(MachineTest, TheFolderToEnterIsFoundWithoutEnteringIt) {
  struct Case {
    const char* path;
    const char* folder;  // empty: cannot be entered
    const char* shown;   // the failure's path
  } cases[] = {
      {"sub", "C:\\VBBS\\SUB", ""},
      {"..\\VBBS\\.\\Sub.", "C:\\VBBS\\SUB", ""},
      {"d:WWIV\\Data", "D:\\WWIV\\DATA", ""},  // D:'s current folder, its root
      {"D:\\", "D:", ""},
      {"NOWHERE", "", "C:\\VBBS\\NOWHERE"},
      {"SUB\\\\X", "", "C:\\VBBS\\SUB\\X"},
      {"", "", "(empty path)"},
  };
  for (const Case& one : cases) {
    SCOPED_TRACE(one.path);
    Machine m = Make(c() / "vbbs");
    const Result<std::string, DosError> found = m.FolderToEnter(one.path);
    EXPECT_EQ(m.CurrentDirectory(), "C:\\VBBS");
    EXPECT_EQ(m.AbsoluteDosPath("D:"), "D:");
    const Result<void, DosError> entered = m.TryChangeDirectory(one.path);
    ASSERT_EQ(found.ok(), entered.ok());
    if (found) {
      EXPECT_EQ(*found, one.folder);
      EXPECT_EQ(m.AbsoluteDosPath(DriveOf(*found)), *found);
    } else {
      EXPECT_EQ(found.error().number(), 76);
      EXPECT_EQ(found.error().path(), one.shown);
      EXPECT_EQ(found.error().path(), entered.error().path());
      EXPECT_EQ(found.error().reason(), entered.error().reason());
    }
  }
}

TEST_F(MachineTest, OpenModesKeepTheWwivSideUntouched) {
  Machine m = Make(c() / "vbbs");
  File missing = m.OpenReadOnly("D:\\WWIV\\DATA\\SUBS.DAT");
  EXPECT_FALSE(missing.is_open());
  EXPECT_EQ(missing.dos_path(), "D:\\WWIV\\DATA\\SUBS.DAT");
  missing.Seek(40);  // an empty file: nothing to move over
  EXPECT_EQ(missing.Position(), 0u);
  EXPECT_EQ(missing.Read(100), "");
  EXPECT_FALSE(fs::exists(d() / "WWIV" / "data" / "SUBS.DAT"));

  WriteFile(c() / "vbbs" / "MAIN.CFG", "0123456789");
  File f = m.OpenBinary("main.cfg");
  f.Write("ab");
  f.Close();
  EXPECT_EQ(ReadFile(c() / "vbbs" / "MAIN.CFG"), "ab23456789");  // no truncation

  File out = m.OpenOutput("main.cfg");
  out.Write("z");
  out.Close();
  EXPECT_EQ(ReadFile(c() / "vbbs" / "MAIN.CFG"), "z");

  WriteFile(d() / "WWIV" / "config.dat", "cfg");
  ::chmod((d() / "WWIV" / "config.dat").c_str(), 0444);
  File ro = m.OpenReadOnly("D:\\WWIV\\CONFIG.DAT");
  EXPECT_EQ(ro.ReadAll(), "cfg");
  EXPECT_TRUE(m.CanOpenForReading("d:\\wwiv\\config.dat"));
  EXPECT_FALSE(m.CanOpenForReading("D:\\WWIV\\DATA"));  // a folder is no file
}

// A file written in a folder that is not there fails as DOS fails it, "path not found" (76), not
// "file not found": on the real disk, on a dry run over it and on a disk in memory alike.
TEST_F(MachineTest, AFileWrittenInAMissingFolderIsAPathNotFound) {
  WriteFile(c() / "vbbs" / "PLAIN", "a file, no folder");
  DryRunDisk dry;
  MemoryDisk memory;
  memory.Load(c());
  struct Disk {
    const char* name;
    HostDisk& disk;
  } disks[] = {{"real", RealDisk()}, {"dry run", dry}, {"memory", memory}};
  struct Open {
    const char* name;
    std::function<void(Machine&, std::string_view)> open;
  } opens[] = {
      {"binary", [](Machine& m, std::string_view p) { m.OpenBinary(p); }},
      {"output", [](Machine& m, std::string_view p) { m.OpenOutput(p); }},
      {"replacement", [](Machine& m, std::string_view p) { m.OpenReplacement(p); }},
  };
  const char* paths[] = {"C:\\VBBS\\DATA\\USERFILE.DAT", "DATA\\USERFILE.DAT",
                         "C:\\VBBS\\NO\\SUCH\\FOLDER.DAT", "C:\\VBBS\\PLAIN\\FILE.DAT"};
  for (const Disk& disk : disks) {
    Machine m({{'C', c()}}, c() / "vbbs", disk.disk);
    for (const Open& open : opens) {
      for (const char* path : paths) {
        SCOPED_TRACE(std::string(disk.name) + ", " + open.name + ", " + path);
        try {
          open.open(m, path);
          ADD_FAILURE() << "opened";
        } catch (const DosError& e) {
          EXPECT_EQ(e.number(), 76);
          EXPECT_EQ(e.path(), m.AbsoluteDosPath(path));
          EXPECT_EQ(e.reason(), "path not found");
        }
      }
      // In a folder that is there, the same opens make the file.
      EXPECT_NO_THROW(open.open(m, "C:\\VBBS\\SUB\\MADE.DAT")) << disk.name << ", " << open.name;
    }
  }
  EXPECT_FALSE(fs::exists(c() / "vbbs" / "DATA"));
}

TEST_F(MachineTest, AFullDiskFailsWritesWithErrorSixtyOne) {
  test::FaultyDisk disk;
  Machine m({{'C', c()}}, c() / "vbbs", disk);
  File f = m.OpenBinary("BIG.DAT");
  // Set after the Machine and the file were made, so both must work on this same disk object.
  // "abc" uses up the three bytes and the fourth, "d", must fail in Write itself, not later at
  // Close.
  disk.FullAfter(3);
  f.Write("abc");
  try {
    f.Write("d");
    ADD_FAILURE() << "write past the full disk succeeded";
  } catch (const DosError& e) {
    EXPECT_EQ(e.number(), 61);
    EXPECT_NE(e.path().find("BIG.DAT"), std::string::npos);
  }
}

// A size the disk cannot give is a failure, not an empty file (which would be converted as one).
TEST_F(MachineTest, ASizeTheDiskCannotGiveFailsNamingTheFile) {
  test::FaultyDisk disk;
  Machine m({{'C', c()}}, c() / "vbbs", disk);
  WriteFile(c() / "vbbs" / "SUBS.DAT", "abc");
  disk.FailSize("SUBS.DAT", EIO);
  File f = m.OpenReadOnly("SUBS.DAT");
  try {
    f.Size();
    ADD_FAILURE() << "the size was taken as " << f.Size();
  } catch (const DosError& e) {
    EXPECT_EQ(e.operation(), "read the size of");
    EXPECT_NE(e.path().find("SUBS.DAT"), std::string::npos);
  }
  File missing = m.OpenReadOnly("NONE.DAT");  // a missing file still reads as empty
  EXPECT_EQ(missing.Size(), 0u);
}

#ifndef NDEBUG  // assertions
// A file that is closed, moved from or never opened is used by no caller: its use is a fault of
// the program and stops it, rather than fail as a board's fault would or do nothing.
using MachineDeathTest = MachineTest;
TEST_F(MachineDeathTest, AClosedFileIsAFaultOfTheProgram) {
  Machine m = Make(c() / "vbbs");
  File written = m.OpenOutput("main.cfg");
  written.Close();
  EXPECT_DEATH(written.Write("x"), "file_");
  EXPECT_DEATH(written.Seek(0), "file_");
  File missing = m.OpenReadOnly("NONE.DAT");
  EXPECT_DEATH(missing.Write("x"), "file_");  // opened for reading
  missing.Close();
  EXPECT_DEATH(missing.Seek(0), "file_");
  EXPECT_DEATH(File().Size(), "file_");
  File moved = m.OpenReadOnly("NONE.DAT");
  File taken = std::move(moved);
  EXPECT_DEATH(moved.Read(1), "file_");  // NOLINT(bugprone-use-after-move): the point
}
#endif

// Started where it may not be placed, by a caller that should have asked StartIn: a fault of the
// program, stopped in every build.
using MachinePlacementDeathTest = MachineTest;
TEST_F(MachinePlacementDeathTest, OnNoMappedDriveIsAFaultOfTheProgram) {
  EXPECT_DEATH(Make(temp_.path()),
               "fault of the program: a machine started in .*, on no mapped drive");
}

TEST(DosPaths, InFolderJoinsWithOneBackslash) {
  EXPECT_EQ(InFolder("C:\\VBBS", "MAIN.CFG"), "C:\\VBBS\\MAIN.CFG");
  EXPECT_EQ(InFolder("C:", "MAIN.CFG"), "C:\\MAIN.CFG");  // a root held as its drive alone
  EXPECT_EQ(InFolder("C:\\", "MAIN.CFG"), "C:\\MAIN.CFG");
  EXPECT_EQ(InFolder("C:\\VBBS\\", "LOGS"), "C:\\VBBS\\LOGS");
  EXPECT_EQ(InFolder("DATA", "VOTE1.DAT"), "DATA\\VOTE1.DAT");
  EXPECT_EQ(InFolder("", "MAIN.CFG"), "MAIN.CFG");
}

// A ? at the end of a part may match nothing, so ab?.txt takes ab.txt. Inside a part it uses up a
// character: in a?c against ac it takes the c, and the pattern's own c is left without a match.
TEST(Wildcards, MatchNameAndExtensionSeparately) {
  struct Case {
    const char* pattern;
    const char* name;
    bool match;
  } cases[] = {
      {"*.v", "logon.v", true},
      {"*.v", "LOGON.V", true},
      {"*.v", "logon.vb", false},
      {"*.v", "logon", false},
      {"530_read.*", "530_READ.ME", true},
      {"530_read.*", "530_read", true},
      {"530_read.*", "530_reader.me", false},
      {"*.*", "anything", true},
      {"a?c.txt", "abc.TXT", true},
      {"a?c.txt", "ac.txt", false},
      {"ab?.txt", "ab.txt", true},
      {"a?c.txt", "abbc.txt", false},
      {"dsz.com", "DSZ.COM", true},
      {"*.ans", "logo.ans.bak", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MatchesPattern(c.pattern, c.name), c.match) << c.pattern << " ~ " << c.name;
  }
}

TEST_F(MachineTest, CopyAndDeleteByPatternWithNamesAsData) {
  Machine m = Make(c() / "vbbs");
  WriteFile(c() / "vbbs" / "a.v", "A");
  WriteFile(c() / "vbbs" / "B.V", "B");
  WriteFile(c() / "vbbs" / "keep.txt", "K");
  WriteFile(c() / "vbbs" / "x; rm -rf .v", "X");  // a hostile name is only a name
  CopyResult r = m.Copy("*.v", "sub");
  EXPECT_EQ(r.copied, 3);
  EXPECT_EQ(ReadFile(c() / "vbbs" / "Sub" / "A.V"), "A");
  EXPECT_EQ(ReadFile(c() / "vbbs" / "Sub" / "B.V"), "B");
  EXPECT_EQ(ReadFile(c() / "vbbs" / "Sub" / "X; RM -RF .V"), "X");
  EXPECT_EQ(m.Delete("*.v"), 3);
  EXPECT_FALSE(fs::exists(c() / "vbbs" / "a.v"));
  EXPECT_TRUE(fs::exists(c() / "vbbs" / "keep.txt"));

  // To a file name: replaced, found without regard to case.
  WriteFile(c() / "vbbs" / "Sub" / "login.asc", "old");
  EXPECT_EQ(m.Copy("keep.txt", "C:\\VBBS\\SUB\\LOGIN.ASC").copied, 1);
  EXPECT_EQ(ReadFile(c() / "vbbs" / "Sub" / "login.asc"), "K");
  // No match is a count of zero, not an exception; the same holds for Delete below.
  EXPECT_EQ(m.Copy("missing.msg", "sub").copied, 0);
  EXPECT_EQ(m.Delete("*.zzz"), 0);
}

TEST_F(MachineTest, UnzipFlattensUpperCasesAndStaysInside) {
  Machine m = Make(c() / "vbbs");
  std::vector<std::string> warnings;
  m.SetWarningSink(
      [&](const std::string& file, const std::string& w) { warnings.push_back(file + ": " + w); });
  // The members cover a plain name, one in a subfolder, one that climbs out of the target and a
  // bare folder entry.
  test::WriteZip(
      c() / "vbbs" / "VBBS531.ZIP",
      {{"bbs.exe", "MZ"}, {"docs/readme.doc", "doc"}, {"../../evil.txt", "evil"}, {"sub/", ""}});
  WriteFile(c() / "vbbs" / "Bbs.Exe", "old");
  m.Unzip("vbbs531");
  EXPECT_EQ(ReadFile(c() / "vbbs" / "Bbs.Exe"), "MZ");  // replaced in place
  EXPECT_EQ(ReadFile(c() / "vbbs" / "README.DOC"), "doc");
  EXPECT_EQ(ReadFile(c() / "vbbs" / "EVIL.TXT"), "evil");
  // From c/vbbs, ../../evil.txt would land in the temporary root. Only the last part of a member's
  // name is used, so the file is written to the current directory instead.
  EXPECT_FALSE(fs::exists(temp_.path() / "evil.txt"));
  EXPECT_FALSE(fs::exists(c() / "evil.txt"));
  EXPECT_TRUE(warnings.empty());

  fs::remove(c() / "vbbs" / "README.DOC");
  // The second argument picks one member, found by its last part without regard to case:
  // README.DOC takes docs/readme.doc.
  m.Unzip("VBBS531", "README.DOC");
  EXPECT_EQ(ReadFile(c() / "vbbs" / "README.DOC"), "doc");

  m.Unzip("vww4-53b", "vww4.exe");
  // An assertion that ends the test, since warnings[0] below needs an element to exist.
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("C:\\VBBS\\VWW4-53B.ZIP"), std::string::npos) << warnings[0];

  WriteFile(c() / "vbbs" / "BROKEN.ZIP", "not a zip at all");
  m.Unzip("broken");
  EXPECT_EQ(warnings.size(), 2u);
}

TEST_F(MachineTest, DosProgramsRunThroughTheRunnerOrLeaveANote) {
  Machine m = Make(c() / "vbbs");
  // With no runner set, the call doesn't fail but leaves a note with the command and the folder to
  // run it in.
  m.RunDosProgram("vcom", {"start"});
  ASSERT_EQ(m.notes().size(), 1u);
  EXPECT_NE(m.notes()[0].find("vcom start"), std::string::npos);
  EXPECT_NE(m.notes()[0].find("C:\\VBBS"), std::string::npos);

  WriteFile(c() / "vbbs" / "runner.sh", "#!/bin/sh\necho \"$@\" > ran.txt\n");
  ::chmod((c() / "vbbs" / "runner.sh").c_str(), 0755);
  m.SetDosProgramRunner(MakeCommandRunner((c() / "vbbs" / "runner.sh").string()));
  m.RunDosProgram("vcom", {"start"});
  // The runner receives the program and its arguments as its own, and its relative output path
  // shows that it starts in the machine's current directory.
  EXPECT_EQ(ReadFile(c() / "vbbs" / "ran.txt"), "vcom start\n");

  // A runner that hangs is ended at its limit, with whatever it started; the run goes on.
  WriteFile(c() / "vbbs" / "hang.sh", "#!/bin/sh\nsleep 30 &\nsleep 30\n");
  ::chmod((c() / "vbbs" / "hang.sh").c_str(), 0755);
  std::vector<std::string> warnings;
  m.SetDosProgramRunner(MakeCommandRunner((c() / "vbbs" / "hang.sh").string(), 1,
                                          [&](const std::string& w) { warnings.push_back(w); }));
  m.RunDosProgram("vcom", {"start"});
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("\"vcom start\" did not end within 1 s"), std::string::npos);
  EXPECT_EQ(m.notes().back(), "\"vcom start\" did not finish: run it under DOS in C:\\VBBS");
}

// A DOS path that has no host path says why: a part is missing, or a link on the way leads out
// of the drives or to nothing (named as DOS names it). Entered, it is not found; written in, a
// refused link is refused access.
TEST_F(MachineTest, APathThatLeadsNowhereSaysWhy) {
  fs::create_directory_symlink(temp_.path(), c() / "vbbs" / "OUT");
  fs::create_directory_symlink(c() / "gone", c() / "vbbs" / "DEAD");
  fs::create_directory_symlink(d() / "WWIV", c() / "vbbs" / "IN");
  struct Case {
    const char* path;
    const char* entered;  // the reason; "" when entered
    const char* written;  // the reason a file in it is refused; "" when it may be written
  } cases[] = {
      {"C:\\VBBS\\SUB", "", ""},
      {"C:\\VBBS\\IN\\DATA", "", ""},
      {"C:\\VBBS\\NONE", "path not found", ""},
      {"C:\\VBBS\\OUT\\C",
       "path not found: C:\\VBBS\\OUT is a link to TEMP, outside every mapped drive",
       "C:\\VBBS\\OUT is a link to TEMP, outside every mapped drive"},
      {"C:\\VBBS\\DEAD", "path not found: C:\\VBBS\\DEAD is a link that leads nowhere",
       "C:\\VBBS\\DEAD is a link that leads nowhere"},
  };
  const std::string temp = fs::canonical(temp_.path()).string();
  auto shown = [&](std::string text) {
    if (auto at = text.find(temp); at != std::string::npos) text.replace(at, temp.size(), "TEMP");
    return text;
  };
  Machine m = Make(c() / "vbbs");
  for (const Case& k : cases) {
    SCOPED_TRACE(k.path);
    const Result<void, DosError> entered = m.TryChangeDirectory(k.path);
    EXPECT_EQ(entered ? "" : shown(entered.error().reason()), k.entered);
    const Result<fs::path, DosError> written =
        m.TryHostPathForCreate(std::string(k.path) + "\\X.DAT");
    EXPECT_EQ(written ? "" : shown(written.error().reason()), k.written);
    if (!written) {
      EXPECT_EQ(written.error().number(), dos_error::kAccessDenied);
    }
  }
}

// What the runner says back: done, or what kept the program from its end and the note to run it
// by hand.
TEST_F(MachineTest, TheCommandRunnerSaysHowTheProgramEnded) {
  struct Case {
    const char* name;
    const char* script;  // none: the runner is not there
    bool done;
    ProgramFailure::Kind kind;
    const char* text;
  } cases[] = {
      {"done", "#!/bin/sh\nexit 0\n", true, {}, ""},
      {"failed", "#!/bin/sh\nexit 3\n", false, ProgramFailure::Kind::kFailed,
       "\"vcom start\" did not succeed under RUNNER (it exited with status 3): run it under DOS "
       "in C:\\VBBS"},
      {"not started", nullptr, false, ProgramFailure::Kind::kNotStarted,
       "could not start RUNNER (No such file or directory): run \"vcom start\" under DOS in "
       "C:\\VBBS"},
      // Its log is in the installation: a program that does not stop writing is stopped.
      {"endless output", "#!/bin/sh\nexec yes\n", false, ProgramFailure::Kind::kFailed,
       "\"vcom start\" wrote more than 16 MiB of output and was stopped; the first 16 MiB are in "
       "C:\\VBBS\\LOGS\\VCOM.LOG: run it under DOS in C:\\VBBS"},
  };
  const fs::path runner = c() / "runner.sh";
  DosProgramCall call;
  call.program = "vcom";
  call.args = {"start"};
  call.dos_directory = "C:\\VBBS";
  call.host_directory = c() / "vbbs";
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    fs::remove(runner);
    const bool logged = k.text == std::string_view(cases[3].text);
    call.dos_log = logged ? "C:\\VBBS\\LOGS\\VCOM.LOG" : "";
    call.host_log = logged ? c() / "VCOM.LOG" : fs::path();
    if (k.script) {
      WriteFile(runner, k.script);
      ::chmod(runner.c_str(), 0755);
    }
    const Result<void, ProgramFailure> ran = MakeCommandRunner(runner.string())(call);
    ASSERT_EQ(ran.ok(), k.done);
    if (k.done) continue;
    EXPECT_EQ(ran.error().kind, k.kind);
    std::string text = ran.error().text;
    for (auto at = text.find(runner.string()); at != std::string::npos;
         at = text.find(runner.string())) {
      text.replace(at, runner.string().size(), "RUNNER");
    }
    EXPECT_EQ(text, k.text);
    if (logged) {
      EXPECT_LE(fs::file_size(call.host_log), std::uintmax_t{16} << 20);
    }
  }
}

}  // namespace
}  // namespace pelorin::dos

namespace pelorin::dos {
namespace {

TEST_F(MachineTest, DryRunReadsButWritesNothing) {
  DryRunDisk dry;
  Machine m({{'C', c()}, {'d', d()}}, c() / "vbbs", dry);
  // Written straight to the host, not through the dry disk, and before the snapshot, so it belongs
  // to the expected state.
  WriteFile(c() / "vbbs" / "keep.v", "K");
  auto before = test::Snapshot(temp_.path());
  m.MakeDirectory("DATABASE");
  // The folder exists only in the dry run's own view, yet later calls must see it, or the cd and
  // the copy into it would fail.
  EXPECT_TRUE(m.IsDirectory("database"));
  m.ChangeDirectory("database");
  EXPECT_EQ(m.CurrentDirectory(), "C:\\VBBS\\DATABASE");
  File f = m.OpenBinary("GENERAL.DAT");
  f.Write("header");
  f.Close();
  m.ChangeDirectory("..");
  EXPECT_EQ(m.Copy("*.v", "database").copied, 1);
  EXPECT_EQ(m.Delete("*.v"), 1);
  m.Unzip("vbbs531");
  m.RunDosProgram("vcom", {"start"});
  EXPECT_EQ(test::Snapshot(temp_.path()), before);
}

}  // namespace
}  // namespace pelorin::dos

namespace pelorin::dos {
namespace {

TEST_F(MachineTest, UnzipNamesAFewFailedMembersAndCountsTheRest) {
  Machine m = Make(c() / "vbbs");
  std::vector<std::string> warnings;
  m.SetWarningSink(
      [&](const std::string& file, const std::string& w) { warnings.push_back(file + ": " + w); });
  std::vector<std::pair<std::string, Bytes>> members;
  for (const char* name : {"A.V", "B.V", "C.V", "D.V", "E.V"}) {
    members.emplace_back(name, "x");
    fs::create_directories(c() / "vbbs" / name);  // in the way of each member
  }
  test::WriteZip(c() / "vbbs" / "VBBS531.ZIP", members);
  m.Unzip("vbbs531");
  // Five members fail: the first three get a line each and the last line counts the other 5 - 3 =
  // 2, which makes four warnings.
  ASSERT_EQ(warnings.size(), 4u);
  EXPECT_EQ(warnings[0],
            "C:\\VBBS\\VBBS531.ZIP: cannot extract A.V: a folder of that name is in the way");
  EXPECT_EQ(warnings[3], "C:\\VBBS\\VBBS531.ZIP: 2 more members could not be extracted");
}

}  // namespace
}  // namespace pelorin::dos
