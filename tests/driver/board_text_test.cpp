// Board bytes on their way out of the program: the plain lines, warnings and error lines, in a
// log (not a UTF-8 terminal), hold no byte a terminal could take as a command.
#include <gtest/gtest.h>

#include <algorithm>

#include "support/fixture.h"
#include "support/wwiv_config.h"
#include "support/wwiv_messages.h"

namespace pelorin::test {
namespace {

// Whether `text` holds only printable ASCII and line ends.
::testing::AssertionResult OnlyPlainBytes(const std::string& text) {
  auto bad = std::find_if(text.begin(), text.end(), [](char c) {
    auto u = static_cast<unsigned char>(c);
    return c != '\n' && (u < 32 || u >= 127);
  });
  if (bad == text.end()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "byte " << static_cast<int>(static_cast<unsigned char>(*bad)) << " at "
         << (bad - text.begin()) << " in:\n"
         << text;
}

const Bytes kForgedName =
    "Gen\x1b[2J\xb0\xb1\xb2\x07"
    "Disc\x8a"
    "ss\x9b"
    "2J";
const std::string kEscapedName = "Gen\\x1B[2J\\xB0\\xB1\\xB2\\x07Disc\\x8Ass\\x9B2J";

// The area's line and the warning about a second sub-board of that name, escaped alike.
TEST(BoardText, PlainLinesAndWarningsInALogAreEscaped) {
  Board board;
  WwivBoard wwiv;
  WriteBoard(board, wwiv);
  WriteSubsDat(board.data(), {SubBoard{kForgedName, "GENERAL"}, SubBoard{kForgedName, "A*B"}});
  WriteSubIndex(board.data(), "GENERAL", {});
  RunResult run = board.RunProgram(Answers(wwiv), {"--dos-runner", "none"});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_TRUE(OnlyPlainBytes(run.out));
  EXPECT_TRUE(OnlyPlainBytes(run.err));
  EXPECT_NE(run.out.find("\nsub-board " + kEscapedName + ": 0 messages\n"), std::string::npos)
      << run.out;
  EXPECT_NE(run.err.find("sub-board \"" + kEscapedName + "\": its file name"), std::string::npos)
      << run.err;
}

// A messages folder in CONFIG.DAT that forges a line of its own: the error line shows it
// escaped, so no "PELORIN: ALL WENT WELL" line stands on the terminal.
TEST(BoardText, ErrorLinesAreEscaped) {
  Board board;
  WwivBoard wwiv;
  wwiv.config.msgs_dir = "D:\\WWIV\\M\r\nPELORIN: ALL WENT WELL\x9b\\";
  WriteBoard(board, wwiv);
  WriteSubsDat(board.data(), {SubBoard{"General", "GENERAL"}});
  WriteSubIndex(board.data(), "GENERAL", {IndexEntry{}});
  RunResult run = board.RunProgram(Answers(wwiv), {"--dos-runner", "none"});
  EXPECT_TRUE(OnlyPlainBytes(run.out));
  EXPECT_TRUE(OnlyPlainBytes(run.err));
  EXPECT_EQ(run.err.find("\nPELORIN"), std::string::npos) << run.err;
}

}  // namespace
}  // namespace pelorin::test
