// Boards as they are found: fresh from WWIV's new-install with areas nobody has used yet and a
// deleted user, names longer than VBBS's fields, and the plain lines a piped run prints.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "support/fixture.h"
#include "support/wwiv_config.h"
#include "support/wwiv_files.h"
#include "support/wwiv_messages.h"
#include "support/wwiv_users.h"
#include "support/wwiv_whole.h"

namespace pelorin::test {
namespace {

const std::vector<std::string> kCheck = {"--check", "--wwiv", "D:\\WWIV"};

// The lines after the check's header line that holds `header` up to the next such header.
std::vector<std::string> Section(const std::string& out, std::string_view header) {
  std::vector<std::string> lines = Lines(out);
  auto start = std::find_if(lines.begin(), lines.end(), [&](const std::string& line) {
    return line.find(header) != std::string::npos;
  });
  if (start == lines.end()) return {};
  auto end = std::find_if(start + 1, lines.end(), [](const std::string& line) {
    return line.find(", by file:") != std::string::npos || line.rfind("No problems", 0) == 0;
  });
  return {start + 1, end};
}

TEST(NewInstallBoard, ChecksCleanWithTheCountsAndConvertsWithoutAWarning) {
  Board board;
  WriteNewInstallBoard(board);

  RunResult check = board.RunProgram({}, kCheck);
  EXPECT_EQ(check.exit_code, 0) << check.out << check.err;
  EXPECT_NE(check.out.find("  users:            1, 1 of them deleted in WWIV and kept as empty "
                           "records\n"),
            std::string::npos)
      << check.out;
  EXPECT_NE(check.out.find("  sub-boards:       1, with 0 messages\n"), std::string::npos);
  EXPECT_NE(check.out.find("  file areas:       2, with 0 files listed"), std::string::npos);
  EXPECT_NE(check.out.find("  unused areas:     3 areas hold nothing yet; converted empty\n"),
            std::string::npos)
      << check.out;
  EXPECT_EQ(check.out.find(" problems found, by file:"), std::string::npos) << check.out;
  EXPECT_NE(check.out.find("No problems found"), std::string::npos) << check.out;
  // The deleted user is a note: nothing is lost.
  EXPECT_EQ(Section(check.out, "1 note (nothing is lost by them), by file:"),
            std::vector<std::string>{"D:\\WWIV\\DATA\\USER.LST: 1 user deleted in WWIV (user 1) "
                                     "kept as empty records, without name or password, so that "
                                     "every later user keeps its number"})
      << check.out;

  RunResult run = board.RunProgram({"D:\\WWIV", "SYSOP"}, {"--dos-runner", "none"});
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.err.find("warning"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("pelorin: 1 of the users was deleted in WWIV: kept as empty records\n"),
            std::string::npos)
      << run.err;
  EXPECT_NE(run.err.find("pelorin: 3 areas hold nothing yet (nobody has used them): converted "
                         "empty\n"),
            std::string::npos)
      << run.err;
  const std::vector<Bytes> users = Records(board.vbbs() / "DATA" / "USERFILE.DAT", 370);
  ASSERT_EQ(users.size(), 1u);

  // The same board whose record 1 is 1024 zero bytes: USERFILE.DAT record 1 is that record's.
  Board zero;
  WriteNewInstallBoard(zero);
  WriteFile(zero.data() / "USER.LST", Bytes(2048, '\0'));
  ASSERT_EQ(zero.RunProgram({"D:\\WWIV", "SYSOP"}, {"--dos-runner", "none"}).exit_code, 0);
  EXPECT_EQ(users, Records(zero.vbbs() / "DATA" / "USERFILE.DAT", 370));
  EXPECT_EQ(users[0].substr(16, 16), Bytes(16, ' '));  // no name
  EXPECT_EQ(users[0].substr(156, 8), Bytes(8, ' '));   // no password
}

// Names longer than their VBBS fields are cut, each with a note naming the record, the whole name
// and what it becomes; names that fit make none. Two users whose cut names are the same without
// regard to case cannot both log on: a problem naming both, and their names still written.
TEST(LongNames, EveryNameCutIsANoteAndUsersEqualAfterTheCutAreAProblem) {
  const std::string n32(32, 'a'), n33 = std::string(32, 'b') + "!";
  Board board;
  WwivBoard wwiv;
  wwiv.config.board_name = std::string(40, 'B');     // VBBS keeps 40
  wwiv.config.sysop_name = "Augusta Ada King-Noel";  // 21; VBBS keeps 16
  WriteBoard(board, wwiv);
  WwivUser fits, cut, same, same_in_case;
  fits.name = "SIXTEEN CHARS OK";          // 16
  cut.name = "ALEXANDER THE GREAT";        // 19
  same.name = "ALEXANDER THE GRAY";        // cut, the same as user 2's
  same_in_case.name = "sixteen chars ok";  // user 1's in other case
  WriteFile(board.data() / "USER.LST", UserList({fits, cut, same, same_in_case}));
  WriteSubsDat(board.data(), {{n32, "FITS"}, {n33, "CUT"}});
  WriteSubIndex(board.data(), "FITS", {});
  WriteSubIndex(board.data(), "CUT", {});
  WriteFileAreas(board, {{{n32, "FITS", "DLOADS\\FITS"}}, {{n33, "CUT", "DLOADS\\CUT"}}});
  WriteTextSections(board, {{{n32, "FITS"}}, {{n33, "CUT"}}});

  auto cut_to = [](const std::string& whole, int width) {
    return " \"" + whole + "\" is cut to the " + std::to_string(width) +
           " characters VBBS keeps: \"" + whole.substr(0, width) + "\"";
  };
  const std::vector<std::string> notes = {
      "D:\\WWIV\\CONFIG.DAT: the sysop name" + cut_to("Augusta Ada King-Noel", 16),
      "D:\\WWIV\\DATA\\USER.LST: record 2: user 2: the user name" +
          cut_to("ALEXANDER THE GREAT", 16),
      "D:\\WWIV\\DATA\\USER.LST: record 3: user 3: the user name" +
          cut_to("ALEXANDER THE GRAY", 16),
      "D:\\WWIV\\DATA\\SUBS.DAT: record 2: sub-board name" + cut_to(n33, 32),
      "D:\\WWIV\\DATA\\DIRS.DAT: record 2: file area name" + cut_to(n33, 32),
      "D:\\WWIV\\DATA\\GFILE.DAT: record 2: text section name" + cut_to(n33, 32),
  };
  const std::vector<std::string> problems = {
      "D:\\WWIV\\DATA\\USER.LST: record 3: user 3 (ALEXANDER THE GRAY) logs on as \"ALEXANDER "
      "THE GR\" in VBBS, as user 2 does (without regard to case): the two cannot both log on; "
      "give one of them another name",
      "D:\\WWIV\\DATA\\USER.LST: record 4: user 4 (sixteen chars ok) logs on as \"sixteen chars "
      "ok\" in VBBS, as user 1 does (without regard to case): the two cannot both log on; give "
      "one of them another name",
  };

  RunResult check = board.RunProgram({}, kCheck);
  EXPECT_EQ(check.exit_code, 1) << check.out;
  EXPECT_EQ(Section(check.out, "6 notes (nothing is lost by them), by file:"), notes) << check.out;
  EXPECT_EQ(Section(check.out, "2 problems found, by file:"), problems) << check.out;

  RunResult run = board.RunProgram(Answers(wwiv), {"--dos-runner", "none"});
  EXPECT_EQ(run.exit_code, 0) << run.err;
  // The warnings once, in the closing report (none as they came).
  std::vector<std::string> warned;
  for (const std::string& line : Section(run.err, "pelorin: 2 warnings in all, by file:")) {
    if (line.rfind("  ", 0) == 0) warned.push_back(line.substr(2));
  }
  EXPECT_EQ(warned, problems) << run.err;
  EXPECT_EQ(run.err.find("pelorin: warning: "), std::string::npos) << run.err;
  std::vector<std::string> closing;
  for (const std::string& line : Section(run.err, "pelorin: 6 notes (nothing is lost by them)")) {
    if (line.rfind("  ", 0) == 0) closing.push_back(line.substr(2));
  }
  EXPECT_EQ(closing, notes) << run.err;
  // Cut as VBBS keeps them, equal or not.
  const std::vector<Bytes> users = Records(board.vbbs() / "DATA" / "USERFILE.DAT", 370);
  ASSERT_EQ(users.size(), 4u);
  EXPECT_EQ(users[1].substr(16, 16), "ALEXANDER THE GR");
  EXPECT_EQ(users[2].substr(16, 16), "ALEXANDER THE GR");
  EXPECT_EQ(users[3].substr(16, 16), "sixteen chars ok");
  const Bytes main_cfg = ReadFile(board.vbbs() / "MAIN.CFG");
  EXPECT_EQ(main_cfg.substr(0, 40), std::string(40, 'B'));
  EXPECT_EQ(main_cfg.substr(40, 16), "Augusta Ada King");
}

// Piped, the plain lines: the error trap's line comes on a line of its own after the progress
// line of what was converted before it.
TEST(PlainLines, TheErrorTrapsLineStartsOnALineOfItsOwn) {
  Board board;
  WwivBoard wwiv;
  WriteBoard(board, wwiv);
  WriteFile(board.data() / "USER.LST", UserList({WwivUser{}}));
  // The voting step cannot write VOTE.CFG where a folder of that name stands: the run ends there.
  MakeFolders(board.vbbs() / "VOTE.CFG");
  RunResult run = board.RunProgram(Answers(wwiv), {"--dos-runner", "none"});
  ASSERT_EQ(run.exit_code, 1) << run.out << run.err;
  EXPECT_NE(run.out.find("\nusers: 1\nError "), std::string::npos) << run.out;

  // Through a pipe, with stderr on it too: the same line of its own.
  const std::string command =
      "cd '" + board.vbbs().string() + "' && printf 'D:\\\\WWIV\\nN\\nSYSOP\\n' | " +
      PELORIN_BINARY " --dos-runner none --overwrite --drive 'C:=" + board.c_root().string() +
      "' --drive 'D:=" + board.d_root().string() + "' 2>&1 | cat";
  std::string piped;
  if (std::FILE* p = ::popen(command.c_str(), "r")) {
    char buf[4096];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) piped.append(buf, n);
    ::pclose(p);
  }
  EXPECT_NE(piped.find("\nusers: 1\nError "), std::string::npos) << piped;
}

}  // namespace
}  // namespace pelorin::test
