// Boards with a core file missing, empty or cut short: the check names the file and exits 1, and
// a conversion goes on and says the same words, in its warnings and its closing report.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "support/fixture.h"
#include "support/sample_board.h"

namespace pelorin::test {
namespace {

// The check's problem lines, after its "found, by file:" line.
std::vector<std::string> CheckProblems(const std::string& out) {
  std::vector<std::string> lines = Lines(out);
  auto start = std::find_if(lines.begin(), lines.end(), [](const std::string& line) {
    return line.find(" found, by file:") != std::string::npos;
  });
  if (start == lines.end()) return {};
  return {start + 1, lines.end()};
}

// A conversion's closing report: the lines after "warnings in all, by file:", unindented.
std::vector<std::string> ReportLines(const std::string& err) {
  std::vector<std::string> out;
  bool in_report = false;
  for (const std::string& line : Lines(err)) {
    if (in_report && line.rfind("  ", 0) == 0) {
      out.push_back(line.substr(2));
    } else {
      in_report = line.find(" in all, by file:") != std::string::npos;
    }
  }
  return out;
}

// What a conversion printed as it went: "pelorin: warning: LINE" (nothing: it holds them for
// the closing report).
std::vector<std::string> LiveWarnings(const std::string& err) {
  std::vector<std::string> out;
  for (const std::string& line : Lines(err)) {
    if (line.rfind("pelorin: warning: ", 0) == 0) out.push_back(line.substr(18));
  }
  return out;
}

void Remove(const fs::path& host) {
  fs::remove(host);
}
void Empty(const fs::path& host) {
  WriteFile(host, "");
}
void CutShort(const fs::path& host) {
  fs::resize_file(host, fs::file_size(host) - 10);
}

struct Damage {
  const char* file;  // below D:\WWIV
  void (*harm)(const fs::path&);
  const char* says;  // the problem line, after the file's DOS path
};

TEST(DamagedBoard, TheCheckNamesTheFileAndTheConversionSaysTheSameWords) {
  const Damage cases[] = {
      {"DATA\\USER.LST", Remove, ": is missing: no users will be carried over"},
      {"DATA\\USER.LST", Empty, ": is empty: no users will be carried over"},
      {"DATA\\USER.LST", CutShort, ": record 12: cut short (690 of 700 bytes)"},
      {"DATA\\SUBS.DAT", Remove, ": is missing: no sub-boards will be carried over"},
      {"DATA\\SUBS.DAT", Empty, ": is empty: no sub-boards will be carried over"},
      {"DATA\\SUBS.DAT", CutShort, ": record 6: cut short (53 of 63 bytes)"},
      {"DATA\\DIRS.DAT", Remove, ": is missing: no file areas will be carried over"},
      {"DATA\\DIRS.DAT", Empty, ": is empty: no file areas will be carried over"},
      {"DATA\\DIRS.DAT", CutShort, ": record 3: cut short"},
      {"DATA\\GFILE.DAT", CutShort, ": record 2: cut short"},
      {"DATA\\GEN1.SUB", Empty, ": is empty: the sub-board's messages will not be carried over"},
      {"DATA\\GEN1.SUB", CutShort, ": record 5: cut short (90 of 100 bytes)"},
      {"DATA\\COMM.DIR", Empty,
       ": is empty: file area \"Communications Programs\" will have no files listed"},
      {"DATA\\COMM.DIR", CutShort, ": record 3: cut short"},
      // The sample's users hold votes.
      {"DATA\\VOTING.DAT", Remove, ": is missing: the users' votes will not be carried over"},
      {"DATA\\VOTING.DAT", Empty, ": is empty: the users' votes will not be carried over"},
      {"DATA\\VOTING.DAT", CutShort, ": record 4: cut short (1732 of 1742 bytes)"},
  };
  for (const Damage& c : cases) {
    Board board;
    WriteSampleBoard(board, {.users = 12, .messages = 30, .files = 9});
    std::string host_name = c.file;
    std::replace(host_name.begin(), host_name.end(), '\\', '/');
    c.harm(board.wwiv() / host_name);
    const std::string named = std::string("D:\\WWIV\\") + c.file + c.says;
    SCOPED_TRACE(named);

    RunResult check = board.RunProgram({}, {"--check", "--wwiv", "D:\\WWIV"});
    EXPECT_EQ(check.exit_code, 1) << check.out;
    const std::vector<std::string> problems = CheckProblems(check.out);
    ASSERT_FALSE(Holding(problems, named).empty()) << check.out;

    RunResult run = board.RunProgram({"D:\\WWIV", "N", "SYSOP"}, {"--dos-runner", "none"});
    EXPECT_EQ(run.exit_code, 0) << run.err;
    // The same lines, as the check groups them, each shown once: in the closing report, before
    // the summary, none as it came.
    EXPECT_EQ(ReportLines(run.err), problems) << run.err;
    EXPECT_TRUE(LiveWarnings(run.err).empty()) << run.err;
    EXPECT_LT(run.err.find(" in all, by file:"), run.err.find("pelorin: converted ")) << run.err;
  }
}

// WWIV makes a sub-board's index and a file area's listing when the area is first used, and a
// board without text sections has no GFILE.DAT: none of these missing is a problem. The areas are
// converted empty and counted.
TEST(DamagedBoard, AnAreaNobodyHasUsedIsAnEmptyAreaAndNoProblem) {
  struct Unused {
    const char* file;  // below D:\WWIV
    void (*harm)(const fs::path&);
    int empty_areas;  // counted as holding nothing yet
    const char* count_line;
  };
  const Unused cases[] = {
      {"DATA\\GEN1.SUB", Remove, 1, "  sub-boards:       6, with 25 messages\n"},
      {"DATA\\COMM.DIR", Remove, 1, "  file areas:       3, with 6 files listed, 6 of them"},
      {"DATA\\GFILE.DAT", Remove, 0, "  text sections:    0, with 0 texts listed"},
      {"DATA\\GFILE.DAT", Empty, 0, "  text sections:    0, with 0 texts listed"},
  };
  for (const Unused& c : cases) {
    Board board;
    WriteSampleBoard(board, {.users = 12, .messages = 30, .files = 9});
    std::string host_name = c.file;
    std::replace(host_name.begin(), host_name.end(), '\\', '/');
    c.harm(board.wwiv() / host_name);
    SCOPED_TRACE(c.file);

    RunResult check = board.RunProgram({}, {"--check", "--wwiv", "D:\\WWIV"});
    EXPECT_EQ(check.exit_code, 0) << check.out;
    EXPECT_TRUE(CheckProblems(check.out).empty()) << check.out;
    EXPECT_NE(check.out.find(c.count_line), std::string::npos) << check.out;
    const std::string unused =
        "  unused areas:     " + std::to_string(c.empty_areas) + " area holds nothing yet";
    EXPECT_EQ(check.out.find(unused) != std::string::npos, c.empty_areas > 0) << check.out;

    RunResult run = board.RunProgram({"D:\\WWIV", "N", "SYSOP"}, {"--dos-runner", "none"});
    EXPECT_EQ(run.exit_code, 0) << run.err;
    EXPECT_TRUE(LiveWarnings(run.err).empty()) << run.err;
    EXPECT_EQ(run.err.find("warning"), std::string::npos) << run.err;
  }
}

void MakeFile(const fs::path& host) {
  WriteFile(host, "in the way");
}
void MakeFolder(const fs::path& host) {
  fs::create_directories(host);
}

struct TargetDamage {
  const char* name;  // in C:\VBBS
  void (*harm)(const fs::path&);
  const char* says;  // the problem line, after the DOS path of the name
  int conversion_exit;
};

// What a conversion meets in the installation folder, the check meets too, in the same words;
// the check itself never stops on it.
TEST(DamagedTarget, TheCheckNamesWhatTheConversionWouldMeet) {
  const TargetDamage cases[] = {
      {"DATABASE", MakeFile,
       ": cannot be made as a folder (it exists already); the conversion stops where it first "
       "works in that folder",
       1},
      {"DATA", MakeFile,
       ": cannot be made as a folder (it exists already); the conversion stops where it first "
       "works in that folder",
       1},
      {"VBBS531.ZIP", Remove,
       ": is not there: the conversion cannot start without the VBBS distribution archive", 3},
      {"VWW4-531.ZIP", Remove,
       ": is not there (nor VWW4-53B.ZIP): the board will be unable to connect to WWIVnet and "
       "WWIVlink",
       0},
      {"DSZ.COM", Remove,
       ": is not there (nor DSZ.EXE): the board will be unable to send or receive files", 0},
  };
  for (const TargetDamage& c : cases) {
    Board board;
    WriteSampleBoard(board, {.users = 5, .messages = 12, .files = 3});
    c.harm(board.vbbs() / c.name);
    const std::string named = std::string("C:\\VBBS\\") + c.name + c.says;
    SCOPED_TRACE(named);

    RunResult check = board.RunProgram({}, {"--check", "--wwiv", "D:\\WWIV"});
    EXPECT_EQ(check.exit_code, 1) << check.out << check.err;
    EXPECT_FALSE(Holding(CheckProblems(check.out), named).empty()) << check.out;
    EXPECT_EQ(check.err, "");

    RunResult run = board.RunProgram({"D:\\WWIV", "N", "SYSOP"}, {"--dos-runner", "none"});
    EXPECT_EQ(run.exit_code, c.conversion_exit) << run.err;
    EXPECT_FALSE(Holding(ReportLines(run.err), named).empty()) << run.err;
  }
}

// A folder where a file is to be written stops a conversion; the check names it and goes on.
TEST(DamagedTarget, AFolderWhereAFileGoesIsAProblemOfThatName) {
  Board board;
  WriteSampleBoard(board, {.users = 5, .messages = 12, .files = 3});
  MakeFolder(board.vbbs() / "MAIN.CFG");
  RunResult check = board.RunProgram({}, {"--check", "--wwiv", "D:\\WWIV"});
  EXPECT_EQ(check.exit_code, 1) << check.out;
  EXPECT_FALSE(
      Holding(CheckProblems(check.out), "C:\\VBBS\\MAIN.CFG: a conversion ends here").empty())
      << check.out;
  EXPECT_NE(check.out.find("users:            5\n"), std::string::npos) << check.out;
  RunResult run = board.RunProgram({"D:\\WWIV", "N", "SYSOP"}, {"--dos-runner", "none"});
  EXPECT_EQ(run.exit_code, 1) << run.err;
  EXPECT_NE(run.err.find("C:\\VBBS\\MAIN.CFG"), std::string::npos) << run.err;
}

// A conversion writes over an earlier one: the check says so and finds nothing wrong.
TEST(DamagedTarget, AnEarlierInstallationIsANoteNotAProblem) {
  Board board;
  WriteSampleBoard(board, {.users = 5, .messages = 12, .files = 3});
  RunResult run = board.RunProgram({"D:\\WWIV", "N", "SYSOP"}, {"--dos-runner", "none"});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  const auto target = Snapshot(board.vbbs());
  RunResult check = board.RunProgram({}, {"--check", "--wwiv", "D:\\WWIV"});
  EXPECT_EQ(check.exit_code, 0) << check.out;
  EXPECT_NE(check.out.find("1 note (nothing is lost by them), by file:\nC:\\VBBS: holds an "
                           "earlier installation (MAIN.CFG"),
            std::string::npos)
      << check.out;
  EXPECT_NE(check.out.find("No problems found"), std::string::npos) << check.out;
  EXPECT_EQ(Snapshot(board.vbbs()), target);
}

// What is left of a conversion may be its tagline alone: the note still names what it found.
TEST(DamagedTarget, AnEarlierInstallationOfATaglineAloneIsNamed) {
  Board board;
  WriteSampleBoard(board, {.users = 5, .messages = 12, .files = 3});
  WriteFile(board.vbbs() / "TEXT" / "TAGLINE.1", "Converted from WWIV\r\n");
  RunResult check = board.RunProgram({}, {"--check", "--wwiv", "D:\\WWIV"});
  EXPECT_EQ(check.exit_code, 0) << check.out;
  EXPECT_NE(check.out.find("C:\\VBBS: holds an earlier installation (TEXT\\TAGLINE.1): a "
                           "conversion writes over it"),
            std::string::npos)
      << check.out;
  RunResult run =
      board.RunProgram({"D:\\WWIV", "N", "SYSOP"}, {"--dos-runner", "none", "--overwrite"});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.out.find("()"), std::string::npos) << run.out;
}

}  // namespace
}  // namespace pelorin::test
