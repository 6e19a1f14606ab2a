// The user file conversion, run as a step on a board in a temporary folder.
#include "users/users.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/error.h"
#include "support/fixture.h"
#include "support/wwiv_users.h"
#include "users/users_rig.h"

namespace pelorin::test {
namespace {

// Writes a WWIV user list and configuration into a temporary board, runs ConvertUsers on them and
// compares the USERFILE.DAT it leaves with bytes built here from the expected values. Record lays
// out a whole expected record and kSpans names its pieces, so the two must agree on one layout of
// 370 bytes. Tests that loop over cases make a new Board and StepRig for each case and leave the
// fixture's own pair unused, so no file, warning or tally carries over to the next case. The
// folders, the configuration and any USER.LST must be in place before the conversion is called.
Bytes Le(std::int64_t v, int width) {
  Bytes out;
  // The low byte goes first, and the cast to unsigned gives a negative number its two's complement
  // bytes: Le(-2, 2) is FE FF.
  for (int i = 0; i < width; ++i)
    out += static_cast<char>((static_cast<std::uint64_t>(v) >> (8 * i)) & 0xFF);
  return out;
}
// Cuts text that is too long and fills short text with blanks, so the result has exactly the given
// width; an empty string gives a field of blanks.
Bytes Pad(std::string_view s, std::size_t width) {
  Bytes out(s.substr(0, width));
  out.resize(width, ' ');
  return out;
}

// The userfile.dat record, field by field, as the converter must write it.
struct VbbsUser {
  Bytes name, real_name, phone, password, decimal196, decimal212;
  // These defaults are what a WWIV record of zero bytes converts to, apart from the two decimals
  // and the mail node, which a test must set itself: year 0 gives 1900, and a clear flag gives 1
  // in the negated field.
  int mail_user = 0, mail_node = 0, not_flag393 = 1;
  char letter620 = 'N';
  int byte390 = 0, date_first = 0, date_second = 0, year = 1900, byte444 = 0, has_mail = 0;
  bool letters_f = false;
  int level = 0, limit = 0;
  std::int32_t word458 = 0;
};

struct Span {
  const char* name;
  std::size_t offset;
  std::size_t width;
};
// The spans follow one another without a gap from 0 to 366 + 4 = 370, in the order in which Record
// joins its parts. A field moved or widened there must change here too, or differences are
// reported under the wrong name.
constexpr Span kSpans[] = {
    {"blanks", 0, 16},
    {"user name", 16, 16},
    {"real name", 32, 32},
    {"blanks", 64, 68},
    {"phone", 132, 12},
    {"blanks", 144, 12},
    {"password", 156, 8},
    {"blanks", 164, 32},
    {"decimal 196", 196, 16},
    {"decimal 212", 212, 16},
    {"blanks", 228, 64},
    {"mail user", 292, 2},
    {"mail node", 294, 2},
    {"blanks", 296, 11},
    {"not flag 393", 307, 1},
    {"letter 620", 308, 1},
    {"byte 390", 309, 1},
    {"blanks", 310, 3},
    {"zero 313", 313, 1},
    {"date first", 314, 1},
    {"date second", 315, 1},
    {"year", 316, 2},
    {"byte 444", 318, 1},
    {"zero 319", 319, 1},
    {"has mail address", 320, 1},
    {"blanks", 321, 3},
    {"flag letters", 324, 26},
    {"security level", 350, 2},
    {"blanks", 352, 6},
    {"level limit", 358, 2},
    {"zero 360", 360, 2},
    {"word 458", 362, 4},
    {"zero 366", 366, 4},
};

Bytes Record(const VbbsUser& u) {
  // The 26 flag letters stand at their place in the alphabet: five blanks put F at index 5 (offset
  // 329), and 13 characters come before N at index 13 (offset 337). Both branches of the choice
  // must stay 13 long, or all fields behind them shift.
  Bytes r =
      Bytes(16, ' ') + Pad(u.name, 16) + Pad(u.real_name, 32) + Bytes(68, ' ') + Pad(u.phone, 12) +
      Bytes(12, ' ') + Pad(u.password, 8) + Bytes(32, ' ') + Pad(u.decimal196, 16) +
      Pad(u.decimal212, 16) + Bytes(64, ' ') + Le(u.mail_user, 2) + Le(u.mail_node, 2) +
      Bytes(11, ' ') + Le(u.not_flag393, 1) + Bytes(1, u.letter620) + Le(u.byte390, 1) +
      Bytes(3, ' ') + Bytes(1, '\0') + Le(u.date_first, 1) + Le(u.date_second, 1) + Le(u.year, 2) +
      Le(u.byte444, 1) + Bytes(1, '\0') + Le(u.has_mail, 1) + Bytes(3, ' ') +
      (u.letters_f ? Bytes(5, ' ') + "F" + Bytes(7, ' ') : Bytes(13, ' ')) + "N" + Bytes(12, ' ') +
      Le(u.level, 2) + Bytes(6, ' ') + Le(u.limit, 2) + Le(0, 2) + Le(u.word458, 4) + Le(0, 4);
  return r;
}

void ExpectRecord(std::string_view actual, const VbbsUser& want, const std::string& which) {
  Bytes expected = Record(want);
  // Both sizes are checked first because substr throws when a span starts past the end. A failed
  // ASSERT leaves this helper only, so the calling test goes on to its next record.
  ASSERT_EQ(expected.size(), 370u);
  ASSERT_EQ(actual.size(), 370u) << which;
  for (const Span& f : kSpans) {
    EXPECT_EQ(actual.substr(f.offset, f.width),
              std::string_view(expected).substr(f.offset, f.width))
        << which << ", field " << f.name << " at " << f.offset;
  }
}

class UsersStep : public UsersRig {
 protected:
  Bytes Userfile() const { return ReadFile(board.vbbs() / "DATA" / "USERFILE.DAT"); }
  std::string_view RecordOf(const Bytes& file, int k) const {
    // Users count from 1, so user 2 starts at byte 370. The view points into the caller's bytes,
    // which must outlive it; a record that starts past the end of the file makes substr throw.
    return std::string_view(file).substr(370 * static_cast<std::size_t>(k - 1), 370);
  }
  std::vector<std::string> Warnings() const { return rig.warnings; }
};

// The same users, written in the early layout (700 and 832 bytes) and in the layout of WWIV 4.22
// and later (1024 bytes, and a longer stride), convert to the same VBBS records.
TEST_F(UsersStep, ConvertsEveryFieldOfEachUserInOrderInEitherLayout) {
  WwivUser plain;
  plain.name = "SAM SYSOP";
  plain.real_name = "Sam Smith";
  plain.phone = "206-555-1212";
  plain.password = "SECRET";
  plain.byte390 = 77;
  plain.security_level = 10;
  plain.flags393 = 0xFE;  // bit 0 clear: the other bits do not count
  plain.mail_user = 5;
  plain.mail_node = 813;
  // The low byte alone is carried over: 0x1234 becomes 0x34, and 0xFF00 in the third user becomes
  // 0.
  plain.word444 = 0x1234;
  plain.word458 = -2;
  plain.long464 = 0;
  plain.long468 = -1;
  plain.flags620 = 0x01;
  plain.date_first = 3;
  plain.date_second = 4;
  // Years count from 1900: 65 becomes 1965, and the highest byte value, 255, becomes 2155.
  plain.date_year = 65;

  // Fields not set here keep the defaults of WwivUser, which is why the second expected record
  // still has a real name, a phone and a password although the user name is empty.
  WwivUser odd;
  odd.name = "";
  odd.security_level = 0;
  odd.mail_user = -3;
  odd.mail_node = 1;
  odd.flags620 = 0;
  odd.date_year = 0;

  // Every text field fills its width with no NUL; the name runs into the real name.
  WwivUser full;
  // The name has 31 characters, the phone 13 and the password 9; VBBS keeps 16, 12 and 8 of them,
  // so the expected record ends each one early.
  full.name = "ABCDEFGHIJKLMNOPQRSTUVWXYZ01234";
  full.real_name = "abcdefghijklmnopqrstu";
  full.phone = "1234567890123";
  full.password = "PASSWORD9";
  full.byte390 = 255;
  full.security_level = 255;
  full.flags393 = 0x01;
  full.mail_user = 0;
  full.mail_node = 0;
  full.word444 = 0xFF00;
  full.word458 = 32767;
  full.long464 = 2147483647;
  full.long468 = -2147483647 - 1;
  full.flags620 = 0xFE;
  full.date_first = 255;
  full.date_second = 0;
  full.date_year = 255;

  // A decimal that is not negative starts with a blank where the minus sign would stand. Mail node
  // 813 gets 10000 added for WWIVnet, and the limit of 10000 set for level 10 below is capped at
  // 9999.
  VbbsUser want1{.name = "SAM SYSOP",
                 .real_name = "Sam Smith",
                 .phone = "206-555-1212",
                 .password = "SECRET",
                 .decimal196 = " 0",
                 .decimal212 = "-1",
                 .mail_user = 5,
                 .mail_node = 10813,
                 .not_flag393 = 1,
                 .letter620 = 'Y',
                 .byte390 = 77,
                 .date_first = 3,
                 .date_second = 4,
                 .year = 1965,
                 .byte444 = 0x34,
                 .has_mail = 1,
                 .letters_f = true,
                 .level = 10,
                 .limit = 9999,
                 .word458 = -2};
  // A negative limit passes through unchanged: level 0 has -5 in the configuration and keeps it.
  // The mail user of -3 is likewise stored as a signed word.
  VbbsUser want2{.name = "",
                 .real_name = "Sam Smith",
                 .phone = "206-555-1212",
                 .password = "SECRET",
                 .decimal196 = " 0",
                 .decimal212 = " 0",
                 .mail_user = -3,
                 .mail_node = 10001,
                 .not_flag393 = 1,
                 .letter620 = 'N',
                 .byte390 = 0,
                 .date_first = 1,
                 .date_second = 2,
                 .year = 1900,
                 .byte444 = 0,
                 .has_mail = 0,
                 .letters_f = false,
                 .level = 0,
                 .limit = -5,
                 .word458 = 0};
  VbbsUser want3{.name = "ABCDEFGHIJKLMNOP",
                 .real_name = "abcdefghijklmnopqrstu",
                 .phone = "123456789012",
                 .password = "PASSWORD",
                 .decimal196 = " 2147483647",
                 .decimal212 = "-2147483648",
                 .mail_user = 0,
                 .mail_node = 10000,
                 .not_flag393 = 0,
                 .letter620 = 'N',
                 .byte390 = 255,
                 .date_first = 255,
                 .date_second = 0,
                 .year = 2155,
                 .byte444 = 0,
                 .has_mail = 0,
                 .letters_f = false,
                 .level = 255,
                 .limit = 9999,
                 .word458 = 32767};

  // 700 and 832 are early record lengths, 1024 and 1100 later ones; 1100 shows that records are
  // stepped through by the configured length and not by a fixed 1024.
  for (int stride : {700, 832, 1024, 1100}) {
    SCOPED_TRACE("records of " + std::to_string(stride) + " bytes");
    Board b;
    StepRig r(b);
    PrepareFolders(b, r.g);
    r.g.network = Network::kWwivnet;
    WriteFile(b.data() / "USER.LST", UserList({plain, odd, full}, stride, 'x'));
    r.g.WwivConfig = UserConfig({{10, 10000}, {0, -5}, {255, 9999}}, stride);

    const UsersResult users = ConvertUsers(r.session, r.g);
    Bytes out = ReadFile(b.vbbs() / "DATA" / "USERFILE.DAT");
    ASSERT_EQ(out.size(), 3u * 370);
    ExpectRecord(RecordOf(out, 1), want1, "user 1");
    ExpectRecord(RecordOf(out, 2), want2, "user 2");
    ExpectRecord(RecordOf(out, 3), want3, "user 3");

    EXPECT_EQ(users.count, 3);
    EXPECT_EQ(users.record_length, stride);
    // The board stays as the intake left it: the configuration bytes are the board's.
    EXPECT_EQ(r.g.WwivConfig, UserConfig({{10, 10000}, {0, -5}, {255, 9999}}, stride));
    EXPECT_EQ(r.machine.CurrentDirectory(), "C:\\VBBS");
    // The last name stays on row 17, shown up to 31 characters.
    EXPECT_EQ(r.screen.Text(17, 1, 31), "ABCDEFGHIJKLMNOPQRSTUVWXYZ01234");
    // Cutting the third user's name to 16 characters raises no warning; it is recorded as a note.
    EXPECT_TRUE(r.warnings.empty());
  }
}

TEST_F(UsersStep, MailNodeFollowsTheNetworkKind) {
  struct Case {
    std::string kind;
    int node;
    int want;
    bool warns;
  } cases[] = {
      {"N", 813, 10813, false},   {"L", 813, -813, false}, {"", 813, 0, false},
      {"N", 22767, 32767, false}, {"N", 22768, 0, true},   {"L", -32768, 0, true},
  };
  // N adds 10000 to the node and L negates it, while an empty kind stores 0. The result must fit a
  // signed 16-bit word: 22767 + 10000 = 32767 just fits, 22768 gives 32768 and does not, nor does
  // -32768 negated. Such a node is stored as 0 with a warning.
  for (const Case& c : cases) {
    Board b;
    StepRig r(b);
    PrepareFolders(b, r.g);
    r.g.network = NetworkNamedBy(c.kind);
    WwivUser u;
    u.mail_node = c.node;
    WriteFile(b.data() / "USER.LST", UserList({u}));

    ConvertUsers(r.session, r.g);

    Bytes out = ReadFile(b.vbbs() / "DATA" / "USERFILE.DAT");
    ASSERT_EQ(out.size(), 370u) << c.kind << " " << c.node;
    EXPECT_EQ(out.substr(294, 2), Le(c.want, 2)) << c.kind << " " << c.node;
    ASSERT_EQ(r.warnings.size(), c.warns ? 1u : 0u) << c.kind << " " << c.node;
    if (c.warns) {
      // The warning must show the node as WWIV had it, since the 0 written to the record no longer
      // tells.
      EXPECT_NE(r.warnings[0].find(std::to_string(c.node)), std::string::npos) << r.warnings[0];
    }
  }
}

TEST_F(UsersStep, UserListWithoutUsersConvertsNoneAndSaysSo) {
  struct Case {
    const char* what;
    // No value means that USER.LST is not created at all, which has a warning of its own, apart
    // from that for a file of no bytes.
    std::optional<Bytes> list;
    const char* warning;
  } cases[] = {
      {"missing", std::nullopt, "is missing"},
      {"empty", Bytes(), "is empty"},
      {"record 0 only", Bytes(700, 'x'), "holds no user"},
      {"part of record 0", Bytes(300, 'x'), "holds no user"},
  };
  for (const Case& c : cases) {
    Board b;
    StepRig r(b);
    PrepareFolders(b, r.g);
    if (c.list) WriteFile(b.data() / "USER.LST", *c.list);
    // The WWIV tree is the source and must come out of the conversion unchanged, also when there
    // is nothing to convert.
    auto before = Snapshot(b.wwiv());

    EXPECT_EQ(ConvertUsers(r.session, r.g).count, 0) << c.what;
    // Even without users an empty user file is left behind; this check tells it from a missing
    // one.
    EXPECT_TRUE(Exists(b.vbbs() / "DATA" / "USERFILE.DAT")) << c.what;
    EXPECT_EQ(ReadFile(b.vbbs() / "DATA" / "USERFILE.DAT"), "") << c.what;
    EXPECT_EQ(Snapshot(b.wwiv()), before) << c.what << ": the WWIV tree changed";
    EXPECT_EQ(r.warnings,
              std::vector<std::string>{"D:\\WWIV\\DATA\\USER.LST: " + std::string(c.warning) +
                                       ": no users will be carried over"})
        << c.what;
  }
}

TEST_F(UsersStep, ShortLastRecordIsPaddedWithZeroAndCounted) {
  WwivUser first;
  WwivUser cut;
  cut.name = "CUT SHORT";
  cut.real_name = "Carl Cut";
  cut.phone = "555-000-0000";
  cut.password = "PW";
  cut.security_level = 20;  // lies past the end: reads as level 0
  cut.flags620 = 1;         // likewise
  // The list ends 100 bytes into user 2: the four text fields are still inside, the rest is gone
  // and must read as zero instead of dropping the user.
  WriteFile(board.data() / "USER.LST", UserList({first}) + cut.Build().substr(0, 100));
  // Level 0 has a limit of its own here, so the 33 expected for the cut user proves that the level
  // was read as 0 and then looked up.
  rig.g.WwivConfig = UserConfig({{0, 33}, {10, 44}});

  EXPECT_EQ(ConvertUsers(rig.session, rig.g).count, 2);
  Bytes out = Userfile();
  ASSERT_EQ(out.size(), 2u * 370);
  VbbsUser want{.name = "CUT SHORT",
                .real_name = "Carl Cut",
                .phone = "555-000-0000",
                .password = "PW",
                .decimal196 = " 0",
                .decimal212 = " 0",
                .mail_node = 10000,
                .not_flag393 = 1,
                .letter620 = 'N',
                .year = 1900,
                .level = 0,
                .limit = 33};
  ExpectRecord(RecordOf(out, 2), want, "short user 2");
  // User 1 is whole and keeps its level of 10, so the padding touches the last record alone.
  EXPECT_EQ(RecordOf(out, 1).substr(350, 2), Le(10, 2));
  ASSERT_EQ(Warnings().size(), 1u);
  EXPECT_NE(Warnings()[0].find("USER.LST"), std::string::npos) << Warnings()[0];
}

TEST_F(UsersStep, RecordLengthComesFromConfig) {
  struct Case {
    int config_length;  // at config.dat 5313
    std::size_t config_size;
    std::size_t stride;  // how user.lst is built and must be read
    bool warns;
  } cases[] = {
      {700, 5660, 700, false},
      {832, 5660, 832, false},
      {0, 5660, 700, false},
      {1000, 5660, 700, true},
      {1023, 5660, 700, true},
      {1024, 5660, 1024, false},
      {1100, 5660, 1100, false},
      {832, 5314, 700, true},  // the word's high byte lies past the end:
                               // reads as 64
      {0, 0, 700, false},
  };
  // A length of 0 means 700 without a warning. 700, 832 and lengths from 1024 up are taken as they
  // stand, while 1000 and 1023 fall back to 700 with a warning. In the cut configuration 832,
  // which is 0x0340, loses its high byte and reads as 0x40 = 64, so it falls back as well.
  for (const Case& c : cases) {
    Board b;
    StepRig r(b);
    PrepareFolders(b, r.g);
    Bytes config = UserConfig({{10, 500}}, c.config_length);
    // Cutting first and then growing back with zero bytes loses whatever lay past the cut, while
    // the length stays what the converter is handed in a real run.
    config.resize(c.config_size);
    config.resize(5660, '\0');  // as the intake hands a short config.dat on
    r.g.WwivConfig = config;
    std::vector<WwivUser> users(3);
    for (int k = 0; k < 3; ++k) {
      users[k].name = "USER " + std::to_string(k + 1);
      users[k].phone = "555-" + std::to_string(k + 1);
      // Names, phones and levels differ from user to user, so reading with a wrong record length
      // shows up from user 1 on, as record 0 comes before it.
      users[k].security_level = 10 + k;
    }
    WriteFile(b.data() / "USER.LST", UserList(users, c.stride));
    std::string what = "length " + std::to_string(c.config_length) + " in " +
                       std::to_string(c.config_size) + " bytes";

    const UsersResult result = ConvertUsers(r.session, r.g);

    EXPECT_EQ(result.record_length, static_cast<int>(c.stride)) << what;
    EXPECT_EQ(result.count, 3) << what;
    Bytes out = ReadFile(b.vbbs() / "DATA" / "USERFILE.DAT");
    ASSERT_EQ(out.size(), 3u * 370) << what;
    for (int k = 0; k < 3; ++k) {
      std::string_view rec = std::string_view(out).substr(370 * k, 370);
      EXPECT_EQ(rec.substr(16, 16), Pad(users[k].name, 16)) << what;
      EXPECT_EQ(rec.substr(132, 12), Pad(users[k].phone, 12)) << what;
      EXPECT_EQ(rec.substr(350, 2), Le(10 + k, 2)) << what;
      // The configuration sets a limit for level 10 alone, which is the first user's. With a
      // configuration of zero bytes that limit is gone too, and 0 is expected for all three.
      EXPECT_EQ(rec.substr(358, 2), Le(k == 0 && c.config_size > 1000 ? 500 : 0, 2)) << what;
    }
    EXPECT_EQ(r.warnings.size(), c.warns ? 1u : 0u) << what;
  }
}

// WWIV 4.22 on deletes a user by bit 0 of `inact` (576), leaving name and password in the
// record: VBBS gets the record of a WWIV record of zero bytes, so the slot stays and every later
// user keeps its number, and the deleted user's votes are not carried over. Inactive (bit 1) is
// a user as any other. The early layout has no deletion byte: byte 576 means nothing there.
TEST_F(UsersStep, ADeletedUserKeepsItsNumberAndNothingElse) {
  struct Case {
    const char* what;
    int record_length;
    int inact;  // in the 4.22+ layout; in the early one, the byte at 576
    bool deleted;
  };
  const Case cases[] = {
      {"live", 1024, 0x00, false},
      {"deleted", 1024, 0x01, true},
      {"inactive", 1024, 0x02, false},
      {"deleted and inactive", 1024, 0x03, true},
      {"deleted, longer stride", 1100, 0x01, true},
      {"early layout, byte 576 set", 700, 0x01, false},
      {"early layout of 832 bytes", 832, 0x03, false},
  };
  // What a WWIV record of zero bytes becomes on a WWIVnet board (config level 0's limit is 0).
  VbbsUser zero;
  zero.decimal196 = " 0";
  zero.decimal212 = " 0";
  zero.mail_node = 10000;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Board b;
    StepRig r(b);
    PrepareFolders(b, r.g);
    r.g.network = Network::kWwivnet;
    r.g.WwivConfig = UserConfig({}, c.record_length);
    WwivUser gone;
    gone.name = "GONE USER";
    gone.password = "OLDPASS";
    gone.votes = {{1, 2}};
    gone.inact = c.inact;
    WwivUser after;
    after.name = "STAYS";
    after.votes = {{1, 1}};
    // The list starts with record 0, so the user to delete begins one record length into the file.
    // In the early layouts the byte set below is therefore at 700 + 576 = 1276 or 832 + 576 =
    // 1408, and it is 1 whatever the case has in inact.
    Bytes list = UserList({gone, after}, static_cast<std::size_t>(c.record_length));
    // The early layout: the byte where the 4.22+ layout has `inact`.
    if (c.record_length < 1024) list[static_cast<std::size_t>(c.record_length) + 576] = '\x01';
    WriteFile(b.data() / "USER.LST", list);
    WriteFile(b.data() / "VOTING.DAT", VotingFile({{"Q?", {"a", "b"}, {}}}));

    const UsersResult users = ConvertUsers(r.session, r.g);
    // The voting takes the result of the user conversion. The deleted user's choice of 2 must come
    // out as 0 but still fill its two bytes, or the next user's vote would move to the wrong
    // number.
    ConvertVoting(r.session, r.g, users);

    const Bytes out = ReadFile(b.vbbs() / "DATA" / "USERFILE.DAT");
    ASSERT_EQ(out.size(), 740u);
    if (c.deleted) {
      ExpectRecord(std::string_view(out).substr(0, 370), zero, c.what);
    } else {
      EXPECT_EQ(out.substr(16, 16), Pad("GONE USER", 16));
      EXPECT_EQ(out.substr(156, 8), Pad("OLDPASS", 8));
    }
    EXPECT_EQ(out.substr(370 + 16, 16), Pad("STAYS", 16));  // user 2 stays user 2
    EXPECT_EQ(ReadFile(b.vbbs() / "DATA" / "VOTE1.DAT"), Le(c.deleted ? 0 : 2, 2) + Le(1, 2));
    // A deleted user still counts as a user, since its slot is written; the second tally below
    // counts it once more, as deleted.
    EXPECT_EQ(users.count, 2);
    EXPECT_EQ(r.session.tallies[Tally::kUsers], 2);
    EXPECT_EQ(r.session.tallies[Tally::kDeletedUsers], c.deleted ? 1 : 0);
    // Not a warning: a note.
    EXPECT_TRUE(r.warnings.empty()) << r.warnings.front();
    EXPECT_EQ(NoteLines(r.session).size(), c.deleted ? 1u : 0u);
  }
}

// User names: 16 characters fit; a longer one is cut with a note; two users whose names are the
// same after the cut, also when they differ in case only, cannot both log on: a warning naming
// both. A deleted user has no name to clash with.
TEST_F(UsersStep, NamesThatDoNotFitAndNamesThatClash) {
  struct Case {
    const char* what;
    std::vector<Bytes> names;
    std::vector<int> inact;  // per user, 4.22+ layout
    std::vector<std::string> notes;
    std::vector<std::string> warnings;
  };
  const std::string list = "D:\\WWIV\\DATA\\USER.LST: ";
  // Record and user numbers agree in the messages because record 0 holds no user. In the case of
  // Sam and SAM another user stands between the two, so a clash must be found beyond direct
  // neighbours, and the later user is the one reported.
  const Case cases[] = {
      {"16 fits", {"ABCDEFGHIJKLMNOP"}, {0}, {}, {}},
      {"17 is cut",
       {"ABCDEFGHIJKLMNOPQ"},
       {0},
       {list + "record 1: user 1: the user name \"ABCDEFGHIJKLMNOPQ\" is cut to the 16 characters "
               "VBBS keeps: \"ABCDEFGHIJKLMNOP\""},
       {}},
      {"equal after the cut",
       {"ABCDEFGHIJKLMNOP", "ABCDEFGHIJKLMNOPQ"},
       {0, 0},
       {list + "record 2: user 2: the user name \"ABCDEFGHIJKLMNOPQ\" is cut to the 16 characters "
               "VBBS keeps: \"ABCDEFGHIJKLMNOP\""},
       {list + "record 2: user 2 (ABCDEFGHIJKLMNOPQ) logs on as \"ABCDEFGHIJKLMNOP\" in VBBS, as "
               "user 1 does (without regard to case): the two cannot both log on; give one of "
               "them another name"}},
      {"equal in case only",
       {"Sam", "x", "SAM"},
       {0, 0, 0},
       {},
       {list + "record 3: user 3 (SAM) logs on as \"SAM\" in VBBS, as user 1 does (without regard "
               "to case): the two cannot both log on; give one of them another name"}},
      {"a deleted user clashes with none", {"SAM", "SAM"}, {1, 0}, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Board b;
    StepRig r(b);
    PrepareFolders(b, r.g);
    // Deletion exists from 1024 bytes up, so this length is needed for inact to count.
    r.g.WwivConfig = UserConfig({}, 1024);
    std::vector<WwivUser> users;
    for (std::size_t i = 0; i < c.names.size(); ++i) {
      users.emplace_back();
      users.back().name = c.names[i];
      users.back().inact = c.inact[i];
    }
    WriteFile(b.data() / "USER.LST", UserList(users, 1024));
    ConvertUsers(r.session, r.g);
    std::vector<std::string> notes = NoteLines(r.session);
    // The deleted users' note is another matter.
    std::erase_if(notes, [](const std::string& n) { return n.find("deleted in WWIV") != n.npos; });
    // Whole lists are compared, so an extra message, a missing one or a changed order fails as
    // well.
    EXPECT_EQ(notes, c.notes);
    EXPECT_EQ(r.warnings, c.warnings);
  }
}

// An earlier run's user file (or one VBBS added users to) ends, written anew, with the last user
// converted; a second name of it (a hard link) is not written through.
TEST_F(UsersStep, ALongerUserfileIsWrittenAnew) {
  WriteFile(board.vbbs() / "DATA" / "USERFILE.DAT", Bytes(1000, 'x'));
  fs::create_hard_link(board.vbbs() / "DATA" / "USERFILE.DAT", board.vbbs() / "LINKED.DAT");
  WriteFile(board.data() / "USER.LST", UserList({WwivUser{}}));

  ConvertUsers(rig.session, rig.g);

  Bytes out = Userfile();
  ASSERT_EQ(out.size(), 370u);
  EXPECT_EQ(out.substr(16, 16), Pad("SAM SYSOP", 16));
  // The link still shows the 1000 old bytes, so the new file must take over the name; emptying the
  // old file in place would have changed both names.
  EXPECT_EQ(ReadFile(board.vbbs() / "LINKED.DAT"), Bytes(1000, 'x'));
}

TEST_F(UsersStep, MissingDataFolderEndsTheRun) {
  // The fixture has already made this folder, so it is taken away again before the run.
  fs::remove_all(board.vbbs() / "DATA");
  WriteFile(board.data() / "USER.LST", UserList({WwivUser{}}));
  try {
    ConvertUsers(rig.session, rig.g);
    FAIL() << "no error";
  } catch (const DosError& e) {
    // The error must carry the DOS path the board uses, not the temporary folder of the host.
    EXPECT_EQ(e.number(), 76);
    EXPECT_EQ(e.path(), "C:\\VBBS\\DATA\\USERFILE.DAT");
  }
}

}  // namespace
}  // namespace pelorin::test
