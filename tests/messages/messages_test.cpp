// The message areas and the e-mail area, run step by step on small WWIV boards and checked byte
// for byte against records written out here from their layouts.
#include "messages/messages.h"

#include <gtest/gtest.h>

#include "support/counting_disk.h"
#include "support/fixture.h"
#include "support/record_bytes.h"
#include "support/wwiv_config.h"
#include "support/wwiv_messages.h"

namespace pelorin::test {
namespace {

void PutPadded(Bytes& rec, int offset, int width, std::string_view text) {
  Bytes field(text.substr(0, static_cast<std::size_t>(width)));
  field.resize(static_cast<std::size_t>(width), ' ');
  rec.replace(static_cast<std::size_t>(offset), field.size(), field);
}
std::int64_t Int(std::string_view rec, int offset, int width) {
  std::uint64_t v = 0;
  for (int i = 0; i < width; ++i)
    v |= std::uint64_t(static_cast<unsigned char>(rec[offset + i])) << (8 * i);
  if (width == 2) return static_cast<std::int16_t>(v);
  if (width == 4) return static_cast<std::int32_t>(v);
  return static_cast<std::int64_t>(v);
}

// What one 181-byte header of a message database should hold.
struct Header {
  std::int32_t sender_user = 0;
  std::int32_t recipient_user = 0;
  Bytes name;
  int origin = 0;
  int destination = 0;
  Bytes title;
  Bytes date;
  Bytes time;
  int network_code = 2;
  int mail = 0;
  std::int32_t position = 1;
  std::int32_t length = 0;
};

Bytes HeaderBytes(const Header& h) {
  Bytes r(181, '\0');
  PutInt(r, 0, 4, h.sender_user);
  PutInt(r, 4, 4, h.recipient_user);
  PutPadded(r, 8, 16, h.name);
  PutPadded(r, 24, 16, "");
  PutInt(r, 40, 2, h.origin);
  PutInt(r, 42, 2, h.destination);
  PutPadded(r, 44, 16, "");
  PutPadded(r, 60, 64, h.title);
  PutPadded(r, 126, 16, h.date);
  PutPadded(r, 142, 5, h.time);
  PutPadded(r, 153, 12, "");
  PutInt(r, 165, 2, h.network_code);
  PutInt(r, 171, 2, h.mail);
  PutInt(r, 173, 4, h.position);
  PutInt(r, 177, 4, h.length);
  return r;
}

// A database.cfg record as written for a converted sub-board.
Bytes SubRecordBytes(std::string_view name, std::string_view title, int max, int read, int post,
                     int restrict_byte, int age, int wwivnet, int wwivlink) {
  Bytes r(185, '\0');
  PutPadded(r, 0, 8, name);
  PutPadded(r, 8, 32, "");
  PutPadded(r, 40, 32, title);
  r[76] = 'A';
  PutInt(r, 77, 2, max);
  PutInt(r, 79, 2, read);
  PutInt(r, 81, 2, post);
  PutInt(r, 83, 1, restrict_byte);
  PutInt(r, 84, 1, age);
  PutInt(r, 85, 4, wwivnet);
  PutInt(r, 121, 4, wwivlink);
  PutInt(r, 125, 2, 1);
  return r;
}

constexpr const char* kDate = "Sat Dec 07 22:30:15 1991";

// Converts the message areas and closes the database list they leave open.
void ConvertAndClose(StepRig& rig) {
  DatabaseList databases;
  AreaNames names;
  ConvertMessageAreas(rig.session, rig.g, databases, names);
  ASSERT_TRUE(databases.is_open());
  databases.Close();
}

// A board of its own for one case of a table, prepared as every run here.
struct CaseBoard {
  CaseBoard() { PrepareMessageRun(board, rig.g); }
  Board board;
  StepRig rig{board};
  Session& s = rig.session;
};

class MessagesTest : public ::testing::Test {
 protected:
  void SetUp() override { PrepareMessageRun(board, rig.g); }

  // One local sub-board GENERAL whose posts are the given texts, stored in its block file.
  void OneSub(const std::vector<Bytes>& texts, SubBoard sub = {"General", "GENERAL"}) {
    WriteSubsDat(board.data(), {sub});
    BlockFileWriter blocks(board.msgs() / (sub.stem + ".DAT"));
    std::vector<IndexEntry> entries;
    for (std::size_t i = 0; i < texts.size(); ++i) {
      entries.push_back({"Title " + std::to_string(i + 1), 0, 0, 0, 2, blocks.Add(texts[i])});
    }
    WriteSubIndex(board.data(), sub.stem, entries);
  }

  void RunAreas() { ConvertAndClose(rig); }

  Bytes Database(std::string_view file) { return ReadFile(board.vbbs() / "DATABASE" / file); }
  Bytes HeaderAt(std::string_view dat, std::size_t k) { return Database(dat).substr(k * 181, 181); }
  Bytes Cfg() { return ReadFile(board.vbbs() / "DATABASE.CFG"); }

  Board board;
  StepRig rig{board};
  Session& s = rig.session;
  AreaNames names;  // what the mail hands on
};

TEST_F(MessagesTest, FixedRecordsAndAnEmptySubsDat) {
  WriteFile(board.vbbs() / "DATABASE.CFG", Bytes(2000, 'x'));  // an old, longer list goes
  RunAreas();
  Bytes cfg = Cfg();
  ASSERT_EQ(cfg.size(), 555u);
  struct Fixed {
    const char* name;
    const char* path;
    const char* title;
    int mail, number;
    char kind;
    int active;
  };
  const Fixed fixed[] = {{"EMAIL", "VNET0100", "E-Mail: Local and Network", 1, 100, 'E', 1},
                         {"RECEIPTS", "", "Return Receipts (OneLINERS)", 1, 101, 'E', 0},
                         {"UPLOADS", "UPLOADS", "Uploads to SysOp", 0, 0, 'U', 1}};
  for (int i = 0; i < 3; ++i) {
    Bytes r(185, '\0');
    PutPadded(r, 0, 8, fixed[i].name);
    PutPadded(r, 8, 32, fixed[i].path);
    PutPadded(r, 40, 32, fixed[i].title);
    PutInt(r, 72, 2, fixed[i].mail);
    PutInt(r, 74, 2, fixed[i].number);
    r[76] = fixed[i].kind;
    PutInt(r, 79, 2, 10);
    PutInt(r, 81, 2, 20);
    PutInt(r, 125, 2, fixed[i].active);
    EXPECT_EQ(cfg.substr(185 * i, 185), r) << fixed[i].name;
  }
  EXPECT_EQ(s.dos.CurrentDirectory(), "C:\\VBBS");
}

TEST_F(MessagesTest, SubBoardRecordsNamesAndSkips) {
  SubBoard local{"A local sub-board whose name runs past 32 chars", "LOCAL"};
  local.max_messages = 300;
  local.restrictions = 0x0102;
  local.read_level = 30;
  local.post_level = 255;
  local.minimum_age = 18;
  SubBoard net{"Network sub", "NETSUB", 10, 20, 0, 50, 0, 7};
  SubBoard bad{"Bad stem", "..", 10, 20, 0, 50, 0, 0};
  SubBoard last{"Last local", "LAST"};
  WriteSubsDat(board.data(), {local, net, bad, last});
  RunAreas();
  Bytes cfg = Cfg();
  ASSERT_EQ(cfg.size(), 555u + 3 * 185);
  EXPECT_EQ(cfg.substr(555, 185), SubRecordBytes("LOC00001", "A local sub-board whose name run",
                                                 300, 30, 255, 2, 18, 0, 0));
  EXPECT_EQ(cfg.substr(740, 185),
            SubRecordBytes("NET00007", "Network sub", 50, 10, 20, 0, 0, 7, 0));
  // The skipped sub-board still counts in the ordinal.
  EXPECT_EQ(cfg.substr(925, 185), SubRecordBytes("LOC00004", "Last local", 50, 10, 20, 0, 0, 0, 0));
  EXPECT_TRUE(Exists(board.vbbs() / "DATABASE" / "LOC00001.DAT"));
  EXPECT_TRUE(Exists(board.vbbs() / "DATABASE" / "LOC00004.BIN"));
  EXPECT_FALSE(Exists(board.vbbs() / "DATABASE" / "LOC00003.DAT"));
  // Besides the indexes the sub-boards lack, one warning about SUBS.DAT.
  ASSERT_EQ(Holding(rig.warnings, "SUBS.DAT").size(), 1u) << rig.warnings[0];
  EXPECT_NE(Holding(rig.warnings, "SUBS.DAT")[0].find("SUBS.DAT: record 3: "), std::string::npos);
  // The last name shown is padded to 41 columns.
  EXPECT_EQ(rig.screen.Text(18, 1, 41), Spaced("Last local", 41));
}

TEST_F(MessagesTest, NetworkKindDecidesNamesAndSubTypeFields) {
  struct Case {
    const char* kind;
    const char* name;
    int wwivnet, wwivlink;
  };
  for (const Case& c :
       {Case{"N", "NET00012", 12, 0}, Case{"L", "LNK00012", 0, 12}, Case{"", "LNK00012", 0, 0}}) {
    CaseBoard k;
    k.rig.g.network = NetworkNamedBy(c.kind);
    WriteSubsDat(k.board.data(), {{"Net", "NET", 10, 20, 0, 50, 0, 12}});
    ConvertAndClose(k.rig);
    EXPECT_EQ(ReadFile(k.board.vbbs() / "DATABASE.CFG").substr(555),
              SubRecordBytes(c.name, "Net", 50, 10, 20, 0, 0, c.wwivnet, c.wwivlink))
        << "kind " << c.kind;
  }
}

TEST_F(MessagesTest, ShortFinalSubsRecordIsPaddedAndConverted) {
  Bytes subs =
      SubBoardRecord({"First", "FIRST"}) + SubBoardRecord({"Second", "SECOND"}).substr(0, 50);
  WriteFile(board.data() / "SUBS.DAT", subs);
  RunAreas();
  EXPECT_EQ(Cfg().substr(740), SubRecordBytes("LOC00002", "Second", 0, 0, 0, 0, 0, 0, 0));
  ASSERT_EQ(Holding(rig.warnings, "SUBS.DAT").size(), 1u);
  EXPECT_NE(Holding(rig.warnings, "SUBS.DAT")[0].find("SUBS.DAT: record 2: cut short"),
            std::string::npos);
}

TEST_F(MessagesTest, SenderLines) {
  struct Case {
    const char* kind;
    const char* sender;
    int host;  // SubHostNode from the network sub-board file, 0 for a local sub
    Bytes name;
    int user;
    int origin;
  };
  const Case cases[] = {
      {"N", "JOHN DOE #12 @813", 0, "JOHN DOE", 12, 10813},
      {"L", "JOHN DOE #12 @813", 0, "JOHN DOE", 12, -813},
      {"", "JOHN DOE #12 @813", 0, "JOHN DOE", 12, 0},
      {"N", "JOHN DOE #12", 0, "JOHN DOE", 12, 10005},  // this board, node 5
      {"N", "JOHN DOE #12", 300, "JOHN DOE", 12, 10300},
      {"L", "JOHN DOE #12", 300, "JOHN DOE", 12, -300},
      {"N", "JOHN DOE", 0, "JOHN DOE", 0, 10005},
      {"N", "42 WORDS", 0, "42 WORDS", 42, 10005},
      {"N", "A NAME LONGER THAN SIXTEEN #7", 0, "A NAME LONGER TH", 7, 10005},
      {"N", "X #99999 @", 0, "X", 0, 10000},  // out of 16 bits; "@" with no node
      {"N", "X #3 @30000", 0, "X", 3, 0},     // no WWIVnet number: 0 and a warning
  };
  for (const Case& c : cases) {
    CaseBoard k;
    k.rig.g.network = NetworkNamedBy(c.kind);
    SubBoard sub{"Sub", "SUB"};
    if (c.host) {
      sub.net_type = 3;
      WriteNetFile(k.board.data(), 3, "  " + std::to_string(c.host) + ",other\r\n");
    }
    WriteSubsDat(k.board.data(), {sub});
    {
      BlockFileWriter blocks(k.board.msgs() / "SUB.DAT");
      WriteSubIndex(k.board.data(), "SUB",
                    {{"T", 0, 0, 0, 2, blocks.Add(MessageText(c.sender, kDate, "hi"))}});
    }
    ConvertAndClose(k.rig);
    std::string dat =
        c.host ? (std::string(*c.kind == 'N' ? "NET" : "LNK") + "00003.DAT") : "LOC00001.DAT";
    Header h{c.user, 0, c.name, c.origin, 0, "T", "Sat Dec 07 1991", "22:30"};
    h.network_code = *c.kind == 'N' ? 2 : *c.kind == 'L' ? 4 : 0;
    h.length = 2;
    EXPECT_EQ(ReadFile(k.board.vbbs() / "DATABASE" / dat), HeaderBytes(h))
        << c.kind << " " << c.sender;
    EXPECT_EQ(k.rig.warnings.size(), c.origin == 0 && *c.kind == 'N' ? 1u : 0u) << c.sender;
  }
}

TEST_F(MessagesTest, NetworkSubBoardFileWithoutNumberOrMissing) {
  WriteNetFile(board.data(), 4, "none here\r\n");
  WriteSubsDat(board.data(),
               {{"Four", "FOUR", 10, 20, 0, 50, 0, 4}, {"Six", "SIX", 10, 20, 0, 50, 0, 6}});
  for (const char* stem : {"FOUR", "SIX"}) {
    BlockFileWriter blocks(board.msgs() / (std::string(stem) + ".DAT"));
    WriteSubIndex(board.data(), stem,
                  {{"T", 0, 0, 0, 2, blocks.Add(MessageText("A #1", kDate, ""))}});
  }
  RunAreas();
  EXPECT_EQ(Int(Database("NET00004.DAT"), 40, 2), 10005);
  EXPECT_EQ(Int(Database("NET00006.DAT"), 40, 2), 10005);
}

// What one converted sub-board should be: its database, the sub type fields, the origin of a post
// without a node.
struct SubWant {
  const char* database;
  int wwivnet_type;
  int wwivlink_type;
  int origin;
};

// One post "A #1" in each of the sub-boards, all in one block file per stem.
void OnePostEach(const Board& board, const std::vector<SubBoard>& subs) {
  WriteSubsDat(board.data(), subs);
  for (const SubBoard& sub : subs) {
    BlockFileWriter blocks(board.msgs() / (sub.stem + ".DAT"));
    WriteSubIndex(board.data(), sub.stem,
                  {{"T", 0, 0, 0, 2, blocks.Add(MessageText("A #1", kDate, "x"))}});
  }
}

void ExpectSubs(const Board& board, const std::vector<SubWant>& want) {
  Bytes cfg = ReadFile(board.vbbs() / "DATABASE.CFG");
  ASSERT_EQ(cfg.size(), 555u + 185 * want.size());
  for (std::size_t k = 0; k < want.size(); ++k) {
    SCOPED_TRACE("sub-board " + std::to_string(k));
    std::string_view rec = std::string_view(cfg).substr(555 + 185 * k, 185);
    EXPECT_EQ(rec.substr(0, 8), want[k].database);
    EXPECT_EQ(Int(rec, 85, 4), want[k].wwivnet_type);
    EXPECT_EQ(Int(rec, 121, 4), want[k].wwivlink_type);
    Bytes dat = ReadFile(board.vbbs() / "DATABASE" / (std::string(want[k].database) + ".DAT"));
    ASSERT_EQ(dat.size(), 181u);
    EXPECT_EQ(Int(dat, 40, 2), want[k].origin);
  }
}

// SUBS.XTR, when there, says which networks a sub-board is on; subs.dat's sub type is not used.
TEST_F(MessagesTest, SubsXtrGivesTheNetworksOfSubBoards) {
  const Bytes xtr =
      "junk before any entry\r\n"
      "!0\r\n$WWIVNET 2 0 813 0\r\nother line\r\n"
      "!1\n$WWIVLINK 9 0 77 0\n"  // LF only
      "!2\r\n$WWIVlink 4 0 77\r\n$wwivnet\t3\t0\t0\t0\r\n"
      "!3\r\n$WWIVnet GENCHAT 0 813 0\r\n$WWIVlink GENCHAT 0 77 0\r\n"
      "!9\r\n$WWIVnet 5 0 1 0\r\n$WWIVlink 5 0 1 0\r\n"  // no such sub-board
      "!4\r\n";
  struct Case {
    const char* kind;
    Bytes network_name;  // as the network choice leaves it
    std::vector<SubWant> want;
    std::vector<const char*> warned;  // what the warnings name
  } cases[] = {
      {"N",
       "WWIVnet",
       {{"NET00002", 2, 0, 10813},
        {"LOC00002", 0, 0, 10005},
        {"NET00003", 3, 0, 10005},
        {"LOC00004", 0, 0, 10005},
        {"LOC00005", 0, 0, 10005}},
       {"WWIVLINK", "GENCHAT"}},
      {"L",
       "WWIVlink",
       {{"LOC00001", 0, 0, -5},
        {"LNK00009", 0, 9, -77},
        {"LNK00004", 0, 4, -77},
        {"LOC00004", 0, 0, -5},
        {"LOC00005", 0, 0, -5}},
       {"WWIVNET", "GENCHAT"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    CaseBoard k;
    k.rig.g.network = NetworkNamedBy(c.kind);
    k.rig.g.NetworkName = c.network_name;
    OnePostEach(k.board, {{"On the first", "ONE", 10, 20, 0, 50, 0, 7},
                          {"On the second", "TWO", 10, 20, 0, 50, 0, 7},
                          {"On both", "BOTH"},
                          {"Named type", "NAMED"},
                          {"Listed without networks", "NONE", 10, 20, 0, 50, 0, 7}});
    WriteNetFile(k.board.data(), 2, "@999\r\n");  // not read: SUBS.XTR names the host
    WriteSubsXtr(k.board.data(), xtr);
    ConvertAndClose(k.rig);
    ExpectSubs(k.board, c.want);
    const std::vector<std::string>& warnings = k.rig.warnings;
    ASSERT_EQ(warnings.size(), c.warned.size());
    for (std::size_t w = 0; w < c.warned.size(); ++w) {
      EXPECT_NE(warnings[w].find(c.warned[w]), std::string::npos) << warnings[w];
    }
  }
}

// A line longer than 64 KiB is cut there with a warning, and the lines after it are read as ever;
// one of exactly 64 KiB (with its CR) is whole. Without line ends at all, the whole file is one
// line: read once, not searched again for every piece.
TEST_F(MessagesTest, SubsXtrLinesLongerThan64KiBAreCutWithAWarning) {
  struct Case {
    const char* what;
    Bytes xtr;
    std::vector<SubWant> want;
    std::vector<const char*> warned;
  } cases[] = {
      {"a long line between entries",
       "!0\r\n$WWIVnet 2 0 813 0\r\n" + Bytes(200'000, 'x') + "\r\n!1\r\n$WWIVnet 3 0 813 0\r\n",
       {{"NET00002", 2, 0, 10813}, {"NET00003", 3, 0, 10813}},
       {"SUBS.XTR: line 3 is longer than 64 KiB; only its first 65536 bytes are read"}},
      {"a line of exactly 64 KiB",
       "!0\r\n$WWIVnet 2 0 813 0" + Bytes(65536 - 19, ' ') + "\r\n",
       {{"NET00002", 2, 0, 10813}, {"LOC00002", 0, 0, 10005}},
       {}},
      {"no line end at all",
       "!0 " + Bytes(3 << 20, ' '),
       {{"LOC00001", 0, 0, 10005}, {"LOC00002", 0, 0, 10005}},
       {"SUBS.XTR: line 1 is longer than 64 KiB"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CaseBoard k;
    k.rig.g.network = NetworkNamedBy("N");
    k.rig.g.NetworkName = "WWIVnet";
    OnePostEach(k.board, {{"On the first", "ONE", 10, 20, 0, 50, 0, 7},
                          {"On the second", "TWO", 10, 20, 0, 50, 0, 7}});
    WriteSubsXtr(k.board.data(), c.xtr);
    ConvertAndClose(k.rig);
    ExpectSubs(k.board, c.want);
    const std::vector<std::string>& warnings = k.rig.warnings;
    ASSERT_EQ(warnings.size(), c.warned.size());
    for (std::size_t w = 0; w < c.warned.size(); ++w) {
      EXPECT_NE(warnings[w].find(c.warned[w]), std::string::npos) << warnings[w];
    }
  }
}

// Without SUBS.XTR, bit 7 of the age byte marks the name's last byte as the network's number in
// NETWORKS.DAT; only the chosen network's sub-boards stay network ones.
TEST_F(MessagesTest, AgeBitSevenNamesTheNetworkOfASubBoard) {
  const Bytes long_name(40, 'L');
  const std::vector<SubBoard> subs = {
      {"Net zero", "ZERO", 10, 20, 0x80 | 18, 50, 0, 2, 0},
      {"Net one", "ONE", 10, 20, 0x80, 50, 0, 3, 1},
      {"No bit", "NOBIT", 10, 20, 21, 50, 0, 4},
      {long_name, "LOCAL", 10, 20, 0x80 | 16, 50, 0, 0, 1},
  };
  struct Case {
    int chosen;  // NetworkIndex: -1 for no NETWORKS.DAT
    std::vector<SubWant> want;
    std::size_t warnings;
  } cases[] = {
      {0,
       {{"NET00002", 2, 0, 10005},
        {"LOC00002", 0, 0, 10005},
        {"NET00004", 4, 0, 10005},
        {"LOC00004", 0, 0, 10005}},
       1},
      {1,
       {{"LOC00001", 0, 0, 10005},
        {"NET00003", 3, 0, 10005},
        {"LOC00003", 0, 0, 10005},
        {"LOC00004", 0, 0, 10005}},
       2},
      {-1,
       {{"NET00002", 2, 0, 10005},
        {"NET00003", 3, 0, 10005},
        {"NET00004", 4, 0, 10005},
        {"LOC00004", 0, 0, 10005}},
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("chosen network " + std::to_string(c.chosen));
    CaseBoard k;
    k.rig.g.NetworkName = "WWIVnet";
    k.rig.g.NetworkIndex = c.chosen;
    OnePostEach(k.board, subs);
    ConvertAndClose(k.rig);
    ExpectSubs(k.board, c.want);
    EXPECT_EQ(k.rig.warnings.size(), c.warnings);
    // The age without bit 7; a name of 40 bytes when it is set.
    Bytes cfg = ReadFile(k.board.vbbs() / "DATABASE.CFG");
    EXPECT_EQ(Int(cfg, 555 + 84, 1), 18);
    EXPECT_EQ(Int(cfg, 555 + 185 * 2 + 84, 1), 21);
    EXPECT_EQ(Int(cfg, 555 + 185 * 3 + 84, 1), 16);
    EXPECT_EQ(k.rig.screen.Text(18, 1, 41), long_name + " ");
  }
}

TEST_F(MessagesTest, DateLines) {
  struct Case {
    const char* line;
    const char* date;
    const char* time;
  };
  const Case cases[] = {
      {"Sat Dec 07 22:30:15 1991", "Sat Dec 07 1991", "22:30"},
      {"Mon Jan 01 09:05:00 2001 ", "Mon Jan 01 001 ", "09:05"},
      {"Sat Dec 07 22", "Sat Dec 07 7 22", "22"},
      {"Mon", "MonMon", ""},
      {"", "", ""},
  };
  std::vector<Bytes> texts;
  for (const Case& c : cases) texts.push_back(MessageText("A #1", c.line, ""));
  OneSub(texts);
  RunAreas();
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    Bytes h = HeaderAt("LOC00001.DAT", i);
    EXPECT_EQ(h.substr(126, 16), Spaced(cases[i].date, 16)) << cases[i].line;
    EXPECT_EQ(h.substr(142, 5), Spaced(cases[i].time, 5)) << cases[i].line;
  }
}

TEST_F(MessagesTest, TwoMessagesInARowAndTheBodies) {
  Bytes body1 = "First body\r\nline two\r\n";
  Bytes body2(1500, 'b');  // three blocks
  OneSub({MessageText("ANN #3", kDate, body1), MessageText("BOB #4 @77", kDate, body2)});
  RunAreas();
  Header first{3, 0, "ANN", 10005, 0, "Title 1", "Sat Dec 07 1991", "22:30"};
  first.length = static_cast<std::int32_t>(body1.size());
  Header second{4, 0, "BOB", 10077, 0, "Title 2", "Sat Dec 07 1991", "22:30"};
  second.position = 1 + first.length;
  second.length = 1500;
  EXPECT_EQ(Database("LOC00001.DAT"), HeaderBytes(first) + HeaderBytes(second));
  EXPECT_EQ(Database("LOC00001.BIN"), body1 + body2);
  EXPECT_EQ(rig.screen.Text(18, 50, 3), "  2");
}

TEST_F(MessagesTest, HandBuiltChains) {
  WriteSubsDat(board.data(), {{"General", "GENERAL"}});
  Bytes no_crlf(512, 'n');
  std::vector<IndexEntry> entries;
  {
    BlockFileWriter blocks(board.msgs() / "GENERAL.DAT");
    // 1: Ctrl-Z in mid-block, the chain going on: 1 -> 2.
    blocks.SetBlock(1, MessageText("A #1", kDate, "abc\x1axyz"));
    blocks.SetBlock(2, Bytes("def\x1a", 4));
    blocks.SetLink(1, 2);
    blocks.SetLink(2, 65535);
    // 3: no CR LF in the first block; 3 -> 4 -> 3 comes back (ends, with a warning).
    blocks.SetBlock(3, no_crlf);
    blocks.SetBlock(4, "tail\x1a");
    blocks.SetLink(3, 4);
    blocks.SetLink(4, 3);
    // 5: a link past the section's blocks ends the chain; 6: block 0 of a section holds no text.
    blocks.SetBlock(5, MessageText("C #3", kDate, "five\x1a"));
    blocks.SetLink(5, 2048);
    blocks.SetBlock(0, MessageText("D #4", kDate, "zero\x1a"));
    blocks.SetLink(0, 5);
    // 7: a chain in the second section: 2048+9 -> 2048+10, read through that section's table.
    blocks.SetBlock(2048 + 9, MessageText("E #5", kDate, "sec\x1a"));
    blocks.SetBlock(2048 + 10, "ond\x1a");
    blocks.SetLink(2048 + 9, 10);
    blocks.SetLink(2048 + 10, 0);
    // 8: a first block beyond the end of the file: skipped.
  }
  for (std::int32_t ref : {1, 3, 5, 0, 2048 + 9, 9000}) entries.push_back({"T", 0, 0, 0, 2, ref});
  WriteSubIndex(board.data(), "GENERAL", entries);
  RunAreas();
  // A Ctrl-Z ends the text only in the last block of its chain: in an earlier block it is text,
  // with the rest of that block (here NUL bytes). The header lines take 32 bytes of block 1.
  const Bytes first_rest = Bytes("abc\x1axyz") + Bytes(480 - 7, '\0');
  const Bytes second_rest = Bytes("sec\x1a") + Bytes(480 - 4, '\0');
  Bytes bin = Database("LOC00001.BIN");
  EXPECT_EQ(bin, first_rest + "def" + no_crlf + "tail" + "five" + second_rest + "ond");
  Bytes dat = Database("LOC00001.DAT");
  ASSERT_EQ(dat.size(), 4u * 181);  // block 0 and the block past the end give no message
  std::int64_t lengths[] = {483, 516, 4, 483};
  std::int64_t position = 1;
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(Int(dat, 181 * k + 173, 4), position) << k;
    EXPECT_EQ(Int(dat, 181 * k + 177, 4), lengths[k]) << k;
    position += lengths[k];
  }
  // With no CR LF both header lines are the whole first block.
  EXPECT_EQ(dat.substr(181 + 8, 16), Bytes(16, 'n'));
  EXPECT_EQ(dat.substr(181 + 126, 16), Spaced(Bytes(15, 'n'), 16));
  EXPECT_EQ(dat.substr(181 + 142, 5), Bytes(5, 'n'));
  EXPECT_EQ(dat.substr(3 * 181 + 8, 16), Spaced("E", 16));
  EXPECT_EQ(rig.screen.Text(18, 50, 3), "  6");
  ASSERT_EQ(rig.warnings.size(), 3u);
  EXPECT_NE(rig.warnings[0].find("record 2"), std::string::npos);  // the cycle
  EXPECT_NE(rig.warnings[1].find("record 4"), std::string::npos);  // block 0
  EXPECT_NE(rig.warnings[2].find("record 6"), std::string::npos);  // beyond the end
  EXPECT_EQ(s.tallies[Tally::kSkippedMessages], 2);
}

TEST_F(MessagesTest, File2NetIsSkippedButCounted) {
  OneSub(
      {MessageText("A #1", "------File2Net------", "not this"), MessageText("B #2", kDate, "yes")});
  RunAreas();
  Bytes dat = Database("LOC00001.DAT");
  ASSERT_EQ(dat.size(), 181u);
  EXPECT_EQ(dat.substr(8, 16), Spaced("B", 16));
  EXPECT_EQ(Int(dat, 173, 4), 1);
  EXPECT_EQ(Database("LOC00001.BIN"), "yes");
  EXPECT_EQ(rig.screen.Text(18, 50, 3), "  2");
}

TEST_F(MessagesTest, AnonymousPostsAreUnmasked) {
  WriteSubsDat(board.data(), {{"General", "GENERAL"}});
  {
    BlockFileWriter blocks(board.msgs() / "GENERAL.DAT");
    std::int32_t a = blocks.Add(MessageText("SECRET #9 @12", kDate, "x"));
    std::int32_t b = blocks.Add(MessageText("OPEN #8", kDate, "y"));
    WriteSubIndex(board.data(), "GENERAL", {{"T", 0x01, 0, 0, 2, a}, {"T", 0x10, 0, 0, 2, b}});
  }
  RunAreas();
  Bytes dat = Database("LOC00001.DAT");
  EXPECT_EQ(dat.substr(0, 24), Bytes(4, '\0') + Bytes(4, '\0') + Spaced(">UNKNOWN<", 16));
  EXPECT_EQ(Int(dat, 40, 2), 10012);
  EXPECT_EQ(dat.substr(181 + 8, 16), Spaced("OPEN", 16));  // bit 4 is no anonymity bit
  EXPECT_EQ(Int(dat, 181, 4), 8);
}

TEST_F(MessagesTest, StaleIndexRecordsAndShortRecords) {
  WriteSubsDat(board.data(), {{"One", "ONE"}, {"Two", "TWO"}, {"Three", "THREE"}});
  for (const char* stem : {"ONE", "TWO", "THREE"}) {
    BlockFileWriter blocks(board.msgs() / (std::string(stem) + ".DAT"));
    std::vector<IndexEntry> entries;
    for (int i = 0; i < 3; ++i) {
      entries.push_back(
          {"T", 0, 0, 0, 2, blocks.Add(MessageText("A #1", kDate, std::to_string(i)))});
    }
    WriteSubIndex(board.data(), stem, entries, std::string(stem) == "ONE" ? 2 : 5);
  }
  // THREE's last record cut short: its storage fields read as zero bytes, a file "00" not there.
  Bytes three = ReadFile(board.data() / "THREE.SUB");
  WriteFile(board.data() / "THREE.SUB", three.substr(0, three.size() - 50));
  RunAreas();
  EXPECT_EQ(Database("LOC00001.BIN"), "01");   // two live posts of three records
  EXPECT_EQ(Database("LOC00002.BIN"), "012");  // a count above the records: all of them
  EXPECT_EQ(Database("LOC00003.BIN"), "01");
  EXPECT_EQ(rig.warnings.size(), 4u);  // TWO's count; THREE's count, short record, missing file
}

TEST_F(MessagesTest, EmptyOrMissingIndexes) {
  WriteSubsDat(board.data(), {{"Missing", "MISSING"}, {"Header only", "HDR"}});
  WriteFile(board.data() / "HDR.SUB", SubIndexHeader(0));
  WriteFile(board.vbbs() / "DATABASE" / "LOC00002.DAT", "old");  // an earlier run's
  RunAreas();
  EXPECT_TRUE(Exists(board.vbbs() / "DATABASE" / "LOC00001.DAT"));
  EXPECT_EQ(Database("LOC00001.DAT"), "");
  EXPECT_EQ(Database("LOC00001.BIN"), "");
  EXPECT_EQ(Database("LOC00002.DAT"), "");             // the database holds what the index holds
  EXPECT_FALSE(Exists(board.data() / "MISSING.SUB"));  // never created on the WWIV side
  // WWIV makes the index at the first post: a sub-board nobody posted in has none, and holds
  // nothing yet. The header alone is a sub-board whose posts were all deleted.
  EXPECT_TRUE(rig.warnings.empty()) << rig.warnings.front();
  EXPECT_EQ(s.tallies[Tally::kEmptyAreas], 1);
  // An index that is there but empty is damaged: named.
  WriteFile(board.data() / "MISSING.SUB", "");
  RunAreas();
  EXPECT_EQ(rig.warnings,
            std::vector<std::string>{"D:\\WWIV\\DATA\\MISSING.SUB: is empty: the "
                                     "sub-board's messages will not be carried over"});
}

TEST_F(MessagesTest, MissingBlockFileWarnsOnceForTheArea) {
  WriteSubsDat(board.data(), {{"General", "GENERAL"}});
  WriteSubIndex(board.data(), "GENERAL", {{"T", 0, 0, 0, 2, 1}, {"T", 0, 0, 0, 2, 5}});
  RunAreas();
  EXPECT_EQ(Database("LOC00001.DAT"), "");
  EXPECT_EQ(rig.warnings.size(), 1u);
  EXPECT_EQ(s.tallies[Tally::kSkippedMessages], 2);
  EXPECT_FALSE(Exists(board.msgs() / "GENERAL.DAT"));
}

TEST_F(MessagesTest, Email) {
  rig.g.network = Network::kWwivlink;
  rig.g.NodeNumber = 7;
  {
    BlockFileWriter blocks(board.msgs() / "EMAIL.DAT");
    std::int32_t a = blocks.Add(MessageText("ANN #3", kDate, "to a local user"));
    std::int32_t b = blocks.Add(MessageText("BOB #4 @20", kDate, "to another board"));
    WriteEmailIndex(board.data(), {{"Hello", 0, 0, 44, 2, a}, {"Hi", 0, 813, 9, 2, b}});
  }
  ConvertEmail(s, rig.g, names);
  Header first{3, 44, "ANN", -7, -7, "Hello", "Sat Dec 07 1991", "22:30", 4, 100, 1, 15};
  Header second{4, 9, "BOB", -20, 813, "Hi", "Sat Dec 07 1991", "22:30", 4, 100, 16, 16};
  EXPECT_EQ(Database("EMAIL.DAT"), HeaderBytes(first) + HeaderBytes(second));
  EXPECT_EQ(Database("EMAIL.BIN"), "to a local userto another board");
  EXPECT_EQ(rig.screen.Text(18, 1, 41), Spaced("Electronic Mail", 41));
  EXPECT_EQ(rig.screen.Text(18, 50, 3), "  2");
  // Written by full path: no folder of the installation was entered.
  s.dos.ChangeDrive("C:");
  EXPECT_EQ(s.dos.CurrentDirectory(), "C:\\VBBS");
}

TEST_F(MessagesTest, EmailWithoutIndex) {
  ConvertEmail(s, rig.g, names);
  EXPECT_TRUE(Exists(board.vbbs() / "DATABASE" / "EMAIL.DAT"));
  EXPECT_EQ(Database("EMAIL.DAT"), "");
  EXPECT_EQ(Database("EMAIL.BIN"), "");
  EXPECT_EQ(rig.screen.Text(18, 50, 3), "   ");
  EXPECT_FALSE(Exists(board.data() / "EMAIL.DAT"));
}

TEST_F(MessagesTest, SubBoardWithTheEmailStemReadsLikeMail) {
  WriteSubsDat(board.data(), {{"Mail sub", "EMAIL"}});
  {
    BlockFileWriter blocks(board.msgs() / "EMAIL.DAT");
    WriteEmailIndex(board.data(),
                    {{"Hello", 0, 0, 44, 2, blocks.Add(MessageText("A #1", kDate, "x"))}});
  }
  RunAreas();
  Header h{1, 44, "A", 10005, 10005, "Hello", "Sat Dec 07 1991", "22:30", 2, 100, 1, 1};
  EXPECT_EQ(Database("LOC00001.DAT"), HeaderBytes(h));
}

TEST_F(MessagesTest, DuplicateDatabaseNamesAreMerged) {
  WriteSubsDat(board.data(), {{"First", "FIRST", 10, 20, 0, 50, 0, 9},
                              {"Local", "LOCAL"},
                              {"Second", "SECOND", 10, 20, 0, 50, 0, 9}});
  for (const char* stem : {"FIRST", "LOCAL", "SECOND"}) {
    BlockFileWriter blocks(board.msgs() / (std::string(stem) + ".DAT"));
    WriteSubIndex(board.data(), stem,
                  {{stem, 0, 0, 0, 2, blocks.Add(MessageText("A #1", kDate, std::string(stem)))}});
  }
  // An older, longer file is written anew: nothing of it stays past the second area's text.
  WriteFile(board.vbbs() / "DATABASE" / "NET00009.BIN", Bytes(20, '-'));
  RunAreas();
  Bytes cfg = Cfg();
  ASSERT_EQ(cfg.size(), 555u + 2 * 185);
  EXPECT_EQ(cfg.substr(555, 8), "NET00009");
  EXPECT_EQ(cfg.substr(740, 8), "LOC00002");
  Bytes dat = Database("NET00009.DAT");
  ASSERT_EQ(dat.size(), 2u * 181);
  EXPECT_EQ(dat.substr(60, 5), "FIRST");
  EXPECT_EQ(dat.substr(181 + 60, 6), "SECOND");
  EXPECT_EQ(Int(dat, 181 + 173, 4), 6);
  EXPECT_EQ(Database("NET00009.BIN"), "FIRSTSECOND");
  ASSERT_EQ(rig.warnings.size(), 1u);
  EXPECT_NE(rig.warnings[0].find("NET00009"), std::string::npos);
}

TEST_F(MessagesTest, OneFileMessages) {
  WriteSubsDat(board.data(), {{"Files", "FILES"}});
  // A Ctrl-Z in the second of three pieces is text; one in the last ends it.
  const Bytes big_body = Bytes(600, 'a') + "\x1a" + "cut" + Bytes(500, 'c');
  const Bytes zero_body = Bytes(700, '0');
  const Bytes top_body = Bytes(1000, 'f') + "\x1a" + "gone";
  // 0x1234 looked up as "3412" first, then WWIV's own name "1234"; kind 1 in a folder.
  WriteFile(board.msgs() / HexName(0x12), MessageText("A #1", kDate, big_body));
  WriteFile(board.msgs() / WwivName(0x1234), MessageText("B #2", kDate, "kind0"));
  WriteFile(board.msgs() / "FILES" / WwivName(0x5678), MessageText("C #3", kDate, "kind1"));
  // References 0 and 65535 end no chain here: the file is read to its end.
  WriteFile(board.msgs() / HexName(0), MessageText("D #4", kDate, zero_body));
  WriteFile(board.msgs() / HexName(65535), MessageText("E #5", kDate, top_body));
  WriteSubIndex(board.data(), "FILES",
                {{"T", 0, 0, 0, 0, 0x12},
                 {"T", 0, 0, 0, 0, 0x1234},
                 {"T", 0, 0, 0, 1, 0x5678},
                 {"T", 0, 0, 0, 0, 0},
                 {"T", 0, 0, 0, 0, 0x777},
                 {"T", 0, 0, 0, 0, 65535}});
  auto before = Snapshot(board.wwiv());
  RunAreas();
  EXPECT_EQ(Database("LOC00001.BIN"), big_body + "kind0" + "kind1" + zero_body + Bytes(1000, 'f'));
  Bytes dat = Database("LOC00001.DAT");
  ASSERT_EQ(dat.size(), 5u * 181);
  const std::int64_t lengths[] = {1104, 5, 5, 700, 1000};
  for (int k = 0; k < 5; ++k) EXPECT_EQ(Int(dat, 181 * k + 177, 4), lengths[k]) << k;
  EXPECT_EQ(dat.substr(3 * 181 + 8, 16), Spaced("D", 16));
  EXPECT_EQ(dat.substr(4 * 181 + 8, 16), Spaced("E", 16));
  ASSERT_EQ(rig.warnings.size(), 1u);
  EXPECT_NE(rig.warnings[0].find("record 5"), std::string::npos);
  EXPECT_EQ(Snapshot(board.wwiv()), before);
}

// Messages in files of their own in a folder listed before the run: each of a message's names is
// looked up in the folder's index, in the order the rule gives (the reference's bytes in order
// first, so 0x1234 takes the file WWIV named for 0x3412, and the other way round), and opened
// under the name the folder has; the folder is listed once for all the sub-boards, and a name it
// does not hold is never opened.
TEST(OneFileMessages, AreLookedUpInTheFolderIndexInTheOrderOfTheirNames) {
  Board board;
  WriteSubsDat(board.data(), {{"First", "FIRST"}, {"Second", "SECOND"}});
  WriteFile(board.msgs() / WwivName(0x1234), MessageText("A #1", kDate, "file 1234"));
  WriteFile(board.msgs() / WwivName(0x3412), MessageText("B #2", kDate, "file 3412"));
  WriteFile(board.msgs() / "abcd", MessageText("C #3", kDate, "file abcd"));
  WriteFile(board.msgs() / "Second" / "beef", MessageText("D #4", kDate, "kind 1"));
  WriteSubIndex(board.data(), "FIRST",
                {{"T", 0, 0, 0, 0, 0x1234},
                 {"T", 0, 0, 0, 0, 0x3412},
                 {"T", 0, 0, 0, 0, 0xABCD},
                 {"T", 0, 0, 0, 0, 0x777}});
  WriteSubIndex(board.data(), "SECOND",
                {{"T", 0, 0, 0, 0, 0xABCD}, {"T", 0, 0, 0, 1, 0xBEEF}, {"T", 0, 0, 0, 0, 0x1234}});
  Backdate(board.wwiv());
  CountingDisk disk;
  StepRig rig(board, {}, {}, disk);
  PrepareMessageRun(board, rig.g);
  ConvertAndClose(rig);
  const fs::path database = board.vbbs() / "DATABASE";
  EXPECT_EQ(ReadFile(database / "LOC00001.BIN"), "file 3412file 1234file abcd");
  EXPECT_EQ(ReadFile(database / "LOC00002.BIN"), "file abcdkind 1file 3412");
  ASSERT_EQ(rig.warnings.size(), 1u);
  EXPECT_NE(rig.warnings[0].find("message file 777 not found"), std::string::npos)
      << rig.warnings[0];
  const CountingDisk::Counts msgs = disk.Of(board.msgs());
  EXPECT_EQ(msgs.listings, 1);
  EXPECT_EQ(msgs.missed_opens, 1);  // 0xABCD's first name, before the folder was listed
  EXPECT_EQ(msgs.opens, 5 + 1);     // the five found, and that one
}

// A message file under neither of its names is warned about under the name WWIV gives it (kind 1
// in the sub-board's folder), with the name looked up first when that is another; a storage kind
// WWIV has no name for is looked up, and named, by its first name only.
TEST_F(MessagesTest, AMissingMessageFileIsNamedAsWwivNamesIt) {
  WriteSubsDat(board.data(), {{"Files", "FILES"}});
  struct Case {
    int kind;
    std::int32_t reference;
    const char* warning;
  } cases[] = {
      {0, 0x777,
       "record 1: message file 777 not found in D:\\WWIV\\MSGS (nor as 7707); message "
       "skipped"},
      {1, 0x777,
       "record 2: message file FILES\\777 not found in D:\\WWIV\\MSGS (nor as 7707); "
       "message skipped"},
      {3, 0x777, "record 3: message file 7707 not found in D:\\WWIV\\MSGS; message skipped"},
      {0, 0x10, "record 4: message file 10 not found in D:\\WWIV\\MSGS; message skipped"},
  };
  std::vector<IndexEntry> entries;
  for (const Case& c : cases) entries.push_back({"T", 0, 0, 0, c.kind, c.reference});
  WriteSubIndex(board.data(), "FILES", entries);
  RunAreas();
  ASSERT_EQ(rig.warnings.size(), std::size(cases));
  for (std::size_t k = 0; k < std::size(cases); ++k) {
    EXPECT_TRUE(rig.warnings[k].ends_with(cases[k].warning)) << rig.warnings[k];
  }
}

// WWIV deletes a letter by clearing its recipient user and node: such a letter is left out
// without a warning and counted as deleted; a letter to user 0 of another board is kept.
TEST_F(MessagesTest, DeletedLettersAreLeftOutQuietly) {
  {
    BlockFileWriter blocks(board.msgs() / "EMAIL.DAT");
    std::int32_t a = blocks.Add(MessageText("ANN #3", kDate, "deleted"));
    std::int32_t b = blocks.Add(MessageText("BOB #4", kDate, "kept"));
    std::int32_t c = blocks.Add(MessageText("CY #5", kDate, "to a board"));
    WriteEmailIndex(board.data(),
                    {{"Gone", 0, 0, 0, 2, a}, {"Here", 0, 0, 9, 2, b}, {"Net", 0, 813, 0, 2, c}});
  }
  ConvertEmail(s, rig.g, names);
  EXPECT_EQ(Database("EMAIL.BIN"), "keptto a board");
  Bytes dat = Database("EMAIL.DAT");
  ASSERT_EQ(dat.size(), 2u * 181);
  EXPECT_EQ(dat.substr(60, 4), "Here");
  EXPECT_EQ(Int(dat, 173, 4), 1);
  EXPECT_EQ(Int(dat, 181 + 173, 4), 5);
  EXPECT_EQ(rig.screen.Text(18, 50, 3), "  3");
  EXPECT_TRUE(rig.warnings.empty());
  EXPECT_EQ(s.tallies[Tally::kDeletedLetters], 1);
  EXPECT_EQ(s.tallies[Tally::kLetters], 2);
}

TEST_F(MessagesTest, WholeBoardLeavesTheWwivTreeUnchanged) {
  rig.g.MsgsDir = {.path = "D:\\WWIV\\MSGS", .stored = "D:\\WWIV\\MSGS"};
  GenerateMessageBoard(board.data(), board.msgs(), 4, 30, 10, 900);
  auto before = Snapshot(board.wwiv());
  RunAreas();
  ConvertEmail(s, rig.g, names);
  EXPECT_EQ(Snapshot(board.wwiv()), before);
  EXPECT_EQ(s.tallies[Tally::kMessages], 120);
  EXPECT_EQ(s.tallies[Tally::kLetters], 10);
  EXPECT_EQ(Database("LNK00003.DAT").size(), 0u);  // a WWIVnet board names it NET00003
  EXPECT_EQ(Database("NET00003.DAT").size(), 30u * 181);
  EXPECT_TRUE(rig.warnings.empty());
}

}  // namespace
}  // namespace pelorin::test

namespace pelorin::test {
namespace {

// The whole program on a board with sub-boards and mail: the databases land in DATABASE and the
// WWIV tree stays as it was.
TEST(MessagesProgram, ConvertsInsideTheWholeRun) {
  Board board;
  WwivBoard wwiv;
  wwiv.network_answer = "N";
  WriteBoard(board, wwiv);
  GeneratedBoard made = GenerateMessageBoard(board.data(), board.msgs(), 3, 20, 5, 700);
  auto before = Snapshot(board.wwiv());
  RunResult run = board.Run(Answers(wwiv));
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(Snapshot(board.wwiv()), before);
  fs::path database = board.vbbs() / "DATABASE";
  EXPECT_EQ(ReadFile(database / "LOC00001.DAT").size(), 20u * 181);
  EXPECT_EQ(ReadFile(database / "EMAIL.DAT").size(), 5u * 181);
  Bytes cfg = ReadFile(board.vbbs() / "DATABASE.CFG");
  ASSERT_GE(cfg.size(), 555u + 3 * 185);
  EXPECT_EQ(cfg.substr(555 + 2 * 185, 8), "NET00003");
  EXPECT_EQ(made.messages, 65);
}

}  // namespace
}  // namespace pelorin::test

namespace pelorin::test {
namespace {

// The host of a network sub-board decides where its posts come from when their sender line names
// no node: the sub type's line of NNALL.NET, else the first number of NN<type>.NET after every
// byte that is not a digit. Expected origins: n + 10000 on a WWIVnet board; no usable number falls
// back to this board's node 5.
TEST(MessagesNetFile, HostNodeFromNnAllOrTheNetworkSubBoardFile) {
  struct Case {
    const char* what;
    std::optional<Bytes> nn_all;
    std::optional<Bytes> nn8;
    int origin;
  };
  const Case cases[] = {
      {"an at sign first", {}, "@813\r\n", 10813},
      {"blanks, then a comma", {}, "  300,other\r\n", 10300},
      {"ends at a space", {}, "301 302\r\n", 10301},
      {"a minus sign is skipped", {}, "-12\r\n", 10012},
      {"a plus sign is skipped", {}, "+7\r\n", 10007},
      {"leading zeros", {}, "0000000000000300\r\n", 10300},
      {"no digits", {}, "abc\r\n", 10005},
      {"outside 16 bits", {}, "70000\r\n", 10005},
      {"a long number, then another", {}, "99999999999999999999 5\r\n", 10005},
      {"the largest node has no WWIVnet number", {}, "65535\r\n", 0},
      {"an empty first line", {}, "\r\n300\r\n", 10300},
      {"empty file", {}, "", 10005},
      {"missing file", {}, {}, 10005},
      {"many leading blanks", {}, Bytes(300, ' ') + "303\r\n", 10303},
      {"leading zeros past a piece", {}, Bytes(5000, '0') + "304\r\n", 10304},
      {"NNALL.NET before the NN file", "2 100\r\n8 400\r\n8 401\r\n", "@813\r\n", 10400},
      {"NNALL.NET with LF lines and tabs", "8\t402\n", {}, 10402},
      {"NNALL.NET without the type", "2 100\r\n", "@813\r\n", 10813},
      {"NNALL.NET host outside 16 bits", "8 70000\r\n", "@813\r\n", 10005},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CaseBoard k;
    if (c.nn_all) WriteFile(k.board.data() / "NNALL.NET", *c.nn_all);
    if (c.nn8) WriteNetFile(k.board.data(), 8, *c.nn8);
    OnePostEach(k.board, {{"Net", "NET", 10, 20, 0, 50, 0, 8}});
    ConvertAndClose(k.rig);
    Bytes dat = ReadFile(k.board.vbbs() / "DATABASE" / "NET00008.DAT");
    ASSERT_EQ(dat.size(), 181u);
    EXPECT_EQ(Int(dat, 40, 2), c.origin);
    EXPECT_EQ(k.rig.warnings.size(), c.origin == 0 ? 1u : 0u);
  }
}

}  // namespace
}  // namespace pelorin::test
