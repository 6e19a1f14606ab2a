#include "common/console.h"

#include <gtest/gtest.h>

#include "common/error.h"
#include "common/paths.h"
#include "driver/driver.h"
#include "support/fixture.h"

namespace pelorin {
namespace {

TEST(AnswerLine, KeysFollowTheEditingRules) {
  struct Case {
    const char* name;
    std::string keys;
    std::string line;
    std::string shown;  // row 1 of the screen after the question "Q"
  } cases[] = {
      {"plain", "abc\r", "abc", "Q? abc"},
      {"backspace", "abx\bc\r", "abc", "Q? abc"},
      {"delete key", "abx\x7f" "c\r", "abc", "Q? abc"},
      {"left arrow", "abx\x1b[Dc\r", "abc", "Q? abc"},
      {"escape clears", "wrong\x1bright\r", "right", "Q? right"},
      {"control keys ignored", "a\tb\x01\r", "ab", "Q? ab"},
      {"backspace on empty", "\b\ba\r", "a", "Q? a"},
      {"double quote", "\"D:\\WWIV\"\r", "\"D:\\WWIV\"", "Q? \"D:\\WWIV\""},
  };
  for (const auto& c : cases) {
    MemoryScreen screen;
    ScriptedKeys keys(c.keys);
    Console console(screen, keys);
    EXPECT_EQ(console.AskLine("Q"), c.line) << c.name;
    EXPECT_EQ(screen.Row(1).substr(0, c.shown.size() + 1), c.shown + " ") << c.name;
    EXPECT_EQ(screen.row(), 2) << c.name;  // Enter moves to the next line
  }
}

TEST(AnswerLine, StopsAt255AndHidesThePassword) {
  MemoryScreen screen;
  ScriptedKeys keys(std::string(300, 'x') + "\r" + "secret\r");
  Console console(screen, keys);
  EXPECT_EQ(console.AskLine("Q").size(), 255u);
  std::string password = console.AskLine("What is your WWIV system password", true);
  EXPECT_EQ(password, "secret");
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(screen.Row(row).find("secret"), std::string::npos);
  ScriptedKeys none("");
  Console empty(screen, none);
  EXPECT_THROW(empty.AskLine("Q"), InputEnded);
}

TEST(AnswerLine, ValueIsTextBetweenLeadingBlanksAndFirstComma) {
  EXPECT_EQ(AnswerValue("   D:\\WWIV, junk"), "D:\\WWIV");
  EXPECT_EQ(AnswerValue("n  "), "n  ");
  EXPECT_EQ(AnswerValue("   "), "");
  EXPECT_EQ(AnswerValue(",x"), "");
}

TEST(Masks, TextAndNumberFields) {
  EXPECT_EQ(TextMask("General", 12), "General     ");
  EXPECT_EQ(TextMask("A very long sub-board name", 12), "A very long ");
  EXPECT_EQ(NumberMask(7), "  7");
  EXPECT_EQ(NumberMask(999), "999");
  EXPECT_EQ(NumberMask(1000), "%1000");
  MemoryScreen screen;
  ScriptedAnswers none({});
  Console console(screen, none);
  console.TextField(18, 1, 41, "General");
  console.NumberField(18, 50, 42);
  EXPECT_EQ(screen.Text(18, 1, 41), TextMask("General", 41));
  EXPECT_EQ(screen.Text(18, 50, 3), " 42");
}

TEST(Banner, ClearsAndFillsSixRows) {
  MemoryScreen screen;
  ScriptedAnswers none({});
  Console console(screen, none);
  console.PrintLine("left over");
  for (int i = 0; i < 2; ++i) {
    ShowBanner(console);
    EXPECT_EQ(screen.Row(1).substr(0, 13), "Pelorin v5.0 ");
    EXPECT_EQ(screen.Row(2), std::string(80, ' '));
    EXPECT_NE(screen.Row(3), std::string(80, ' '));
    EXPECT_NE(screen.Row(5), std::string(80, ' '));
    EXPECT_EQ(screen.Row(6), std::string(80, ' '));
    EXPECT_EQ(screen.row(), 7);
    EXPECT_EQ(screen.column(), 1);
  }
  EXPECT_EQ(screen.clears(), 2);
}

TEST(ErrorTrap, PrintsTheErrorLineExactly) {
  EXPECT_EQ(ErrorLine(76, 1234), "Error  76  at Address  1234 ");
  EXPECT_EQ(ErrorLine(5, -3), "Error  5  at Address -3 ");
}

TEST(Paths, DriveRootsAndBackslashes) {
  EXPECT_EQ(StripTrailingBackslash(""), "");
  EXPECT_EQ(StripTrailingBackslash("C:\\WWIV\\\\"), "C:\\WWIV\\");
  EXPECT_EQ(StripTrailingBackslash("C:\\"), "C:");
  EXPECT_EQ(DriveRoot("C:"), "C:\\");
  EXPECT_EQ(DriveRoot("C:\\X"), "C:\\X");
  EXPECT_EQ(DriveRoot("AB"), "AB");
}

TEST(Paths, EnterPathSwitchesDrivesAndFileExistsClearsItsContext) {
  test::Board board;
  test::StepRig rig(board);
  Session& s = rig.session;
  EXPECT_EQ(CurrentDirectory(s), "C:\\VBBS");
  EXPECT_EQ(EnterPath(s, "D:\\WWIV"), "D:\\WWIV");
  EXPECT_EQ(CurrentDirectory(s), "D:");
  EXPECT_EQ(EnterPath(s, "C:"), "C:\\");
  EXPECT_EQ(CurrentDirectory(s), "C:\\VBBS");
  EXPECT_EQ(EnterPath(s, "DATA"), "DATA");  // no drive: no switch
  ChangeTo(s, "D:\\WWIV\\DATA");
  EXPECT_EQ(CurrentDirectory(s), "D:\\WWIV\\DATA");
  EXPECT_EQ(FileExists(s, "C:\\VBBS\\pkunzip.exe"), "Y");
  EXPECT_EQ(FileExists(s, "nothing.here"), "N");
  EXPECT_EQ(s.g.ErrorContext, "");
  EXPECT_EQ(s.g.FoundFlag, "N");
}

}  // namespace
}  // namespace pelorin
