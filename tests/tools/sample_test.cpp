// The sample tool: where it wrote and how to convert it, and sub-boards a WWIV index can count.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "support/command.h"
#include "support/fixture.h"
#include "support/sample_board.h"
#include "support/wwiv_config.h"

namespace pelorin::test {
namespace {

// Runs the sample tool as a process of its own and checks its exit status, its two output streams
// and a file it must leave; the sub-board plan is tested by a direct call instead. A run passes
// through the shell, which sends both streams to files, and these are read back once the command
// has ended.
struct Output {
  int status = -1;
  std::string out;
  std::string err;
};

Output Sample(const std::vector<std::string>& args) {
  TempDir io;
  std::string command = PELORIN_SAMPLE_BINARY;
  // The single quotes keep an empty argument or one with a blank as one word, so "" and " 2" reach
  // the tool as they are; an argument must hold no single quote itself.
  for (const auto& a : args) command += " '" + a + "'";
  command += " >" + (io.path() / "out").string() + " 2>" + (io.path() / "err").string();
  Output o;
  o.status = RunShell(command).status;
  o.out = ReadFile(io.path() / "out");
  o.err = ReadFile(io.path() / "err");
  return o;
}

TEST(Sample, NoSubBoardHoldsMorePostsThanAnIndexCounts) {
  struct Case {
    int messages;
    int sub_boards;
    int per_sub;
  } cases[] = {
      {60, 6, 10}, {0, 6, 1}, {393210, 6, 65535}, {393211, 7, 56173}, {999999, 16, 62499},
  };
  // Six sub-boards take up to 6 * 65535 = 393210 messages; one more needs a seventh, and 393211 /
  // 7 is 56173. 999999 / 16 is rounded down to 62499.
  for (const auto& c : cases) {
    SubBoardPlan plan = PlanSubBoards(c.messages);
    EXPECT_EQ(plan.sub_boards, c.sub_boards) << c.messages;
    EXPECT_EQ(plan.per_sub, c.per_sub) << c.messages;
    EXPECT_LE(plan.per_sub, 65535) << c.messages;
  }
}

TEST(Sample, SaysWhereItWroteTheDrivesAndThePassword) {
  TempDir dir;
  Output made = Sample({dir.path().string(), "--users", "3", "--messages", "6", "--files", "3"});
  ASSERT_EQ(made.status, 0) << made.err;
  const std::string c = (dir.path() / "c").string(), d = (dir.path() / "d").string();
  EXPECT_NE(made.out.find("the WWIV board is in " + d +
                          "/WWIV (D:\\WWIV), the VBBS starting "
                          "folder " +
                          c + "/VBBS (C:\\VBBS)\n"),
            std::string::npos)
      << made.out;
  EXPECT_NE(made.out.find("map the drives with --drive C:=" + c + " --drive D:=" + d + "\n"),
            std::string::npos)
      << made.out;
  EXPECT_NE(made.out.find("the system password SYSOP\n"), std::string::npos) << made.out;
  EXPECT_TRUE(Exists(dir.path() / "d" / "WWIV" / "CONFIG.DAT"));
}

TEST(Sample, ACountIsANumberFromZeroTo9999999) {
  const struct {
    const char* value;
    int status;
  } cases[] = {
      {"0", 0},  {"-0", 0},  {"+2", 0}, {" 2", 0},       {"-1", 2},
      {"2 ", 2}, {"two", 2}, {"", 2},   {"10000000", 2}, {"99999999999999999999", 2},
  };
  // A sign or a leading blank is accepted, a trailing blank is not; a refused value gives status 2
  // and is quoted as it came.
  for (const auto& c : cases) {
    TempDir dir;
    const Output made = Sample({dir.path().string(), "--users", c.value, "--messages", "0"});
    EXPECT_EQ(made.status, c.status) << '"' << c.value << "\": " << made.err;
    if (c.status == 2) {
      EXPECT_NE(made.err.find("--users wants a number from 0 to 9999999 (got '" +
                              std::string(c.value) + "')"),
                std::string::npos)
          << made.err;
    }
  }
}

}  // namespace
}  // namespace pelorin::test
