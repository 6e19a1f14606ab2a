// A whole conversion of a board with file areas and text sections, from the first question to
// the closing message, through the program as the sysop runs it.
#include <gtest/gtest.h>

#include "common/record.h"
#include "support/fixture.h"
#include "support/vbbs_records.h"
#include "support/wwiv_config.h"
#include "support/wwiv_files.h"

namespace pelorin::test {
namespace {

// The fixture writes a WWIV tree, the program runs on it once with scripted answers, and the VBBS
// files it leaves are read back byte by byte. The tree must be complete before the snapshot and
// the run.
TEST(FileAreasInAWholeRun, ConvertEveryAreaAndSectionAndFinishTheDatabaseList) {
  Board board;
  WwivBoard wwiv;
  WriteBoard(board, wwiv);
  WwivListedFile tools;
  tools.name = WwivFileName("TOOLS.ZIP");
  tools.description = "Sysop tools";
  tools.uploader = "SYSOP #1";
  tools.uploader_node = 7;
  // The second area has no files, so it shows that an empty area still gets its list entry and
  // folder.
  WriteFileAreas(
      board,
      {{.directory = {.name = "Sysop", .file_name = "SYSOP", .path = "D:\\WWIV\\DLOADS\\SYSOP\\"},
        .files = {tools},
        .ext = {{.name = tools.name, .text = "All the tools.\r\n"}},
        .folder = {{"TOOLS.ZIP", "PK tools"}}},
       {.directory = {.name = "Games", .file_name = "GAMES", .path = "DLOADS\\GAMES"}}});
  WriteTextSections(board, {{.section = {.name = "Board texts", .file_name = "TEXTS"},
                             .files = {{.description = "The rules", .name = "RULES.TXT"}},
                             .folder = {{"RULES.TXT", "Be kind.\r\n"}}}});
  // Taken after the last write, so any later difference in the WWIV tree comes from the run.
  const auto wwiv_before = Snapshot(board.d_root());

  const RunResult run = board.RunProgram(Answers(wwiv));
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_NE(run.out.find("Now type BBS 1 to start the VBBS software"), std::string::npos);

  const Bytes list = ReadFile(board.vbbs() / "DATABASE.CFG");
  // Asserted, since the substr below needs five records: SYSOP is the fourth, at byte 3 * 185 =
  // 555.
  ASSERT_EQ(list.size(), 5u * vbbs_database::kSize);  // three fixed, two file areas
  const Bytes sysop = list.substr(3 * vbbs_database::kSize, vbbs_database::kSize);
  EXPECT_EQ(Raw(sysop, vbbs_database::kName), "SYSOP   ");
  EXPECT_EQ(Raw(sysop, vbbs_database::kKind), "F");

  const Bytes entry = ReadFile(board.vbbs() / "DATABASE" / "SYSOP.DAT");
  // One 181-byte header, so the area holds exactly one file.
  ASSERT_EQ(entry.size(), 181u);
  EXPECT_EQ(Raw(entry, vbbs_entry::kFileName), "TOOLS.ZIP   ");
  // The uploader's node 7 appears as 10000 + 7.
  EXPECT_EQ(Num(entry, vbbs_entry::kOriginNode), 10007);  // the board is in WWIVnet
  EXPECT_EQ(ReadFile(board.vbbs() / "DATABASE" / "SYSOP.BIN"), "All the tools.\r\n");
  EXPECT_EQ(ReadFile(board.vbbs() / "SYSOP" / "TOOLS.ZIP"), "PK tools");
  EXPECT_TRUE(fs::is_directory(board.vbbs() / "GAMES"));

  const Bytes sections = ReadFile(board.vbbs() / "TEXTSECT.CFG");
  // One section record of 67 bytes.
  ASSERT_EQ(sections.size(), 67u);
  EXPECT_EQ(Raw(sections, vbbs_section::kFolder), Spaced("GFILE001", 32));
  EXPECT_EQ(ReadFile(board.vbbs() / "DATA" / "TEXT1.DAT"),
            Spaced("The rules", 32) + Spaced("RULES.TXT", 12));
  EXPECT_EQ(ReadFile(board.vbbs() / "GFILE001" / "RULES.TXT"), "Be kind.\r\n");

  // The conversion must leave the WWIV side exactly as it was.
  EXPECT_EQ(Snapshot(board.d_root()), wwiv_before);
}

}  // namespace
}  // namespace pelorin::test
