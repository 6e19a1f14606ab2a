// The problems of a run: grouped by the file each was raised about, all counted, the first ones
// kept.
#include "common/problems.h"

#include <gtest/gtest.h>

namespace pelorin {
namespace {

TEST(ProblemLog, GroupsByTheFileGivenWhateverTheTextNames) {
  ProblemLog log;
  // Texts that name other files, quoted names and paths: only the file given counts.
  log.Add(
      {"D:\\WWIV\\DATA\\GEN1.SUB", 3, "block 9 lies beyond the end of D:\\WWIV\\MSGS\\GEN1.DAT"});
  log.Add({"D:\\WWIV\\DATA\\SUBS.DAT", 0, "\"USER.LST\" in C:\\VBBS\\DATA: anything at all"});
  log.Add({"D:\\WWIV\\DATA\\GEN1.SUB", 7, "SUBS.DAT: record 2: a text that looks like a line"});
  log.Add({"C:\\VBBS\\DSZ.COM", 0, "is not there"});
  EXPECT_EQ(log.GroupedLines(),
            (std::vector<std::string>{
                "D:\\WWIV\\DATA\\GEN1.SUB: record 3: block 9 lies beyond the end of "
                "D:\\WWIV\\MSGS\\GEN1.DAT",
                "D:\\WWIV\\DATA\\GEN1.SUB: record 7: SUBS.DAT: record 2: a text that looks like a "
                "line",
                "D:\\WWIV\\DATA\\SUBS.DAT: \"USER.LST\" in C:\\VBBS\\DATA: anything at all",
                "C:\\VBBS\\DSZ.COM: is not there",
            }));
  EXPECT_EQ(log.total(), 4);
}

TEST(ProblemLog, CountsEveryProblemAndKeepsTheFirstOnes) {
  ProblemLog log;
  log.Add({"A.SUB", 1, "first"});
  log.AddUnkept("A.SUB");  // one of a flood in a file already shown
  log.AddUnkept("A.SUB");
  for (std::size_t i = 1; i < ProblemLog::kKept; ++i) log.Add({"B.DIR", 0, "filler"});
  EXPECT_EQ(log.kept().size(), ProblemLog::kKept);
  EXPECT_FALSE(log.Add({"B.DIR", 0, "no room"}));
  EXPECT_FALSE(log.Add({"C.GFL", 0, "no room, a file not shown"}));
  log.AddUnkept("D.DAT");

  EXPECT_EQ(log.total(), static_cast<std::int64_t>(ProblemLog::kKept) + 5);
  const std::vector<std::string> lines = log.GroupedLines();
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(lines[0], "A.SUB: record 1: first");
  EXPECT_EQ(lines[1], "A.SUB: 2 more warnings not shown");
  EXPECT_EQ(lines[lines.size() - 2], "B.DIR: 1 more warning not shown");
  EXPECT_EQ(lines.back(), "2 more warnings about other files not shown");
}

}  // namespace
}  // namespace pelorin
