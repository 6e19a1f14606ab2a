// The intake dialogue: prerequisites, the WWIV directory question, config.dat, the identity
// lines, the network question and the password check.
#include "intake/intake.h"

#include <gtest/gtest.h>

#include "common/error.h"
#include "run/paths.h"
#include "support/fixture.h"
#include "support/wwiv_config.h"
#include "support/wwiv_files.h"
#include "support/wwiv_messages.h"

namespace pelorin::test {
namespace {

// For a row of blanks find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole text is
// erased. The checks that a row is empty compare with "" and depend on this.
std::string Line(const MemoryScreen& screen, int row) {
  std::string text = screen.Row(row);
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// A screen row does not tell a typed trailing blank from padding, so expected texts lose theirs
// too. Without this a bare question, which ends in a blank, would never equal its row.
std::string StripTrailingBlanks(std::string text) {
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// The trailing blank is the gap before the typed answer: question + answer is exactly the text the
// row shows after the echo.
const char* kWwivQuestion = "What is the full path of your WWIV directory? ";

// --- prerequisites ------------------------------------------------------------------------

struct PrerequisiteCase {
  const char* name;
  Distribution dist;
  int exit_code;                  // -1: the run goes on to the WWIV directory question
  // The list has to be complete, because the row after its last entry is checked to be empty.
  std::vector<std::string> rows;  // from row 7
};

// Starts from the default Distribution, which passes the checks as it stands, so a case names just
// what differs. The parameter is a plain function pointer, so the lambdas passed in cannot capture
// anything.
Distribution With(void (*change)(Distribution&)) {
  Distribution d;
  change(d);
  return d;
}

TEST(Prerequisites, MissingToolsAbortOrWarn) {
  const PrerequisiteCase cases[] = {
      {"all present", Distribution{}, -1, {kWwivQuestion}},
      // The archives are unpacked natively: PKUNZIP.EXE is not needed.
      {"no pkunzip", With([](Distribution& d) { d.pkunzip = false; }), -1, {kWwivQuestion}},
      {"no dsz and no vbbs zip",
       With([](Distribution& d) { d.dsz_com = false, d.vbbs_zip = false; }),
       3,
       {"*** Can't find DSZ - You will be unable to send or receive files ***",
        "*** Can't find VBBS531.ZIP - Aborting ***"}},
      {"dsz.exe is enough",
       With([](Distribution& d) { d.dsz_com = false, d.dsz_exe = true; }),
       -1,
       {kWwivQuestion}},
      {"both dsz", With([](Distribution& d) { d.dsz_exe = true; }), -1, {kWwivQuestion}},
      {"no network zip",
       With([](Distribution& d) { d.network_zip = ""; }),
       -1,
       {"*** Can't find VWW4-531.ZIP ***",
        "*** You will be unable to connect to WWIVnet and WWIVlink ***", kWwivQuestion}},
      {"vww4-53b.zip counts",
       With([](Distribution& d) { d.network_zip = "VWW4-53B.ZIP"; }),
       -1,
       {kWwivQuestion}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Board board;
    WwivBoard wwiv;
    wwiv.distribution = c.dist;
    WriteBoard(board, wwiv);
    const auto before_c = Snapshot(board.c_root());
    const auto before_d = Snapshot(board.d_root());
    // No answers: a run that goes on ends at the first question with "input ended".
    RunResult run = board.Run({});
    EXPECT_EQ(run.exit_code, c.exit_code == -1 ? 4 : c.exit_code);
    EXPECT_EQ(Line(*run.screen, 1), "Pelorin v5.0");
    for (std::size_t i = 0; i < c.rows.size(); ++i) {
      EXPECT_EQ(Line(*run.screen, 7 + static_cast<int>(i)), StripTrailingBlanks(c.rows[i]));
    }
    EXPECT_EQ(Line(*run.screen, 7 + static_cast<int>(c.rows.size())), "");
    EXPECT_EQ(Snapshot(board.c_root()), before_c);
    EXPECT_EQ(Snapshot(board.d_root()), before_d);
  }
}

// --- the WWIV directory question ------------------------------------------------------------

struct DirectoryCase {
  const char* name;
  // Typed in order; the last one is the answer that is accepted, and those before it must be
  // refused.
  std::vector<std::string> answers;
  // Expected in upper case with a drive and no trailing backslash, so a drive root is "D:" and not
  // "D:\".
  std::string wwiv_dir;
};

TEST(WwivDirectory, AnswersAreProbedAndMadeAbsolute) {
  const DirectoryCase cases[] = {
      {"absolute", {"D:\\WWIV"}, "D:\\WWIV"},
      {"trailing backslash", {"D:\\WWIV\\"}, "D:\\WWIV"},
      {"lower case", {"d:\\wwiv"}, "D:\\WWIV"},
      {"leading blanks and a comma", {"   D:\\WWIV,ignored"}, "D:\\WWIV"},
      {"wrong ones first", {"D:\\NOWHERE", "C:\\VBBS", "", "D:\\WWIV"}, "D:\\WWIV"},
      {"relative on the current drive", {"..\\OLDWWIV"}, "C:\\OLDWWIV"},
      {"relative, lower case, backslash", {"..\\oldwwiv\\"}, "C:\\OLDWWIV"},
      {"a drive root", {"D:"}, "D:"},
      {"a drive root with backslash", {"d:\\"}, "D:"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Board board;
    WriteBoard(board);
    const Bytes config = WwivConfigFile{}.Build();
    WriteFile(board.c_root() / "OLDWWIV" / "CONFIG.DAT", config);
    WriteFile(board.d_root() / "CONFIG.DAT", config);
    StepRig rig(board, c.answers);
    PrerequisiteChecks(rig.session, rig.g);
    EXPECT_EQ(rig.g.VbbsDir, "C:\\VBBS");
    EXPECT_EQ(rig.g.WwivDir, c.wwiv_dir);
    EXPECT_EQ(rig.machine.CurrentDirectory(), "C:\\VBBS");
    // Each wrong answer only brings the question again, on the next line.
    for (std::size_t i = 0; i < c.answers.size(); ++i) {
      EXPECT_EQ(Line(rig.screen, 7 + static_cast<int>(i)),
                StripTrailingBlanks(kWwivQuestion + c.answers[i]));
    }
  }
}

TEST(WwivDirectory, ConfigInTheRootOfTheCurrentDriveNeedsNoQuestion) {
  Board board;
  WriteBoard(board);
  WriteFile(board.c_root() / "CONFIG.DAT", WwivConfigFile{}.Build());
  StepRig rig(board);
  PrerequisiteChecks(rig.session, rig.g);
  EXPECT_EQ(rig.g.WwivDir, "C:");
  EXPECT_EQ(rig.machine.CurrentDirectory(), "C:\\VBBS");
  EXPECT_EQ(Line(rig.screen, 7), "");
}

TEST(WwivDirectory, StartedAtADriveRoot) {
  Board board;
  WriteBoard(board);
  WriteDistribution(board.c_root(), Distribution{});
  StepRig rig(board, {"D:\\WWIV"}, board.c_root());
  PrerequisiteChecks(rig.session, rig.g);
  EXPECT_EQ(rig.g.VbbsDir, "C:");
  EXPECT_EQ(rig.g.WwivDir, "D:\\WWIV");
  EXPECT_EQ(rig.machine.CurrentDirectory(), "C:");
}

TEST(WwivDirectory, StartingInsideWwivStopsBeforeAnythingIsWritten) {
  // Started in the WWIV directory itself, or in its data directory.
  for (const char* start : {"WWIV", "WWIV/DATA"}) {
    SCOPED_TRACE(start);
    Board board;
    WwivBoard wwiv;
    WriteBoard(board, wwiv);
    // A lack of these files also ends with exit code 3, so they must be present for the run to get
    // as far as the check on the start directory.
    WriteDistribution(board.d_root() / start, wwiv.distribution);
    const auto before = Snapshot(board.d_root());
    // The answers reach past the directory question to the network and the password, so a run that
    // failed to stop would not halt merely for want of input.
    RunResult run = board.Run({"D:\\WWIV", "N", "SYSOP"}, board.d_root() / start);
    EXPECT_EQ(run.exit_code, 3);
    EXPECT_EQ(Snapshot(board.d_root()), before);
    EXPECT_NE(run.screen->Row(8).find("Aborting"), std::string::npos);
  }
}

// --- config.dat ---------------------------------------------------------------------------

StepRig& Checked(StepRig& rig) {
  PrerequisiteChecks(rig.session, rig.g);
  return rig;
}

TEST(WwivConfig, FieldsAreTakenAsStored) {
  Board board;
  WwivBoard wwiv;
  wwiv.config.system_password = "ABCDEFGHIJKLMNOPQRSTU";  // 21 characters, no NUL
  wwiv.config.msgs_dir = "MSGS\\";
  wwiv.config.gfiles_dir = "D:\\WWIV\\GFILES\\\\";
  wwiv.config.data_dir = "data\\";
  wwiv.config.dloads_dir = "D:\\DL\\";
  wwiv.config.temp_dir = "TEMP";
  wwiv.config.board_name = std::string(51, 'B');
  wwiv.config.board_phone = "";
  wwiv.config.sysop_name = "Grace Hopper";
  wwiv.config.node_number = -7;
  WriteBoard(board, wwiv);
  StepRig rig(board, {"D:\\WWIV"});
  ReadWwivConfig(Checked(rig).session, rig.g);
  const pelorin::Board& g = rig.g;
  EXPECT_EQ(g.SystemPassword, "ABCDEFGHIJKLMNOPQRSTU");
  EXPECT_EQ(g.MsgsDir.stored, "MSGS");
  EXPECT_EQ(g.MsgsDir.path, "D:\\WWIV\\MSGS");
  EXPECT_EQ(g.GfilesDir.stored, "D:\\WWIV\\GFILES\\");  // only one backslash goes
  EXPECT_EQ(g.GfilesDir.path, "D:\\WWIV\\GFILES");
  EXPECT_EQ(g.DataDir, "D:\\WWIV\\DATA");  // relative to WWIV, made absolute
  EXPECT_EQ(g.BoardName, std::string(51, 'B'));
  EXPECT_EQ(g.BoardPhone, "");
  EXPECT_EQ(g.SysopName, "Grace Hopper");
  EXPECT_EQ(g.NodeNumber, 65529);  // unsigned, as WWIV stores it
  EXPECT_EQ(g.WwivConfig, wwiv.config.Build());
  EXPECT_EQ(rig.machine.CurrentDirectory(), "C:\\VBBS");
}

TEST(WwivConfig, RelativeDirectoriesOnTheOtherDrive) {
  Board board;
  WwivBoard wwiv;
  wwiv.config.WithRelativeDirs();
  WriteBoard(board, wwiv);
  StepRig rig(board, {"D:\\WWIV"});
  ReadWwivConfig(Checked(rig).session, rig.g);
  EXPECT_EQ(rig.g.DataDir, "D:\\WWIV\\DATA");
  EXPECT_EQ(rig.g.MsgsDir.stored, "MSGS");
  EXPECT_EQ(rig.g.MsgsDir.path, "D:\\WWIV\\MSGS");
  EXPECT_EQ(rig.g.GfilesDir.stored, "GFILES");
  EXPECT_EQ(rig.g.GfilesDir.path, "D:\\WWIV\\GFILES");
  EXPECT_EQ(rig.machine.CurrentDirectory(), "C:\\VBBS");
}

// The messages and g-files folders are resolved once, as DOS takes the stored path with the WWIV
// directory current: a drive-relative one from its drive's current folder as the sysop started
// (not from the data directory entered later on that drive). One that cannot be entered keeps
// only its stored form.
TEST(WwivConfig, MessagesAndGfilesFoldersAreResolvedOnceAsDosTakesThem) {
  struct Case {
    const char* stored;
    const char* path;  // empty: cannot be entered
  };
  const Case cases[] = {
      {"GFILES\\", "D:\\WWIV\\GFILES"},
      {"gfiles", "D:\\WWIV\\GFILES"},
      {"..\\TEXTS", "D:\\TEXTS"},
      {"D:\\TEXTS\\", "D:\\TEXTS"},
      {"D:GFILES", "D:\\WWIV\\GFILES"},    // the WWIV directory is current on its drive
      {"C:OLDTEXT", "C:\\VBBS\\OLDTEXT"},  // where pelorin started, not C:\WWIVDATA
      {"C:\\", "C:"},
      {"", ""},
      {"GFILES\\\\ONE", ""},  // an empty name between backslashes, though GFILES\ONE is there
      {"NOWHERE", ""},
      {"CONFIG.DAT", ""},  // a file
      {"E:GFILES", ""},    // no such drive
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    Board board;
    WwivBoard wwiv;
    wwiv.config.gfiles_dir = c.stored;
    wwiv.config.msgs_dir = c.stored;
    wwiv.config.data_dir = "C:\\WWIVDATA";
    WriteBoard(board, wwiv);
    fs::create_directories(board.c_root() / "WWIVDATA");
    fs::create_directories(board.d_root() / "TEXTS");
    fs::create_directories(board.vbbs() / "OLDTEXT");
    fs::create_directories(board.gfiles() / "ONE");
    StepRig rig(board, {"D:\\WWIV"});
    ReadWwivConfig(Checked(rig).session, rig.g);
    const std::string stored = StripTrailingBackslash(c.stored);
    EXPECT_EQ(rig.g.GfilesDir.path, c.path);
    EXPECT_EQ(rig.g.GfilesDir.stored, stored);
    EXPECT_EQ(rig.g.MsgsDir.path, c.path);
    EXPECT_EQ(rig.g.MsgsDir.stored, stored);
    EXPECT_EQ(rig.g.DataDir, "C:\\WWIVDATA");
    EXPECT_EQ(rig.machine.CurrentDirectory(), "C:\\VBBS");
    EXPECT_TRUE(rig.warnings.empty());
  }
}

// A folder the intake could not enter fails where a step reads it, as DOS names it: the g-files
// folder costs the copies of the text sections and the screens (warnings), the messages folder
// ends the run at the first message stored there.
TEST(WwivConfig, AFolderTheIntakeCannotEnterFailsWhereItIsRead) {
  struct Case {
    const char* stored;
    const char* shown;
  };
  const Case cases[] = {
      {"", "(empty path)"},
      {"GFILES\\\\ONE", "D:\\WWIV\\GFILES\\ONE"},
      {"NOWHERE", "D:\\WWIV\\NOWHERE"},
      {"E:GFILES", "E:\\GFILES"},
      {"CONFIG.DAT", "D:\\WWIV\\CONFIG.DAT"},
  };
  for (const Case& c : cases) {
    for (const bool gfiles : {true, false}) {
      SCOPED_TRACE(std::string(gfiles ? "g-files " : "messages ") + c.stored);
      Board board;
      WwivBoard wwiv;
      (gfiles ? wwiv.config.gfiles_dir : wwiv.config.msgs_dir) = c.stored;
      WriteBoard(board, wwiv);
      fs::create_directories(board.gfiles() / "ONE");
      WriteTextSections(board,
                        {{.section = {.name = "One", .file_name = "ONE"},
                          .files = {{.description = "d", .name = "A.TXT"}},
                          .folder = {{"A.TXT", "a"}}}},
                        board.gfiles());
      WriteSubsDat(board.data(), {SubBoard{"General", "GENERAL"}});
      {
        BlockFileWriter blocks(board.msgs() / "GENERAL.DAT");
        WriteSubIndex(board.data(), "GENERAL", {{"T", 0, 0, 0, 2, blocks.Add("a message")}});
      }
      const RunResult run = board.Run(Answers(wwiv));
      const std::string shown = c.shown;
      if (gfiles) {
        EXPECT_EQ(run.exit_code, 0);
        EXPECT_TRUE(AnyHolds(run.warnings,
                             shown + ": cannot be entered as the folder of text section \"One\" "
                                     "(path not found); its files are listed but not copied"));
        EXPECT_TRUE(AnyHolds(run.warnings,
                             shown + ": cannot be entered as the WWIV g-files directory (path not "
                                     "found); no log-on, new-user or log-off screen is copied"));
      } else {
        EXPECT_EQ(run.exit_code, 1);
        EXPECT_NE(run.err.find("pelorin: change directory to " + shown + ": path not found\n"),
                  std::string::npos)
            << run.err;
      }
    }
  }
}

TEST(WwivConfig, DataDirectoryOnAnotherDriveAndReadOnlyFile) {
  Board board;
  WwivBoard wwiv;
  wwiv.config.data_dir = "C:\\WWIVDATA\\";
  WriteBoard(board, wwiv);
  fs::create_directories(board.c_root() / "WWIVDATA");
  fs::permissions(board.wwiv() / "CONFIG.DAT", fs::perms::owner_read);
  StepRig rig(board, {"D:\\WWIV"});
  ReadWwivConfig(Checked(rig).session, rig.g);
  EXPECT_EQ(rig.g.DataDir, "C:\\WWIVDATA");
  EXPECT_EQ(rig.machine.CurrentDirectory(), "C:\\VBBS");
}

TEST(WwivConfig, ShortFileIsPaddedWithZerosButNeedsTheNodeNumber) {
  {
    Board board;
    WwivBoard wwiv;
    wwiv.config.size = 956;
    WriteBoard(board, wwiv);
    StepRig rig(board, {"D:\\WWIV"});
    ReadWwivConfig(Checked(rig).session, rig.g);
    EXPECT_EQ(rig.g.WwivConfig.size(), 5660u);
    EXPECT_EQ(rig.g.WwivConfig, wwiv.config.Build() + Bytes(5660 - 956, '\0'));
    EXPECT_EQ(rig.g.NodeNumber, 1234);
  }
  Board board;
  WwivBoard wwiv;
  wwiv.config.size = 955;
  WriteBoard(board, wwiv);
  const auto before_c = Snapshot(board.c_root());
  RunResult run = board.Run(Answers(wwiv));
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_NE(run.err.find("955 bytes"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("D:\\WWIV\\config.dat"), std::string::npos) << run.err;
  EXPECT_EQ(Snapshot(board.c_root()), before_c);
}

TEST(WwivConfig, MissingDataDirectoryIsNamed) {
  Board board;
  WwivBoard wwiv;
  wwiv.config.data_dir = "D:\\GONE\\";
  WriteBoard(board, wwiv);
  RunResult run = board.Run(Answers(wwiv));
  // Errors in the board's data exit with 1, apart from 3 for an abort in the checks and 4 for
  // input that ended.
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_NE(run.err.find("D:\\GONE"), std::string::npos) << run.err;
}

// --- identity, network and password ---------------------------------------------------------

struct SysopCase {
  const char* name;
  // An int, so that 40000 stays positive. 0 means that the board is in no network, and the network
  // question is then left out.
  int node;
  Bytes stored_password;
  std::vector<std::string> answers;  // after the WWIV directory
  // Empty when no network is asked for; NetworkNamedBy turns it into the value to compare.
  std::string kind;
  std::vector<std::string> rows;  // from row 12, after the five identity lines
};

TEST(VerifySysop, NetworkQuestionAndPassword) {
  const std::string net_q = "Are you in WWIVnet [N] or WWIVlink [L]? ";
  const std::string pw_q = "What is your WWIV system password? ";
  const std::string again = "    *** Please type N or L ***";
  const std::string violation = "    Security Violation - please contact your SysOp";
  const SysopCase cases[] = {
      {"n", 1234, "SYSOP", {"N", "SYSOP"}, "N", {net_q + "N", pw_q}},
      {"lower case with blanks", 1234, "SYSOP", {"  l", "sysop"}, "L", {net_q + "  l", pw_q}},
      {"refused network answers",
       1234,
       "SYSOP",
       {"X", "", "NL", "n, whatever", "SYSOP"},
       "N",
       {net_q + "X", again, net_q, again, net_q + "NL", again, net_q + "n, whatever", pw_q}},
      {"no node: no network question", 0, "SYSOP", {"SYSOP"}, "", {pw_q}},
      {"node above 32767", 40000, "SYSOP", {"l", "SYSOP"}, "L", {net_q + "l", pw_q}},
      {"wrong then lower case", 0, "SYSOP", {"secret", "sysop"}, "", {pw_q, violation, pw_q}},
      {"value before the comma", 0, "SYSOP", {"  sysop,more"}, "", {pw_q}},
      {"stored in lower case", 0, "Secret", {"SECRET"}, "", {pw_q}},
      {"stored with a comma", 0, "A,B", {"a,c", "  a,b"}, "", {pw_q, violation, pw_q}},
      {"empty stored password: no question", 0, "", {}, "", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Board board;
    WwivBoard wwiv;
    wwiv.config.node_number = c.node;
    wwiv.config.system_password = c.stored_password;
    WriteBoard(board, wwiv);
    std::vector<std::string> answers{"D:\\WWIV"};
    answers.insert(answers.end(), c.answers.begin(), c.answers.end());
    StepRig rig(board, answers);
    ReadWwivConfig(Checked(rig).session, rig.g);
    VerifySysop(rig.session, rig.g);
    EXPECT_EQ(rig.g.network, NetworkNamedBy(c.kind));
    EXPECT_EQ(rig.screen.clears(), 2);
    EXPECT_EQ(Line(rig.screen, 1), "Pelorin v5.0");
    EXPECT_EQ(Line(rig.screen, 7), "Board Name:  The Harbour Light BBS");
    EXPECT_EQ(Line(rig.screen, 8), "Board Phone: 313-555-0142");
    EXPECT_EQ(Line(rig.screen, 9), "Node Number: @" + std::to_string(c.node));
    EXPECT_EQ(Line(rig.screen, 10), "SysOp Name:  Ada Lovelace");
    EXPECT_EQ(Line(rig.screen, 11), "Welcome Ada Lovelace!");
    // The typed password is never shown.
    for (std::size_t i = 0; i < c.rows.size(); ++i) {
      EXPECT_EQ(Line(rig.screen, 12 + static_cast<int>(i)), StripTrailingBlanks(c.rows[i]));
    }
    EXPECT_EQ(Line(rig.screen, 12 + static_cast<int>(c.rows.size())), "");
  }
}

// --- the networks of NETWORKS.DAT -------------------------------------------------------------

TEST(ChooseNetwork, TheAnswerPicksTheRecordWithItsNodeAndFolder) {
  struct Case {
    const char* what;
    std::vector<WwivNetwork> networks;  // empty: no NETWORKS.DAT
    std::string answer;
    int index;
    std::string name;
    int node;
    std::string folder;
    bool warns;
    std::optional<Bytes> file = {};  // NETWORKS.DAT as it stands, in place of `networks`
  };
  const WwivNetwork net{0, "WWIVnet", "NET\\", 40000};
  const WwivNetwork link{0, "WWIVLINK", "D:\\WWIV\\LINK", 77};
  const WwivNetwork other{0, "IceNET", "", 5};
  const Case cases[] = {
      {"no file", {}, "N", -1, "WWIVnet", 1234, "D:\\WWIV\\DATA", false},
      {"one network, named", {net}, "N", 0, "WWIVnet", 40000, "D:\\WWIV\\NET", false},
      {"WWIVnet chosen, WWIVlink second",
       {net, link},
       "N",
       0,
       "WWIVnet",
       40000,
       "D:\\WWIV\\NET",
       false},
      {"WWIVlink second, absolute folder",
       {net, link},
       "L",
       1,
       "WWIVLINK",
       77,
       "D:\\WWIV\\LINK",
       false},
      {"three, the last matches",
       {other, other, link},
       "L",
       2,
       "WWIVLINK",
       77,
       "D:\\WWIV\\LINK",
       false},
      {"an odd single name, empty folder", {other}, "L", 0, "IceNET", 5, "D:\\WWIV\\DATA", false},
      {"none matching", {other, link}, "N", -1, "WWIVnet", 1234, "D:\\WWIV\\DATA", true},
      {"a folder that is not there",
       {WwivNetwork{0, "wwivnet", "GONE", 9}},
       "N",
       0,
       "wwivnet",
       9,
       "D:\\WWIV\\GONE",
       true},
      // As DOS takes them with WWIV's folder current, not pasted after it.
      {"a rooted folder that is not there",
       {WwivNetwork{0, "WWIVnet", "\\GONE\\", 9}},
       "N",
       0,
       "WWIVnet",
       9,
       "D:\\GONE",
       true},
      {"a drive-relative folder that is not there",
       {WwivNetwork{0, "WWIVnet", "C:gone", 9}},
       "N",
       0,
       "WWIVnet",
       9,
       "C:\\VBBS\\GONE",
       true},
      {"an empty file", {}, "N", -1, "WWIVnet", 1234, "D:\\WWIV\\DATA", true, Bytes()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WwivBoard wwiv;
    wwiv.networks = c.networks;
    wwiv.network_answer = c.answer;
    IntakeRig intake(wwiv, [&c](const Board& board) {
      fs::create_directories(board.wwiv() / "NET");
      fs::create_directories(board.wwiv() / "LINK");
      if (c.file) WriteFile(board.data() / "NETWORKS.DAT", *c.file);
    });
    const pelorin::Board& g = intake.g();
    EXPECT_EQ(g.NetworkIndex, c.index);
    EXPECT_EQ(g.NetworkName, c.name);
    EXPECT_EQ(g.NodeNumber, c.node);
    EXPECT_EQ(g.NetworkDir, c.folder);
    EXPECT_EQ(intake.rig.warnings.size(), c.warns ? 1u : 0u)
        << (intake.rig.warnings.empty() ? "" : intake.rig.warnings[0]);
    // The first screen shows config.dat's node.
    EXPECT_EQ(Line(intake.rig.screen, 9), "Node Number: @1234");
  }
}

// The intake reads the folders without entering them, and leaves the drives for the steps after
// it: the data directory's drive in it, WWIV's drive in the WWIV directory, the installation's in
// the installation folder and current. The network folder moves none.
TEST(Intake, LeavesEachDriveWhereDosLeavesItAfterTheDataDirectory) {
  struct Case {
    const char* data_dir;
    const char* network_folder;
    const char* d_folder;  // D:'s current folder after the intake
  } cases[] = {
      {"DATA", "NET\\", "D:\\WWIV"},
      {"D:\\WWIV\\DATA", "D:\\WWIV\\NET", "D:\\WWIV"},
      {"C:\\WWIVDATA", "", "D:\\WWIV"},  // on the installation's drive
      {"C:\\WWIVDATA", "\\WWIV\\NET", "D:\\WWIV"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.data_dir) + " " + c.network_folder);
    WwivBoard wwiv;
    wwiv.config.data_dir = c.data_dir;
    wwiv.networks = {WwivNetwork{0, "WWIVnet", c.network_folder, 40000}};
    IntakeRig intake(wwiv, [](const Board& board) {
      fs::create_directories(board.c_root() / "WWIVDATA");
      fs::copy_file(board.data() / "NETWORKS.DAT", board.c_root() / "WWIVDATA" / "NETWORKS.DAT");
      fs::create_directories(board.wwiv() / "NET");
    });
    EXPECT_TRUE(intake.rig.warnings.empty()) << intake.rig.warnings[0];
    EXPECT_EQ(intake.g().NodeNumber, 40000);
    EXPECT_EQ(intake.rig.machine.CurrentDirectory(), "C:\\VBBS");
    EXPECT_EQ(intake.rig.machine.AbsoluteDosPath("D:"), c.d_folder);
  }
}

TEST(ChooseNetwork, ABoardInNoNetworkChoosesNone) {
  WwivBoard wwiv;
  // Node 0 in config.dat settles it: the single record, which would otherwise be taken, is passed
  // over, and its 40000 does not replace the 0.
  wwiv.config.node_number = 0;
  wwiv.networks = {WwivNetwork{0, "WWIVnet", "", 40000}};
  IntakeRig intake(wwiv);
  EXPECT_EQ(intake.g().network, Network::kNone);
  EXPECT_EQ(intake.g().NetworkIndex, -1);
  EXPECT_EQ(intake.g().NodeNumber, 0);
  EXPECT_TRUE(intake.rig.warnings.empty());
}

}  // namespace
}  // namespace pelorin::test
