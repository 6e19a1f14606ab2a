// The built program's contract with scripts: exit codes, the error trap's line, usage errors.
#include <gtest/gtest.h>

#include "support/fixture.h"
#include "support/wwiv_config.h"

namespace pelorin::test {
namespace {

bool Has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

TEST(Program, ExitCodesOfTheWaysARunEnds) {
  struct Case {
    const char* name;
    std::function<void(Board&, WwivBoard&)> damage;
    std::vector<std::string> answers;  // empty: the board's own
    int exit_code;
    const char* on_screen;
    const char* on_stderr;
  } cases[] = {
      {"converted",
       [](Board&, WwivBoard&) {},
       {},
       0,
       "Now type BBS 1 to start the VBBS software",
       "pelorin: converted "},
      {"no pkunzip",
       [](Board&, WwivBoard& w) { w.distribution.pkunzip = false; },
       {},
       3,
       "*** Can't find PKUNZIP.EXE - Aborting ***",
       "pelorin: C:\\VBBS must hold PKUNZIP.EXE and VBBS531.ZIP: start pelorin in the folder"},
      {"input ends at the password",
       [](Board&, WwivBoard&) {},
       {"D:\\WWIV", "N"},
       4,
       "What is your WWIV system password? ",
       "input ended"},
      {"data directory missing",
       [](Board& b, WwivBoard&) { fs::remove_all(b.data()); },
       {},
       1,
       "Error  76  at Address ",
       "D:\\WWIV\\DATA"},
  };
  for (auto& c : cases) {
    Board board;
    WwivBoard wwiv;
    wwiv.distribution.vbbs_members.emplace_back("VCOM.BAT", "@echo off\r\n");
    c.damage(board, wwiv);
    WriteBoard(board, wwiv);
    if (std::string(c.name) == "data directory missing") fs::remove_all(board.data());
    auto answers = c.answers.empty() ? Answers(wwiv) : c.answers;
    RunResult run = board.RunProgram(answers, {"--dos-runner", "none"});
    EXPECT_EQ(run.exit_code, c.exit_code) << c.name << "\n" << run.out << run.err;
    EXPECT_TRUE(Has(run.out, c.on_screen)) << c.name << "\n" << run.out;
    EXPECT_TRUE(Has(run.err, c.on_stderr)) << c.name << "\n" << run.err;
  }
}

TEST(Program, AbortsWriteNothing) {
  Board board;
  WwivBoard wwiv;
  wwiv.distribution.vbbs_zip = false;
  WriteBoard(board, wwiv);
  auto before = Snapshot(board.c_root());
  RunResult run = board.RunProgram(Answers(wwiv), {"--dos-runner", "none"});
  EXPECT_EQ(run.exit_code, 3);
  EXPECT_TRUE(Has(run.out, "*** Can't find VBBS531.ZIP - Aborting ***"));
  EXPECT_EQ(Snapshot(board.c_root()), before);
}

TEST(Program, UsageErrorsAndHelp) {
  Board board;
  struct Case {
    std::vector<std::string> args;
    int exit_code;
    const char* says;
  } cases[] = {
      {{"extra"}, 2, "takes no file names"},
      {{"--bogus"}, 2, "unknown option"},
      {{"--hub-phone", "555-1212"}, 2, "NNN-NNN-NNNN"},
      {{"--drive", "C:/nowhere/at/all"}, 2, "X:=HOSTDIR"},
      {{"--drive", "c:=/"}, 2, "--drive C: is given twice"},
      {{"--help"}, 0, "Exit status"},
      {{"--version"}, 0, "pelorin 5.0"},
  };
  for (const auto& c : cases) {
    RunResult run = board.RunProgram({}, c.args);
    EXPECT_EQ(run.exit_code, c.exit_code) << c.args[0];
    EXPECT_TRUE(Has(run.out + run.err, c.says)) << c.args[0] << ": " << run.out << run.err;
  }
  // Started outside every mapped drive.
  TempDir elsewhere;
  RunResult run = board.RunProgram({}, {}, elsewhere.path());
  EXPECT_EQ(run.exit_code, 2);
  EXPECT_TRUE(Has(run.err, "on no mapped drive: start pelorin in the VBBS folder")) << run.err;
  run = board.RunProgram({}, {"--check", "--wwiv", "D:\\WWIV"}, elsewhere.path());
  EXPECT_EQ(run.exit_code, 2);
  EXPECT_TRUE(Has(run.err, "on no mapped drive: start pelorin --check inside")) << run.err;
}

}  // namespace
}  // namespace pelorin::test
