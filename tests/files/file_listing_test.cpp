// The listing conversion of file areas: each live listing record becomes a 181-byte entry, its
// extended description goes to the .BIN file, and the file is copied to the area's folder.
#include <gtest/gtest.h>

#include "common/record.h"
#include "files/file_area_rig.h"
#include "support/record_bytes.h"

namespace pelorin::test {
namespace {

namespace mh = vbbs_entry;

// One area SYSOP whose files lie in D:\WWIV\FILES.
WwivFileArea SysopArea(std::vector<WwivListedFile> files, std::vector<WwivExtBlock> ext = {},
                       std::map<std::string, Bytes> folder = {}) {
  // The file name SYSOP becomes both the stem of the database files and the folder of the copies,
  // so the tests read their results back under that one name.
  return {.directory = {.name = "Sysop", .file_name = "SYSOP", .path = "FILES"},
          .files = std::move(files),
          .ext = std::move(ext),
          .folder = std::move(folder)};
}

// Keeps the order of the entries and the blanks that fill each 12-byte field, so a comparison
// checks order and padding along with the names.
std::vector<Bytes> Names(const std::vector<Bytes>& entries) {
  std::vector<Bytes> names;
  for (const Bytes& e : entries) names.push_back(Raw(e, mh::kFileName));
  return names;
}

TEST(FileListing, WritesTheEntryFieldByFieldAsVbbsReadsIt) {
  FileAreaRig t;
  // The title field holds 64 bytes, so a description of 59 leaves five blanks to be checked at its
  // end.
  WwivListedFile f = Listed("TOOLS.ZIP", Bytes(59, 'd'));
  f.upload_date = "12/31/92";
  f.uploader = "JOHN SMITH #12";
  f.downloads = 321;
  f.uploader_node = 5;
  f.uploader_user = 12;
  // Differs on purpose from the 9 bytes of the file in the folder: the size in the entry must come
  // from the listing record, not from the copied file.
  f.size = 123456;
  WriteFileAreas(t.board, {SysopArea({f}, {}, {{"TOOLS.ZIP", "zip bytes"}})});
  t.Run();

  const std::vector<Bytes> entries = t.Entries("SYSOP");
  ASSERT_EQ(entries.size(), 1u);
  const Bytes& e = entries[0];
  ASSERT_EQ(e.size(), 181u);
  EXPECT_EQ(Num(e, mh::kSenderUser), 12);
  EXPECT_EQ(Num(e, mh::kRecipientUser), 0);
  EXPECT_EQ(Raw(e, mh::kSenderName), Spaced("JOHN SMITH", 16));
  EXPECT_EQ(Raw(e, mh::kBlank24), Bytes(16, ' '));
  // On an "N" board the origin is 10000 plus the uploader's node, here 10000 + 5.
  EXPECT_EQ(Num(e, mh::kOriginNode), 10005);
  EXPECT_EQ(Num(e, mh::kDestinationNode), 0);
  EXPECT_EQ(Raw(e, mh::kBlank44), Bytes(16, ' '));
  EXPECT_EQ(Raw(e, mh::kTitle), Bytes(59, 'd') + "     ");
  EXPECT_EQ(Num(e, mh::kZero124), 0);
  EXPECT_EQ(Raw(e, mh::kDate), Spaced("12/31/92", 16));
  EXPECT_EQ(Raw(e, mh::kTime), "     ");
  EXPECT_EQ(Num(e, mh::kZero147), 0);
  EXPECT_EQ(Num(e, mh::kFileSize), 123456);
  EXPECT_EQ(Raw(e, mh::kFileName), "TOOLS.ZIP   ");
  EXPECT_EQ(Num(e, mh::kNetworkCode), 1);
  EXPECT_EQ(Num(e, mh::kDownloads), 321);
  EXPECT_EQ(Num(e, mh::kMailNumber), 0);
  // Text positions count from 1. A file without an extended description still gets the place where
  // the next text would start, with length 0.
  EXPECT_EQ(Num(e, mh::kTextPosition), 1);
  EXPECT_EQ(Num(e, mh::kTextLength), 0);
  // A few fields by their offsets, as VBBS reads them.
  EXPECT_EQ(e.substr(40, 2), Bytes("\x15\x27", 2));  // 10005
  EXPECT_EQ(e.substr(153, 12), "TOOLS.ZIP   ");
  EXPECT_EQ(e.substr(165, 2), Bytes("\x01\x00", 2));

  EXPECT_EQ(ReadFile(t.board.vbbs() / "SYSOP" / "TOOLS.ZIP"), "zip bytes");
  EXPECT_EQ(t.Texts("SYSOP"), "");
  // Row 19 still shows the last area and file after the run: the area's name from column 1 in 41
  // columns, the file's name from column 51 in 12.
  EXPECT_EQ(t.rig.screen.Text(19, 1, 41), Spaced("Sysop", 41));
  EXPECT_EQ(t.rig.screen.Text(19, 51, 12), "TOOLS.ZIP   ");
  // Written by full path: no folder of the installation was entered.
  t.rig.machine.ChangeDrive("C:");
  EXPECT_EQ(t.rig.machine.CurrentDirectory(), "C:\\VBBS");
}

TEST(FileListing, MapsTheUploadersNodeForTheBoardsNetwork) {
  struct Case {
    const char* kind;
    int node;
    int origin;
    bool warned;
  };
  // "N" adds 10000 to the node, "L" negates it and a board without a network stores 0. Nodes of 0
  // or below give 0 without a warning. Node 30000 would become 40000, above the 32767 that a
  // signed two-byte field can hold, so 0 is stored and a warning given.
  for (const Case c :
       {Case{"N", 5, 10005, false}, Case{"L", 5, -5, false}, Case{"", 5, 0, false},
        Case{"N", 0, 0, false}, Case{"L", -3, 0, false}, Case{"N", 30000, 0, true}}) {
    FileAreaRig t(c.kind);
    WwivListedFile f = Listed("A.ZIP");
    f.uploader_node = c.node;
    WriteFileAreas(t.board, {SysopArea({f})});
    t.Run();
    const std::vector<Bytes> entries = t.Entries("SYSOP");
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(Num(entries[0], mh::kOriginNode), c.origin) << c.kind << c.node;
    EXPECT_EQ(t.Warned("uploader node"), c.warned) << c.kind << c.node;
  }
}

TEST(FileListing, TakesTheUploaderBeforeHashAndKeepsANameWithoutOne) {
  struct Case {
    const char* stored;
    const char* name;
  };
  // The name ends before the first hash, so "X #1 #2" gives "X", and the blank in front of the
  // hash goes too. "#3" has nothing before its hash and is kept whole. The long name has 25
  // characters before its number and is cut to the 16 of the field.
  for (const Case c : {Case{"JOHN SMITH #12", "JOHN SMITH"}, Case{"SYSOP", "SYSOP"},
                       Case{"A VERY LONG UPLOADER NAME #7", "A VERY LONG UPLO"}, Case{"#3", "#3"},
                       Case{"X #1 #2", "X"}}) {
    FileAreaRig t;
    WwivListedFile f = Listed("A.ZIP");
    f.uploader = c.stored;
    WriteFileAreas(t.board, {SysopArea({f})});
    t.Run();
    EXPECT_EQ(Raw(t.Entries("SYSOP").at(0), mh::kSenderName), Spaced(c.name, 16)) << c.stored;
  }
}

TEST(FileListing, PlacesTheExtendedDescriptionsBackToBack) {
  FileAreaRig t;
  // The blocks stand in another order than the listing, one name has two blocks and one block
  // belongs to no listed file. Texts must follow the order of the listing, and the text of
  // GONE.TXT must not reach the .BIN file.
  WriteFileAreas(t.board,
                 {SysopArea({Listed("TEN.TXT"), Listed("NONE.TXT"), Listed("MANY.TXT")},
                            {{.name = WwivFileName("MANY.TXT"), .text = "early text"},
                             {.name = WwivFileName("TEN.TXT"), .text = "0123456789"},
                             {.name = WwivFileName("GONE.TXT"), .text = "not listed"},
                             {.name = WwivFileName("MANY.TXT"), .text = Bytes(25, 'm')}})});
  t.Run();
  const std::vector<Bytes> entries = t.Entries("SYSOP");
  ASSERT_EQ(entries.size(), 3u);
  // TEN.TXT fills bytes 1 to 10, so the next text starts at 11. NONE.TXT takes no room there,
  // which leaves MANY.TXT at 11 as well.
  const int positions[] = {1, 11, 11};
  const int lengths[] = {10, 0, 25};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(Num(entries[i], mh::kTextPosition), positions[i]) << i;
    EXPECT_EQ(Num(entries[i], mh::kTextLength), lengths[i]) << i;
  }
  EXPECT_EQ(t.Texts("SYSOP"), "0123456789" + Bytes(25, 'm'));  // the later block replaced
}

// Damage in the .EXT file may cost a text but never the entry: each case still expects A.ZIP to be
// listed, with the length of whatever text could be read.
TEST(FileListing, ReadsADamagedExtFileAsFarAsItGoes) {
  struct Case {
    const char* what;
    Bytes ext;
    Bytes text;  // of A.ZIP
  };
  const Bytes a = WwivFileName("A.ZIP");
  // A block with no text, so its first 14 bytes make a head that breaks off before its end.
  const Bytes head_b = ExtBytes({{.name = WwivFileName("B.ZIP"), .text = ""}});
  const Case cases[] = {
      // A negative length counts as 0: the next head follows at once.
      {"negative length",
       ExtBytes({{.name = WwivFileName("B.ZIP"), .text = "", .length = -4},
                 {.name = a, .text = "after"}}),
       "after"},
      {"text cut short", ExtBytes({{.name = a, .text = "short", .length = 40}}), "short"},
      {"short head", ExtBytes({{.name = a, .text = "whole"}}) + head_b.substr(0, 14), "whole"},
      {"names with blanks", ExtBytes({{.name = "A    .  ZIP", .text = "blank"}}), "blank"},
      {"case counts", ExtBytes({{.name = WwivFileName("a.zip"), .text = "lower"}}), ""},
  };
  for (const Case& c : cases) {
    FileAreaRig t;
    WriteFileAreas(t.board, {SysopArea({Listed("A.ZIP")})});
    // Comes after WriteFileAreas so that these raw bytes are the .EXT file the step reads.
    WriteFile(t.board.data() / "SYSOP.EXT", c.ext);
    t.Run();
    EXPECT_EQ(t.Texts("SYSOP"), c.text) << c.what;
    // The length counts the bytes found, not those the head claims: the text cut short claims 40
    // and gets 5. The block named a.zip does not match A.ZIP, so there the length is 0.
    EXPECT_EQ(Num(t.Entries("SYSOP").at(0), mh::kTextLength), static_cast<int>(c.text.size()))
        << c.what;
  }
}

TEST(FileListing, TheFirstRecordOfANameWinsAndBlanksDoNotCount) {
  FileAreaRig t;
  WwivListedFile spaced = Listed("A B.ZIP", "first");
  // Without its blanks this is AB.ZIP, the same name as the next record, so the two compete for
  // one entry.
  spaced.name = "A B     .ZIP";
  WwivListedFile joined = Listed("AB.ZIP", "second");
  WwivListedFile lower = Listed("ab.zip", "other case");
  // A 13-character name is cut to the 12 of the name field; a later 12-character name that
  // matches the cut is a duplicate.
  WwivListedFile long_name = Listed("", "thirteen");
  long_name.name = "ABCDEFGH.ZIPX";
  WwivListedFile cut = Listed("ABCDEFGH.ZIP", "cut");
  cut.name = "ABCDEFGH.ZIP";
  // Six records leave two entries. The order matters, since the title "first" shows which of the
  // records for AB.ZIP was kept. The last record repeats a name once more after others have come
  // between.
  WriteFileAreas(t.board, {SysopArea({spaced, joined, lower, long_name, cut, joined},
                                     {{.name = WwivFileName("AB.ZIP"), .text = "ext"}},
                                     {{"AB.ZIP", "ab"}, {"ab.zip", "lower"}})});
  t.Run();
  const std::vector<Bytes> entries = t.Entries("SYSOP");
  // To DOS, ab.zip is AB.ZIP: one file, whose first record wins.
  EXPECT_EQ(Names(entries), (std::vector<Bytes>{Spaced("AB.ZIP", 12), "ABCDEFGH.ZIP"}));
  EXPECT_EQ(Raw(entries.at(0), mh::kTitle), Spaced("first", 64));
  EXPECT_EQ(t.Texts("SYSOP"), "ext");
  // The three bytes of "ext" fill positions 1 to 3, so the next file's position is 4 even though
  // it has no text.
  EXPECT_EQ(Num(entries.at(1), mh::kTextPosition), 4);
  EXPECT_EQ(ReadFile(t.board.vbbs() / "SYSOP" / "AB.ZIP"), "ab");
  EXPECT_FALSE(Exists(t.board.vbbs() / "SYSOP" / "ab.zip"));
}

TEST(FileListing, ConvertsOnlyTheLiveRecordsTheHeaderCounts) {
  struct Case {
    const char* what;
    // Left empty, the listing's header counts all the records written; a value replaces that
    // count.
    std::optional<std::int32_t> count;
    std::size_t entries;
    bool warned;
  };
  // The count limits how many records are converted, starting from the first: 2 of 3 leaves out
  // C.ZIP. A count of 7 cannot be met, so the three records present are converted and a warning is
  // given. A count of 0 is an ordinary empty area and gives no warning.
  for (const Case& c :
       {Case{"count of all", std::nullopt, 3, false}, Case{"one deleted at the end", 2, 2, false},
        Case{"none live", 0, 0, false}, Case{"count above the records", 7, 3, true},
        // A negative count is not above the records held: the first -1 records are none.
        Case{"negative count", -1, 0, true}}) {
    FileAreaRig t;
    WwivFileArea area = SysopArea({Listed("A.ZIP"), Listed("B.ZIP"), Listed("C.ZIP")});
    area.live_count = c.count;
    WriteFileAreas(t.board, {area});
    t.Run();
    EXPECT_EQ(t.Entries("SYSOP").size(), c.entries) << c.what;
    EXPECT_EQ(t.Warned("the header counts"), c.warned) << c.what;
  }
}

TEST(FileListing, AShortFinalListingRecordIsPaddedAndAHeaderAloneGivesEmptyFiles) {
  FileAreaRig t;
  // Both areas start with no files. SHORT.DIR is then replaced below, while EMPTY.DIR stays as it
  // is.
  WriteFileAreas(t.board, {{.directory = {.name = "Short", .file_name = "SHORT", .path = "S"}},
                           {.directory = {.name = "Empty", .file_name = "EMPTY", .path = "E"}}});
  WwivListedFile f = Listed("CUT.ZIP", "described");
  f.size = 99;
  // The header promises one record but only its first 100 bytes follow. Name and description lie
  // within them; the size does not, so the zero padding supplies it.
  WriteFile(t.board.data() / "SHORT.DIR",
            ListingHeaderBytes(1) + ListingRecordBytes(f).substr(0, 100));
  t.Run();
  const std::vector<Bytes> entries = t.Entries("SHORT");
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(Raw(entries[0], mh::kFileName), Spaced("CUT.ZIP", 12));
  EXPECT_EQ(Raw(entries[0], mh::kTitle), Spaced("described", 64));
  EXPECT_EQ(Num(entries[0], mh::kFileSize), 0);  // lay beyond the cut
  EXPECT_TRUE(t.Warned("SHORT.DIR: record 1: cut short"));
  // An area without files still gets its .DAT and .BIN, both with no bytes in them.
  ASSERT_TRUE(Exists(t.board.vbbs() / "DATABASE" / "EMPTY.DAT"));
  EXPECT_EQ(ReadFile(t.board.vbbs() / "DATABASE" / "EMPTY.DAT"), "");
  EXPECT_EQ(ReadFile(t.board.vbbs() / "DATABASE" / "EMPTY.BIN"), "");
}

TEST(FileListing, WritesAnOldDatabaseAnewEndingWithItsLastEntry) {
  FileAreaRig t;
  // 400 bytes is two entries of 181 and 38 bytes more, and the old .BIN is longer than its new
  // text. Any old bytes left behind would show in the sizes and texts checked below.
  WriteFile(t.board.vbbs() / "DATABASE" / "SYSOP.DAT", Bytes(400, 'o'));
  WriteFile(t.board.vbbs() / "DATABASE" / "SYSOP.BIN", Bytes(6, 'o'));
  // A second name of the old database (a hard link) is not written through.
  fs::create_hard_link(t.board.vbbs() / "DATABASE" / "SYSOP.DAT", t.board.vbbs() / "LINKED.DAT");
  WriteFileAreas(t.board,
                 {SysopArea({Listed("A.ZIP")}, {{.name = WwivFileName("A.ZIP"), .text = "new"}})});
  t.Run();
  const Bytes dat = ReadFile(t.board.vbbs() / "DATABASE" / "SYSOP.DAT");
  ASSERT_EQ(dat.size(), 181u);
  EXPECT_EQ(t.Texts("SYSOP"), "new");
  // The link still holds the old bytes, which shows that the new database is a separate file put
  // in the old one's place. Writing into the old file would have changed both names.
  EXPECT_EQ(ReadFile(t.board.vbbs() / "LINKED.DAT"), Bytes(400, 'o'));
  // Nothing is left under a name of its own.
  EXPECT_EQ(std::distance(fs::directory_iterator(t.board.vbbs() / "DATABASE"), {}), 2);
}

TEST(FileListing, CopiesFromRelativeAndAbsoluteAreaFolders) {
  FileAreaRig t;
  // The paths cover a relative folder with a trailing backslash, an absolute one outside the WWIV
  // folder, and one on another drive. A relative path is taken from the WWIV folder.
  WriteFileAreas(
      t.board, {{.directory = {.name = "Relative", .file_name = "REL", .path = "FILES\\REL\\"},
                 .files = {Listed("R.ZIP"), Listed("EMPTY.TXT")},
                 .folder = {{"R.ZIP", "relative"}, {"EMPTY.TXT", ""}}},
                {.directory = {.name = "Absolute", .file_name = "ABS", .path = "D:\\STORE\\ABS"},
                 .files = {Listed("A.ZIP"), Listed("GONE.ZIP")},
                 .folder = {{"A.ZIP", "absolute"}}},
                {.directory = {.name = "Other drive", .file_name = "CDRIVE", .path = "C:\\ARCHIVE"},
                 .files = {Listed("C.ZIP")},
                 .folder = {{"C.ZIP", "on c"}}}});
  // Taken after the board is written and before the run, so any file the step creates or changes
  // on D: makes the later comparison fail.
  const auto wwiv_before = Snapshot(t.board.d_root());
  t.Run();
  EXPECT_EQ(ReadFile(t.board.vbbs() / "REL" / "R.ZIP"), "relative");
  ASSERT_TRUE(Exists(t.board.vbbs() / "REL" / "EMPTY.TXT"));  // zero bytes are copied too
  EXPECT_EQ(ReadFile(t.board.vbbs() / "ABS" / "A.ZIP"), "absolute");
  EXPECT_EQ(ReadFile(t.board.vbbs() / "CDRIVE" / "C.ZIP"), "on c");
  // A listed file that is not there keeps its entry, without a warning.
  EXPECT_EQ(Names(t.Entries("ABS")),
            (std::vector<Bytes>{Spaced("A.ZIP", 12), Spaced("GONE.ZIP", 12)}));
  EXPECT_FALSE(Exists(t.board.vbbs() / "ABS" / "GONE.ZIP"));
  // GONE.ZIP is missing without a warning because name_missing_files is not set here. With it set,
  // each missing file is named.
  EXPECT_TRUE(t.rig.warnings.empty()) << t.rig.warnings.front();
  EXPECT_EQ(Snapshot(t.board.d_root()), wwiv_before);  // no .EXT created, nothing changed
}

TEST(FileListing, CopiesFindNamesWithoutRegardToCaseAndReplaceAnOldCopy) {
  FileAreaRig t;
  // The old copy has a lower-case name on the host, while the listing says OLD.ZIP. DOS sees one
  // file, so the copy must replace it under the name it has.
  WriteFile(t.board.vbbs() / "SYSOP" / "old.zip", "old copy");
  // Without this the SYSOP folder would count as in use by the installation, and the area would be
  // converted as SYSOP1.
  t.names.earlier_folders = {"SYSOP"};  // an earlier run's area
  WriteFileAreas(t.board,
                 {SysopArea({Listed("tools.zip"), Listed("OLD.ZIP"), Listed("NEW.ZIP")}, {},
                            {{"TOOLS.ZIP", "tools"}, {"old.zip", "fresh"}, {"new.zip", "new"}})});
  t.Run();
  EXPECT_EQ(ReadFile(t.board.vbbs() / "SYSOP" / "TOOLS.ZIP"), "tools");
  EXPECT_EQ(ReadFile(t.board.vbbs() / "SYSOP" / "old.zip"), "fresh");
  EXPECT_EQ(ReadFile(t.board.vbbs() / "SYSOP" / "NEW.ZIP"), "new");  // created in upper case
  // A second OLD.ZIP beside old.zip would make four.
  EXPECT_EQ(std::distance(fs::directory_iterator(t.board.vbbs() / "SYSOP"), {}), 3);
  // A copy that replaces an old one counts like a new one.
  EXPECT_EQ(t.rig.session.tallies[Tally::kFilesCopied], 3);
}

TEST(FileListing, AFolderThatCannotBeEnteredOrANameThatIsNotPlainCostsOnlyTheCopies) {
  FileAreaRig t;
  WwivListedFile wild = Listed("*.ZIP");
  WwivListedFile parent = Listed("X");
  // Set directly, to have exactly these two characters in the name field.
  parent.name = "..";
  WriteFileAreas(t.board,
                 {{.directory = {.name = "On a CD", .file_name = "CDROM", .path = "E:\\FILES"},
                   .files = {Listed("A.ZIP"), Listed("B.ZIP")}},
                  {.directory = {.name = "Odd names", .file_name = "ODD", .path = "ODD"},
                   .files = {wild, parent, Listed("OK.ZIP")},
                   .folder = {{"OK.ZIP", "ok"}, {"X.ZIP", "x"}}}});
  t.Run();
  // The entries come from the listing, so they are written even when the folder with the files
  // cannot be reached.
  EXPECT_EQ(t.Entries("CDROM").size(), 2u);
  EXPECT_TRUE(t.Warned("E:\\FILES: cannot be entered"));
  EXPECT_EQ(t.Entries("ODD").size(), 3u);
  EXPECT_TRUE(t.Warned("\"*.ZIP\" is not a plain file name"));
  EXPECT_TRUE(t.Warned("\"..\" is not a plain file name"));
  EXPECT_EQ(ReadFile(t.board.vbbs() / "ODD" / "OK.ZIP"), "ok");
  // Taken as a DOS pattern, "*.ZIP" would match X.ZIP, which lies in the area's folder for this
  // reason. Refusing the name keeps a file that is not listed from being copied.
  EXPECT_FALSE(Exists(t.board.vbbs() / "ODD" / "X.ZIP"));
}

TEST(FileListing, CopiesEachListedFileOnceInListingOrderAndWarnsAfterTheListing) {
  FileAreaRig t;
  // Makes the step warn of each missing file by name, which the order of warnings checked below
  // depends on.
  t.rig.session.settings.name_missing_files = true;
  // A folder where B.ZIP's copy would go makes that copy fail.
  fs::create_directories(t.board.vbbs() / "SYSOP" / "B.ZIP");
  t.names.earlier_folders = {"SYSOP"};  // an earlier run's area
  // Each record meets a different fate: copied, refused for its name, dropped as a duplicate,
  // missing, failing to copy, missing again, and deleted.
  WwivFileArea area =
      SysopArea({Listed("A.ZIP", "first"), Listed("*.ZIP"), Listed("A.ZIP", "again"),
                 Listed("GONE.ZIP"), Listed("B.ZIP"), Listed("LOST.ZIP"), Listed("C.ZIP")},
                {}, {{"A.ZIP", "a"}, {"B.ZIP", "b"}, {"C.ZIP", "deleted"}});
  area.live_count = 6;  // C.ZIP is a deleted record
  WriteFileAreas(t.board, {area});
  t.Run();
  EXPECT_EQ(Names(t.Entries("SYSOP")),
            (std::vector<Bytes>{Spaced("A.ZIP", 12), Spaced("*.ZIP", 12), Spaced("GONE.ZIP", 12),
                                Spaced("B.ZIP", 12), Spaced("LOST.ZIP", 12)}));
  EXPECT_EQ(ReadFile(t.board.vbbs() / "SYSOP" / "A.ZIP"), "a");
  EXPECT_FALSE(Exists(t.board.vbbs() / "SYSOP" / "C.ZIP"));
  // A.ZIP alone is copied, and once, although two records name it. The failed copy of B.ZIP counts
  // neither as copied nor as not found.
  EXPECT_EQ(t.rig.session.tallies[Tally::kFilesCopied], 1);
  EXPECT_EQ(t.rig.session.tallies[Tally::kListedFilesNotFound], 2);
  // The listing's warnings, then the failed copy, then the missing files by their records.
  const std::vector<std::string> warned = Holding(t.rig.warnings, "");
  // Every string holds the empty one, so this takes all the warnings in the order they were given.
  ASSERT_EQ(warned.size(), 4u);
  EXPECT_NE(warned[0].find("SYSOP.DIR: record 2: listed file \"*.ZIP\" is not a plain"),
            std::string::npos);
  // GONE.ZIP stands before B.ZIP in the listing, yet the failed copy is reported first, because
  // missing files are named after the copying is done.
  EXPECT_NE(warned[1].find("B.ZIP: cannot be copied into C:\\VBBS\\SYSOP"), std::string::npos);
  // The number is that of the record in the listing, not of the entry: GONE.ZIP is the third entry
  // but the fourth record, since the duplicate A.ZIP counts as a record.
  EXPECT_NE(warned[2].find("SYSOP.DIR: record 4: listed file \"GONE.ZIP\" is not in"),
            std::string::npos);
  EXPECT_NE(warned[3].find("SYSOP.DIR: record 6: listed file \"LOST.ZIP\" is not in"),
            std::string::npos);
}

TEST(FileListing, AnEmptyAreaPathNamesNoFolderToCopyFrom) {
  // "\" loses its one trailing backslash and is empty too; an empty path cannot be entered.
  for (const char* path : {"", "\\"}) {
    FileAreaRig t;
    WriteFileAreas(t.board, {{.directory = {.name = "No path", .file_name = "NOPATH", .path = path},
                              .files = {Listed("A.ZIP")},
                              .folder = {{"A.ZIP", "in the WWIV folder"}}}});
    t.Run();
    EXPECT_EQ(Names(t.Entries("NOPATH")), (std::vector<Bytes>{Spaced("A.ZIP", 12)})) << path;
    // Joined to the WWIV folder, an empty path would name that folder itself, and files lying
    // there would be taken for the area's. The entry is kept and nothing is copied.
    EXPECT_FALSE(Exists(t.board.vbbs() / "NOPATH" / "A.ZIP")) << path;
    EXPECT_TRUE(t.Warned("cannot be entered")) << path;
  }
}

TEST(FileListing, AFileWithoutExtensionIsListedWithItsDotAndCopiedUnderItsName) {
  FileAreaRig t;
  WriteFileAreas(t.board, {SysopArea({Listed("README"), Listed("file_id.")}, {},
                                     {{"README", "read me"}, {"file_id", "id"}})});
  t.Run();
  // WWIV stores "README  .   ": without its blanks the name keeps the dot, which names no
  // extension.
  EXPECT_EQ(Names(t.Entries("SYSOP")),
            (std::vector<Bytes>{Spaced("README.", 12), Spaced("file_id.", 12)}));
  // The entry says "README." but the copy has no dot, as DOS drops a trailing one. Likewise
  // "file_id." keeps its case in the entry, while its copy is created in upper case.
  EXPECT_EQ(ReadFile(t.board.vbbs() / "SYSOP" / "README"), "read me");
  EXPECT_EQ(ReadFile(t.board.vbbs() / "SYSOP" / "FILE_ID"), "id");
  // Two files in all, so no name was also written with its dot or in its other case.
  EXPECT_EQ(std::distance(fs::directory_iterator(t.board.vbbs() / "SYSOP"), {}), 2);
}

}  // namespace
}  // namespace pelorin::test
