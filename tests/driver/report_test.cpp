// --report FILE: the problems of a check or a conversion, one a line, tab-separated, UTF-8.
#include <gtest/gtest.h>

#include "run/session.h"
#include "support/fixture.h"
#include "support/sample_board.h"
#include "support/wwiv_messages.h"

namespace pelorin::test {
namespace {

// The report's lines after its header, which is "# "-lines: what wrote it, when, and the folders.
std::vector<std::string> Body(const std::vector<std::string>& lines) {
  std::vector<std::string> out;
  for (const std::string& line : lines) {
    if (line.rfind("# ", 0) != 0) out.push_back(line);
  }
  return out;
}

TEST(Report, OneLineAProblemOrNoteTabSeparatedInUtf8ForTheCheckAndTheConversionAlike) {
  Board board;
  WriteSampleBoard(board, {.users = 12, .messages = 30, .files = 9});
  Bytes users = ReadFile(board.data() / "USER.LST");
  WriteFile(board.data() / "USER.LST", users.substr(0, users.size() - 100));
  WriteFile(board.data() / "GEN2.SUB", "");
  // A name with a tab and a code-page letter (0x82 is e acute).
  AppendFile(board.data() / "SUBS.DAT", SubBoardRecord({.name = "Caf\x82\tBar", .stem = "A*B"}));
  // A sub-board name longer than VBBS's 32-character title.
  AppendFile(board.data() / "SUBS.DAT",
             SubBoardRecord({.name = "Decontamination Chamber: Unchecked", .stem = "DECON"}));
  // A listed file that is not in its folder: the check names it, and so does a conversion's
  // report, though the conversion only counts it on the screen.
  for (const auto& entry : fs::directory_iterator(board.wwiv() / "DLOADS/COMM")) {
    if (entry.path().stem() == "CO2") fs::remove(entry.path());
  }
  // Said before the WWIV folder is known: it comes after the header all the same.
  fs::remove(board.vbbs() / "DSZ.COM");
  const fs::path report = board.vbbs() / ".." / "problems.tsv";
  // kind, file, record, area, text
  auto row = [](std::string_view kind, std::string_view file, std::string_view record,
                std::string_view area, std::string_view text) {
    return std::string(kind) + "\t" + std::string(file) + "\t" + std::string(record) + "\t" +
           std::string(area) + "\t" + std::string(text);
  };
  const std::string cafe =
      "Caf\xc3\xa9\\x09"
      "Bar";
  const std::vector<std::string> want = {
      row("problem", "C:\\VBBS\\DSZ.COM", "", "",
          "is not there (nor DSZ.EXE): the board will be unable to send or receive files"),
      row("problem", "D:\\WWIV\\DATA\\USER.LST", "12", "",
          "cut short (600 of 700 bytes); the rest is read as zero bytes"),
      row("problem", "D:\\WWIV\\DATA\\GEN2.SUB", "", "sub-board Sysop's Corner",
          "is empty: the sub-board's messages will not be carried over"),
      row("problem", "D:\\WWIV\\DATA\\SUBS.DAT", "7", "sub-board " + cafe,
          "sub-board \"" + cafe +
              "\": its file name \"A*B\" is not a plain file name; the sub-board is skipped"),
      row("note", "D:\\WWIV\\DATA\\SUBS.DAT", "8", "sub-board Decontamination Chamber: Unchecked",
          "sub-board name \"Decontamination Chamber: Unchecked\" is cut to the 32 characters VBBS "
          "keeps: \"Decontamination Chamber: Uncheck\""),
      row("problem", "D:\\WWIV\\DATA\\COMM.DIR", "1", "file area Communications Programs",
          "listed file \"CO2.TXT\" is not in its folder D:\\WWIV\\DLOADS\\COMM; it is listed but "
          "not copied"),
  };

  RunResult check =
      board.RunProgram({}, {"--check", "--wwiv", "D:\\WWIV", "--report", report.string()});
  EXPECT_EQ(check.exit_code, 1) << check.out << check.err;
  const std::vector<std::string> checked = Lines(ReadFile(report));
  EXPECT_EQ(Body(checked), want);
  // The header: what wrote it and when, the folders, and the columns.
  ASSERT_GE(checked.size(), 4u);
  EXPECT_EQ(checked[0].rfind("# pelorin " PELORIN_VERSION " report, 20", 0), 0u) << checked[0];
  EXPECT_EQ(checked[0].substr(checked[0].size() - 4), " UTC") << checked[0];
  EXPECT_EQ(checked[1], "# WWIV folder: D:\\WWIV");
  EXPECT_EQ(checked[2], "# installation folder: C:\\VBBS");
  EXPECT_EQ(checked[3], "# kind\tfile\trecord\tarea\ttext");

  RunResult run = board.RunProgram({"D:\\WWIV", "N", "SYSOP"},
                                   {"--dos-runner", "none", "--report", report.string()});
  EXPECT_EQ(run.exit_code, 0) << run.err;
  const std::vector<std::string> converted = Lines(ReadFile(report));
  EXPECT_EQ(Body(converted), want);
  ASSERT_GE(converted.size(), 4u);
  EXPECT_EQ(std::vector<std::string>(converted.begin() + 1, converted.begin() + 4),
            std::vector<std::string>(checked.begin() + 1, checked.begin() + 4));
  // The screen and stderr say what they said without it: the missing file is counted there.
  EXPECT_NE(run.err.find("pelorin: 4 warnings in all, by file:\n"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("pelorin: 1 note (nothing is lost by them), by file:\n"),
            std::string::npos)
      << run.err;

  // A clean check leaves a report of its header alone.
  Board clean;
  WriteSampleBoard(clean, {.users = 12, .messages = 30, .files = 9});
  check = clean.RunProgram({}, {"--check", "--wwiv", "D:\\WWIV", "--report", report.string()});
  EXPECT_EQ(check.exit_code, 0) << check.out;
  EXPECT_EQ(Lines(ReadFile(report)).size(), 4u);
  EXPECT_TRUE(Body(Lines(ReadFile(report))).empty());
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

// Refused only once the answer names the WWIV directory, deep in the check: a usage error all the
// same, said as one, after the question and the answer as they were shown.
TEST(Report, RefusedOnceTheWwivDirectoryIsAnsweredIsAUsageError) {
  Board board;
  WriteSampleBoard(board, {.users = 2, .messages = 2, .files = 1});
  const Bytes users = ReadFile(board.data() / "USER.LST");
  const RunResult run =
      board.RunProgram({"D:\\WWIV"}, {"--check", "--report", "../../d/WWIV/DATA/USER.LST"});
  EXPECT_EQ(run.exit_code, 2);
  EXPECT_EQ(run.out, "What is the full path of your WWIV directory? D:\\WWIV\n");
  EXPECT_EQ(run.err,
            "pelorin: --report ../../d/WWIV/DATA/USER.LST: it lies in the WWIV directory D:\\WWIV, "
            "where nothing is written\n"
            "Try 'pelorin --help' for more information.\n");
  EXPECT_EQ(ReadFile(board.data() / "USER.LST"), users);
}

// A WWIV directory at the root of a drive is that root, not the folder the drive stands in: a
// report anywhere in it is refused, with nothing made there.
TEST(Report, RefusedInAWwivDirectoryAtTheRootOfADrive) {
  Board board;
  WriteSampleBoard(board, {.users = 2, .messages = 2, .files = 1});
  const fs::path start = board.wwiv() / "VBBS";
  fs::create_directories(start);
  for (const char* name : {"DSZ.COM", "VBBS531.ZIP", "VWW4-531.ZIP"}) {
    fs::copy_file(board.vbbs() / name, start / name);
  }
  const fs::path report = board.wwiv() / "NEW.TSV";
  const RunResult run =
      board.RunProgram({},
                       {"--check", "--wwiv", "E:", "--drive", "E:=" + board.wwiv().string(),
                        "--report", report.string()},
                       start);
  EXPECT_EQ(run.exit_code, 2) << run.out << run.err;
  EXPECT_NE(run.err.find("it lies in the WWIV directory E:, where nothing is written"),
            std::string::npos)
      << run.err;
  EXPECT_FALSE(fs::exists(report));
}

}  // namespace
}  // namespace pelorin::test
