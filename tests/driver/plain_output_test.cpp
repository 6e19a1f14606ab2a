// What a run writes as plain lines (standard output not a terminal): the banner once, each
// area's line, and the line about a cut screen only when the screen was cut.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "support/fixture.h"
#include "support/wwiv_config.h"
#include "support/wwiv_whole.h"

namespace pelorin::test {
namespace {

std::size_t Occurrences(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

TEST(PlainOutput, TheBannerOnceAndALineForEachArea) {
  Board board;
  WriteWholeBoard(board);
  RunResult run = board.RunProgram(Answers(WwivBoard{}), {"--dos-runner", "none"});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(Occurrences(run.out, "Pelorin v5.0\n"), 1u) << run.out;
  EXPECT_EQ(Occurrences(run.out, "WWIV to VBBS conversion\n"), 1u) << run.out;
  EXPECT_NE(run.out.find("\nusers: 2\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("\nElectronic Mail: 1 letter\n"), std::string::npos) << run.out;
}

// The program with its standard output a pipe nobody reads; returns stderr and the status.
std::pair<std::string, int> RunIntoAClosedPipe(const Board& board, const std::string& input) {
  TempDir io;
  WriteFile(io.path() / "in", input);
  int screen[2];
  EXPECT_EQ(::pipe(screen), 0);
  ::close(screen[0]);  // every write to the screen fails
  const std::vector<std::string> args{PELORIN_BINARY,
                                      "--drive",
                                      "C:=" + board.c_root().string(),
                                      "--drive",
                                      "D:=" + board.d_root().string(),
                                      "--dos-runner",
                                      "none"};
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int in = ::open((io.path() / "in").c_str(), O_RDONLY);
    const int err = ::open((io.path() / "err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (in < 0 || err < 0 || ::chdir(board.vbbs().c_str()) != 0) ::_exit(127);
    ::dup2(in, 0);
    ::dup2(screen[1], 1);
    ::dup2(err, 2);
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(screen[1]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  return {ReadFile(io.path() / "err"), WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

// A screen cut when the run converted the board says the conversion went on; one cut when the
// run stopped at once (no distribution archive) does not.
TEST(PlainOutput, TheCutScreenIsSaidAsItWas) {
  {
    Board board;
    WriteWholeBoard(board);
    auto [err, status] = RunIntoAClosedPipe(board, "D:\\WWIV\nN\nSYSOP\n");
    EXPECT_EQ(status, 0) << err;
    EXPECT_NE(err.find("pelorin: the screen output was cut: standard output was closed during the "
                       "run; the conversion went on to its end\n"),
              std::string::npos)
        << err;
  }
  Board board;
  WwivBoard wwiv;
  wwiv.distribution.vbbs_zip = false;
  WriteBoard(board, wwiv);
  auto [err, status] = RunIntoAClosedPipe(board, "");
  EXPECT_EQ(status, 3) << err;
  EXPECT_NE(err.find("pelorin: the screen output was cut: standard output was closed during the "
                     "run\n"),
            std::string::npos)
      << err;
  EXPECT_EQ(err.find("went on to its end"), std::string::npos) << err;
}

}  // namespace
}  // namespace pelorin::test
