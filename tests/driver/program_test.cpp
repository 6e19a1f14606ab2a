// The built program's contract with scripts: exit codes, the error trap's line, usage errors.
#include <gtest/gtest.h>

#include <regex>

#include "support/command.h"
#include "support/fixture.h"
#include "support/wwiv_config.h"

namespace pelorin::test {
namespace {

// A plain search: the place of the match does not count, and an empty part is found in every text.
// Tests that need the text at the very start compare rfind(part, 0) with 0 instead.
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
      {"no distribution archive",
       [](Board&, WwivBoard& w) { w.distribution.vbbs_zip = false; },
       {},
       3,
       "*** Can't find VBBS531.ZIP - Aborting ***",
       "pelorin: C:\\VBBS must hold VBBS531.ZIP: start pelorin in the folder"},
      {"no pkunzip: not needed",
       [](Board&, WwivBoard& w) { w.distribution.pkunzip = false; },
       {},
       0,
       "Now type BBS 1 to start the VBBS software",
       "pelorin: converted "},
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
  // Taken after WriteBoard, so the board's own files are in both snapshots and a difference can
  // come only from the run. Only the C: tree is compared.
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
      {{"--drive"}, 2, "pelorin: --drive needs a value\n"},
      {{"--check=yes"}, 2, "pelorin: --check takes no value\n"},
      {{"--do", "x"}, 2, "option '--do' is ambiguous (--dos-runner, --dos-timeout)"},
      {{"-x"}, 2, "unknown option '-x'"},
      {{"--dos-runner", "dosbx"}, 2, "--dos-runner dosbx: no such program on the PATH"},
      {{"--dos-runner", "/nonexistent/runner"}, 2, "--dos-runner /nonexistent/runner: no such"},
      {{"--", "extra"}, 2, "takes no file names"},
      {{"--help"}, 0, "Exit status"},
      {{"--version"}, 0, "pelorin 5.0"},
      // A timeout is read before --version ends the run: a refused one ends it first.
      {{"--dos-timeout", "86400", "--version"}, 0, "pelorin 5.0"},
      {{"--dos-timeout", " 5", "--version"}, 0, "pelorin 5.0"},
      {{"--dos-timeout", "+5", "--version"}, 0, "pelorin 5.0"},
      {{"--dos-timeout", "0", "--version"},
       2,
       "wants a number of seconds from 1 to 86400 (got '0')"},
      {{"--dos-timeout", "86401", "--version"}, 2, "from 1 to 86400 (got '86401')"},
      {{"--dos-timeout", "-5", "--version"}, 2, "from 1 to 86400 (got '-5')"},
      {{"--dos-timeout", "5 ", "--version"}, 2, "from 1 to 86400 (got '5 ')"},
      {{"--dos-timeout", "+-5", "--version"}, 2, "from 1 to 86400 (got '+-5')"},
      {{"--dos-timeout", "5s", "--version"}, 2, "from 1 to 86400 (got '5s')"},
      {{"--dos-timeout", "", "--version"}, 2, "from 1 to 86400 (got '')"},
      {{"--dos-timeout", "99999999999999999999", "--version"}, 2, "(got '99999999999999999999')"},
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

// Piped, a refused WWIV directory says why on stderr; when the input ends there, the last refusal
// is said again with the exit 4 line.
TEST(Program, RefusedDirectoriesSayWhyOnStderr) {
  struct Case {
    const char* typed;
    const char* why;
  } cases[] = {
      {"D:\\NOWWIV", "pelorin: D:\\NOWWIV: no such folder\n"},
      {"D:\\WWIV\\DATA", "pelorin: D:\\WWIV\\DATA holds no CONFIG.DAT\n"},
      {"", "pelorin: empty answer: give the WWIV directory, such as D:\\WWIV\n"},
      {"D:/WWIV/", "pelorin: use \\ in DOS paths: D:\\WWIV\\\n"},
      {"WWIV", "pelorin: WWIV (that is C:\\VBBS\\WWIV): no such folder\n"},
      {"E:\\WWIV", "pelorin: drive E: is not mapped (add --drive E:=DIR)\n"},
      {"/srv/dos/d/WWIV", "pelorin: that is a host path; give the DOS path, such as D:\\WWIV\n"},
      {"~/WWIV", "pelorin: that is a host path; give the DOS path, such as D:\\WWIV\n"},
  };
  for (const auto& c : cases) {
    Board board;
    WriteBoard(board);
    RunResult run = board.RunProgram({c.typed}, {"--dos-runner", "none"});
    EXPECT_EQ(run.exit_code, 4) << c.typed;
    EXPECT_EQ(run.err,
              std::string(c.why) + c.why +
                  "pelorin: input ended before an answer was given; nothing more was done.\n")
        << c.typed;
    // Answered at last, the run goes on and nothing of the refusal is left to say.
    WwivBoard wwiv;
    run = board.RunProgram({c.typed, "D:\\WWIV", "N", "SYSOP"}, {"--dos-runner", "none"});
    EXPECT_EQ(run.exit_code, 0) << c.typed;
    EXPECT_EQ(run.err.rfind(c.why, 0), 0u) << run.err;
  }
}

// Piped answers out of step with the questions: whatever lines are refused, the password on a
// later line is never shown nor repeated; the last refusal is said again with the exit 4 line.
TEST(Program, ThePasswordNeverShowsWhateverLinesAreRefused) {
  const std::string ended =
      "pelorin: input ended before an answer was given; nothing more was done.\n";
  struct Case {
    std::vector<std::string> lines;
    std::string err;
  } cases[] = {
      {{"D:\\NOWWIV", "N", "MYSECRETPW"},
       "pelorin: D:\\NOWWIV: no such folder\n"
       "pelorin: line 2 of the input: no such folder (taken from C:\\VBBS)\n"
       "pelorin: line 3 of the input: no such folder (taken from C:\\VBBS)\n"
       "pelorin: line 3 of the input: no such folder (taken from C:\\VBBS)\n" +
           ended},
      {{"E:\\WWIV", "D:/MYSECRETPW"},
       "pelorin: drive E: is not mapped (add --drive E:=DIR)\n"
       "pelorin: line 2 of the input: use \\ in DOS paths\n"
       "pelorin: line 2 of the input: use \\ in DOS paths\n" +
           ended},
      {{"D:\\WWIV", "X", "MYSECRETPW"},
       "pelorin: the network answer was refused 2 times: type N or L\n" + ended},
      {{"D:\\WWIV", "N", "MYSECRETPW", "MYSECRETPW2", "MYSECRETPW3"},
       "pelorin: the WWIV system password was refused 3 times\n" + ended},
  };
  for (const auto& c : cases) {
    Board board;
    WriteBoard(board);
    RunResult run = board.RunProgram(c.lines, {"--dos-runner", "none"});
    EXPECT_EQ(run.exit_code, 4) << c.lines[0];
    EXPECT_EQ(run.err, c.err) << c.lines[0];
    EXPECT_FALSE(Has(run.out + run.err, "SECRET")) << run.out << run.err;
  }
}

// Every answer an option: nothing is asked, the screen shows the answers as typed (the password
// not); an answer refused ends the run with nothing written.
TEST(Program, AnswersGivenAsOptions) {
  Board board;
  WwivBoard wwiv;
  WriteBoard(board, wwiv);
  TempDir secrets;
  const fs::path password = secrets.path() / "password";
  WriteFile(password, "SYSOP\n");
  const std::vector<std::string> given = {
      "--wwiv",          "D:\\WWIV",        "--network",    "l",
      "--password-file", password.string(), "--dos-runner", "none"};
  auto before = Snapshot(board.c_root());
  {
    std::vector<std::string> wrong = given;
    wrong[1] = "D:\\NOWWIV";
    RunResult run = board.RunProgram({}, wrong);
    EXPECT_EQ(run.exit_code, 3) << run.err;
    EXPECT_TRUE(Has(run.err, "pelorin: --wwiv D:\\NOWWIV: no such folder; nothing was done\n"))
        << run.err;
    WriteFile(secrets.path() / "wrong", "NOTIT\n");
    wrong = given;
    wrong[5] = (secrets.path() / "wrong").string();
    run = board.RunProgram({}, wrong);
    EXPECT_EQ(run.exit_code, 3) << run.err;
    EXPECT_TRUE(Has(run.err, "pelorin: the WWIV system password in " + wrong[5] +
                                 " was refused; nothing was done\n"))
        << run.err;
    EXPECT_FALSE(Has(run.out + run.err, "NOTIT"));
    EXPECT_EQ(Snapshot(board.c_root()), before);
  }
  RunResult run = board.RunProgram({}, given);
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_TRUE(Has(run.out, "What is the full path of your WWIV directory? D:\\WWIV\n")) << run.out;
  EXPECT_TRUE(Has(run.out, "Are you in WWIVnet [N] or WWIVlink [L]? L\n")) << run.out;
  EXPECT_TRUE(Has(run.out, "What is your WWIV system password?\n")) << run.out;
  EXPECT_FALSE(Has(run.out + run.err, "SYSOP")) << run.out << run.err;
  EXPECT_TRUE(Exists(board.vbbs() / "LINKUP.BAT"));
  // "-": the first line of standard input, the other answers on the lines after it.
  std::vector<std::string> from_stdin = {"--password-file", "-", "--dos-runner", "none",
                                         "--overwrite"};
  run = board.RunProgram({"SYSOP", "D:\\WWIV", "N"}, from_stdin);
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_TRUE(Has(run.out, "[L]? N\n")) << run.out;
  EXPECT_FALSE(Has(run.out + run.err, "SYSOP")) << run.out << run.err;
  // A board in no network: the network option is not used, and a note says so.
  wwiv.config.node_number = 0;
  WriteBoard(board, wwiv);
  run = board.RunProgram({}, given);
  EXPECT_EQ(run.exit_code, 3) << run.err;  // the installation of the runs before
  std::vector<std::string> again = given;
  again.push_back("--overwrite");
  run = board.RunProgram({}, again);
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_FALSE(Has(run.out, "[L]?")) << run.out;
  EXPECT_TRUE(Has(run.err,
                  "D:\\WWIV\\CONFIG.DAT: gives no node number, so the board is in no "
                  "WWIV network: --network is not used"))
      << run.err;
  // The check takes the board as the conversion did: in no network, the option noted unused, no
  // network batch file among what it would write.
  run = board.RunProgram({}, {"--check", "--wwiv", "D:\\WWIV", "--network", "L"});
  EXPECT_EQ(run.exit_code, 1) << run.out << run.err;  // this bare board lists no users, subs, dirs
  EXPECT_TRUE(Has(run.out,
                  "D:\\WWIV\\CONFIG.DAT: gives no node number, so the board is in no "
                  "WWIV network: --network is not used"))
      << run.out;
}

// Answer lines of any length are read in the field's room: a long one is cut to 255 characters,
// endless input without a line end ends the run.
TEST(Program, LongAndEndlessAnswerLines) {
  Board board;
  WriteBoard(board);
  RunResult run = board.RunProgram({std::string(10 << 20, 'x'), "D:\\WWIV", "N", "SYSOP"},
                                   {"--dos-runner", "none"});
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_NE(run.err.find("pelorin: " + std::string(255, 'x') + " (that is C:\\VBBS\\" +
                         std::string(255, 'X') + "): no such folder\n"),
            std::string::npos);
  EXPECT_NE(run.out.find("directory? " + std::string(255, 'x') + "\n"), std::string::npos);

  std::string command = "cd " + board.vbbs().string() + " && " + PELORIN_BINARY +
                        " --drive C:=" + board.c_root().string() +
                        " --drive D:=" + board.d_root().string() +
                        " --overwrite </dev/zero >/dev/null 2>&1; echo $?";
  EXPECT_EQ(RunShell(command).out, "4\n");
}

// An earlier installation is written over only when asked for: piped, without --overwrite, the
// run stops at once, naming the installation's conversion date (and whether it changed since),
// and writes nothing.
TEST(Program, AnEarlierInstallationIsWrittenOverOnlyWithOverwrite) {
  Board board;
  WwivBoard wwiv;
  WriteBoard(board, wwiv);
  RunResult first = board.RunProgram(Answers(wwiv), {"--dos-runner", "none"});
  ASSERT_EQ(first.exit_code, 0) << first.err;
  ASSERT_TRUE(Exists(board.vbbs() / "dosbox-vbbs.conf"));
  const auto converted = Snapshot(board.c_root());
  const std::regex refused(
      "pelorin: C:\\\\VBBS holds a VBBS installation \\(converted "
      "20[0-9][0-9]-[01][0-9]-[0-3][0-9] [0-2][0-9]:[0-5][0-9](, changed since)?\\); nothing "
      "was written: give --overwrite to write over it\n");
  RunResult second = board.RunProgram(Answers(wwiv), {"--dos-runner", "none"});
  EXPECT_EQ(second.exit_code, 3) << second.err;
  EXPECT_TRUE(std::regex_match(second.err, refused)) << second.err;
  EXPECT_FALSE(Has(second.err, "changed since")) << second.err;
  EXPECT_EQ(second.out, "");  // asked nothing, showed nothing
  EXPECT_EQ(Snapshot(board.c_root()), converted);
  // The board ran under VBBS meanwhile: a file of it is newer than the conversion.
  const fs::path users = board.vbbs() / "DATA" / "USERFILE.DAT";
  fs::last_write_time(users, fs::last_write_time(users) + std::chrono::minutes(5));
  second = board.RunProgram(Answers(wwiv), {"--dos-runner", "none"});
  EXPECT_EQ(second.exit_code, 3) << second.err;
  EXPECT_TRUE(Has(second.err, ", changed since); nothing was written")) << second.err;
  RunResult over = board.RunProgram(Answers(wwiv), {"--dos-runner", "none", "--overwrite"});
  EXPECT_EQ(over.exit_code, 0) << over.err;
  EXPECT_EQ(Snapshot(board.c_root()).size(), converted.size());
}

// The GNU conventions: the version with its copyright and licence, -h documented, where to
// report problems last; what cannot be written is a failure.
TEST(Program, VersionHelpAndAFailedWrite) {
  Board board;
  RunResult version = board.RunProgram({}, {"--version"});
  EXPECT_EQ(version.exit_code, 0);
  EXPECT_EQ(version.out.rfind("pelorin 5.0\nCopyright (C) ", 0), 0u) << version.out;
  EXPECT_TRUE(Has(version.out, "\nLicense: MIT")) << version.out;
  RunResult help = board.RunProgram({}, {"-h"});
  EXPECT_EQ(help.exit_code, 0);
  EXPECT_TRUE(Has(help.out, "  -h, --help ")) << help.out;
  EXPECT_TRUE(Has(help.out, "TERM is set and not dumb")) << help.out;
  const std::string last = help.out.substr(help.out.rfind('\n', help.out.size() - 2) + 1);
  EXPECT_EQ(last.rfind("Report problems to ", 0), 0u) << last;
  for (const char* option : {"--version", "--help"}) {
    std::string command = std::string(PELORIN_BINARY) + " " + option + " >/dev/full 2>&1; echo $?";
    EXPECT_EQ(RunShell(command).out, "1\n") << option;
  }
}

// Whatever becomes of the DOS program, the closing lines say it: not run on purpose (none) is
// exit 0 with the note; not started, failed or timed out is exit 5, the runner's output kept in
// LOGS\VCOM.LOG and named, and the last line says what is left to do.
TEST(Program, EveryOutcomeOfTheDosProgramIsSaid) {
  TempDir tools;
  fs::path slow = tools.path() / "slow";
  WriteFile(slow, "#!/bin/sh\nsleep 20\n");
  fs::permissions(slow, fs::perms::owner_all);
  fs::path talks = tools.path() / "talks";
  WriteFile(talks, "#!/bin/sh\necho \"vcom says: $*\"\necho \"and fails\" >&2\nexit 2\n");
  fs::permissions(talks, fs::perms::owner_all);
  const std::string ready = "pelorin: type BBS 1 in C:\\VBBS under DOS to start the board\n";
  const std::string not_ready =
      "pelorin: the board is not ready: run \"vcom start\" under DOS in C:\\VBBS, then type BBS 1 "
      "there (exit status 5)\n";
  struct Case {
    std::vector<std::string> args;
    int exit_code;
    std::vector<std::string> says;
    std::string log;  // what LOGS\VCOM.LOG holds; "-": there is none
  } cases[] = {
      {{"--dos-runner", "false"},
       5,
       {"pelorin: ran \"vcom start\" under false in C:\\VBBS: it exited with status 1\n",
        "pelorin: note: \"vcom start\" did not succeed under false (it exited with status 1; its "
        "output is in C:\\VBBS\\LOGS\\VCOM.LOG): run it under DOS in C:\\VBBS\n",
        not_ready},
       ""},
      {{"--dos-runner", talks.string()},
       5,
       {"(it exited with status 2; its output is in C:\\VBBS\\LOGS\\VCOM.LOG)", not_ready},
       "vcom says: vcom start\nand fails\n"},
      {{"--dos-runner", "true"},
       0,
       {"pelorin: ran \"vcom start\" under true in C:\\VBBS: it exited with status 0\n", ready},
       ""},
      {{"--dos-runner", slow.string(), "--dos-timeout", "1"},
       5,
       {"\"vcom start\" did not end within 1 s under " + slow.string() + " and was stopped\n",
        "pelorin: note: \"vcom start\" did not finish; its output is in "
        "C:\\VBBS\\LOGS\\VCOM.LOG: run it under DOS in C:\\VBBS\n",
        not_ready},
       ""},
      {{"--dos-runner", "none"},
       0,
       {"pelorin: note: \"vcom start\" was not run: run it under DOS in C:\\VBBS\n", ready},
       "-"},
  };
  for (const auto& c : cases) {
    Board board;
    WwivBoard wwiv;
    wwiv.distribution.vbbs_members.emplace_back("VCOM.BAT", "@echo off\r\n");
    WriteBoard(board, wwiv);
    RunResult run = board.RunProgram(Answers(wwiv), c.args);
    EXPECT_EQ(run.exit_code, c.exit_code) << c.args[1] << "\n" << run.err;
    for (const auto& line : c.says) EXPECT_TRUE(Has(run.err, line)) << c.args[1] << "\n" << run.err;
    // The summary comes last: after it only what is left to do and how to start the board.
    const std::string last =
        "pelorin: in DOSBox: dosbox -conf " + (board.vbbs() / "dosbox-vbbs.conf").string() + "\n";
    EXPECT_TRUE(run.err.ends_with((c.exit_code == 0 ? ready : not_ready) + last)) << run.err;
    if (c.log == "-") {
      EXPECT_FALSE(Exists(board.vbbs() / "LOGS" / "VCOM.LOG"));
    } else {
      EXPECT_EQ(ReadFile(board.vbbs() / "LOGS" / "VCOM.LOG"), c.log) << c.args[1];
    }
  }
}

// The runner's output is never written through a link or a second name of a WWIV file found
// where LOGS\VCOM.LOG goes: WWIV stays as it was, and that log is not kept.
TEST(Program, TheRunnersLogIsNotWrittenThroughALinkIntoWwiv) {
  TempDir tools;
  fs::path talks = tools.path() / "talks";
  WriteFile(talks, "#!/bin/sh\necho overwritten\n");
  fs::permissions(talks, fs::perms::owner_all);
  for (const bool hard : {false, true}) {
    SCOPED_TRACE(hard ? "hard link" : "symbolic link");
    Board board;
    WwivBoard wwiv;
    WriteBoard(board, wwiv);
    fs::create_directories(board.vbbs() / "LOGS");
    const fs::path config = board.wwiv() / "CONFIG.DAT";
    if (hard) {
      fs::create_hard_link(config, board.vbbs() / "LOGS" / "VCOM.LOG");
    } else {
      fs::create_symlink(config, board.vbbs() / "LOGS" / "VCOM.LOG");
    }
    const auto before = Snapshot(board.wwiv());
    RunResult run = board.RunProgram(Answers(wwiv), {"--dos-runner", talks.string()});
    EXPECT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(Snapshot(board.wwiv()), before);
  }
}

}  // namespace
}  // namespace pelorin::test
