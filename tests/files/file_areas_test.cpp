// The file areas step run alone on a small WWIV board: database.cfg's "F" records, the area
// folders, the .DAT entries and .BIN texts, and the copied files.
#include <gtest/gtest.h>

#include <set>

#include "common/error.h"
#include "common/record.h"
#include "dos/names.h"
#include "files/file_area_rig.h"
#include "files/files.h"
#include "support/vbbs_records.h"

namespace pelorin::test {
namespace {

namespace db = vbbs_database;
namespace mh = vbbs_entry;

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

  EXPECT_FALSE(t.databases.is_open());
  const std::vector<Bytes> records = t.DatabaseList();
  ASSERT_EQ(records.size(), 6u);
  EXPECT_EQ(records[0] + records[1] + records[2], earlier);

  const Bytes& sysop = records[3];
  EXPECT_EQ(Raw(sysop, db::kName), "SYSOP   ");
  EXPECT_EQ(Raw(sysop, db::kPath), Spaced("SYSOP", 32));
  EXPECT_EQ(Raw(sysop, db::kTitle), Spaced("Sysop uploads", 32));
  EXPECT_EQ(Num(sysop, db::kMailFlag), 0);
  EXPECT_EQ(Num(sysop, db::kNumber), 0);
  EXPECT_EQ(Raw(sysop, db::kKind), "F");
  EXPECT_EQ(Num(sysop, db::kMaxItems), 300);
  EXPECT_EQ(Num(sysop, db::kReadLevel), 255);
  EXPECT_EQ(Num(sysop, db::kPostLevel), 255);
  EXPECT_EQ(Num(sysop, db::kRestrictions), 0x02);
  EXPECT_EQ(Num(sysop, db::kMinimumAge), 18);
  EXPECT_EQ(Num(sysop, db::kWwivnetSubType), 0);
  EXPECT_EQ(Raw(sysop, db::kGap89), Bytes(32, '\0'));
  EXPECT_EQ(Num(sysop, db::kWwivlinkSubType), 0);
  EXPECT_EQ(Num(sysop, db::kActive), 1);
  EXPECT_EQ(Raw(sysop, db::kGap127), Bytes(58, '\0'));
  // The same bytes by offset, as VBBS reads them.
  EXPECT_EQ(sysop.substr(76, 1), "F");
  EXPECT_EQ(sysop.substr(79, 4), Bytes("\xFF\x00\xFF\x00", 4));

  EXPECT_EQ(Raw(records[4], db::kName), "EIGHTCHR");
  EXPECT_EQ(Raw(records[4], db::kPath), Spaced("EIGHTCHR", 32));
  EXPECT_EQ(Raw(records[4], db::kTitle), Bytes(32, 'T'));
  EXPECT_EQ(Raw(records[5], db::kName), "GAMES   ");

  for (const char* folder : {"SYSOP", "EIGHTCHR", "GAMES"}) {
    EXPECT_TRUE(fs::is_directory(t.board.vbbs() / folder)) << folder;
  }
  // The 40-character name is shown whole in its 41-column field.
  EXPECT_EQ(t.rig.screen.Text(19, 1, 41), Spaced("Games", 41));
  // Written by full path: no folder of the installation was entered.
  t.rig.machine.ChangeDrive("C:");
  EXPECT_EQ(t.rig.machine.CurrentDirectory(), "C:\\VBBS");
}

// No areas are written and no list is opened here, so the step finds neither. It must leave the
// existing two records byte for byte and must not create dirs.dat on the WWIV side as a side
// effect of looking for it.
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
  // These names would leave the VBBS folder, name a drive or act as a wildcard if they were used
  // as a folder name, so they must be refused before anything is created.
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
    // One record for two areas: the refused area leaves no blank record behind, and the good one
    // after it is still converted with its file.
    ASSERT_EQ(records.size(), 1u) << bad;
    EXPECT_EQ(Raw(records[0], db::kName), "GOOD    ");
    EXPECT_TRUE(t.Warned("skipped")) << bad;
    EXPECT_EQ(ReadFile(t.board.vbbs() / "GOOD" / "A.ZIP"), "a");
  }
}

TEST(FileAreaList, AShortFinalDirsDatRecordIsPaddedWithZeroBytesAndConverted) {
  FileAreaRig t;
  t.OpenDatabaseList("");
  Bytes dirs = DirectoryRecordBytes({.name = "One", .file_name = "ONE", .path = "ONE"});
  dirs += DirectoryRecordBytes({.name = "Two", .file_name = "TWO", .path = "TWO", .security = 7})
              .substr(0, 60);
  WriteFile(t.board.data() / "DIRS.DAT", dirs);
  fs::create_directories(t.board.wwiv() / "ONE");
  fs::create_directories(t.board.wwiv() / "TWO");
  t.Run();
  const std::vector<Bytes> records = t.DatabaseList();
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(Raw(records[1], db::kName), "TWO     ");
  EXPECT_EQ(Num(records[1], db::kReadLevel), 0);  // beyond the cut
  EXPECT_TRUE(t.Warned("DIRS.DAT: record 2: cut short"));
  EXPECT_EQ(Holding(t.rig.warnings, "cut short").size(), 1u);  // once, by the conversion
  // The short record's area is converted, so its folder is read from: kept from writes as the
  // first area's is.
  EXPECT_EQ(t.rig.machine.InProtectedTree("D:\\WWIV\\ONE"),
            "the folder of WWIV file area \"One\" D:\\WWIV\\ONE");
  EXPECT_EQ(t.rig.machine.InProtectedTree("D:\\WWIV\\TWO"),
            "the folder of WWIV file area \"Two\" D:\\WWIV\\TWO");
}

// An area whose name the installation already uses gets the first free name of its name and a
// number; what the installation had stays as it was.
struct NameClash {
  const char* what;
  const char* file_name;                           // the area's, in dirs.dat
  const char* converted;                           // the name it converts under
  std::vector<std::pair<std::string, Bytes>> own;  // files the installation holds (VBBS/...)
  std::set<std::string> earlier = {};              // folders an earlier run listed as areas
};

// GoogleTest finds this overload by argument lookup and prints the label in place of a raw dump of
// the struct.
void PrintTo(const NameClash& c, std::ostream* os) {
  *os << c.what;
}

class FileAreaNames : public ::testing::TestWithParam<NameClash> {};

TEST_P(FileAreaNames, AnAreaNamedLikeWhatTheInstallationHoldsTakesTheFirstFreeName) {
  const NameClash& c = GetParam();
  FileAreaRig t;
  t.OpenDatabaseList("");
  for (const char* folder : {"DATA", "UPLOADS", "TEXT", "SCRIPTS"}) {
    fs::create_directories(t.board.vbbs() / folder);
  }
  for (const auto& [name, bytes] : c.own) WriteFile(t.board.vbbs() / name, bytes);
  t.names.message_databases = {"EMAIL", "RECEIPTS", "UPLOADS", "LOC00001"};
  t.names.earlier_folders = c.earlier;
  WriteFileAreas(
      t.board,
      {{.directory = {.name = "Clash", .file_name = c.file_name, .path = "FILES\\C"},
        .files = {Listed("USERFILE.DAT"), Listed("LOC00001.DAT")},
        .ext = {{.name = WwivFileName("USERFILE.DAT"), .text = "xx"}},
        .folder = {{"USERFILE.DAT", "wwiv download"}, {"LOC00001.DAT", "wwiv download"}}}});
  const auto own_before = Snapshot(t.board.vbbs());
  t.Run();

  const std::vector<Bytes> records = t.DatabaseList();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(Raw(records[0], db::kName), Spaced(c.converted, 8));
  EXPECT_EQ(Raw(records[0], db::kPath), Spaced(c.converted, 32));
  EXPECT_EQ(Raw(records[0], db::kTitle), Spaced("Clash", 32));
  const std::string folder = UpperCase(c.converted);
  EXPECT_EQ(t.Entries(folder).size(), 2u);
  EXPECT_EQ(t.Texts(folder), "xx");
  EXPECT_EQ(ReadFile(t.board.vbbs() / folder / "USERFILE.DAT"), "wwiv download");
  // Nothing the installation held before is changed.
  const auto own_after = Snapshot(t.board.vbbs());
  for (const auto& [name, bytes] : own_before) {
    if (name == "DATABASE.CFG") continue;  // the list being written
    EXPECT_EQ(own_after.at(name), bytes) << name;
  }
  // A rename loses nothing: a note, not a warning.
  EXPECT_TRUE(t.rig.warnings.empty()) << t.rig.warnings.front();
  if (c.converted != dos::DosName(c.file_name)) {  // trailing dots are DOS's own spelling
    EXPECT_TRUE(t.Noted(std::string("its name ") + c.file_name + " is already")) << c.what;
    EXPECT_TRUE(t.Noted(std::string("it is converted as ") + c.converted)) << c.what;
  } else {
    // An earlier run's copy the listing no longer names stays, and is named.
    for (const std::string& n : NoteLines(t.rig.session)) {
      EXPECT_NE(n.find("is not in the listing of file area \"Clash\" now and stays: OLD.ZIP"),
                std::string::npos)
          << n;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    FileAreaList, FileAreaNames,
    ::testing::Values(
        NameClash{"VbbsFolder",
                  "DATA",
                  "DATA1",
                  {{"DATA/USERFILE.DAT", "users"}, {"DATA/VOTE.CFG", "votes"}}},
        NameClash{"VbbsFolderInLowerCase", "uploads", "uploads1", {{"UPLOADS/DSZ.COM", "dsz"}}},
        NameClash{"EightCharactersCutToFitTheNumber",
                  "DATABASE",
                  "DATABAS1",
                  {{"DATABASE/LOC00001.DAT", Bytes(181, 'h')}}},
        NameClash{"FolderNotMadeYet", "NETWORK", "NETWORK1", {}},
        NameClash{"MessageDatabase",
                  "LOC00001",
                  "LOC00002",
                  {{"DATABASE/LOC00001.DAT", Bytes(181, 'h')},
                   {"DATABASE/LOC00001.BIN", "message text"}}},
        NameClash{"FixedDatabase", "RECEIPTS", "RECEIPT1", {}},
        NameClash{"AFileOfTheInstallation", "NOTES", "NOTES1", {{"NOTES", "the sysop's"}}},
        NameClash{"TheFirstNumberTakenToo", "TEXT", "TEXT2", {{"TEXT1", "a file"}}},
        NameClash{"AFolderOfAnEarlierRunIsTakenAsItIs",
                  "SYSOP",
                  "SYSOP",
                  {{"SYSOP/OLD.ZIP", "old"}},
                  {"SYSOP"}},
        // A folder no earlier run listed is the sysop's (DOORS, GAMES), not the area's to merge
        // into.
        NameClash{"AFolderNoEarlierRunListedIsInUse", "DOORS", "DOORS1", {{"DOORS/DOOR.EXE", "x"}}},
        // DOS drops trailing dots and folds case: DATA. is VBBS's DATA, and the copied
        // USERFILE.DAT would replace the converted users.
        NameClash{
            "ATrailingDotNamesTheSameFolder", "DATA.", "DATA1", {{"DATA/USERFILE.DAT", "users"}}},
        NameClash{"AnEarlierRunsFolderWithATrailingDot",
                  "sysop..",
                  "sysop",
                  {{"SYSOP/OLD.ZIP", "old"}},
                  {"SYSOP"}}),
    [](const auto& info) { return std::string(info.param.what); });

// The database of an area the board no longer has is an earlier conversion's: it stays, named.
TEST(FileAreaList, AnEarlierRunsDatabaseNoLongerListedStaysAndIsNamed) {
  FileAreaRig t;
  t.OpenDatabaseList("");
  WriteFile(t.board.vbbs() / "DATABASE" / "GONE.DAT", Bytes(181, 'g'));
  WriteFile(t.board.vbbs() / "DATABASE" / "GONE.BIN", "gone");
  WriteFile(t.board.vbbs() / "DATABASE" / "SYSOP.DAT", Bytes(181, 's'));
  t.names.earlier_databases = {"GONE", "SYSOP", "EMAIL"};
  t.names.message_databases = {"EMAIL"};
  WriteFileAreas(t.board,
                 {{.directory = {.name = "Sysop", .file_name = "SYSOP", .path = "FILES\\SYSOP"},
                   .files = {Listed("A.ZIP")},
                   .folder = {{"A.ZIP", "a"}}}});
  t.Run();
  EXPECT_EQ(ReadFile(t.board.vbbs() / "DATABASE" / "GONE.DAT"), Bytes(181, 'g'));
  EXPECT_TRUE(
      t.Noted("C:\\VBBS\\DATABASE: 2 database files of an earlier conversion that "
              "DATABASE.CFG no longer names stay: GONE.DAT, GONE.BIN"))
      << testing::PrintToString(NoteLines(t.rig.session));
}

TEST(FileAreaList, AreasSharingAFileNameGetADatabaseEach) {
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
  const std::vector<Bytes> records = t.DatabaseList();
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(Raw(records[0], db::kName), "SHARED  ");
  EXPECT_EQ(Raw(records[1], db::kName), "shared1 ");
  EXPECT_TRUE(t.Noted("its name shared is already the name of an earlier area"));
  EXPECT_EQ(t.Entries("SHARED").size(), 2u);
  EXPECT_EQ(t.Texts("SHARED"), "aaaa");
  const std::vector<Bytes> second = t.Entries("SHARED1");
  ASSERT_EQ(second.size(), 2u);
  EXPECT_EQ(Raw(second[1], mh::kFileName), Spaced("C.ZIP", 12));
  EXPECT_EQ(Num(second[1], mh::kTextPosition), 1);
  EXPECT_EQ(Num(second[1], mh::kTextLength), 2);
  EXPECT_EQ(t.Texts("SHARED1"), "cc");
  EXPECT_EQ(ReadFile(t.board.vbbs() / "SHARED" / "B.ZIP"), "1b");
  EXPECT_EQ(ReadFile(t.board.vbbs() / "SHARED1" / "B.ZIP"), "2b");
}

}  // namespace
}  // namespace pelorin::test
