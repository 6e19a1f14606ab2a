#include "common/console.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>

#include "common/cp437.h"
#include "common/error.h"
#include "driver/driver.h"
#include "support/fixture.h"
#include "support/record_bytes.h"

namespace pelorin {
namespace {

// Backspace, delete and the left arrow (ESC [ D) each take back one character, while ESC followed
// by ordinary text clears the line. The delete case is split into two literals because "\x7fc"
// would be read as a single hex escape.
TEST(AnswerLine, KeysFollowTheEditingRules) {
  struct Case {
    const char* name;
    std::string keys;
    std::string line;
    std::string shown;  // row 1 of the screen after the question "Q"
  } cases[] = {
      {"plain", "abc\r", "abc", "Q? abc"},
      {"backspace", "abx\bc\r", "abc", "Q? abc"},
      {"delete key",
       "abx\x7f"
       "c\r",
       "abc", "Q? abc"},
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
    // The extra blank proves that nothing follows the answer on the row, such as a glyph left by
    // an ignored Tab.
    EXPECT_EQ(screen.Row(1).substr(0, c.shown.size() + 1), c.shown + " ") << c.name;
    EXPECT_EQ(screen.row(), 2) << c.name;  // Enter moves to the next line
  }
}

// The 45 characters beyond 255 are dropped but still consumed up to Enter; otherwise they would
// run into the password asked for next. With no keys at all, AskLine throws InputEnded instead of
// returning an empty answer.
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

// Blanks after the text are kept, so "n  " is not equal to "n" for a caller that compares answers.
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
  EXPECT_EQ(screen.Text(18, 1, 41), test::Spaced("General", 41));
  EXPECT_EQ(screen.Text(18, 50, 3), " 42");
}

// A field written at a place blanks the rest of a wider value shown there before, so the running
// count never keeps a digit of the previous area.
TEST(Masks, AFieldBlanksWhatAWiderOneLeft) {
  struct Case {
    const char* name;
    // Written one after another at the same place. 16666 takes six columns as "%16666"; the 1
    // after it fills three and must blank the other three.
    std::vector<std::int64_t> counts;
    std::string shown;  // row 18 from column 50, 8 columns
  } cases[] = {
      {"five digits, then one", {16666, 1}, "  1     "},
      {"then three", {16666, 1, 897}, "897     "},
      {"growing only", {7, 1000, 123456}, "%123456 "},
      {"four digits, then two", {1234, 12}, " 12     "},
  };
  for (const auto& c : cases) {
    MemoryScreen screen;
    ScriptedAnswers none({});
    Console console(screen, none);
    // A guard in the column right after the eight that are compared, to catch blanking that runs
    // too far.
    console.PrintAt(18, 58, "|");
    for (std::int64_t n : c.counts) console.NumberField(18, 50, n);
    EXPECT_EQ(screen.Text(18, 50, 8), c.shown) << c.name;
    EXPECT_EQ(screen.Text(18, 58, 1), "|") << c.name;  // nothing past the widest value
  }
  // A cleared screen has nothing to blank.
  MemoryScreen screen;
  ScriptedAnswers none({});
  Console console(screen, none);
  console.NumberField(18, 50, 12345);
  console.Clear();
  // Column 54 lay inside the "%12345" written before the clear. A console that still remembered
  // that width would blank the x when it writes the 1.
  console.PrintAt(18, 54, "x");
  console.NumberField(18, 50, 1);
  EXPECT_EQ(screen.Text(18, 50, 5), "  1 x");
}

// The full screen needs both flags, a terminal name other than empty or "dumb", and at least 80
// columns by 25 rows. With in set and out not set, the name and size no longer matter, as the two
// last cases show.
TEST(ConsoleChoice, TheScreenOnlyWhenEveryFactAllowsIt) {
  struct Case {
    bool in, out;
    const char* term;
    int columns, rows;
    ConsoleKind kind;
  } cases[] = {
      {true, true, "xterm", 80, 25, ConsoleKind::kScreen},
      {true, true, "screen", 132, 50, ConsoleKind::kScreen},
      {true, true, "dumb", 80, 25, ConsoleKind::kLines},
      {true, true, nullptr, 80, 25, ConsoleKind::kLines},
      {true, true, "", 80, 25, ConsoleKind::kLines},
      {true, true, "xterm", 60, 20, ConsoleKind::kLines},
      {true, true, "xterm", 80, 24, ConsoleKind::kLines},
      {true, true, "xterm", 79, 25, ConsoleKind::kLines},
      {true, true, "xterm", 0, 0, ConsoleKind::kLines},  // size unknown
      {false, true, "xterm", 80, 25, ConsoleKind::kLines},
      {false, false, "xterm", 80, 25, ConsoleKind::kLines},
      {true, false, "xterm", 0, 0, ConsoleKind::kLinesAskingTerminal},
      {true, false, "dumb", 0, 0, ConsoleKind::kLinesAskingTerminal},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ChooseConsole(c.in, c.out, c.term, c.columns, c.rows), c.kind)
        << c.in << c.out << (c.term ? c.term : "(unset)") << " " << c.columns << "x" << c.rows;
  }
}

// Board bytes as a UTF-8 screen shows them, as a warning or the report shows them, and escaped
// for anything else; C1 bytes (0x9B starts a command on 8-bit terminals) are never sent raw.
TEST(ShownText, OneRoutineForEveryPlaceBoardTextGoes) {
  struct Case {
    std::string text;
    std::string glyphs;
    std::string utf8;
    std::string escaped;
  } cases[] = {
      {"Plain BBS", "Plain BBS", "Plain BBS", "Plain BBS"},
      {"\x1b[2JEvil", "\u2190[2JEvil", "\\x1B[2JEvil", "\\x1B[2JEvil"},
      {std::string("a\0b", 3), "a b", "a\\x00b", "a\\x00b"},
      {"\x01\x07\x0d\x0a\x7f", "\u263A\u2022\u266A\u25D9\u2302", "\\x01\\x07\\x0D\\x0A\\x7F",
       "\\x01\\x07\\x0D\\x0A\\x7F"},
      // Gen, a screen clear, shades, Disc\x8Ass: as the board's own screen shows it.
      {"Board\x9b"
       "2J",
       "Board\u00A2"
       "2J",
       "Board\u00A2"
       "2J",
       "Board\\x9B"
       "2J"},
      {"\xb0\xb1\xb2\x07"
       "Disc\x8a"
       "ss",
       "\u2591\u2592\u2593\u2022Disc\u00E8ss", "\u2591\u2592\u2593\\x07Disc\u00E8ss",
       "\\xB0\\xB1\\xB2\\x07Disc\\x8Ass"},
      {"\x80\xe1\xfa\xf9\xff", "\u00C7\u00DF\u00B7\u2219\u00A0", "\u00C7\u00DF\u00B7\u2219\u00A0",
       "\\x80\\xE1\\xFA\\xF9\\xFF"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ShownText(c.text, TextForm::kGlyphs), c.glyphs) << c.escaped;
    EXPECT_EQ(ShownText(c.text, TextForm::kUtf8), c.utf8) << c.escaped;
    EXPECT_EQ(ShownText(c.text, TextForm::kEscaped), c.escaped);
  }
  // As a problem is kept: control bytes escaped, the upper half left for the place it goes.
  EXPECT_EQ(ShownText("\x1b\x9b\xe9", TextForm::kControlsEscaped), "\\x1B\x9b\xe9");
  EXPECT_EQ(ShownLines("a\x1b\nb\x9b\n", TextForm::kEscaped), "a\\x1B\nb\\x9B\n");
}

// The refusal stands on the last row while the question is asked again, goes when an answer is
// taken, and is kept for the end of input; a notice stands there otherwise, through clears.
TEST(Refusals, LastRowOnTheScreenKeptForTheEnd) {
  MemoryScreen screen;
  ScriptedAnswers answers({"D:\\NOWWIV", "D:\\WWIV"});
  Console console(screen, answers);
  console.Notice("C:\\VBBS holds an earlier VBBS installation (MAIN.CFG); this run writes over it");
  EXPECT_EQ(screen.Row(25).substr(0, 9), "C:\\VBBS h");
  ShowBanner(console);
  EXPECT_EQ(screen.Row(25).substr(0, 9), "C:\\VBBS h");
  console.Ask("Where");
  console.Refuse("D:\\NOWWIV holds no CONFIG.DAT");
  EXPECT_EQ(screen.Row(25), test::Spaced("D:\\NOWWIV holds no CONFIG.DAT", 80));
  EXPECT_EQ(screen.row(), 8);  // the cursor stays with the questions
  EXPECT_EQ(console.refusal(), "D:\\NOWWIV holds no CONFIG.DAT");
  console.Ask("Where");
  console.Accepted();
  EXPECT_EQ(console.refusal(), "");
  EXPECT_EQ(screen.Row(25).substr(0, 9), "C:\\VBBS h");
}

TEST(Banner, ClearsAndFillsSixRows) {
  MemoryScreen screen;
  ScriptedAnswers none({});
  Console console(screen, none);
  console.PrintLine("left over");
  // The second round starts from a screen that already holds a banner, so it shows that the result
  // does not depend on what was there before.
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

// What a log holds: each row once in its last state, and a warning written by another writer
// into the same file (2>&1) on a line of its own, never glued to a padded progress row.
TEST(PlainScreen, LogLinesAndWarningsBetweenThem) {
  using Script = std::function<void(Screen&, const std::function<void(const char*)>&)>;
  struct Case {
    const char* name;
    Script script;
    std::string log;
  } cases[] = {
      {"row overwritten, shown once",
       [](Screen& s, auto&) {
         s.MoveTo(17, 1);
         s.Write("ADA LOVELACE    ");
         s.MoveTo(17, 1);
         s.Write("BIT BANDIT      ");
         s.MoveTo(18, 1);
         s.Write("Mail");
         s.MoveTo(18, 10);
         s.Write(" 12");
       },
       "BIT BANDIT\nMail      12\n"},
      {"warning after a padded row",
       [](Screen& s, auto& warn) {
         s.MoveTo(17, 1);
         s.Write("NIGHT OWL       ");
         warn("W");
         s.MoveTo(18, 1);
         s.Write("Mail");
       },
       "NIGHT OWL\nW\nMail\n"},
      {"row changed after the warning: its last state again",
       [](Screen& s, auto& warn) {
         s.MoveTo(18, 1);
         s.Write("Mail");
         s.MoveTo(18, 10);
         s.Write("  5");
         warn("W");
         // Just the number is written again, yet the log repeats "Mail" with it: the screen keeps
         // a row's text after logging it.
         s.MoveTo(18, 10);
         s.Write(" 12");
         s.MoveTo(19, 1);
         s.Write("Files");
       },
       "Mail       5\nW\nMail      12\nFiles\n"},
      {"two warnings, a line end, a blank line",
       [](Screen& s, auto& warn) {
         s.Write("Expanding ZIP files");
         warn("W1");
         warn("W2");
         // The warnings have already closed the row, so this first line end adds nothing and the
         // second one makes the blank line.
         s.LineEnd();
         s.LineEnd();
         s.Write("next");
       },
       "Expanding ZIP files\nW1\nW2\n\nnext\n"},
      {"warning at a line start",
       [](Screen& s, auto& warn) {
         s.Write("a");
         s.LineEnd();
         warn("W");
         s.Write("b");
       },
       "a\nW\nb\n"},
  };
  for (const auto& c : cases) {
    test::TempDir dir;
    std::filesystem::path log = dir.path() / "log";
    // The screen and the warnings write through the same descriptor and so share one file
    // position; their bytes land in the order of the calls.
    int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(fd, 0);
    {
      auto screen = MakePlainScreen(fd);
      auto warn = [&](const char* text) {
        // Must come before the write: it lets the screen put out and end its pending row, or the
        // warning would land ahead of it or on the same line.
        screen->BeforeOtherOutput();
        std::string line = std::string(text) + "\n";
        ASSERT_EQ(::write(fd, line.data(), line.size()), static_cast<ssize_t>(line.size()));
      };
      c.script(*screen, warn);
      // The last row has no line end or warning after it to push it out.
      screen->Flush();
    }
    ::close(fd);
    EXPECT_EQ(test::ReadFile(log), c.log) << c.name;
  }
}

// Numbers follow BASIC's PRINT: a blank or minus sign in front and a blank behind, hence two
// blanks before 76 but one before -3.
TEST(ErrorTrap, PrintsTheErrorLineExactly) {
  EXPECT_EQ(ErrorLine(76, 1234), "Error  76  at Address  1234 ");
  EXPECT_EQ(ErrorLine(5, -3), "Error  5  at Address -3 ");
}

}  // namespace
}  // namespace pelorin
