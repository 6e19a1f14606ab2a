// The file areas step run alone on a small WWIV board: database.cfg's "F" records, the area
// folders, the .DAT entries and .BIN texts, and the copied files.
#include <gtest/gtest.h>

#include "common/error.h"
#include "common/record.h"
#include "files/file_area_rig.h"
#include "files/files.h"
#include "messages/message_header.h"

namespace pelorin::test {
namespace {

namespace db = database_record;
namespace mh = message_header;

TEST(FileAreaList, AppendsOneFileRecordPerAreaAfterTheMessageDatabasesAndClosesTheList) {
  FileAreaRig t;
  const Bytes earlier(3 * db::kSize, 'm');
  t.OpenDatabaseList(earlier);
  WriteFileAreas(
      t.board,
      {
          {.directory = {.name = "Sysop uploads",
                         .file_name = "SYSOP",
                         .path = "FILES\\SYSOP\\",
                         .security = 255,
                         .minimum_age = 18,
                         .restrictions = 0x0102,
                         .max_files = 300}},
          {.directory = {.name = Bytes(40, 'T'), .file_name = "EIGHTCHR", .path = "FILES\\EIGHT"}},
          {.directory = {.name = "Games", .file_name = "GAMES", .path = "D:\\GAMES"}},
      });
  t.Run();

  EXPECT_FALSE(t.rig.session.database_cfg.has_value());
  const std::vector<Bytes> records = t.DatabaseList();
  ASSERT_EQ(records.size(), 6u);
  EXPECT_EQ(records[0] + records[1] + records[2], earlier);

  const Bytes& sysop = records[3];
  EXPECT_EQ(GetRaw(sysop, db::kName), "SYSOP   ");
  EXPECT_EQ(GetRaw(sysop, db::kPath), PadText("SYSOP", 32));
  EXPECT_EQ(GetRaw(sysop, db::kTitle), PadText("Sysop uploads", 32));
  EXPECT_EQ(GetInt(sysop, db::kMailFlag), 0);
  EXPECT_EQ(GetInt(sysop, db::kNumber), 0);
  EXPECT_EQ(GetRaw(sysop, db::kKind), "F");
  EXPECT_EQ(GetInt(sysop, db::kMaxItems), 300);
  EXPECT_EQ(GetInt(sysop, db::kReadLevel), 255);
  EXPECT_EQ(GetInt(sysop, db::kPostLevel), 255);
  EXPECT_EQ(GetInt(sysop, db::kRestrictions), 0x02);
  EXPECT_EQ(GetInt(sysop, db::kMinimumAge), 18);
  EXPECT_EQ(GetInt(sysop, db::kWwivnetSubType), 0);
  EXPECT_EQ(GetRaw(sysop, db::kGap89), Bytes(32, '\0'));
  EXPECT_EQ(GetInt(sysop, db::kWwivlinkSubType), 0);
  EXPECT_EQ(GetInt(sysop, db::kActive), 1);
  EXPECT_EQ(GetRaw(sysop, db::kGap127), Bytes(58, '\0'));
  // The same bytes by offset, as VBBS reads them.
  EXPECT_EQ(sysop.substr(76, 1), "F");
  EXPECT_EQ(sysop.substr(79, 4), Bytes("\xFF\x00\xFF\x00", 4));

  EXPECT_EQ(GetRaw(records[4], db::kName), "EIGHTCHR");
  EXPECT_EQ(GetRaw(records[4], db::kPath), PadText("EIGHTCHR", 32));
  EXPECT_EQ(GetRaw(records[4], db::kTitle), Bytes(32, 'T'));
  EXPECT_EQ(GetRaw(records[5], db::kName), "GAMES   ");

  for (const char* folder : {"SYSOP", "EIGHTCHR", "GAMES"}) {
    EXPECT_TRUE(fs::is_directory(t.board.vbbs() / folder)) << folder;
  }
  // The 40-character name is shown whole in its 41-column field.
  EXPECT_EQ(t.rig.screen.Text(19, 1, 41), PadText("Games", 41));
  EXPECT_EQ(t.rig.machine.CurrentDirectory(), "C:\\VBBS");
}

TEST(FileAreaList, RunAloneAppendsToTheEndOfAnExistingListAndAMissingDirsDatMakesNothing) {
  FileAreaRig t;
  const Bytes earlier(2 * db::kSize, 'm');
  WriteFile(t.board.vbbs() / "DATABASE.CFG", earlier);
  const auto wwiv_before = Snapshot(t.board.wwiv());
  t.Run();
  EXPECT_EQ(ReadFile(t.board.vbbs() / "DATABASE.CFG"), earlier);
  EXPECT_EQ(Snapshot(t.board.wwiv()), wwiv_before);  // no dirs.dat created
}

TEST(FileAreaList, AnAreaWhoseFileNameCannotNameAFolderIsSkippedWhole) {
  for (const char* bad : {"..", "A\\B", "C:X", "*", ""}) {
    FileAreaRig t;
    t.OpenDatabaseList("");
    WriteFileAreas(t.board,
                   {
                       {.directory = {.name = "Bad", .file_name = bad, .path = "FILES\\BAD"}},
                       {.directory = {.name = "Good", .file_name = "GOOD", .path = "FILES\\GOOD"},
                        .files = {Listed("A.ZIP")},
                        .folder = {{"A.ZIP", "a"}}},
                   });
    t.Run();
    const std::vector<Bytes> records = t.DatabaseList();
    ASSERT_EQ(records.size(), 1u) << bad;
    EXPECT_EQ(GetRaw(records[0], db::kName), "GOOD    ");
    EXPECT_TRUE(t.Warned("skipped")) << bad;
    EXPECT_EQ(ReadFile(t.board.vbbs() / "GOOD" / "A.ZIP"), "a");
  }
}

TEST(FileAreaList, AnAreaNamedLikeAMessageDatabaseLeavesItsMessagesAlone) {
  FileAreaRig t;
  t.OpenDatabaseList("");
  WriteFile(t.board.vbbs() / "DATABASE" / "LOC00001.DAT", Bytes(181, 'h'));
  WriteFile(t.board.vbbs() / "DATABASE" / "LOC00001.BIN", "message text");
  t.rig.session.message_databases = {"LOC00001", "EMAIL"};
  WriteFileAreas(t.board,
                 {
                     {.directory = {.name = "Clash", .file_name = "loc00001", .path = "FILES\\C"},
                      .files = {Listed("A.ZIP")},
                      .folder = {{"A.ZIP", "a"}}},
                     {.directory = {.name = "Good", .file_name = "GOOD", .path = "FILES\\GOOD"}},
                 });
  t.Run();
  const std::vector<Bytes> records = t.DatabaseList();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(GetRaw(records[0], db::kName), "GOOD    ");
  EXPECT_EQ(ReadFile(t.board.vbbs() / "DATABASE" / "LOC00001.DAT"), Bytes(181, 'h'));
  EXPECT_EQ(ReadFile(t.board.vbbs() / "DATABASE" / "LOC00001.BIN"), "message text");
  EXPECT_TRUE(t.Warned("is the name of a message database"));
}

TEST(FileAreaList, AShortFinalDirsDatRecordIsPaddedWithZeroBytesAndConverted) {
  FileAreaRig t;
  t.OpenDatabaseList("");
  Bytes dirs = DirectoryRecordBytes({.name = "One", .file_name = "ONE", .path = "ONE"});
  dirs += DirectoryRecordBytes({.name = "Two", .file_name = "TWO", .path = "TWO", .security = 7})
              .substr(0, 60);
  WriteFile(t.board.data() / "DIRS.DAT", dirs);
  t.Run();
  const std::vector<Bytes> records = t.DatabaseList();
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(GetRaw(records[1], db::kName), "TWO     ");
  EXPECT_EQ(GetInt(records[1], db::kReadLevel), 0);  // beyond the cut
  EXPECT_TRUE(t.Warned("DIRS.DAT: record 2: cut short"));
}

TEST(FileAreaList, AnExistingFolderIsAcceptedAndAFileInItsPlaceEndsTheRun) {
  FileAreaRig t;
  t.OpenDatabaseList("");
  fs::create_directories(t.board.vbbs() / "SYSOP");
  WriteFile(t.board.vbbs() / "GAMES", "not a folder");
  WriteFileAreas(t.board,
                 {
                     {.directory = {.name = "Sysop", .file_name = "SYSOP", .path = "SYSOP"}},
                     {.directory = {.name = "Games", .file_name = "GAMES", .path = "GAMES"}},
                 });
  try {
    t.Run();
    FAIL() << "a file where the area folder goes must end the run";
  } catch (const DosError& e) {
    EXPECT_EQ(e.number(), 5);
  }
  t.rig.session.database_cfg.reset();
  EXPECT_EQ(t.DatabaseList().size(), 1u);
}

TEST(FileAreaList, AreasSharingAFileNameShareOneDatabase) {
  FileAreaRig t;
  t.OpenDatabaseList("");
  // Listing files differ in case on the host; to DOS they name the same area files.
  WriteFileAreas(t.board,
                 {
                     {.directory = {.name = "First", .file_name = "SHARED", .path = "ONE"},
                      .files = {Listed("A.ZIP"), Listed("B.ZIP")},
                      .ext = {{.name = WwivFileName("A.ZIP"), .text = "aaaa"}},
                      .folder = {{"A.ZIP", "1a"}, {"B.ZIP", "1b"}}},
                     {.directory = {.name = "Second", .file_name = "shared", .path = "TWO"},
                      .files = {Listed("B.ZIP"), Listed("C.ZIP")},
                      .ext = {{.name = WwivFileName("C.ZIP"), .text = "cc"}},
                      .folder = {{"B.ZIP", "2b"}, {"C.ZIP", "2c"}}},
                 });
  t.Run();
  ASSERT_EQ(t.DatabaseList().size(), 1u);
  EXPECT_TRUE(t.Warned("of an earlier area"));
  const std::vector<Bytes> entries = t.Entries("SHARED");
  ASSERT_EQ(entries.size(), 3u);  // B.ZIP of the second area is a duplicate
  EXPECT_EQ(GetText(entries[2], mh::kFileName), PadText("C.ZIP", 12));
  EXPECT_EQ(GetInt(entries[2], mh::kTextPosition), 5);
  EXPECT_EQ(GetInt(entries[2], mh::kTextLength), 2);
  EXPECT_EQ(t.Texts("SHARED"), "aaaacc");
  EXPECT_EQ(ReadFile(t.board.vbbs() / "SHARED" / "B.ZIP"), "1b");
  EXPECT_EQ(ReadFile(t.board.vbbs() / "SHARED" / "C.ZIP"), "2c");
}

}  // namespace
}  // namespace pelorin::test
