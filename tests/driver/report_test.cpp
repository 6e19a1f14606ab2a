// --report FILE: the problems of a check or a conversion, one a line, tab-separated, UTF-8.
#include <gtest/gtest.h>

#include "run/session.h"
#include "support/fixture.h"
#include "support/sample_board.h"
#include "support/wwiv_messages.h"

namespace pelorin::test {
namespace {

TEST(Report, OneLineAProblemTabSeparatedInUtf8ForTheCheckAndTheConversionAlike) {
  Board board;
  WriteSampleBoard(board, {.users = 12, .messages = 30, .files = 9});
  Bytes users = ReadFile(board.data() / "USER.LST");
  // Twelve records of 700 bytes make 8400. Without the last 100 there are 8300: eleven whole
  // records take 7700 and leave 600 for the twelfth, the numbers in the expected line.
  WriteFile(board.data() / "USER.LST", users.substr(0, users.size() - 100));
  fs::remove(board.data() / "GEN2.SUB");
  // A name with a tab and a code-page letter (0x82 is e acute).
  AppendFile(board.data() / "SUBS.DAT", SubBoardRecord({.name = "Caf\x82\tBar", .stem = "A*B"}));
  const fs::path report = board.vbbs() / ".." / "problems.tsv";
  // The columns are DOS path, record number and text. The number stays empty when the whole file
  // is the problem. A tab inside a name is written as \x09, so it cannot pass for a column break.
  const std::vector<std::string> want = {
      "D:\\WWIV\\DATA\\USER.LST\t12\tcut short (600 of 700 bytes); the rest is read as zero bytes",
      "D:\\WWIV\\DATA\\GEN2.SUB\t\tis missing: the sub-board's messages will not be carried over",
      "D:\\WWIV\\DATA\\SUBS.DAT\t7\tsub-board \"Caf\xc3\xa9\\x09"
      "Bar\": its file name \"A*B\" is not a plain file name; the sub-board is skipped",
  };

  RunResult check =
      board.RunProgram({}, {"--check", "--wwiv", "D:\\WWIV", "--report", report.string()});
  // The same three problems make a check exit 1 but leave a conversion at 0.
  EXPECT_EQ(check.exit_code, 1) << check.out << check.err;
  EXPECT_EQ(Lines(ReadFile(report)), want);

  // The same report file is used again: lines added to the old ones would make six, not three.
  RunResult run = board.RunProgram({"D:\\WWIV", "N", "SYSOP"},
                                   {"--dos-runner", "none", "--report", report.string()});
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(Lines(ReadFile(report)), want);
  // The screen and stderr say what they said without it.
  EXPECT_NE(run.err.find("pelorin: 3 warnings in all, by file:\n"), std::string::npos) << run.err;

  // A clean check leaves an empty report.
  WriteSampleBoard(board, {.users = 12, .messages = 30, .files = 9});
  // The report still holds the conversion's lines, so reading it as empty shows that a clean check
  // clears it.
  check = board.RunProgram({}, {"--check", "--wwiv", "D:\\WWIV", "--report", report.string()});
  EXPECT_EQ(check.exit_code, 0) << check.out;
  EXPECT_TRUE(Exists(report));
  EXPECT_EQ(ReadFile(report), "");
}

TEST(Report, HoldsTheProblemsThatAreCountedButNotShown) {
  LoneSession lone;
  Session& s = lone.session;
  std::vector<Problem> reported;
  s.report_sink = [&](const Problem& p) { reported.push_back(p); };
  // Keeps the many warnings off the test's own output.
  s.warning_sink = [](const std::string&) {};
  // Ten more than the log keeps, so a report fed from the kept problems would come out short.
  const std::size_t many = ProblemLog::kKept + 10;
  for (std::size_t i = 1; i <= many; ++i) s.Warn("C:\\A.SUB", static_cast<std::int64_t>(i), "x");
  s.WarnUnshown("C:\\A.SUB", 0, "flood");
  // The one more is from WarnUnshown, which must reach the report and the total as well.
  ASSERT_EQ(reported.size(), many + 1);
  EXPECT_EQ(reported.back().text, "flood");
  EXPECT_EQ(s.problems.total(), static_cast<std::int64_t>(many + 1));
}

TEST(Report, AFileThatCannotBeWrittenIsAUsageError) {
  Board board;
  // The folder NO is not there, so the report cannot be created.
  RunResult run =
      board.RunProgram({}, {"--check", "--report", (board.vbbs() / "NO" / "SUCH.TSV").string()});
  EXPECT_EQ(run.exit_code, 2);
  EXPECT_NE(run.err.find("--report"), std::string::npos) << run.err;
}

}  // namespace
}  // namespace pelorin::test
