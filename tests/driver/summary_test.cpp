// The closing lines on stderr: what was converted and what was not, readable on 80 columns.
#include "driver/summary.h"

#include <gtest/gtest.h>

#include <sstream>

#include "common/console.h"
#include "dos/machine.h"
#include "support/fixture.h"

namespace pelorin::test {
namespace {

std::string Summary(const std::map<std::string, std::int64_t>& counts) {
  TempDir dir;
  dos::Machine machine({{'C', dir.path()}}, dir.path());
  MemoryScreen screen;
  ScriptedAnswers answers({});
  Console console(screen, answers);
  Session s(machine, console);
  s.counts = counts;
  return ClosingSummary(s);
}

TEST(ClosingSummary, SaysWhatWasNotCarriedOverAndWhereToLearnMore) {
  struct Case {
    const char* name;
    std::map<std::string, std::int64_t> counts;
    const char* line;  // "" : no such line
  } cases[] = {
      {"nothing skipped", {{"users", 3}}, ""},
      {"one file not found",
       {{"listed files not found", 1}},
       "pelorin: not carried over: 1 listed file not found (pelorin --check names each file)\n"},
      {"skips with warnings",
       {{"skipped sub-boards", 2}, {"skipped messages", 1}},
       "pelorin: not carried over: 1 skipped message, 2 skipped sub-boards (see the warnings)\n"},
      {"both kinds",
       {{"skipped file areas", 1}, {"text files not found", 4}},
       "pelorin: not carried over: 1 skipped file area, 4 text files not found (see the "
       "warnings; pelorin --check names each file)\n"},
  };
  for (const auto& c : cases) {
    std::string out = Summary(c.counts);
    std::size_t at = out.find("pelorin: not carried over");
    if (*c.line == '\0') {
      EXPECT_EQ(at, std::string::npos) << c.name << "\n" << out;
    } else {
      ASSERT_NE(at, std::string::npos) << c.name << "\n" << out;
      EXPECT_EQ(out.substr(at, out.find('\n', at) + 1 - at), c.line) << c.name;
    }
  }
}

TEST(ClosingSummary, DeletedLettersAreCountedApartFromWhatWasLost) {
  std::string out = Summary({{"letters", 4}, {"deleted letters", 2}});
  EXPECT_NE(out.find("pelorin: converted 4 letters of private mail\n"
                     "pelorin: left out 2 letters that WWIV had deleted\n"),
            std::string::npos)
      << out;
  EXPECT_EQ(out.find("not carried over"), std::string::npos) << out;
  EXPECT_EQ(Summary({{"letters", 4}}).find("left out"), std::string::npos);
}

TEST(ClosingSummary, ConvertedLinesFitEightyColumnsWithBigCounts) {
  std::string out = Summary({{"users", 123456},
                             {"voting questions", 20},
                             {"sub-boards", 999},
                             {"messages", 1234567},
                             {"letters", 123456},
                             {"deleted letters", 123456},
                             {"file areas", 999},
                             {"files listed", 1234567},
                             {"files copied", 1234567},
                             {"text sections", 999},
                             {"text files listed", 99999},
                             {"text files copied", 99999}});
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) {
    EXPECT_LE(line.size(), 80u) << line;
  }
  EXPECT_NE(out.find("pelorin: converted 123456 letters of private mail\n"), std::string::npos)
      << out;
}

}  // namespace
}  // namespace pelorin::test
