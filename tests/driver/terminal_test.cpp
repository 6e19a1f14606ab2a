// The program in a real terminal: tmux runs it at 80x25, send-keys types, capture-pane reads.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <thread>

#include "support/fixture.h"
#include "support/wwiv_config.h"
#include "support/wwiv_files.h"
#include "support/wwiv_users.h"

namespace pelorin::test {
namespace {

std::string Shell(const std::string& command) {
  std::string out;
  std::FILE* p = ::popen(command.c_str(), "r");
  if (!p) return out;
  char buf[4096];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  ::pclose(p);
  return out;
}

std::string Quote(const std::string& s) {
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

class Tmux {
 public:
  Tmux(const std::string& command, const fs::path& cwd)
      : name_("pelorin-test-" + std::to_string(::getpid())) {
    Shell("tmux -L " + name_ + " new-session -d -s t -x 80 -y 25 -c " + Quote(cwd.string()) + " " +
          Quote(command + "; echo EXIT=$?; sleep 30"));
  }
  ~Tmux() { Shell("tmux -L " + name_ + " kill-server 2>/dev/null"); }
  void Keys(const std::string& keys, bool literal = true) {
    Shell("tmux -L " + name_ + " send-keys -t t " + (literal ? "-l " : "") + Quote(keys));
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
  }
  std::vector<std::string> Screen() {
    std::string text = Shell("tmux -L " + name_ + " capture-pane -p -t t");
    std::vector<std::string> rows;
    std::size_t start = 0;
    while (start < text.size()) {
      auto end = text.find('\n', start);
      if (end == std::string::npos) end = text.size();
      rows.push_back(text.substr(start, end - start));
      start = end + 1;
    }
    rows.resize(25);
    return rows;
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
  std::string name_;
};

std::string Row(const std::vector<std::string>& rows, int row) {
  return rows.at(row - 1);
}

TEST(RealTerminal, DialogueProgressRowsAndEditingKeys) {
  if (Shell("command -v tmux").empty()) GTEST_SKIP() << "tmux is not installed";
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
  std::string command = std::string(PELORIN_BINARY) + " --drive C:=" + Quote(board.c_root()) +
                        " --drive D:=" + Quote(board.d_root()) + " 2>" +
                        Quote((logs.path() / "err").string());
  Tmux tmux(command, board.vbbs());

  ASSERT_TRUE(tmux.WaitFor("What is the full path of your WWIV directory?"));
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

  ASSERT_TRUE(tmux.WaitFor("Are you in WWIVnet [N] or WWIVlink [L]?"));
  rows = tmux.Screen();
  EXPECT_EQ(Row(rows, 1), "Pelorin v5.0");
  EXPECT_EQ(Row(rows, 7), "Board Name:  " + wwiv.config.board_name);
  EXPECT_EQ(Row(rows, 8), "Board Phone: " + wwiv.config.board_phone);
  EXPECT_EQ(Row(rows, 9), "Node Number: @1234");
  EXPECT_EQ(Row(rows, 10), "SysOp Name:  " + wwiv.config.sysop_name);
  EXPECT_EQ(Row(rows, 11), "Welcome " + wwiv.config.sysop_name + "!");
  tmux.Keys("n");
  tmux.Keys("Enter", false);

  ASSERT_TRUE(tmux.WaitFor("What is your WWIV system password?"));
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
  EXPECT_EQ(Row(rows, 19), TextMask("Utilities", 50) + "PKZ204G.EXE");
  EXPECT_EQ(Row(rows, 20), TextMask("Board history", 50) + "BEGIN.TXT");
  EXPECT_EQ(Row(rows, 22), "Now type BBS 1 to start the VBBS software");
  EXPECT_TRUE(tmux.WaitFor("EXIT=0"));
  EXPECT_NE(ReadFile(logs.path() / "err").find("pelorin: converted 1 user"), std::string::npos);
}

// With stderr on the terminal too, warnings wait for the end, so that they do not tear through
// the progress rows; those of the first screen, cleared with it, come back in the closing report.
TEST(RealTerminal, WarningsHeldForTheEndComeInTheClosingReport) {
  if (Shell("command -v tmux").empty()) GTEST_SKIP() << "tmux is not installed";
  Board board;
  WwivBoard wwiv;
  wwiv.config.system_password = "";
  WriteBoard(board, wwiv);
  WriteFile(board.data() / "USER.LST", UserList({WwivUser{}}));
  fs::remove(board.vbbs() / "DSZ.COM");
  std::string command = std::string(PELORIN_BINARY) +
                        " --dos-runner none --drive C:=" + Quote(board.c_root()) +
                        " --drive D:=" + Quote(board.d_root());
  Tmux tmux(command, board.vbbs());

  ASSERT_TRUE(tmux.WaitFor("What is the full path of your WWIV directory?"));
  EXPECT_EQ(Row(tmux.Screen(), 7),
            "*** Can't find DSZ - You will be unable to send or receive files ***");
  for (const auto& row : tmux.Screen()) EXPECT_EQ(row.find("pelorin: warning"), std::string::npos);
  tmux.Keys("D:\\WWIV");
  tmux.Keys("Enter", false);
  ASSERT_TRUE(tmux.WaitFor("Are you in WWIVnet [N] or WWIVlink [L]?"));
  tmux.Keys("N");
  tmux.Keys("Enter", false);

  ASSERT_TRUE(tmux.WaitFor("EXIT=0", 30));
  std::string screen;
  for (const auto& row : tmux.Screen()) screen += row + "\n";
  EXPECT_EQ(screen.find("pelorin: warning"), std::string::npos) << screen;
  EXPECT_NE(screen.find("in all, by file:\n  C:\\VBBS\\DSZ.COM: is not there"), std::string::npos)
      << screen;
}

}  // namespace
}  // namespace pelorin::test
