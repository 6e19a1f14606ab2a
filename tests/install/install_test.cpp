// The installation: archives unpacked, the tree with syspaths.cfg and the distribution files
// moved, and the final set-up with screens, batch files, tagline and closing message.
#include "install/install.h"

#include <gtest/gtest.h>

#include "support/fixture.h"
#include "support/wwiv_config.h"

namespace pelorin::test {
namespace {

// A blank row has no character other than a space, so find_last_not_of gives npos; npos + 1 wraps
// to 0 and erase(0) leaves an empty string. That is why an empty screen row can be compared with
// "".
std::string Line(const MemoryScreen& screen, int row) {
  std::string text = screen.Row(row);
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// Both cuts and pads, so the result is exactly width bytes whatever the length of s. P("WWIVnet
// @813", 16) gives the 12 characters and 4 spaces; a 43-character path at width 40 loses its last
// 3.
Bytes P(std::string_view s, std::size_t width) {
  Bytes out(s.substr(0, width));
  out.resize(width, ' ');
  return out;
}

// The last line gets its CR LF as well, and an empty list gives no bytes at all. Comparing a whole
// file with this therefore also catches a missing final line end or an extra line.
Bytes Lines(const std::vector<std::string>& lines) {
  Bytes out;
  for (const auto& l : lines) out += l + "\r\n";
  return out;
}

// --- archives ------------------------------------------------------------------------------

TEST(ExpandArchives, DistributionAndConnectorUnpacked) {
  struct Case {
    const char* name;
    std::vector<Bytes> network_zips;
    Bytes connector;  // VWW4.EXE afterwards; empty: none
  };
  // The expected bytes of VWW4.EXE carry the name of the archive they were packed in, so the third
  // case proves which archive is taken when both lie in the folder, not merely that one was
  // unpacked.
  const Case cases[] = {
      {"vww4-531", {"VWW4-531.ZIP"}, "vww4 from VWW4-531.ZIP"},
      {"vww4-53b", {"VWW4-53B.ZIP"}, "vww4 from VWW4-53B.ZIP"},
      {"both: vww4-531 first", {"VWW4-531.ZIP", "VWW4-53B.ZIP"}, "vww4 from VWW4-531.ZIP"},
      {"none", {}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WwivBoard wwiv;
    wwiv.distribution.network_zip = "";
    // The archives are written into the VBBS folder itself, where the step looks for them.
    // VWW4.CFG is packed along as a member that has to be left inside.
    IntakeRig intake(wwiv, [&](const Board& board) {
      for (const Bytes& zip : c.network_zips) {
        WriteZip(board.vbbs() / zip,
                 {{"VWW4.EXE", "vww4 from " + zip}, {"VWWIVSYS.DOC", "doc"}, {"VWW4.CFG", "cfg"}});
      }
    });
    intake.rig.machine.ChangeDrive("D:");  // the step goes back to the VBBS drive itself
    intake.rig.warnings.clear();           // the intake's, about a missing archive
    ExpandArchives(intake.session(), intake.g());
    EXPECT_EQ(Line(intake.rig.screen, 15), "Expanding ZIP files");
    EXPECT_EQ(intake.rig.screen.row(), 15);
    for (const auto& [member, bytes] : Distribution::DefaultVbbsMembers()) {
      EXPECT_EQ(intake.Vbbs(member), bytes) << member;
    }
    EXPECT_EQ(intake.Vbbs("VWW4.EXE"), c.connector);
    // The document is tested by existence, not by content, so the case without an archive shows
    // that no file was created, not even an empty one.
    EXPECT_EQ(Exists(intake.board.vbbs() / "VWWIVSYS.DOC"), !c.connector.empty());
    EXPECT_FALSE(Exists(intake.board.vbbs() / "VWW4.CFG"));  // only the two members named
    EXPECT_EQ(intake.rig.warnings, std::vector<std::string>{});
    EXPECT_EQ(intake.rig.machine.CurrentDirectory(), "C:\\VBBS");
  }
}

// --- the directory tree --------------------------------------------------------------------

const char* kSubdirectories[] = {"CONTROL", "DATA",    "DATABASE", "DOCUMENT", "EMAIL",  "LOGS",
                                 "NETWORK", "SCRIPTS", "TEMP",     "TEXT",     "UPLOADS"};

// Eight fields of 40 bytes, 320 in all, with no separators: the home folder at offset 0, SCRIPTS
// at 40, and so on to DATABASE at 280. home and v are separate because at a drive root the first
// field is "C:\" while the others are built on "C:", which keeps the backslash from being doubled.
Bytes ExpectedSysPaths(const std::string& home, const std::string& v) {
  return P(home, 40) + P(v + "\\SCRIPTS", 40) + P(v + "\\DATA", 40) + P(v + "\\NETWORK", 40) +
         P(v + "\\TEXT", 40) + P(v + "\\CONTROL", 40) + P(v + "\\TEMP", 40) +
         P(v + "\\DATABASE", 40);
}

TEST(DirectoryTree, SysPathsTreeAndMovedFiles) {
  IntakeRig intake;
  dos::Machine& m = intake.rig.machine;
  // vcom runs after the tree exists and before the files are moved, in the installation folder.
  std::vector<std::string> vcom_calls;
  m.SetDosProgramRunner([&](const dos::DosProgramCall& call) -> Result<void, dos::ProgramFailure> {
    std::string seen = call.program;
    for (const auto& a : call.args) seen += " " + a;
    seen += " in " + call.dos_directory;
    if (fs::is_directory(intake.board.vbbs() / "UPLOADS")) seen += ", tree made";
    if (Exists(intake.board.vbbs() / "LOGON.V")) seen += ", scripts not moved yet";
    vcom_calls.push_back(seen);
    return {};
  });
  ExpandArchives(intake.session(), intake.g());
  BuildDirectoryTree(intake.session(), intake.g());
  // Comparing the whole vector also fixes the number of calls: a second run of vcom, or an extra
  // argument, would fail here.
  EXPECT_EQ(vcom_calls,
            std::vector<std::string>{"vcom start in C:\\VBBS, tree made, scripts not moved yet"});
  EXPECT_EQ(intake.Vbbs("SYSPATHS.CFG"), ExpectedSysPaths("C:\\VBBS", "C:\\VBBS"));
  for (const char* dir : kSubdirectories) {
    EXPECT_TRUE(fs::is_directory(intake.board.vbbs() / dir)) << dir;
  }
  const std::pair<const char*, const char*> moved[] = {
      {"LOGON.V", "SCRIPTS"},       {"NEWUSER.V", "SCRIPTS"}, {"STRINGS.LIT", "SCRIPTS"},
      {"MAIN.COD", "SCRIPTS"},      {"BULLETIN.TXT", "TEXT"}, {"WELCOME.ASC", "TEXT"},
      {"MENU.ANS", "TEXT"},         {"VBBS.DOC", "DOCUMENT"}, {"530_READ.ME", "DOCUMENT"},
      {"VWWIVSYS.DOC", "DOCUMENT"},
  };
  // Each file has to be gone from the home folder and have content in its new one; a copy that
  // left the source behind would fail the first check, and a move that lost the bytes the second.
  for (const auto& [name, dir] : moved) {
    EXPECT_FALSE(Exists(intake.board.vbbs() / name)) << name;
    EXPECT_FALSE(intake.Vbbs(std::string(dir) + "/" + name).empty()) << name;
  }
  for (const char* stays : {"BBS.EXE", "VCOM.BAT", "INSTALL.EXE", "VWW4.EXE", "SYSPATHS.CFG"}) {
    EXPECT_TRUE(Exists(intake.board.vbbs() / stays)) << stays;
  }
  // The identity again, now with the network.
  EXPECT_EQ(Line(intake.rig.screen, 1), "Pelorin v5.0");
  EXPECT_EQ(Line(intake.rig.screen, 7), "Board Name:  The Harbour Light BBS");
  EXPECT_EQ(Line(intake.rig.screen, 8), "Board Phone: 313-555-0142");
  EXPECT_EQ(Line(intake.rig.screen, 9), "Node Number: @1234 in WWIVnet");
  EXPECT_EQ(Line(intake.rig.screen, 10), "SysOp Name:  Ada Lovelace");
  EXPECT_EQ(Line(intake.rig.screen, 11), "Welcome Ada Lovelace!");
  EXPECT_EQ(m.CurrentDirectory(), "C:\\VBBS");

  // A second time: the tree exists, nothing is reported, an older longer syspaths.cfg keeps its
  // tail.
  WriteFile(intake.board.vbbs() / "SYSPATHS.CFG", Bytes(400, 'x'));
  BuildDirectoryTree(intake.session(), intake.g());
  // The file is written over from its start without being truncated: 320 new bytes over 400 old
  // ones leave the last 80 as they were.
  EXPECT_EQ(intake.Vbbs("SYSPATHS.CFG"), ExpectedSysPaths("C:\\VBBS", "C:\\VBBS") + Bytes(80, 'x'));
  EXPECT_EQ(intake.rig.warnings, std::vector<std::string>{});
}

TEST(DirectoryTree, NodeLineByNetwork) {
  // With node 0 the line ends after the number, with no " in " and no network name.
  const std::tuple<int, const char*, const char*> cases[] = {
      {456, "L", "Node Number: @456 in WWIVlink"},
      {0, "", "Node Number: @0"},
  };
  for (const auto& [node, answer, line] : cases) {
    WwivBoard wwiv;
    wwiv.config.node_number = node;
    wwiv.network_answer = answer;
    IntakeRig intake(wwiv);
    BuildDirectoryTree(intake.session(), intake.g());
    EXPECT_EQ(Line(intake.rig.screen, 9), line);
  }
}

TEST(DirectoryTree, SysPathsAtADriveRootAndOnALongPath) {
  {
    IntakeRig intake({}, {}, [](const Board& b) { return b.c_root(); });
    BuildDirectoryTree(intake.session(), intake.g());
    // VbbsDir is kept without a trailing backslash even at the root, so "C:" + "\SCRIPTS" joins
    // correctly. Only the home field of SYSPATHS.CFG gets the backslash back, as "C:\".
    EXPECT_EQ(intake.g().VbbsDir, "C:");
    EXPECT_EQ(ReadFile(intake.board.c_root() / "SYSPATHS.CFG"), ExpectedSysPaths("C:\\", "C:"));
    EXPECT_TRUE(fs::is_directory(intake.board.c_root() / "DATABASE"));
  }
  // 34 characters: with "\\DATABASE" or "\\NETWORK" added the path is cut to 40.
  const std::string home = "C:\\BOARDS\\HARBOUR\\LIGHTHSE\\VBBS531";
  // The intake refuses such a folder before anything is written; the step alone still cuts the
  // fields as VBBS reads them.
  IntakeRig intake;
  // The intake has already run in its usual folder, so the long one is made by hand and put into
  // VbbsDir afterwards. That gets past the intake's length check and leaves only the tree step to
  // be tested.
  fs::create_directories(intake.board.c_root() / "BOARDS" / "HARBOUR" / "LIGHTHSE" / "VBBS531");
  intake.g().VbbsDir = home;
  BuildDirectoryTree(intake.session(), intake.g());
  ASSERT_EQ(intake.g().VbbsDir, home);
  const Bytes paths = ReadFile(intake.board.c_root() / "BOARDS" / "HARBOUR" / "LIGHTHSE" /
                               "VBBS531" / "SYSPATHS.CFG");
  EXPECT_EQ(paths, ExpectedSysPaths(home, home));
  // Offset 280 is the eighth field, 7 * 40. The 34 characters of home leave room for 6 more, so
  // "\DATABASE" is cut to "\DATAB" and no padding remains. The value is spelled out here so that
  // the cut doesn't rest on P alone.
  EXPECT_EQ(paths.substr(280, 40), home + "\\DATAB");
}

// --- final set-up --------------------------------------------------------------------------

// Intake, archives and tree done: what the final set-up finds.
void Install(IntakeRig& intake) {
  // The order matters: the tree step moves files that lie in the home folder when it runs, so
  // anything unpacked later would stay behind there.
  ExpandArchives(intake.session(), intake.g());
  BuildDirectoryTree(intake.session(), intake.g());
}

TEST(FinalSetUp, ScreensInstallerDszTaglineAndClosingMessage) {
  struct Case {
    const char* name;
    bool welcome_ans;
  };
  for (const bool ansi : {true, false}) {
    SCOPED_TRACE(ansi);
    WwivBoard wwiv;
    if (!ansi) wwiv.welcome_ans.reset();
    IntakeRig intake(wwiv);
    Install(intake);
    // Taken after the earlier steps, so a difference found below can only come from FinalSetUp,
    // which reads the screens from this drive and must not write to it.
    const auto wwiv_before = Snapshot(intake.board.d_root());
    FinalSetUp(intake.session(), intake.g());
    EXPECT_EQ(intake.Vbbs("TEXT/LOGIN.ASC"), *wwiv.welcome_msg);
    // Without an ANSI welcome screen the plain one is used for both, so LOGIN.ANS then has the
    // same bytes as LOGIN.ASC.
    EXPECT_EQ(intake.Vbbs("TEXT/LOGIN.ANS"), ansi ? *wwiv.welcome_ans : *wwiv.welcome_msg);
    EXPECT_EQ(intake.Vbbs("TEXT/NEWUSER.TXT"), *wwiv.newuser_msg);
    EXPECT_EQ(intake.Vbbs("TEXT/LOGOFF.TXT"), *wwiv.logoff_msg);
    EXPECT_FALSE(Exists(intake.board.vbbs() / "INSTALL.EXE"));
    EXPECT_EQ(intake.Vbbs("UPLOADS/DSZ.COM"), ReadFile(intake.board.vbbs() / "DSZ.COM"));
    // "The Harbour Light BBS": 21 characters, 29.5 rounds to 30; the phone: 12, 34.
    EXPECT_EQ(intake.Vbbs("TEXT/TAGLINE.1"), Lines({std::string(30, ' ') + "The Harbour Light BBS",
                                                    std::string(34, ' ') + "313-555-0142",
                                                    std::string(32, ' ') + "@1234 in WWIVnet"}));
    EXPECT_EQ(Snapshot(intake.board.d_root()), wwiv_before);
    // No folder of the installation was entered: its files go by full path, and what comes after
    // the step (the board's DOSBox configuration) looks for none by the current folder.
    EXPECT_EQ(intake.rig.machine.AbsoluteDosPath("C:"), "C:\\VBBS");
    // The closing message is located from the cursor, because the row it lands on depends on how
    // much was printed before it.
    const int row = intake.rig.screen.row();
    EXPECT_EQ(Line(intake.rig.screen, row - 1), "Now type BBS 1 to start the VBBS software");
    EXPECT_EQ(Line(intake.rig.screen, row - 2), "");
    EXPECT_EQ(intake.rig.warnings, std::vector<std::string>{});
  }
}

TEST(FinalSetUp, TaglineCentring) {
  struct Case {
    Bytes name, phone;
    int node;
    const char* answer;
    std::vector<std::string> lines;
  };
  // The indent is (80 - length) / 2, with halves rounded to the even number: 9 characters give
  // 35.5 and 36 spaces, 11 give 34.5 and 34, 51 give 14.5 and 14. Plain rounding up would fail the
  // last two. An empty phone still gets its line of 40 spaces, while node 0 has no third line.
  const Case cases[] = {
      {"NINE CHRS", "", 0, "", {std::string(36, ' ') + "NINE CHRS", std::string(40, ' ')}},
      {"ELEVEN CHRS",
       "313-555-0142X",
       456,
       "L",
       {std::string(34, ' ') + "ELEVEN CHRS", std::string(34, ' ') + "313-555-0142X",
        std::string(32, ' ') + "@456 in WWIVlink"}},
      {std::string(51, 'N'),
       "1",
       7,
       "N",
       {std::string(14, ' ') + std::string(51, 'N'), std::string(40, ' ') + "1",
        std::string(34, ' ') + "@7 in WWIVnet"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WwivBoard wwiv;
    wwiv.config.board_name = c.name;
    wwiv.config.board_phone = c.phone;
    wwiv.config.node_number = c.node;
    wwiv.network_answer = c.answer;
    IntakeRig intake(wwiv);
    Install(intake);
    FinalSetUp(intake.session(), intake.g());
    EXPECT_EQ(intake.Vbbs("TEXT/TAGLINE.1"), Lines(c.lines));
  }
}

TEST(FinalSetUp, NetworkBatchFiles) {
  struct Case {
    const char* name;
    int node;
    const char* answer;
    bool same_drive;
    std::vector<std::string> files;  // up, call, net; empty: none written
    std::vector<std::string> call_lines;
  };
  // call_lines is the text of the second file, the one with D%1. In DOS, cd with a drive letter
  // doesn't switch drives, so with two drives a line such as "D:" must come before the cd, and
  // "C:" on the way back. On one drive both lines are left out. WWIVlink differs in the file names
  // and in /LINK.
  const Case cases[] = {
      {"WWIVnet, two drives",
       1234,
       "N",
       false,
       {"WWIVUP.BAT", "WWIVCALL.BAT", "WWIVNET.BAT"},
       {"echo off", "D:", "cd D:\\WWIV", "C:\\VBBS\\vww4 D%1 C:\\VBBS", "C:", "cd C:\\VBBS",
        "vnet 1 /update"}},
      {"WWIVlink, two drives",
       456,
       "L",
       false,
       {"LINKUP.BAT", "LINKCALL.BAT", "LINKNET.BAT"},
       {"echo off", "D:", "cd D:\\WWIV", "C:\\VBBS\\vww4 D%1 C:\\VBBS /LINK", "C:", "cd C:\\VBBS",
        "vnet 1 /update"}},
      {"WWIVnet, one drive",
       1234,
       "N",
       true,
       {"WWIVUP.BAT", "WWIVCALL.BAT", "WWIVNET.BAT"},
       {"echo off", "cd D:\\WWIV", "D:\\VBBS\\vww4 D%1 D:\\VBBS", "cd D:\\VBBS", "vnet 1 /update"}},
      {"no network", 0, "", false, {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WwivBoard wwiv;
    wwiv.config.node_number = c.node;
    wwiv.network_answer = c.answer;
    IntakeRig::Start start;
    // An empty start leaves the rig in its usual folder on C:. For one drive the installation goes
    // to D:\VBBS, beside WWIV.
    if (c.same_drive) start = [](const Board& b) { return b.d_root() / "VBBS"; };
    IntakeRig intake(wwiv, {}, start);
    Install(intake);
    FinalSetUp(intake.session(), intake.g());
    const fs::path vbbs = c.same_drive ? intake.board.d_root() / "VBBS" : intake.board.vbbs();
    // All six possible names are checked, so a WWIVnet set-up must not leave LINK files or the
    // reverse, and without a network none may exist.
    for (const char* other : {"WWIVUP.BAT", "WWIVCALL.BAT", "WWIVNET.BAT", "LINKUP.BAT",
                              "LINKCALL.BAT", "LINKNET.BAT"}) {
      if (std::find(c.files.begin(), c.files.end(), other) == c.files.end()) {
        EXPECT_FALSE(Exists(vbbs / other)) << other;
      }
    }
    if (c.files.empty()) continue;
    // In the order of c.files: up, call, net. The three files differ only in this argument to
    // vww4.
    const char* arguments[] = {"B", "D%1", "A"};
    for (int i = 0; i < 3; ++i) {
      std::vector<std::string> lines = c.call_lines;
      for (auto& line : lines) {
        if (auto at = line.find("vww4 D%1"); at != std::string::npos) {
          // at + 5 steps over "vww4 " and 3 is the length of "D%1", so "vww4 D%1 C:\VBBS" becomes
          // "vww4 B C:\VBBS". For the second file the text is replaced by itself.
          line.replace(at + 5, 3, arguments[i]);
        }
      }
      EXPECT_EQ(ReadFile(vbbs / c.files[i]), Lines(lines)) << c.files[i];
    }
  }
}

TEST(FinalSetUp, AtADriveRoot) {
  IntakeRig intake({}, {}, [](const Board& b) { return b.c_root(); });
  Install(intake);
  FinalSetUp(intake.session(), intake.g());
  // At the root the folder has to be written "C:\": in DOS a bare "cd C:" only displays the
  // current directory. The program path must have a single backslash, "C:\vww4".
  EXPECT_EQ(ReadFile(intake.board.c_root() / "WWIVCALL.BAT"),
            Lines({"echo off", "D:", "cd D:\\WWIV", "C:\\vww4 D%1 C:\\", "C:", "cd C:\\",
                   "vnet 1 /update"}));
  EXPECT_EQ(ReadFile(intake.board.c_root() / "TEXT/LOGIN.ASC"), *intake.wwiv.welcome_msg);
}

TEST(FinalSetUp, MissingGfilesInstallerAndScreensOnlyWarnOrPassOver) {
  WwivBoard wwiv;
  wwiv.config.gfiles_dir = "NOGFILES";
  wwiv.welcome_msg.reset();
  wwiv.distribution.dsz_com = false;
  wwiv.distribution.dsz_exe = true;
  IntakeRig intake(wwiv);
  Install(intake);
  fs::remove(intake.board.vbbs() / "INSTALL.EXE");
  FinalSetUp(intake.session(), intake.g());
  // An ASSERT, because the next line indexes the first warning. The count of one also shows that
  // the missing installer and the missing DSZ.COM are passed over without a warning.
  ASSERT_EQ(intake.rig.warnings.size(), 1u);
  EXPECT_NE(intake.rig.warnings[0].find("NOGFILES"), std::string::npos);
  EXPECT_FALSE(Exists(intake.board.vbbs() / "TEXT/LOGIN.ANS"));
  EXPECT_FALSE(Exists(intake.board.vbbs() / "UPLOADS/DSZ.COM"));
  // The batch files and the tagline don't depend on the screens, so the step must carry on after
  // its warning.
  EXPECT_TRUE(Exists(intake.board.vbbs() / "WWIVCALL.BAT"));
  EXPECT_FALSE(intake.Vbbs("TEXT/TAGLINE.1").empty());
  // Twice: the batch files and the tagline are replaced, the missing installer is no error.
  WriteFile(intake.board.vbbs() / "WWIVUP.BAT", Bytes(500, 'x'));
  FinalSetUp(intake.session(), intake.g());
  // The 500 bytes are longer than the batch file, and its own text has no lower-case x. Any x
  // found would be a tail left by writing in place, as SYSPATHS.CFG is written; this file must be
  // truncated.
  EXPECT_EQ(intake.Vbbs("WWIVUP.BAT").find('x'), Bytes::npos);
}

// --- the whole run -------------------------------------------------------------------------

TEST(WholeRun, AnsweredOnStdinLeavesWwivUnchanged) {
  Board board;
  WwivBoard wwiv;
  WriteBoard(board, wwiv);
  const auto wwiv_before = Snapshot(board.d_root());
  // Answers in the order they are asked: the WWIV path, in lower case and with a trailing
  // backslash, then a network letter that is refused and one that is accepted, then a wrong
  // password and the right one. Both refusals must ask again instead of ending the run.
  RunResult run = board.RunProgram({"d:\\wwiv\\", "x", "n", "wrong", "sysop"});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(Snapshot(board.d_root()), wwiv_before);
  // These are fixed-size records, so a wrong length means that a field was added, lost or not
  // padded. SYSPATHS.CFG is its eight 40-byte fields, 320.
  const std::pair<const char*, std::size_t> sizes[] = {
      {"MAIN.CFG", 268},    {"CHANNELS.CFG", 64},  {"SYSPATHS.CFG", 320}, {"SECURE.CFG", 56},
      {"NETHOST.CFG", 194}, {"CTRLPANL.CFG", 760}, {"DOORS.CFG", 148},
  };
  for (const auto& [name, size] : sizes) {
    EXPECT_EQ(ReadFile(board.vbbs() / name).size(), size) << name;
  }
  // The field is 16 bytes wide at offset 228; the 12 characters of the text are followed by 4
  // spaces.
  EXPECT_EQ(ReadFile(board.vbbs() / "CTRLPANL.CFG").substr(228, 16), P("WWIVnet @813", 16));
  EXPECT_TRUE(Exists(board.vbbs() / "WWIVCALL.BAT"));
  EXPECT_NE(run.out.find("    *** Please type N or L ***"), std::string::npos);
  EXPECT_NE(run.out.find("    Security Violation - please contact your SysOp"), std::string::npos);
  EXPECT_EQ(run.out.find("wrong"), std::string::npos);  // the password is not shown
  EXPECT_NE(run.out.find("Now type BBS 1 to start the VBBS software"), std::string::npos);
}

TEST(WholeRun, InProcessScreen) {
  Board board;
  WwivBoard wwiv;
  // The WWIV configuration then names its directories relative to its own folder. The check of
  // NETHOST.CFG below expects the full path, D:\WWIV\DATA, so they have to be resolved before
  // being written.
  wwiv.config.WithRelativeDirs();
  WriteBoard(board, wwiv);
  RunResult run = board.Run(Answers(wwiv));
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(ReadFile(board.vbbs() / "TEXT" / "LOGIN.ANS"), *wwiv.welcome_ans);
  EXPECT_EQ(ReadFile(board.vbbs() / "NETHOST.CFG").substr(76, 32), P("D:\\WWIV\\DATA", 32));
  EXPECT_EQ(Line(*run.screen, 9), "Node Number: @1234 in WWIVnet");
  // The tree's banner cleared the progress lines of rows 15 and 16.
  EXPECT_EQ(Line(*run.screen, 15), "");
  EXPECT_EQ(Line(*run.screen, run.screen->row() - 1), "Now type BBS 1 to start the VBBS software");
}

}  // namespace
}  // namespace pelorin::test
