// The closing lines on stderr: what was converted and what was not, readable on 80 columns.
#include "driver/summary.h"

#include <gtest/gtest.h>

#include <sstream>

#include "support/fixture.h"
#include "support/sample_board.h"

namespace pelorin::test {
namespace {

using Counts = std::vector<std::pair<Tally, std::int64_t>>;

// Each call starts a session of its own, so no count leaks from one case into the next, and a
// tally missing from `counts` was never counted in it.
std::string Summary(const Counts& counts) {
  LoneSession lone;
  for (const auto& [what, n] : counts) lone.session.Count(what, n);
  return ClosingSummary(lone.session);
}

// The hint in brackets depends on the kind of tally: skipped items point to the warnings, files
// not found to --check, and a mix of both gives the two hints joined by a semicolon. Counts of 1
// and of more than 1 are both there to hold the singular and plural wording.
TEST(ClosingSummary, SaysWhatWasNotCarriedOverAndWhereToLearnMore) {
  struct Case {
    const char* name;
    Counts counts;
    const char* line;  // "" : no such line
  } cases[] = {
      {"nothing skipped", {{Tally::kUsers, 3}}, ""},
      {"one file not found",
       {{Tally::kListedFilesNotFound, 1}},
       "pelorin: not carried over: 1 listed file not found (pelorin --check names each file)\n"},
      {"skips with warnings",
       {{Tally::kSkippedSubBoards, 2}, {Tally::kSkippedMessages, 1}},
       "pelorin: not carried over: 2 skipped sub-boards, 1 skipped message (see the warnings)\n"},
      {"both kinds",
       {{Tally::kSkippedFileAreas, 1}, {Tally::kTextFilesNotFound, 4}},
       "pelorin: not carried over: 1 skipped file area, 4 text files not found (see the "
       "warnings; pelorin --check names each file)\n"},
  };
  for (const auto& c : cases) {
    std::string out = Summary(c.counts);
    std::size_t at = out.find("pelorin: not carried over");
    if (*c.line == '\0') {
      EXPECT_EQ(at, std::string::npos) << c.name << "\n" << out;
    } else {
      // This has to be an ASSERT: with `at` at npos the substr below would throw instead of
      // failing with the case's name.
      ASSERT_NE(at, std::string::npos) << c.name << "\n" << out;
      // Cuts out the one line, its newline included: with `at` at 40 and the newline at 99 the
      // length is 60. Comparing the whole line also catches an extra item or a wrong hint.
      EXPECT_EQ(out.substr(at, out.find('\n', at) + 1 - at), c.line) << c.name;
    }
  }
}

TEST(ClosingSummary, DeletedLettersAreCountedApartFromWhatWasLost) {
  // The deleted letters are not taken off the converted ones: 4 and 2 must show as 4 and 2, not as
  // 2 and 2.
  std::string out = Summary({{Tally::kLetters, 4}, {Tally::kDeletedLetters, 2}});
  // The two lines are searched as one string, so they must also follow each other directly.
  EXPECT_NE(out.find("pelorin: converted 4 letters of private mail\n"
                     "pelorin: left out 2 letters that WWIV had deleted\n"),
            std::string::npos)
      << out;
  EXPECT_EQ(out.find("not carried over"), std::string::npos) << out;
  EXPECT_EQ(Summary({{Tally::kLetters, 4}}).find("left out"), std::string::npos);
}

TEST(ClosingSummary, ConvertedLinesFitEightyColumnsWithBigCounts) {
  std::string out = Summary({{Tally::kUsers, 123456},
                             {Tally::kVotingQuestions, 20},
                             {Tally::kSubBoards, 999},
                             {Tally::kMessages, 1234567},
                             {Tally::kLetters, 123456},
                             {Tally::kDeletedLetters, 123456},
                             {Tally::kFileAreas, 999},
                             {Tally::kFilesListed, 1234567},
                             {Tally::kFilesCopied, 1234567},
                             {Tally::kTextSections, 999},
                             {Tally::kTextFilesListed, 99999},
                             {Tally::kTextFilesCopied, 99999}});
  std::istringstream lines(out);
  // getline drops the newline, so the limit of 80 applies to the text alone.
  for (std::string line; std::getline(lines, line);) {
    EXPECT_LE(line.size(), 80u) << line;
  }
  // The newline right after "mail" shows that the letters have a line to themselves, with nothing
  // appended.
  EXPECT_NE(out.find("pelorin: converted 123456 letters of private mail\n"), std::string::npos)
      << out;
}

// The warnings shown before the first question (on a terminal they are cleared with the screen)
// come back in the closing report, grouped by file with the others, and the count counts them.
TEST(ClosingSummary, TheReportHoldsEveryWarningOfTheRunEarlyOnesIncluded) {
  Board board;
  WriteSampleBoard(board, {.users = 3, .messages = 6, .files = 3});
  // Both files must go after the board is written and before the run, which then finds them
  // missing.
  fs::remove(board.vbbs() / "DSZ.COM");
  fs::remove(board.vbbs() / "VWW4-531.ZIP");
  RunResult run = board.RunProgram({"D:\\WWIV", "N", "SYSOP"}, {"--dos-runner", "none"});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  // The count is exact, so one more warning from anywhere in the sample board fails the test here.
  const std::size_t report = run.err.find("pelorin: 2 warnings in all, by file:\n");
  ASSERT_NE(report, std::string::npos) << run.err;
  // Searching only from the heading on keeps a warning printed earlier in stderr from passing for
  // one in the report.
  const std::string lines = run.err.substr(report);
  EXPECT_NE(lines.find("\n  C:\\VBBS\\DSZ.COM: is not there"), std::string::npos) << lines;
  EXPECT_NE(lines.find("\n  C:\\VBBS\\VWW4-531.ZIP: is not there"), std::string::npos) << lines;
}

// The one closing the program and the in-process runs share: the summary after a finished run;
// after one that ended early, its warnings and then what ran, with no summary.
TEST(ClosingLines, AFinishedRunGetsTheSummaryAnEarlyEndItsWarningsAndWhatRan) {
  LoneSession lone;
  lone.session.Warn("D:\\WWIV\\DATA\\USER.LST", 2, "the name is empty");
  const std::vector<std::string> ran = {"vcom start ran in C:\\VBBS"};
  const std::string warned_and_ran =
      "pelorin: 1 warning in all, by file:\n"
      "  D:\\WWIV\\DATA\\USER.LST: record 2: the name is empty\n"
      "pelorin: vcom start ran in C:\\VBBS\n";
  EXPECT_EQ(ClosingLines(lone.session, 1, ran), warned_and_ran);
  // The same session is closed a second time, so the first call must not have used up its
  // warnings.
  const std::string done = ClosingLines(lone.session, 0, ran);
  EXPECT_TRUE(done.starts_with(warned_and_ran)) << done;
  EXPECT_NE(done.find("\npelorin: converted 0 users and 0 voting questions\n"), std::string::npos)
      << done;
}

}  // namespace
}  // namespace pelorin::test
