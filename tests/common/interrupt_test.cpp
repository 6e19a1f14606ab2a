#include "common/interrupt.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

namespace pelorin::test {
namespace {

struct Ended {
  int signal = 0;
  std::string err;
};

// A child that holds `lines` warnings of 1 KiB (the handler keeps 1 MiB), is told where the
// dropped ones are (unless `where` is empty), then ends by SIGTERM: what its handler wrote.
Ended HoldThenTerminate(int lines, const std::string& where) {
  int pipe_fds[2];
  if (::pipe(pipe_fds) != 0) return {};
  const pid_t child = ::fork();
  if (child == 0) {
    ::dup2(pipe_fds[1], STDERR_FILENO);
    ::close(pipe_fds[0]);
    interrupt::Install();
    if (!where.empty()) interrupt::SetDroppedWhere(where);
    const std::string line(1023, 'w');
    for (int i = 0; i < lines; ++i) interrupt::Hold(line + "\n");
    ::raise(SIGTERM);
    ::_exit(0);
  }
  ::close(pipe_fds[1]);
  Ended ended;
  char buffer[65536];
  for (ssize_t n; (n = ::read(pipe_fds[0], buffer, sizeof buffer)) > 0;) {
    ended.err.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(pipe_fds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  ended.signal = WIFEXITED(status) ? WEXITSTATUS(status) - 128 : -1;
  return ended;
}

// The warnings a signal's ending had no room for are counted, and said where they are: in the
// report when there is one, as the closing report says it.
TEST(Interrupt, WarningsBeyondTheHeldOnesAreCountedWithWhereTheyAre) {
  struct Case {
    const char* what;
    int lines;
    std::string where;
    const char* count_line;  // "" for none
  } cases[] = {
      {"all held", 10, "", ""},
      {"three dropped, no report", 1024 + 3, "",
       "pelorin: 3 more warnings not shown (--report FILE keeps them all)\n"},
      {"one dropped, a report", 1024 + 1, "in the report (problems.tsv)",
       "pelorin: 1 more warning in the report (problems.tsv)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Ended ended = HoldThenTerminate(c.lines, c.where);
    EXPECT_EQ(ended.signal, SIGTERM);
    const std::size_t held = std::string(ended.err).rfind(std::string(1023, 'w') + "\n");
    ASSERT_NE(held, std::string::npos);
    const std::string after = ended.err.substr(held + 1024);
    EXPECT_EQ(after, std::string(c.count_line) +
                         "pelorin: stopped by SIGTERM before anything was written\n");
  }
}

}  // namespace
}  // namespace pelorin::test
