// The program in a real terminal: tmux runs it at 80x25, send-keys types, capture-pane reads.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "support/command.h"
#include "support/fixture.h"
#include "support/record_bytes.h"
#include "support/wwiv_config.h"
#include "support/wwiv_files.h"
#include "support/wwiv_messages.h"
#include "support/wwiv_users.h"

namespace pelorin::test {
namespace {

std::string Shell(const std::string& command) {
  return RunShell(command).out;
}

std::string Quote(const std::string& s) {
  return ShellQuoted(s);
}

class Tmux {
 public:
  // Runs `command` in a pane of the given size; then the exit status is shown as EXIT=N and,
  // with `show_mode`, the terminal's echo and canonical flags as stty has them.
  Tmux(const std::string& command, const fs::path& cwd, int columns = 80, int rows = 25,
       bool show_mode = false)
      : tmux_("tmux -S " + Quote((socket_dir_.path() / "socket").string())), rows_(rows) {
    std::string after = "; echo EXIT=$?";
    if (show_mode)
      after += "; stty -a | tr ' ;' '\\n\\n' | grep -x -- '-\\?\\(echo\\|icanon\\)' | tr '\\n' ' '";
    Shell(tmux_ + " new-session -d -s t -x " + std::to_string(columns) + " -y " +
          std::to_string(rows) + " -c " + Quote(cwd.string()) + " " +
          Quote(command + after + "; sleep 30"));
  }
  // The server ends, and its socket goes with the folder.
  ~Tmux() { Shell(tmux_ + " kill-server 2>/dev/null"); }
  Tmux(const Tmux&) = delete;
  Tmux& operator=(const Tmux&) = delete;
  void Keys(const std::string& keys, bool literal = true) {
    Shell(tmux_ + " send-keys -t t " + (literal ? "-l " : "") + Quote(keys));
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
  }
  // Any other tmux command on the pane ("resize-window -x 60 -y 20").
  void Command(const std::string& command) {
    Shell(tmux_ + " " + command + " -t t");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
  }
  // The rows shown; with `history`, every line the pane had, those scrolled off included.
  std::vector<std::string> Screen(bool history = false) {
    std::string text = Shell(tmux_ + " capture-pane -p -t t" + (history ? " -S -" : ""));
    std::vector<std::string> rows;
    std::size_t start = 0;
    while (start < text.size()) {
      auto end = text.find('\n', start);
      if (end == std::string::npos) end = text.size();
      rows.push_back(text.substr(start, end - start));
      start = end + 1;
    }
    if (!history) rows.resize(static_cast<std::size_t>(rows_));
    return rows;
  }
  // Waits for `question`, then types `answer` and Enter.
  ::testing::AssertionResult Answer(const std::string& question, const std::string& answer) {
    if (!WaitFor(question)) return ::testing::AssertionFailure() << "not asked: " << question;
    Keys(answer);
    Keys("Enter", false);
    return ::testing::AssertionSuccess();
  }
  // Waits until some row holds `text`.
  bool WaitFor(const std::string& text, int seconds = 10) {
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < until) {
      for (const auto& row : Screen()) {
        if (row.find(text) != std::string::npos) return true;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
  }

 private:
  TempDir socket_dir_;
  std::string tmux_;
  int rows_;
};

// The questions of the dialogue, as the screen shows them.
const std::string kWwivDir = "What is the full path of your WWIV directory?";
const std::string kNetwork = "Are you in WWIVnet [N] or WWIVlink [L]?";
const std::string kPassword = "What is your WWIV system password?";

// The program with the board's drives mapped, then `extra`.
std::string Pelorin(const Board& board, const std::string& extra) {
  return std::string(PELORIN_BINARY) + " --drive C:=" + Quote(board.c_root()) +
         " --drive D:=" + Quote(board.d_root()) + " " + extra;
}

std::string Row(const std::vector<std::string>& rows, int row) {
  return rows.at(row - 1);
}

TEST(RealTerminal, DialogueProgressRowsAndEditingKeys) {
  PELORIN_NEED_TOOL("tmux");
  Board board;
  WwivBoard wwiv;
  wwiv.config.system_password = "HARBOUR";
  WriteBoard(board, wwiv);
  WwivUser user;
  user.name = "GRACE HOPPER";
  WriteFile(board.data() / "USER.LST", UserList({user}));
  WwivFileArea area;
  area.directory = {"Utilities", "UTILS", "D:\\WWIV\\UTILS\\"};
  area.files = {{WwivFileName("PKZ204G.EXE"), "PKZIP 2.04g"}};
  area.folder = {{"PKZ204G.EXE", "MZ"}};
  WriteFileAreas(board, {area});
  WwivTextSection section;
  section.section = {"Board history", "HISTORY"};
  section.files = {{"How it began", "BEGIN.TXT"}};
  section.folder = {{"BEGIN.TXT", "Once upon a time\r\n"}};
  WriteTextSections(board, {section});
  TempDir logs;
  std::string command = Pelorin(board, "2>" + Quote((logs.path() / "err").string()));
  Tmux tmux(command, board.vbbs());

  ASSERT_TRUE(tmux.WaitFor(kWwivDir));
  auto rows = tmux.Screen();
  EXPECT_EQ(Row(rows, 1), "Pelorin v5.0");
  EXPECT_EQ(Row(rows, 7).rfind("What is the full path of your WWIV directory?", 0), 0u);

  // Esc wipes a wrong start, Backspace mends a typo.
  tmux.Keys("C:\\NOPE");
  tmux.Keys("Escape", false);
  tmux.Keys("D:\\WWIX");
  tmux.Keys("BSpace", false);
  tmux.Keys("V");
  EXPECT_TRUE(tmux.WaitFor("directory? D:\\WWIV"));
  EXPECT_EQ(Row(tmux.Screen(), 7), "What is the full path of your WWIV directory? D:\\WWIV");
  tmux.Keys("Enter", false);

  ASSERT_TRUE(tmux.WaitFor(kNetwork));
  rows = tmux.Screen();
  EXPECT_EQ(Row(rows, 1), "Pelorin v5.0");
  EXPECT_EQ(Row(rows, 7), "Board Name:  " + wwiv.config.board_name);
  EXPECT_EQ(Row(rows, 8), "Board Phone: " + wwiv.config.board_phone);
  EXPECT_EQ(Row(rows, 9), "Node Number: @1234");
  EXPECT_EQ(Row(rows, 10), "SysOp Name:  " + wwiv.config.sysop_name);
  EXPECT_EQ(Row(rows, 11), "Welcome " + wwiv.config.sysop_name + "!");
  tmux.Keys("n");
  tmux.Keys("Enter", false);

  ASSERT_TRUE(tmux.WaitFor(kPassword));
  tmux.Keys("harbour");
  rows = tmux.Screen();
  EXPECT_EQ(Row(rows, 13), "What is your WWIV system password?");  // nothing shown
  for (const auto& row : rows) EXPECT_EQ(row.find("harbour"), std::string::npos);
  tmux.Keys("Enter", false);

  ASSERT_TRUE(tmux.WaitFor("Now type BBS 1 to start the VBBS software", 30));
  rows = tmux.Screen();
  EXPECT_EQ(Row(rows, 1), "Pelorin v5.0");  // the tree step showed the banner again
  EXPECT_EQ(Row(rows, 7), "Board Name:  " + wwiv.config.board_name);
  EXPECT_EQ(Row(rows, 9), "Node Number: @1234 in WWIVnet");
  EXPECT_EQ(Row(rows, 17), "GRACE HOPPER");
  EXPECT_EQ(Row(rows, 18), "Electronic Mail");  // no letters: no count
  EXPECT_EQ(Row(rows, 19), Spaced("Utilities", 50) + "PKZ204G.EXE");
  EXPECT_EQ(Row(rows, 20), Spaced("Board history", 50) + "BEGIN.TXT");
  EXPECT_EQ(Row(rows, 22), "Now type BBS 1 to start the VBBS software");
  EXPECT_TRUE(tmux.WaitFor("EXIT=0"));
  EXPECT_NE(ReadFile(logs.path() / "err").find("pelorin: converted 1 user"), std::string::npos);
}

// A board of one user and the runs' own command line, for the cases below.
struct Rig {
  explicit Rig(const std::function<void(WwivBoard&)>& change = {}) {
    wwiv.config.system_password = "HARBOUR";
    wwiv.distribution.vbbs_members.emplace_back("VCOM.BAT", "@echo off\r\n");
    if (change) change(wwiv);
    WriteBoard(board, wwiv);
    WwivUser user;
    user.name = "GRACE HOPPER";
    WriteFile(board.data() / "USER.LST", UserList({user}));
  }
  std::string Command(const std::string& extra = "--dos-runner none") const {
    return Pelorin(board, extra);
  }
  std::string Err() const { return ReadFile(logs.path() / "err"); }
  std::string ToErr() const { return " 2>" + Quote((logs.path() / "err").string()); }
  Board board;
  WwivBoard wwiv;
  TempDir logs;
};

bool AnyRow(const std::vector<std::string>& rows, const std::string& text) {
  for (const auto& row : rows) {
    if (row == text) return true;
  }
  return false;
}

// The screen's lines, a line wrapped over full rows joined again.
std::string Joined(const std::vector<std::string>& rows, std::size_t width = 80) {
  std::string text = "\n";
  for (const auto& row : rows) text += row + (row.size() == width ? "" : "\n");
  return text;
}

// Whether the screen shows `line` as a line of its own.
bool ShowsLine(const std::vector<std::string>& rows, const std::string& line) {
  return Joined(rows).find("\n" + line + "\n") != std::string::npos;
}

// Refused directories say why on the last row, and the second area's count, after one of four
// digits, keeps no digit of it.
TEST(RealTerminal, RefusalsOnTheLastRowAndCountsWithoutStaleDigits) {
  PELORIN_NEED_TOOL("tmux");
  Rig rig;
  GenerateMessageBoard(rig.board.data(), rig.board.msgs(), 1, 1234, 3, 20);
  Tmux tmux(rig.Command() + rig.ToErr(), rig.board.vbbs());
  ASSERT_TRUE(tmux.WaitFor(kWwivDir));
  struct Case {
    const char* typed;
    const char* why;
  } cases[] = {
      {"D:\\NOWWIV", "D:\\NOWWIV: no such folder"},
      {"E:\\WWIV", "drive E: is not mapped (add --drive E:=DIR)"},
      {"/srv/dos/d/WWIV", "that is a host path; give the DOS path, such as D:\\WWIV"},
  };
  for (const auto& c : cases) {
    tmux.Keys(c.typed);
    tmux.Keys("Enter", false);
    ASSERT_TRUE(tmux.WaitFor(c.why)) << c.typed;
    EXPECT_EQ(Row(tmux.Screen(), 25), c.why);
  }
  // The questions go on above it, each on its row.
  EXPECT_EQ(Row(tmux.Screen(), 10), "What is the full path of your WWIV directory?");
  tmux.Keys("D:\\WWIV");
  tmux.Keys("Enter", false);
  ASSERT_TRUE(tmux.Answer(kNetwork, "N"));
  ASSERT_TRUE(tmux.Answer(kPassword, "HARBOUR"));
  ASSERT_TRUE(tmux.WaitFor("Now type BBS 1 to start the VBBS software", 60));
  auto rows = tmux.Screen();
  EXPECT_EQ(Row(rows, 18), Spaced("Electronic Mail", 49) + "  3");
  EXPECT_EQ(Row(rows, 25), "");
  EXPECT_TRUE(tmux.WaitFor("EXIT=0"));
}

// A terminal that cannot hold the screen, or cannot move its cursor, gets plain lines.
TEST(RealTerminal, PlainLinesWhenTheTerminalCannotHoldTheScreen) {
  PELORIN_NEED_TOOL("tmux");
  struct Case {
    const char* name;
    const char* env;
    int columns, rows;
    const char* why;  // the line that says why, first of all
  } cases[] = {
      {"TERM=dumb", "TERM=dumb ", 80, 25, nullptr},
      {"60x20", "", 60, 20,
       "pelorin: the terminal is 60x20, smaller than 80x25: plain lines follow"},
      {"80x24", "", 80, 24,
       "pelorin: the terminal is 80x24, smaller than 80x25: plain lines follow"},
  };
  for (const auto& c : cases) {
    Rig rig;
    Tmux tmux(c.env + rig.Command() + rig.ToErr(), rig.board.vbbs(), c.columns, c.rows);
    ASSERT_TRUE(tmux.Answer(kWwivDir, "D:\\WWIV")) << c.name;
    ASSERT_TRUE(tmux.Answer(kNetwork, "N")) << c.name;
    ASSERT_TRUE(tmux.Answer(kPassword, "HARBOUR")) << c.name;
    ASSERT_TRUE(tmux.WaitFor("EXIT=0", 30)) << c.name;
    auto rows = tmux.Screen();
    // Lines one after the other: the progress of the users as a line of its own, the closing
    // message right after the last area, never a row placed by the cursor.
    EXPECT_TRUE(AnyRow(rows, "users: 1")) << c.name;
    EXPECT_TRUE(AnyRow(rows, "Electronic Mail: 0 letters")) << c.name;
    EXPECT_TRUE(AnyRow(rows, "Now type BBS 1 to start the VBBS software")) << c.name;
    for (const auto& row : rows) EXPECT_EQ(row.find('\x1b'), std::string::npos) << c.name;
    const std::string all = Joined(tmux.Screen(true), static_cast<std::size_t>(c.columns));
    if (c.why) {
      EXPECT_EQ(all.find(std::string("\n") + c.why + "\n"), 0u) << c.name << all;
    } else {
      EXPECT_EQ(all.find("smaller than 80x25"), std::string::npos) << c.name;
    }
  }
}

// A UTF-8 terminal shows a board's name in the code page's glyphs, on the screen and in plain
// lines; a warning escapes its control bytes. The same name in the C locale is escaped whole.
TEST(RealTerminal, BoardTextInTheCodePagesGlyphs) {
  if (Shell("command -v tmux").empty()) GTEST_SKIP() << "tmux is not installed";
  const Bytes name =
      "Gen\x1b[2J\xb0\xb1\xb2\x07"
      "Disc\x8a"
      "ss";
  auto rig_with_name = [&](WwivBoard& wwiv) { wwiv.config.node_number = 0; };
  struct Case {
    const char* env;
    const char* area_line;  // as the terminal shows it
    const char* warned;     // a piece of the warning
  } cases[] = {
      {"TERM=dumb LANG=C.UTF-8 ",
       "sub-board Gen\u2190[2J\u2591\u2592\u2593\u2022Disc\u00E8ss: 0 messages",
       "\"Gen\\x1B[2J\u2591\u2592\u2593\\x07Disc\u00E8ss\""},
      {"TERM=dumb LANG=C LC_ALL=C ",
       "sub-board Gen\\x1B[2J\\xB0\\xB1\\xB2\\x07Disc\\x8Ass: 0 messages",
       "\"Gen\\x1B[2J\\xB0\\xB1\\xB2\\x07Disc\\x8Ass\""},
  };
  for (const auto& c : cases) {
    Rig rig(rig_with_name);
    WriteSubsDat(rig.board.data(), {SubBoard{name, "GENERAL"}, SubBoard{name, "A*B"}});
    WriteSubIndex(rig.board.data(), "GENERAL", {});
    Tmux tmux(c.env + rig.Command(), rig.board.vbbs());
    ASSERT_TRUE(tmux.Answer(kWwivDir, "D:\\WWIV")) << c.env;
    ASSERT_TRUE(tmux.Answer(kPassword, "HARBOUR")) << c.env;
    ASSERT_TRUE(tmux.WaitFor("EXIT=0", 30)) << c.env;
    std::string all;
    for (const auto& row : tmux.Screen(true)) all += row;
    EXPECT_NE(all.find(c.area_line), std::string::npos) << c.env << all;
    EXPECT_NE(all.find(c.warned), std::string::npos) << c.env << all;
    EXPECT_EQ(all.find('\x1b'), std::string::npos) << c.env;
  }
}

// Refused again and again, the questions scroll above the reason, which stays on the last row
// alone: no earlier reason stays among the rows, and none at all once an answer is taken.
TEST(RealTerminal, RefusalsThatScrollLeaveNoStaleText) {
  if (Shell("command -v tmux").empty()) GTEST_SKIP() << "tmux is not installed";
  Rig rig;
  Tmux tmux(rig.Command() + rig.ToErr(), rig.board.vbbs());
  ASSERT_TRUE(tmux.WaitFor(kWwivDir));
  for (int n = 1; n <= 20; ++n) {
    tmux.Keys("D:\\NOWWIV" + std::to_string(n));
    tmux.Keys("Enter", false);
  }
  // The reason for the last answer, whatever its words, stands on the last row alone.
  ASSERT_TRUE(tmux.WaitFor("D:\\NOWWIV20:"));
  auto rows = tmux.Screen();
  EXPECT_EQ(Row(rows, 25).rfind("D:\\NOWWIV20:", 0), 0u) << Row(rows, 25);
  EXPECT_EQ(Row(rows, 23), kWwivDir + " D:\\NOWWIV20");
  EXPECT_EQ(Row(rows, 24), kWwivDir);
  // Every other row that names a refused answer is a question's.
  auto only_questions = [](const std::vector<std::string>& shown, int last_row) {
    for (int row = 1; row <= last_row; ++row) {
      const std::string& text = Row(shown, row);
      if (text.find("NOWWIV") != std::string::npos && text.rfind(kWwivDir, 0) != 0) {
        return ::testing::AssertionFailure() << row << ": " << text;
      }
    }
    return ::testing::AssertionSuccess();
  };
  EXPECT_TRUE(only_questions(rows, 24));
  tmux.Keys("D:\\WWIV");
  tmux.Keys("Enter", false);
  ASSERT_TRUE(tmux.WaitFor(kNetwork));
  EXPECT_TRUE(only_questions(tmux.Screen(), 25));
}

// Starts the conversion from an interactive shell (with `env` before it), types part of the
// WWIV directory, stops it with Ctrl-Z and brings it back with fg; `rows` gets the pane after.
void StopAndContinueAtTheFirstQuestion(Tmux& tmux, const Rig& rig, const std::string& env,
                                       std::vector<std::string>& rows) {
  tmux.Keys("PS1='$ '; " + env + rig.Command() + rig.ToErr());
  tmux.Keys("Enter", false);
  ASSERT_TRUE(tmux.WaitFor(kWwivDir));
  tmux.Keys("D:\\WW");
  tmux.Keys("C-z", false);
  ASSERT_TRUE(tmux.WaitFor("Stopped"));
  tmux.Keys("fg");
  tmux.Keys("Enter", false);
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  rows = tmux.Screen();
}

// Ctrl-Z and fg at a question: the screen as it was, the question and what was typed, drawn
// again over what the shell wrote meanwhile.
TEST(RealTerminal, StoppedAndContinuedTheQuestionIsDrawnAgain) {
  if (Shell("command -v tmux").empty()) GTEST_SKIP() << "tmux is not installed";
  Rig rig;
  Tmux tmux("exec bash --norc --noprofile -i", rig.board.vbbs());
  std::vector<std::string> rows;
  ASSERT_NO_FATAL_FAILURE(StopAndContinueAtTheFirstQuestion(tmux, rig, "", rows));
  EXPECT_EQ(Row(rows, 1), "Pelorin v5.0");
  EXPECT_EQ(Row(rows, 7), kWwivDir + " D:\\WW");
  for (const auto& row : rows) {
    EXPECT_EQ(row.find("Stopped"), std::string::npos) << row;
    EXPECT_EQ(row.find("$ "), std::string::npos) << row;
  }
  tmux.Keys("IV");
  tmux.Keys("Enter", false);
  ASSERT_TRUE(tmux.Answer(kNetwork, "N"));
  ASSERT_TRUE(tmux.Answer(kPassword, "HARBOUR"));
  ASSERT_TRUE(tmux.WaitFor("Now type BBS 1 to start the VBBS software", 30));
}

// In plain lines on a terminal the question and what was typed are written again on a line of
// their own, below what the shell wrote.
TEST(RealTerminal, StoppedAndContinuedThePlainQuestionIsAskedAgain) {
  if (Shell("command -v tmux").empty()) GTEST_SKIP() << "tmux is not installed";
  Rig rig;
  Tmux tmux("exec bash --norc --noprofile -i", rig.board.vbbs());
  std::vector<std::string> rows;
  ASSERT_NO_FATAL_FAILURE(StopAndContinueAtTheFirstQuestion(tmux, rig, "TERM=dumb ", rows));
  while (!rows.empty() && rows.back().empty()) rows.pop_back();
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(rows.back(), kWwivDir + " D:\\WW");
  tmux.Keys("IV");
  tmux.Keys("Enter", false);
  ASSERT_TRUE(tmux.Answer(kNetwork, "N"));
  ASSERT_TRUE(tmux.Answer(kPassword, "HARBOUR"));
  ASSERT_TRUE(tmux.WaitFor("Now type BBS 1 to start the VBBS software", 30));
}

// A window made smaller than 80x25 while the run waits for an answer: one line says so, and
// the run goes on in plain lines; made larger again, the screen is drawn again.
TEST(RealTerminal, AResizeRedrawsOrGivesWayToPlainLines) {
  if (Shell("command -v tmux").empty()) GTEST_SKIP() << "tmux is not installed";
  {
    Rig rig;
    Tmux tmux(rig.Command() + rig.ToErr(), rig.board.vbbs(), 100, 30);
    ASSERT_TRUE(tmux.Answer(kWwivDir, "D:\\WWIV"));
    ASSERT_TRUE(tmux.WaitFor(kNetwork));
    tmux.Command("resize-window -x 90 -y 28");
    auto rows = tmux.Screen();
    EXPECT_EQ(Row(rows, 1), "Pelorin v5.0");
    EXPECT_EQ(Row(rows, 12), kNetwork);
    ASSERT_TRUE(tmux.Answer(kNetwork, "N"));
    ASSERT_TRUE(tmux.Answer(kPassword, "HARBOUR"));
    ASSERT_TRUE(tmux.WaitFor("Now type BBS 1 to start the VBBS software", 30));
    EXPECT_EQ(Row(tmux.Screen(), 17), "GRACE HOPPER");
  }
  Rig rig;
  Tmux tmux(rig.Command() + rig.ToErr(), rig.board.vbbs());
  ASSERT_TRUE(tmux.Answer(kWwivDir, "D:\\WWIV"));
  ASSERT_TRUE(tmux.Answer(kNetwork, "N"));
  ASSERT_TRUE(tmux.WaitFor(kPassword));
  tmux.Command("resize-window -x 60 -y 20");
  ASSERT_TRUE(tmux.WaitFor("smaller than 80x25"));
  EXPECT_NE(Joined(tmux.Screen(), 60)
                .find("\npelorin: the terminal is 60x20, smaller than 80x25: plain lines follow\n"),
            std::string::npos);
  tmux.Keys("HARBOUR");
  tmux.Keys("Enter", false);
  ASSERT_TRUE(tmux.WaitFor("EXIT=0", 30));
  auto rows = tmux.Screen();
  EXPECT_TRUE(AnyRow(rows, "users: 1"));
  EXPECT_TRUE(AnyRow(rows, "Now type BBS 1 to start the VBBS software"));
  for (const auto& row : rows) EXPECT_EQ(row.find("HARBOUR"), std::string::npos);
}

// Made smaller while the conversion runs (the DOS program takes its time): the rest of the run
// comes in plain lines after the line that says why.
TEST(RealTerminal, AResizeWhileConvertingGoesOnInPlainLines) {
  if (Shell("command -v tmux").empty()) GTEST_SKIP() << "tmux is not installed";
  Rig rig;
  const fs::path slow = rig.logs.path() / "slow-runner";
  WriteFile(slow, "#!/bin/sh\nsleep 2\n");
  fs::permissions(slow, fs::perms::owner_all);
  Tmux tmux(rig.Command("--dos-runner " + Quote(slow.string())) + rig.ToErr(), rig.board.vbbs());
  ASSERT_TRUE(tmux.Answer(kWwivDir, "D:\\WWIV"));
  ASSERT_TRUE(tmux.Answer(kNetwork, "N"));
  ASSERT_TRUE(tmux.Answer(kPassword, "HARBOUR"));
  ASSERT_TRUE(tmux.WaitFor("Setting up directory and file structures"));
  tmux.Command("resize-window -x 60 -y 20");
  ASSERT_TRUE(tmux.WaitFor("EXIT=0", 30));
  const std::string all = Joined(tmux.Screen(true), 60);
  const std::size_t note =
      all.find("\npelorin: the terminal is 60x20, smaller than 80x25: plain lines follow\n");
  ASSERT_NE(note, std::string::npos) << all;
  EXPECT_NE(all.find("\nusers: 1\n", note), std::string::npos) << all;
  EXPECT_NE(all.find("\nNow type BBS 1 to start the VBBS software\n", note), std::string::npos)
      << all;
  EXPECT_EQ(all.find('\x1b'), std::string::npos);
}

// stdout into a file from a terminal: the questions and the typed answers are on the terminal
// (the password unseen), the file gets the plain lines.
TEST(RealTerminal, OutputRedirectedTheQuestionsStayOnTheTerminal) {
  PELORIN_NEED_TOOL("tmux");
  Rig rig;
  fs::path log = rig.logs.path() / "log";
  Tmux tmux(rig.Command() + " >" + Quote(log.string()) + rig.ToErr(), rig.board.vbbs());
  ASSERT_TRUE(tmux.Answer(kWwivDir, "D:\\NOWWIV"));
  // The refusal on the terminal too, not in the log nor on stderr.
  ASSERT_TRUE(tmux.WaitFor("pelorin: D:\\NOWWIV: no such folder"));
  tmux.Keys("D:\\WWIX");
  tmux.Keys("BSpace", false);
  tmux.Keys("V");
  ASSERT_TRUE(tmux.WaitFor("What is the full path of your WWIV directory? D:\\WWIV"));
  tmux.Keys("Enter", false);
  ASSERT_TRUE(tmux.Answer(kNetwork, "n"));
  ASSERT_TRUE(tmux.WaitFor(kPassword));
  tmux.Keys("harbour");
  for (const auto& row : tmux.Screen()) EXPECT_EQ(row.find("harbour"), std::string::npos);
  tmux.Keys("Enter", false);
  ASSERT_TRUE(tmux.WaitFor("EXIT=0", 30));
  auto rows = tmux.Screen();
  EXPECT_EQ(Row(rows, 1), "What is the full path of your WWIV directory? D:\\NOWWIV");
  EXPECT_EQ(Row(rows, 2), "pelorin: D:\\NOWWIV: no such folder");
  EXPECT_EQ(Row(rows, 3), "What is the full path of your WWIV directory? D:\\WWIV");
  EXPECT_EQ(Row(rows, 4), "Are you in WWIVnet [N] or WWIVlink [L]? n");
  EXPECT_EQ(Row(rows, 5), "What is your WWIV system password?");
  // The log: one line per answer (never the password), no question, no refusal.
  std::string text = ReadFile(log);
  for (const char* line : {"\nWWIV directory: D:\\NOWWIV\nWWIV directory: D:\\WWIV\n",
                           "\nnetwork: n\nWWIV system password: (not shown)\n"}) {
    EXPECT_NE(text.find(line), std::string::npos) << text;
  }
  EXPECT_EQ(text.find("What is"), std::string::npos) << text;
  EXPECT_EQ(text.find("no such folder"), std::string::npos) << text;
  EXPECT_EQ(rig.Err().find("no such folder"), std::string::npos) << rig.Err();
  EXPECT_NE(text.find("\nusers: 1\n"), std::string::npos) << text;
  EXPECT_EQ(text.find("harbour"), std::string::npos);
  EXPECT_EQ(text.find('\x1b'), std::string::npos);
}

// Everything into one pipe (2>&1 | tee): each question shows once, the log beside it gets the
// answer lines.
TEST(RealTerminal, TeeShowsEachQuestionOnce) {
  PELORIN_NEED_TOOL("tmux");
  Rig rig;
  fs::path log = rig.logs.path() / "log";
  Tmux tmux(rig.Command() + " 2>&1 | tee " + Quote(log.string()), rig.board.vbbs());
  ASSERT_TRUE(tmux.Answer(kWwivDir, "D:\\WWIV"));
  ASSERT_TRUE(tmux.Answer(kNetwork, "N"));
  ASSERT_TRUE(tmux.Answer(kPassword, "HARBOUR"));
  ASSERT_TRUE(tmux.WaitFor("EXIT=0", 30));
  for (const std::string& question : {kWwivDir, kNetwork, kPassword}) {
    int shown = 0;
    for (const auto& row : tmux.Screen(true)) shown += row.find(question) != std::string::npos;
    EXPECT_EQ(shown, 1) << question;
  }
  const std::string text = ReadFile(log);
  EXPECT_NE(text.find("\nWWIV directory: D:\\WWIV\n"), std::string::npos) << text;
  EXPECT_EQ(text.find("HARBOUR"), std::string::npos) << text;
}

// Ctrl-C at a question or in the middle of the run: the terminal as it was, the warnings held for
// the end, a line saying what is incomplete, exit 130.
TEST(RealTerminal, InterruptedRunsRestoreTheTerminalAndSayWhatIsLeft) {
  PELORIN_NEED_TOOL("tmux");
  struct Case {
    const char* name;
    bool mid_run;
    const char* says;
  } cases[] = {
      {"at the password", false, "pelorin: stopped by SIGINT before anything was written"},
      {"mid-run", true,
       "pelorin: the VBBS installation in C:\\VBBS is incomplete; run pelorin again to redo it"},
  };
  for (const auto& c : cases) {
    Rig rig([](WwivBoard& w) { w.config.com_port = 7; });  // a warning before the DOS program
    // A DOS program that takes its time, to be in the middle of the run.
    fs::path slow = rig.logs.path() / "slow";
    const fs::path pid_file = rig.logs.path() / "pid";
    WriteFile(slow, "#!/bin/sh\necho $$ >" + Quote(pid_file.string()) + "\nsleep 30\n");
    fs::permissions(slow, fs::perms::owner_all);
    Tmux tmux(rig.Command("--dos-runner " + Quote(slow.string())), rig.board.vbbs(), 80, 25, true);
    ASSERT_TRUE(tmux.Answer(kWwivDir, "D:\\WWIV")) << c.name;
    ASSERT_TRUE(tmux.Answer(kNetwork, "N")) << c.name;
    if (c.mid_run) {
      ASSERT_TRUE(tmux.Answer(kPassword, "HARBOUR")) << c.name;
      ASSERT_TRUE(tmux.WaitFor("Setting up directory and file structures")) << c.name;
    } else {
      ASSERT_TRUE(tmux.WaitFor(kPassword)) << c.name;
      tmux.Keys("HARB");
    }
    tmux.Keys("C-c", false);
    ASSERT_TRUE(tmux.WaitFor("EXIT=130")) << c.name;
    auto rows = tmux.Screen();
    EXPECT_TRUE(ShowsLine(rows, c.says)) << c.name;
    // The warning held for the end of the run comes out all the same.
    EXPECT_EQ(Joined(rows).find("\npelorin: warning: ") != std::string::npos &&
                  Joined(rows).find("communication port 7") != std::string::npos,
              c.mid_run)
        << c.name;
    EXPECT_TRUE(tmux.WaitFor("icanon echo")) << c.name;
    if (c.mid_run) {
      // The DOS program the run started did not outlive it.
      const pid_t child = std::atoi(ReadFile(pid_file).c_str());
      ASSERT_GT(child, 0);
      auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
      while (::kill(child, 0) == 0 && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
      }
      EXPECT_NE(::kill(child, 0), 0) << "the DOS program still runs";
    }
  }
}

// An earlier installation: asked first, on the terminal; n leaves it as it was, y converts.
TEST(RealTerminal, TheOverwriteQuestionAnsweredNoThenYes) {
  PELORIN_NEED_TOOL("tmux");
  Rig rig;
  ASSERT_EQ(rig.board.RunProgram({"D:\\WWIV", "N", "HARBOUR"}, {"--dos-runner", "none"}).exit_code,
            0);
  const auto converted = Snapshot(rig.board.c_root());
  {
    Tmux tmux(rig.Command() + rig.ToErr(), rig.board.vbbs());
    ASSERT_TRUE(tmux.WaitFor("write over it? [y/N]"));
    std::string shown;
    for (const auto& row : tmux.Screen()) shown += row;
    EXPECT_NE(shown.find("C:\\VBBS holds a VBBS installation (converted "), std::string::npos)
        << shown;
    tmux.Keys("n");
    tmux.Keys("Enter", false);
    ASSERT_TRUE(tmux.WaitFor("EXIT=3"));
    EXPECT_EQ(rig.Err(), "pelorin: nothing was written; C:\\VBBS stays as it was\n");
    EXPECT_EQ(Snapshot(rig.board.c_root()), converted);
  }
  Tmux tmux(rig.Command() + rig.ToErr(), rig.board.vbbs());
  ASSERT_TRUE(tmux.Answer("write over it? [y/N]", "y"));
  ASSERT_TRUE(tmux.Answer(kWwivDir, "D:\\WWIV"));
  ASSERT_TRUE(tmux.Answer(kNetwork, "N"));
  ASSERT_TRUE(tmux.Answer(kPassword, "HARBOUR"));
  ASSERT_TRUE(tmux.WaitFor("EXIT=0", 30)) << rig.Err();
}

// Ctrl-Z and fg at the password question: the rest of the password is still not shown.
TEST(RealTerminal, StoppedAndContinuedThePasswordStaysUnseen) {
  PELORIN_NEED_TOOL("tmux");
  Rig rig;
  Tmux tmux("exec bash --norc --noprofile -i", rig.board.vbbs());
  tmux.Keys("PS1='$ '; " + rig.Command() + rig.ToErr());
  tmux.Keys("Enter", false);
  ASSERT_TRUE(tmux.Answer(kWwivDir, "D:\\WWIV"));
  ASSERT_TRUE(tmux.Answer(kNetwork, "N"));
  ASSERT_TRUE(tmux.WaitFor(kPassword));
  tmux.Keys("HAR");
  tmux.Keys("C-z", false);
  ASSERT_TRUE(tmux.WaitFor("Stopped"));
  tmux.Keys("fg");
  tmux.Keys("Enter", false);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  tmux.Keys("BOUR");
  for (const auto& row : tmux.Screen()) EXPECT_EQ(row.find("BOUR"), std::string::npos);
  tmux.Keys("Enter", false);
  // The whole password was taken.
  ASSERT_TRUE(tmux.WaitFor("Now type BBS 1 to start the VBBS software", 30));
}

// With stderr on the terminal too, warnings wait for the end, so that they do not tear through
// the progress rows; those of the first screen, cleared with it, come back in the closing report.
TEST(RealTerminal, WarningsHeldForTheEndComeInTheClosingReport) {
  PELORIN_NEED_TOOL("tmux");
  Board board;
  WwivBoard wwiv;
  wwiv.config.system_password = "";
  WriteBoard(board, wwiv);
  WriteFile(board.data() / "USER.LST", UserList({WwivUser{}}));
  fs::remove(board.vbbs() / "DSZ.COM");
  std::string command = Pelorin(board, "--dos-runner none");
  Tmux tmux(command, board.vbbs());

  ASSERT_TRUE(tmux.WaitFor(kWwivDir));
  EXPECT_EQ(Row(tmux.Screen(), 7),
            "*** Can't find DSZ - You will be unable to send or receive files ***");
  for (const auto& row : tmux.Screen()) EXPECT_EQ(row.find("pelorin: warning"), std::string::npos);
  tmux.Keys("D:\\WWIV");
  tmux.Keys("Enter", false);
  ASSERT_TRUE(tmux.Answer(kNetwork, "N"));

  ASSERT_TRUE(tmux.WaitFor("EXIT=0", 30));
  std::string screen;
  for (const auto& row : tmux.Screen()) screen += row + "\n";
  EXPECT_EQ(screen.find("pelorin: warning"), std::string::npos) << screen;
  EXPECT_NE(screen.find("in all, by file:\n  C:\\VBBS\\DSZ.COM: is not there"), std::string::npos)
      << screen;
}

}  // namespace
}  // namespace pelorin::test
