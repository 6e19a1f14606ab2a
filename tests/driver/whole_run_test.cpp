// Whole conversions, first question to closing message, looking at what the steps hand each
// other: the folders they enter, the globals they share, database.cfg across the message, mail
// and file areas, and a second run over the same target. Expected bytes are laid out here from
// the record tables, not taken from the converter.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/counting_disk.h"
#include "support/fixture.h"
#include "support/record_bytes.h"
#include "support/sample_board.h"
#include "support/wwiv_config.h"
#include "support/wwiv_files.h"
#include "support/wwiv_messages.h"
#include "support/wwiv_users.h"

namespace pelorin::test {
namespace {

Bytes Pad(std::string_view text, std::size_t width) {
  Bytes out(text.substr(0, std::min(text.size(), width)));
  out.resize(width, ' ');
  return out;
}
Bytes Nul(std::size_t n) {
  return Bytes(n, '\0');
}

// One database.cfg record (185 bytes), field by field.
struct DbRecord {
  std::string name, path, title;
  int mail = 0, number = 0;
  // 'A' marks a message area, 'E' the mail and receipts records, 'U' the uploads record and 'F' a
  // file area.
  char kind = 'A';
  int max = 0, read = 0, post = 0, restrictions = 0, age = 0;
  // The sub type of a networked sub-board goes into net on WWIVnet or link on WWIVlink; the other
  // stays 0.
  std::int32_t net = 0, link = 0;
  int active = 1;
};
Bytes Db(const DbRecord& r) {
  return Pad(r.name, 8) + Pad(r.path, 32) + Pad(r.title, 32) + Le16(r.mail) + Le16(r.number) +
         Bytes(1, r.kind) + Le16(r.max) + Le16(r.read) + Le16(r.post) +
         Bytes(1, static_cast<char>(r.restrictions)) + Bytes(1, static_cast<char>(r.age)) +
         Le32(r.net) + Nul(32) + Le32(r.link) + Le16(r.active) + Nul(58);
}
Bytes FixedDatabases() {
  return Db({"EMAIL", "VNET0100", "E-Mail: Local and Network", 1, 100, 'E', 0, 10, 20, 0, 0}) +
         Db({"RECEIPTS", "", "Return Receipts (OneLINERS)", 1, 101, 'E', 0, 10, 20, 0, 0, 0, 0,
             0}) +
         Db({"UPLOADS", "UPLOADS", "Uploads to SysOp", 0, 0, 'U', 0, 10, 20, 0, 0});
}
Bytes FileAreaDb(const std::string& file_name, const std::string& title, int level, int max) {
  return Db({file_name, file_name, title, 0, 0, 'F', max, level, level, 0, 0});
}

// A message header (181 bytes) of a WWIVnet board (network code 2).
struct Header {
  int user = 0, recipient = 0;
  std::string name;
  int origin = 0, destination = 0;
  std::string title, date, time;
  int mail = 0;
  std::int64_t position = 1, length = 0;
};
Bytes Hdr(const Header& h) {
  return Le32(h.user) + Le32(h.recipient) + Pad(h.name, 16) + Pad("", 16) + Le16(h.origin) +
         Le16(h.destination) + Pad("", 16) + Pad(h.title, 64) + Le16(0) + Pad(h.date, 16) +
         Pad(h.time, 5) + Le16(0) + Le32(0) + Pad("", 12) + Le16(2) + Le32(0) + Le16(h.mail) +
         Le32(h.position) + Le32(h.length);
}

// A file entry of a .DAT file (181 bytes).
Bytes FileEntry(int user, const std::string& uploader, int origin, const std::string& description,
                const std::string& date, std::int32_t size, const std::string& name, int downloads,
                std::int64_t position, std::int64_t length) {
  return Le32(user) + Le32(0) + Pad(uploader, 16) + Pad("", 16) + Le16(origin) + Le16(0) +
         Pad("", 16) + Pad(description, 64) + Le16(0) + Pad(date, 16) + Pad("", 5) + Le16(0) +
         Le32(size) + Pad(name, 12) + Le16(1) + Le32(downloads) + Le16(0) + Le32(position) +
         Le32(length);
}

// A bare drive such as C: names the current directory of that drive in DOS, so it gets a backslash
// to mean the root. C:\VBBS comes back unchanged.
std::string DriveRootOf(const std::string& dir) {
  return dir.size() == 2 ? dir + "\\" : dir;
}

// Gives the converter a start folder other than the board's usual one. fs::copy is not told to
// recurse, so this carries over the files directly in the folder and no subfolders.
void CopyDistribution(const Board& board, const fs::path& to) {
  fs::create_directories(to);
  for (const auto& entry : fs::directory_iterator(board.vbbs())) {
    fs::copy(entry.path(), to / entry.path().filename(), fs::copy_options::overwrite_existing);
  }
}

// Where the conversion starts (and so where VBBS goes) and how WWIV names its folders.
struct Layout {
  const char* what;
  char drive;     // drive of the VBBS folder
  bool at_root;   // VBBS at the drive's root rather than in \VBBS
  bool relative;  // config.dat and dirs.dat name WWIV's folders relative to it
};

class WholeRunLayout : public testing::TestWithParam<Layout> {};

TEST_P(WholeRunLayout, EveryStepFindsItsFoldersAndTheFilesLandInTheTarget) {
  const Layout layout = GetParam();
  Board board;
  WwivBoard wwiv;
  if (layout.relative) wwiv.config.WithRelativeDirs();
  WriteBoard(board, wwiv);
  const fs::path drive_root = layout.drive == 'C' ? board.c_root() : board.d_root();
  const fs::path start = layout.at_root ? drive_root : drive_root / "VBBS";
  if (start != board.vbbs()) CopyDistribution(board, start);
  const std::string vbbs = std::string(1, layout.drive) + ":" + (layout.at_root ? "" : "\\VBBS");

  WwivUser sysop;
  WriteFile(board.data() / "USER.LST", UserList({sysop}));
  WriteSubsDat(board.data(), {{"General Chat", "GENERAL", 10, 20, 0, 50, 0, 0}});
  const Bytes body1 = "Hello.\r\n";
  const Bytes body2 = std::string(700, 'z') + "\r\n";  // two blocks
  const Bytes body3 = "In a file of its own.\r\n";
  {
    BlockFileWriter blocks(board.msgs() / "GENERAL.DAT");
    const auto a = blocks.Add(MessageText("SAM #1", "Mon Jan 04 10:20:00 1993", body1));
    const auto b = blocks.Add(MessageText("ZED #7 @813", "Tue Jan 05 11:00:00 1993", body2));
    blocks.Close();
    WriteSubIndex(board.data(), "GENERAL",
                  {{"Hello", 0, 0, 0, 2, a}, {"Re", 0, 0, 0, 2, b}, {"Own", 0, 0, 0, 0, 1}});
    WriteFile(board.msgs() / HexName(1), MessageText("ADA #2", "Wed Jan 06 09:00:00 1993", body3));
  }
  {
    BlockFileWriter blocks(board.msgs() / "EMAIL.DAT");
    const auto a = blocks.Add(MessageText("SAM #1", "Mon Jan 04 10:20:00 1993", "Dear Ada\r\n"));
    blocks.Close();
    WriteEmailIndex(board.data(), {{"Letter", 0, 0, 3, 2, a}});
  }
  WwivListedFile tools{WwivFileName("TOOLS.ZIP"), "Tools", "01/02/93", "SYSOP #1", 4, 0, 1, 8};
  WriteFileAreas(
      board,
      {{.directory = {.name = "Sysop Files",
                      .file_name = "SYSOP",
                      .path = layout.relative ? "DLOADS\\SYSOP\\" : "D:\\WWIV\\DLOADS\\SYSOP\\"},
        .files = {tools},
        .ext = {{.name = tools.name, .text = "Ten bytes."}},
        .folder = {{"TOOLS.ZIP", "PK tools"}}}});
  WriteTextSections(board, {{.section = {.name = "General Texts", .file_name = "GENERAL"},
                             .files = {{.description = "How to log on", .name = "LOGON.TXT"}},
                             .folder = {{"LOGON.TXT", "Type your name.\r\n"}}}});
  const auto wwiv_before = Snapshot(board.wwiv());

  const RunResult run = board.Run(Answers(wwiv), start);
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.screen->Row(22), Pad("Now type BBS 1 to start the VBBS software", 80));
  auto out = [&](const std::string& relative) { return ReadFile(start / relative); };

  EXPECT_EQ(out("SYSPATHS.CFG"), Pad(DriveRootOf(vbbs), 40) + Pad(vbbs + "\\SCRIPTS", 40) +
                                     Pad(vbbs + "\\DATA", 40) + Pad(vbbs + "\\NETWORK", 40) +
                                     Pad(vbbs + "\\TEXT", 40) + Pad(vbbs + "\\CONTROL", 40) +
                                     Pad(vbbs + "\\TEMP", 40) + Pad(vbbs + "\\DATABASE", 40));
  const bool other_drive = layout.drive != 'D';
  EXPECT_EQ(out("WWIVCALL.BAT"), Bytes("echo off\r\n") + (other_drive ? "D:\r\n" : "") +
                                     "cd D:\\WWIV\r\n" + vbbs + "\\vww4 D%1 " + DriveRootOf(vbbs) +
                                     "\r\n" + (other_drive ? vbbs.substr(0, 2) + "\r\n" : "") +
                                     "cd " + DriveRootOf(vbbs) + "\r\nvnet 1 /update\r\n");

  EXPECT_EQ(out("DATABASE.CFG"),
            FixedDatabases() + Db({"LOC00001", "", "General Chat", 0, 0, 'A', 50, 10, 20, 0, 0}) +
                FileAreaDb("SYSOP", "Sysop Files", 10, 500));
  const std::int64_t len2 = static_cast<std::int64_t>(body2.size());
  EXPECT_EQ(out("DATABASE/LOC00001.DAT"),
            Hdr({1, 0, "SAM", 11234, 0, "Hello", "Mon Jan 04 1993", "10:20", 0, 1, 8}) +
                Hdr({7, 0, "ZED", 10813, 0, "Re", "Tue Jan 05 1993", "11:00", 0, 9, len2}) +
                Hdr({2, 0, "ADA", 11234, 0, "Own", "Wed Jan 06 1993", "09:00", 0, 9 + len2,
                     static_cast<std::int64_t>(body3.size())}));
  EXPECT_EQ(out("DATABASE/LOC00001.BIN"), body1 + body2 + body3);
  EXPECT_EQ(out("DATABASE/EMAIL.DAT"),
            Hdr({1, 3, "SAM", 11234, 11234, "Letter", "Mon Jan 04 1993", "10:20", 100, 1, 10}));
  EXPECT_EQ(out("DATABASE/EMAIL.BIN"), "Dear Ada\r\n");

  EXPECT_EQ(out("DATABASE/SYSOP.DAT"),
            FileEntry(1, "SYSOP", 0, "Tools", "01/02/93", 8, "TOOLS.ZIP", 4, 1, 10));
  EXPECT_EQ(out("DATABASE/SYSOP.BIN"), "Ten bytes.");
  EXPECT_EQ(out("SYSOP/TOOLS.ZIP"), "PK tools");

  EXPECT_EQ(out("TEXTSECT.CFG"), Pad("General Texts", 32) + Pad("GFILE001", 32) + Le16(10) + " ");
  EXPECT_EQ(out("DATA/TEXT1.DAT"), Pad("How to log on", 32) + Pad("LOGON.TXT", 12));
  EXPECT_EQ(out("GFILE001/LOGON.TXT"), "Type your name.\r\n");

  // The final set-up finds WWIV's screens after the text sections left their folders.
  EXPECT_EQ(out("TEXT/LOGIN.ASC"), *wwiv.welcome_msg);
  EXPECT_EQ(out("TEXT/LOGIN.ANS"), *wwiv.welcome_ans);
  EXPECT_EQ(out("TEXT/NEWUSER.TXT"), *wwiv.newuser_msg);
  EXPECT_EQ(out("TEXT/LOGOFF.TXT"), *wwiv.logoff_msg);
  EXPECT_EQ(out("UPLOADS/DSZ.COM"), ReadFile(start / "DSZ.COM"));
  EXPECT_EQ(Snapshot(board.wwiv()), wwiv_before);
}

// The drive, root and relative flags are mixed so that VBBS is tried on WWIV's drive and on
// another, both at the root and in a folder.
INSTANTIATE_TEST_SUITE_P(Layouts, WholeRunLayout,
                         testing::Values(Layout{"other drive, absolute folders", 'C', false, false},
                                         Layout{"other drive, relative folders", 'C', false, true},
                                         Layout{"root of another drive", 'C', true, true},
                                         Layout{"same drive as WWIV", 'D', false, true},
                                         Layout{"root of WWIV's drive", 'D', true, false}),
                         [](const testing::TestParamInfo<Layout>& info) {
                           // GoogleTest accepts letters, digits and underscores in parameter
                           // names, so blanks, commas and apostrophes are dropped: "root of WWIV's
                           // drive" becomes rootofWWIVsdrive.
                           std::string name;
                           for (const char* c = info.param.what; *c; ++c) {
                             if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                           }
                           return name;
                         });

// database.cfg is opened by the message areas, passed through the mail area untouched and
// finished by the file areas: the records follow subs.dat and dirs.dat, a database shared by two
// sub-boards or two file areas has one record, and a skipped sub-board still takes its ordinal.
TEST(WholeRun, DatabaseListAcrossMessageMailAndFileAreas) {
  Board board;
  WwivBoard wwiv;
  WriteBoard(board, wwiv);
  // Ordinals 1 to 5. The third is skipped for the backslash in its file name, yet the fifth still
  // becomes LOC00005. The second and fourth share sub type 5 and so one database.
  WriteSubsDat(board.data(), {{"Local A", "LOCA", 10, 20, 0, 50, 0, 0},
                              {"News", "NEWS", 11, 21, 0, 60, 0x0102, 5},
                              {"Bad stem", "A\\B", 10, 20, 0, 50, 0, 0},
                              {"More news", "NEWS2", 12, 22, 0, 70, 0, 5},
                              {"Local E", "LOCE", 10, 20, 0, 50, 0, 0}});
  // Node 300 becomes the origin of messages in sub type 5 that name no node: 300 + 10000 = 10300.
  // BO gives @77 and gets 10077 instead.
  WriteNetFile(board.data(), 5, "300\r\n");
  // Lengths 13, 14 and 8 put the three texts at positions 1, 14 and 28 of the shared .BIN file.
  const Bytes n1 = "First news.\r\n", n2 = "Second news.\r\n", n3 = "Third.\r\n";
  {
    BlockFileWriter blocks(board.msgs() / "NEWS.DAT");
    const auto a = blocks.Add(MessageText("AL #3", "Mon Jan 04 10:20:00 1993", n1));
    const auto b = blocks.Add(MessageText("BO #4 @77", "Mon Jan 04 10:21:00 1993", n2));
    blocks.Close();
    WriteSubIndex(board.data(), "NEWS", {{"N1", 0, 0, 0, 2, a}, {"N2", 0, 0, 0, 2, b}});
    BlockFileWriter more(board.msgs() / "NEWS2.DAT");
    const auto c = more.Add(MessageText("CY #5", "Tue Jan 05 08:00:00 1993", n3));
    more.Close();
    WriteSubIndex(board.data(), "NEWS2", {{"N3", 0, 0, 0, 2, c}});
  }
  // No EMAIL.DAT: the mail area is empty.
  WwivListedFile a{WwivFileName("A.ZIP"), "File A", "01/02/93", "SYSOP #1", 0, 0, 1, 1};
  WwivListedFile b{WwivFileName("B.ZIP"), "File B", "01/03/93", "SYSOP #1", 0, 0, 1, 2};
  // Same name as the first file but with its own description, date and size, so the output shows
  // which listing an entry came from.
  WwivListedFile again{WwivFileName("A.ZIP"), "A again", "01/04/93", "SYSOP #1", 0, 0, 1, 3};
  WriteFileAreas(board, {{.directory = {.name = "Sysop", .file_name = "SYSOP", .path = "D:\\F1"},
                          .files = {a},
                          .ext = {{.name = a.name, .text = "AAAA"}},
                          .folder = {{"A.ZIP", "a"}}},
                         {.directory = {.name = "Games", .file_name = "games", .path = "D:\\F2"},
                          .files = {b},
                          .ext = {{.name = b.name, .text = "BB"}},
                          .folder = {{"B.ZIP", "b"}}}});
  // A second area under the same name, as DOS compares names, with a file of the first's name.
  WriteFile(
      board.data() / "DIRS.DAT",
      ReadFile(board.data() / "DIRS.DAT") +
          DirectoryRecordBytes({.name = "More games", .file_name = "GAMES", .path = "D:\\F3"}));
  // Two entries named A.ZIP in one listing: the first is converted and the second is dropped as a
  // duplicate. Neither has an extended description, hence the text length of 0 expected below.
  WriteFile(board.data() / "GAMES.DIR", ListingBytes({again, a}));
  WriteFile(board.d_root() / "F3" / "A.ZIP", "a3");

  const RunResult run = board.Run(Answers(wwiv));
  ASSERT_EQ(run.exit_code, 0) << run.err;
  // The shared database keeps the levels and maximum of the first sub-board, 11, 21 and 60; those
  // of "More news" appear nowhere. Of the restrictions 0x0102 just the low byte, 0x02, fits the
  // record.
  EXPECT_EQ(ReadFile(board.vbbs() / "DATABASE.CFG"),
            FixedDatabases() + Db({"LOC00001", "", "Local A", 0, 0, 'A', 50, 10, 20, 0, 0}) +
                Db({"NET00005", "", "News", 0, 0, 'A', 60, 11, 21, 0x02, 0, 5, 0}) +
                Db({"LOC00005", "", "Local E", 0, 0, 'A', 50, 10, 20, 0, 0}) +
                FileAreaDb("SYSOP", "Sysop", 10, 500) + FileAreaDb("games", "Games", 10, 500) +
                FileAreaDb("GAMES1", "More games", 10, 500));

  // The second sub-board of sub type 5 goes on after the first's messages.
  EXPECT_EQ(ReadFile(board.vbbs() / "DATABASE" / "NET00005.DAT"),
            Hdr({3, 0, "AL", 10300, 0, "N1", "Mon Jan 04 1993", "10:20", 0, 1, 13}) +
                Hdr({4, 0, "BO", 10077, 0, "N2", "Mon Jan 04 1993", "10:21", 0, 14, 14}) +
                Hdr({5, 0, "CY", 10300, 0, "N3", "Tue Jan 05 1993", "08:00", 0, 28, 8}));
  EXPECT_EQ(ReadFile(board.vbbs() / "DATABASE" / "NET00005.BIN"), n1 + n2 + n3);
  // The skipped sub-board uses up ordinal 3 but leaves no database files.
  EXPECT_FALSE(Exists(board.vbbs() / "DATABASE" / "LOC00003.DAT"));

  // The mail area without EMAIL.DAT: its pair exists and is empty; the last sub-board's count
  // stays beside "Electronic Mail".
  EXPECT_EQ(ReadFile(board.vbbs() / "DATABASE" / "EMAIL.DAT"), "");
  EXPECT_TRUE(Exists(board.vbbs() / "DATABASE" / "EMAIL.BIN"));
  EXPECT_EQ(ReadFile(board.vbbs() / "DATABASE" / "EMAIL.BIN"), "");
  EXPECT_EQ(run.screen->Text(18, 1, 52), Pad("Electronic Mail", 49) + "  1");

  // The file areas start their own text positions. The second area of the name GAMES gets a
  // database and folder of its own, where its second A.ZIP is a duplicate.
  EXPECT_EQ(ReadFile(board.vbbs() / "DATABASE" / "SYSOP.DAT"),
            FileEntry(1, "SYSOP", 0, "File A", "01/02/93", 1, "A.ZIP", 0, 1, 4));
  EXPECT_EQ(ReadFile(board.vbbs() / "DATABASE" / "GAMES.DAT"),
            FileEntry(1, "SYSOP", 0, "File B", "01/03/93", 2, "B.ZIP", 0, 1, 2));
  // The size in an entry is the listed one, 2 for B.ZIP, although the file itself holds one byte.
  EXPECT_EQ(ReadFile(board.vbbs() / "DATABASE" / "GAMES.BIN"), "BB");
  EXPECT_EQ(ReadFile(board.vbbs() / "DATABASE" / "GAMES1.DAT"),
            FileEntry(1, "SYSOP", 0, "A again", "01/04/93", 3, "A.ZIP", 0, 1, 0));
  EXPECT_EQ(ReadFile(board.vbbs() / "GAMES" / "B.ZIP"), "b");
  // The A.ZIP of the second area must not land in the first area's folder.
  EXPECT_FALSE(Exists(board.vbbs() / "GAMES" / "A.ZIP"));
  EXPECT_EQ(ReadFile(board.vbbs() / "GAMES1" / "A.ZIP"), "a3");
}

// The same board twice, one with every folder and file name in mixed case and its folders
// unchanged since long before the run (so their indexes are kept for the run and looked up
// first): both convert to the same installation, byte for byte, and warn alike.
TEST(WholeRun, AMixedCaseBoardConvertsAsItsUpperCaseTwin) {
  SampleSizes sizes;
  sizes.users = 6;
  sizes.messages = 150;
  sizes.files = 40;
  sizes.own_file_every = 3;
  sizes.wwiv_message_names = true;
  sizes.sub_boards = 8;
  Board upper, mixed;
  WriteSampleBoard(upper, sizes);
  WriteSampleBoard(mixed, sizes);
  MixCase(mixed.c_root());
  MixCase(mixed.d_root());
  Backdate(upper.d_root());
  Backdate(mixed.d_root());
  fs::path start;
  for (const auto& entry : fs::directory_iterator(mixed.c_root())) start = entry.path();
  ASSERT_NE(start.filename(), "VBBS");
  const WwivBoard wwiv = SampleWwiv();
  const RunResult one = upper.Run(Answers(wwiv));
  const RunResult two = mixed.Run(Answers(wwiv), start);
  ASSERT_EQ(one.exit_code, 0) << one.err;
  ASSERT_EQ(two.exit_code, 0) << two.err;
  EXPECT_EQ(two.warnings, one.warnings);
  // Names compared as DOS sees them: the starting folder's own files keep their case.
  const auto upper_case = [](const std::map<std::string, Bytes>& files) {
    std::map<std::string, Bytes> out;
    for (const auto& [name, bytes] : files) out[UpperCase(name)] = bytes;
    return out;
  };
  const std::map<std::string, Bytes> made = upper_case(Snapshot(upper.vbbs()));
  EXPECT_GT(made.size(), 40u);
  EXPECT_EQ(upper_case(Snapshot(start)), made);
}

// A second run over the target of the first: database.cfg, the users, the databases and the
// text lists are made anew and end with their last record; the batch files and the tagline are
// replaced, and the configuration files written over from their start.
TEST(WholeRun, SecondRunOverTheSameTargetEndsEachListWithItsLastRecord) {
  Board board;
  WwivBoard wwiv;
  wwiv.config.board_name = "A board with a long name";
  WriteBoard(board, wwiv);
  WwivUser u1, u2, u3;
  u1.name = "ONE";
  u2.name = "TWO";
  u3.name = "THREE";
  auto write_board = [&](int users) {
    std::vector<WwivUser> list{u1, u2, u3};
    list.resize(static_cast<std::size_t>(users));
    WriteFile(board.data() / "USER.LST", UserList(list));
    std::vector<IndexEntry> posts;
    BlockFileWriter blocks(board.msgs() / "GENERAL.DAT");
    for (int i = 0; i < users; ++i) {
      posts.push_back({"Post", 0, 0, 0, 2,
                       blocks.Add(MessageText("SAM #1", "Mon Jan 04 10:20:00 1993",
                                              std::string(static_cast<std::size_t>(10 - i),
                                                          static_cast<char>('a' + i))))});
    }
    blocks.Close();
    WriteSubsDat(board.data(), {{"General", "GENERAL", 10, 20, 0, 50, 0, 0}});
    WriteSubIndex(board.data(), "GENERAL", posts);
    std::vector<WwivTextFile> texts;
    for (int i = 0; i < users; ++i) {
      texts.push_back({"Text", std::string(1, static_cast<char>('A' + i)) + ".TXT"});
    }
    WriteTextSections(
        board,
        {{.section = {.name = "Texts", .file_name = "TEXTS"}, .files = texts, .folder = {}}});
  };
  write_board(3);
  ASSERT_EQ(board.Run(Answers(wwiv)).exit_code, 0);
  const Bytes users1 = ReadFile(board.vbbs() / "DATA" / "USERFILE.DAT");
  const Bytes dat1 = ReadFile(board.vbbs() / "DATABASE" / "LOC00001.DAT");
  const Bytes bin1 = ReadFile(board.vbbs() / "DATABASE" / "LOC00001.BIN");
  const Bytes list1 = ReadFile(board.vbbs() / "DATA" / "TEXT1.DAT");
  ASSERT_EQ(users1.size(), 3u * 370);
  ASSERT_EQ(bin1, "aaaaaaaaaabbbbbbbbbcccccccc");

  wwiv.config.board_name = "Short";
  WriteFile(board.wwiv() / "CONFIG.DAT", wwiv.config.Build());
  write_board(2);
  const RunResult second = board.Run(Answers(wwiv));
  ASSERT_EQ(second.exit_code, 0) << second.err;

  const Bytes users2 = ReadFile(board.vbbs() / "DATA" / "USERFILE.DAT");
  // The same two users, messages and texts, and nothing of the third's left behind.
  EXPECT_EQ(users2, users1.substr(0, 2 * 370));
  EXPECT_EQ(ReadFile(board.vbbs() / "DATABASE" / "LOC00001.DAT"), dat1.substr(0, 2 * 181));
  EXPECT_EQ(ReadFile(board.vbbs() / "DATABASE" / "LOC00001.BIN"), "aaaaaaaaaabbbbbbbbb");
  EXPECT_EQ(ReadFile(board.vbbs() / "DATA" / "TEXT1.DAT"), list1.substr(0, 2 * 44));
  EXPECT_EQ(ReadFile(board.vbbs() / "DATABASE.CFG"),
            FixedDatabases() + Db({"LOC00001", "", "General", 0, 0, 'A', 50, 10, 20, 0, 0}));
  EXPECT_EQ(ReadFile(board.vbbs() / "TEXT" / "TAGLINE.1"),
            Bytes(38, ' ') + "Short\r\n" + Bytes(34, ' ') + "313-555-0142\r\n" + Bytes(32, ' ') +
                "@1234 in WWIVnet\r\n");
  EXPECT_EQ(ReadFile(board.vbbs() / "MAIN.CFG").substr(0, 40), Pad("Short", 40));
}

// The network answer (or the lack of a node number) reaches every step that maps a node or
// names a database: users, sub-board names and sub types, message and file headers, the batch
// files and the tagline.
struct Network {
  const char* what;
  int node;
  const char* answer;  // "" when the question is not asked
  const char* prefix;  // database name of sub type 9
  // The first two say which field of the database record holds sub type 9, with both 0 when there
  // is no network; code is the network code in message headers.
  int net, link, code;
  // From a WWIV node to the stored number: 813 becomes 10813 on WWIVnet, -813 on WWIVlink and 0
  // without a network.
  int (*map)(int);
  const char* batch;  // "" for none
  const char* tagline_node;
};

class WholeRunNetwork : public testing::TestWithParam<Network> {};

TEST_P(WholeRunNetwork, TheNetworkKindReachesEveryStep) {
  const Network n = GetParam();
  Board board;
  WwivBoard wwiv;
  wwiv.config.node_number = n.node;
  wwiv.network_answer = n.answer;
  WriteBoard(board, wwiv);
  WwivUser user;
  user.mail_user = 2;
  user.mail_node = 813;
  WriteFile(board.data() / "USER.LST", UserList({user}));
  WriteSubsDat(board.data(), {{"Net", "NETSUB", 10, 20, 0, 50, 0, 9}});
  {
    BlockFileWriter blocks(board.msgs() / "NETSUB.DAT");
    const auto a = blocks.Add(MessageText("AL #3 @77", "Mon Jan 04 10:20:00 1993", "x"));
    const auto b = blocks.Add(MessageText("BO #4", "Mon Jan 04 10:21:00 1993", "yy"));
    blocks.Close();
    WriteSubIndex(board.data(), "NETSUB", {{"A", 0, 0, 0, 2, a}, {"B", 0, 0, 0, 2, b}});
  }
  WriteFileAreas(board, {{.directory = {.name = "F", .file_name = "F", .path = "D:\\F"},
                          .files = {{WwivFileName("T.ZIP"), "d", "01/01/93", "S #1", 0, 5, 1, 1}},
                          .folder = {}}});
  const RunResult run = board.Run(Answers(wwiv));
  ASSERT_EQ(run.exit_code, 0) << run.err;

  EXPECT_EQ(ReadFile(board.vbbs() / "DATA" / "USERFILE.DAT").substr(292, 4),
            Le16(2) + Le16(n.map(813)));
  const std::string name = std::string(n.prefix) + "00009";
  EXPECT_EQ(ReadFile(board.vbbs() / "DATABASE.CFG").substr(3 * 185),
            Db({name, "", "Net", 0, 0, 'A', 50, 10, 20, 0, 0, n.net, n.link}) +
                FileAreaDb("F", "F", 10, 500));
  const Bytes headers = ReadFile(board.vbbs() / "DATABASE" / (name + ".DAT"));
  ASSERT_EQ(headers.size(), 2u * 181);
  EXPECT_EQ(headers.substr(40, 2), Le16(n.map(77)));
  EXPECT_EQ(headers.substr(181 + 40, 2), Le16(n.node > 0 ? n.map(n.node) : 0));
  EXPECT_EQ(headers.substr(165, 2), Le16(n.code));
  EXPECT_EQ(headers.substr(181 + 173, 8), Le32(2) + Le32(2));
  EXPECT_EQ(ReadFile(board.vbbs() / "DATABASE" / "F.DAT").substr(40, 2), Le16(n.map(5)));

  for (const char* suffix : {"UP", "CALL", "NET"}) {
    for (const char* prefix : {"WWIV", "LINK"}) {
      const bool wanted = std::string(n.batch) == prefix;
      EXPECT_EQ(Exists(board.vbbs() / (std::string(prefix) + suffix + ".BAT")), wanted)
          << prefix << suffix;
    }
  }
  Bytes tagline =
      Bytes(30, ' ') + "The Harbour Light BBS\r\n" + Bytes(34, ' ') + "313-555-0142\r\n";
  if (*n.tagline_node) {
    const std::string line = n.tagline_node;
    // (80 - length) / 2 blanks, a half rounded to the even number.
    std::size_t blanks = (80 - line.size()) / 2;
    if ((80 - line.size()) % 2 == 1 && blanks % 2 == 1) ++blanks;
    tagline += Bytes(blanks, ' ') + line + "\r\n";
  }
  EXPECT_EQ(ReadFile(board.vbbs() / "TEXT" / "TAGLINE.1"), tagline);
}

// Without a network the database still gets the LNK prefix, but neither a sub type nor a network
// code.
INSTANTIATE_TEST_SUITE_P(
    Networks, WholeRunNetwork,
    testing::Values(Network{"WWIVnet", 1234, "N", "NET", 9, 0, 2, [](int v) { return v + 10000; },
                            "WWIV", "@1234 in WWIVnet"},
                    Network{"WWIVlink", 1234, "L", "LNK", 0, 9, 4, [](int v) { return -v; }, "LINK",
                            "@1234 in WWIVlink"},
                    Network{"none", 0, "", "LNK", 0, 0, 0, [](int) { return 0; }, "", ""}),
    [](const testing::TestParamInfo<Network>& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace pelorin::test
