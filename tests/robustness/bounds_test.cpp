// Input that points out of bounds: a block chain longer than its block file, an extended
// description longer than its file, an index of a million records pointing at nothing, listed
// names that climb out of their folder or are patterns, stems with drive letters. Each converts
// what is sound, says what it skipped, and stays inside the VBBS folder.
#include <gtest/gtest.h>

#include "robustness/robust_checks.h"
#include "support/vbbs_records.h"
#include "support/wwiv_config.h"
#include "support/wwiv_files.h"
#include "support/wwiv_messages.h"
#include "support/wwiv_whole.h"

namespace pelorin::test {
namespace {

bool Warned(const RunResult& run, std::string_view part) {
  return AnyHolds(run.warnings, part);
}

std::string AllWarnings(const RunResult& run) {
  std::string out;
  for (std::size_t i = 0; i < run.warnings.size() && i < 20; ++i) out += run.warnings[i] + "\n";
  return out;
}

// Runs the whole board with `damage` done, and checks what every such run must hold.
RunResult RunDamaged(const Board& board) {
  auto outside = Snapshot(board.d_root());
  RunResult run = board.Run(Answers(WwivBoard{}));
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(Snapshot(board.d_root()), outside) << "the WWIV tree changed";
  ExpectWholeRecords(board.vbbs());
  return run;
}

TEST(Bounds, BlockChainLongerThanTheBlockFileEndsWithWhatTheFileHolds) {
  Board board;
  WriteWholeBoard(board);
  const Bytes lines = "SAM #1\r\nMon Jan 04 10:20:00 1993\r\n";
  {
    // Three blocks on disk, but the table chains all 2047 blocks of the section.
    BlockFileWriter blocks(board.msgs() / "GENERAL.DAT");
    blocks.SetBlock(1, lines + std::string(kBlockSize - lines.size(), 'a'));
    blocks.SetBlock(2, std::string(kBlockSize, 'b'));
    blocks.SetBlock(3, std::string(kBlockSize, 'c'));
    for (int b = 1; b < kBlocksPerSection - 1; ++b) blocks.SetLink(b, static_cast<uint16_t>(b + 1));
    blocks.Close();
  }
  WriteSubIndex(board.data(), "GENERAL", {{"Long", 0, 0, 0, 2, 1}});
  const RunResult run = RunDamaged(board);
  const Bytes dat = ReadFile(board.vbbs() / "DATABASE" / "LOC00001.DAT");
  ASSERT_EQ(dat.size(), 181u);
  EXPECT_EQ(Num(dat, vbbs_entry::kTextLength), 3 * kBlockSize - lines.size());
  EXPECT_EQ(ReadFile(board.vbbs() / "DATABASE" / "LOC00001.BIN"),
            std::string(kBlockSize - lines.size(), 'a') + std::string(kBlockSize, 'b') +
                std::string(kBlockSize, 'c'));
  EXPECT_TRUE(Warned(run, "GENERAL.SUB: record 1: ")) << AllWarnings(run);
}

TEST(Bounds, ExtendedTextLongerThanItsFileIsTheBytesThatAreThere) {
  Board board;
  WriteWholeBoard(board);
  // A 15-byte head claiming 32767 bytes, and 5 bytes of text: a 20-byte file.
  Bytes ext = ExtBytes({{WwivFileName("TOOLS.ZIP"), "Short", 32767}});
  ASSERT_EQ(ext.size(), 20u);
  WriteFile(board.data() / "SYSOP.EXT", ext);
  RunDamaged(board);
  const Bytes entries = ReadFile(board.vbbs() / "DATABASE" / "SYSOP.DAT");
  ASSERT_EQ(entries.size(), 2u * 181);
  EXPECT_EQ(Num(entries, vbbs_entry::kTextLength), 5);
  EXPECT_EQ(ReadFile(board.vbbs() / "DATABASE" / "SYSOP.BIN"), "Short");
}

TEST(Bounds, AMillionIndexRecordsPointingAtNothingAreSkippedAndCounted) {
  Board board;
  WriteWholeBoard(board);
  constexpr int kRecords = 1'000'000;
  // Every record names a block past the end of the block file, or a message file that is not
  // there, in turn.
  const Bytes past_end = IndexRecord({"Lost", 0, 0, 1, 2, 1999});
  const Bytes no_file = IndexRecord({"Lost", 0, 0, 1, 0, 0x7ABCDE});
  // EMAIL.DAT has no header with a count: every record is converted.
  Bytes index;
  index.reserve(std::size_t{100} * kRecords);
  // Looking a missing message file up reads its folder: a few of those are enough.
  for (int i = 0; i < kRecords; ++i) index += (i % 1000 == 1) ? no_file : past_end;
  WriteFile(board.data() / "EMAIL.DAT", index);
  index.clear();
  index.shrink_to_fit();

  const RunResult run = RunDamaged(board);
  EXPECT_EQ(ReadFile(board.vbbs() / "DATABASE" / "EMAIL.DAT").size(), 0u);
  EXPECT_NE(run.err.find("1000000 skipped messages"), std::string::npos) << run.err;
  EXPECT_TRUE(Warned(run, "D:\\WWIV\\DATA\\EMAIL.DAT: record 1: ")) << AllWarnings(run);
  EXPECT_TRUE(Warned(run, "D:\\WWIV\\DATA\\EMAIL.DAT: record 2: ")) << AllWarnings(run);
  // The warnings for the sysop stay readable: not one per record.
  EXPECT_LT(run.warnings.size(), 200u);
  // The closing report says how many were not shown, and counts them all.
  EXPECT_NE(run.err.find("  D:\\WWIV\\DATA\\EMAIL.DAT: 999980 more warnings not shown (--report "
                         "FILE keeps them all)\n"),
            std::string::npos)
      << run.err;
  EXPECT_NE(run.err.find("pelorin: 1000000 warnings in all, by file:\n"), std::string::npos)
      << run.err;
}

TEST(Bounds, ListedNamesThatLeaveTheFolderOrArePatternsAreListedNotCopied) {
  Board board;
  WriteWholeBoard(board);
  // Bait: files the names would reach if they were taken as paths.
  WriteFile(board.wwiv() / "DLOADS" / "CONFIG.DAT", "bait 1");
  WriteFile(board.wwiv() / "CONFIG", "bait 2");
  WriteFileAreas(board,
                 {{{"Sysop Files", "SYSOP", "D:\\WWIV\\DLOADS\\SYSOP\\", 10, 0, 0, 500},
                   {{"..\\CONFIG.DAT", "Up one", "01/02/93", "SYSOP #1", 0, 0, 1, 1},
                    {"..\\..\\CONFIG", "Up two", "01/02/93", "SYSOP #1", 0, 0, 1, 1},
                    {"*.*", "Everything", "01/02/93", "SYSOP #1", 0, 0, 1, 1},
                    {"C:MAIN.CFG", "Other drive", "01/02/93", "SYSOP #1", 0, 0, 1, 1},
                    {WwivFileName("TOOLS.ZIP"), "Tools", "01/02/93", "SYSOP #1", 1, 0, 1, 8}},
                   {},
                   {},
                   {{"TOOLS.ZIP", "PK tools"}, {"OTHER.TXT", "not listed"}}}});
  const RunResult run = RunDamaged(board);
  EXPECT_EQ(ReadFile(board.vbbs() / "DATABASE" / "SYSOP.DAT").size(), 5u * 181);
  std::vector<std::string> copied;
  for (const auto& e : fs::directory_iterator(board.vbbs() / "SYSOP")) {
    copied.push_back(e.path().filename().string());
  }
  EXPECT_EQ(copied, std::vector<std::string>{"TOOLS.ZIP"});
  for (const char* name : {"..\\CONFIG.DAT", "..\\..\\CONFIG", "*.*", "C:MAIN.CFG"}) {
    EXPECT_TRUE(Warned(run, std::string("\"") + name + "\" is not a plain file name"))
        << name << "\n"
        << AllWarnings(run);
  }
}

TEST(Bounds, StemsWithDriveLettersOrPathsSkipTheirAreaOnly) {
  Board board;
  WriteWholeBoard(board);
  WriteSubsDat(board.data(), {{"Evil", "C:EVIL", 10, 20, 0, 50, 0, 0},
                              {"Climb", "..\\DATA", 10, 20, 0, 50, 0, 0},
                              {"General Chat", "GENERAL", 10, 20, 0, 50, 0, 0}});
  WriteFile(board.data() / "DIRS.DAT",
            DirectoryRecordBytes({"Drive", "D:USER", "D:\\WWIV\\DLOADS\\SYSOP\\"}) +
                DirectoryRecordBytes({"Sysop Files", "SYSOP", "D:\\WWIV\\DLOADS\\SYSOP\\"}));
  WriteFile(board.data() / "GFILE.DAT", SectionRecordBytes({"Up", "..\\..", 10}) +
                                            SectionRecordBytes({"General Texts", "GENERAL", 10}));
  const RunResult run = RunDamaged(board);
  for (const char* stem : {"C:EVIL", "..\\DATA", "D:USER", "..\\.."}) {
    EXPECT_TRUE(Warned(run, std::string("\"") + stem + "\"")) << stem << "\n" << AllWarnings(run);
  }
  // The sound areas after them convert: the third sub-board, the second file area, the
  // second section (which takes number 1).
  EXPECT_EQ(ReadFile(board.vbbs() / "DATABASE" / "LOC00003.DAT").size(), 3u * 181);
  EXPECT_EQ(ReadFile(board.vbbs() / "DATABASE" / "SYSOP.DAT").size(), 2u * 181);
  EXPECT_TRUE(Exists(board.vbbs() / "GFILE001" / "LOGON.TXT"));
  EXPECT_EQ(ReadFile(board.vbbs() / "DATABASE.CFG").size(), 5u * 185);
}

}  // namespace
}  // namespace pelorin::test
