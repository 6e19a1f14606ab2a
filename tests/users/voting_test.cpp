// The voting conversion, run after the user file conversion on a board in a temporary folder.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/fixture.h"
#include "support/record_bytes.h"
#include "support/wwiv_users.h"
#include "users/users.h"
#include "users/users_rig.h"

namespace pelorin::test {
namespace {

// Converts WWIV voting slots and the users' choices, then checks VOTE.CFG, with one record of 546
// bytes for each question in use, and the VOTEn.DAT files, with one 16-bit choice for each user.
// ConvertUsers runs first in most tests, because ConvertVoting needs the user count and record
// length it returns; one test fills in that result by hand. Questions are numbered without the
// empty slots, while a user's choice stays under its slot number, and many cases here turn on that
// difference.
Bytes Pad(std::string_view s, std::size_t width) {
  Bytes out(s.substr(0, width));
  out.resize(width, ' ');
  return out;
}

// A vote file: one little-endian 16-bit choice per user.
Bytes Votes(const std::vector<int>& choices) {
  Bytes out;
  for (int c : choices) out += Le16(c);
  return out;
}

// The vote.cfg record: question, answer count, eight answer fields.
Bytes Question(std::string_view question, int count, const std::vector<Bytes>& answers) {
  Bytes out = Pad(question, 64) + Le16(count);
  // Eight answer fields are written however many answers there are: missing ones are blank,
  // further ones are dropped, and the count keeps its own value. That makes 64 + 2 + 8 * 60 = 546
  // bytes.
  for (std::size_t i = 0; i < 8; ++i) out += Pad(i < answers.size() ? answers[i] : "", 60);
  return out;
}

class VotingStep : public UsersRig {
 protected:
  // Both input files must be written before the first conversion, and the users must be converted
  // before the voting, which takes their result. That result is kept so a test can look at it.
  void Convert(const std::vector<WwivUser>& users, const std::vector<VotingSlot>& slots) {
    WriteFile(board.data() / "USER.LST", UserList(users));
    WriteFile(board.data() / "VOTING.DAT", VotingFile(slots));
    handed_on = ConvertUsers(rig.session, rig.g);
    ConvertVoting(rig.session, rig.g, handed_on);
  }
  UsersResult handed_on;  // what the users step gives the voting
  Bytes VoteCfg() const { return ReadFile(board.vbbs() / "VOTE.CFG"); }
  Bytes VoteFile(int n) const {
    return ReadFile(board.vbbs() / "DATA" / ("VOTE" + std::to_string(n) + ".DAT"));
  }
};

TEST_F(VotingStep, QuestionsInUseWithVotesReadBySlot) {
  // The question is longer than its 64 characters, and the 81 characters of the answer exceed 60,
  // so both must be cut.
  Bytes long_question(70, 'Q');
  Bytes full_answer(81, 'a');  // fills its width, no NUL
  std::vector<Bytes> twelve;
  for (int i = 1; i <= 12; ++i)
    twelve.push_back(i == 1 ? full_answer : "Answer " + std::to_string(i));

  // Slots 1, 3, 5 and 6 have a question and become questions 1 to 4. Slots 2 and 4 have none, even
  // though slot 2 has an answer.
  std::vector<VotingSlot> slots = {
      {"Favourite colour?", {"Red", "Green", "Blue"}, std::nullopt},
      {"", {"not a question"}, std::nullopt},  // empty slot between used ones
      {long_question, twelve, std::nullopt},
      {"", {}, std::nullopt},
      {"No answers yet", {}, std::nullopt},
      {"Count beyond the answers stored", {"One"}, 255},
  };
  WwivUser u1, u2, u3;
  u2.name = "ZED";
  u3.name = "ANN";
  // The choices for the empty slots 2 and 4 are decoys: a 9 or an 8 in a vote file would mean that
  // the wrong slot was read.
  u1.votes = {{1, 2}, {2, 9}, {3, 7}, {4, 8}, {5, 1}, {6, 3}};
  u2.votes = {{1, 255}, {2, 9}, {3, 0}, {5, 4}};
  u3.votes = {{2, 9}, {4, 8}};

  Convert({u1, u2, u3}, slots);

  std::vector<Bytes> eight(twelve.begin(), twelve.begin() + 8);
  Bytes want = Question("Favourite colour?", 3, {"Red", "Green", "Blue"}) +
               Question(long_question, 12, eight) + Question("No answers yet", 0, {}) +
               Question("Count beyond the answers stored", 255, {"One"});
  Bytes cfg = VoteCfg();
  ASSERT_EQ(cfg.size(), 4u * 546);
  for (std::size_t q = 0; q < 4; ++q) {
    for (std::size_t f = 0; f < 10; ++f) {
      // Field 0 is the question, field 1 the count at 64, and the answers follow from 66 in steps
      // of 60; the last one starts at 66 + 60 * 7 = 486 and ends at 546.
      std::size_t at = 546 * q + (f == 0 ? 0 : f == 1 ? 64 : 66 + 60 * (f - 2));
      std::size_t width = f == 0 ? 64 : f == 1 ? 2 : 60;
      EXPECT_EQ(cfg.substr(at, width), want.substr(at, width))
          << "question " << q + 1 << " field " << f;
    }
  }
  // The choice is read where its slot keeps it, not by the question's ordinal.
  EXPECT_EQ(VoteFile(1), Votes({2, 255, 0}));
  // Question 2 comes from slot 3, where the first user chose 7, the second has a 0 and the third
  // has no vote, which also gives 0.
  EXPECT_EQ(VoteFile(2), Votes({7, 0, 0}));
  EXPECT_EQ(VoteFile(3), Votes({1, 4, 0}));
  EXPECT_EQ(VoteFile(4), Votes({3, 0, 0}));
  EXPECT_FALSE(Exists(board.vbbs() / "DATA" / "VOTE5.DAT"));
  // Every file is opened by its full path: the current directory stays where it was.
  EXPECT_EQ(rig.machine.CurrentDirectory(), "C:\\VBBS");
  EXPECT_TRUE(rig.warnings.empty());
}

// From WWIV 4.22 on the choices lie at 607 + slot - 1 of records of 1024 bytes or more.
TEST_F(VotingStep, VotesBySlotInEitherLayout) {
  std::vector<VotingSlot> slots = {
      {"First?", {"a", "b"}, std::nullopt},
      {"", {}, std::nullopt},
      {"Third slot?", {"a"}, std::nullopt},
      {"Fourth slot?", {"a"}, std::nullopt},
  };
  WwivUser u1, u2;
  u2.name = "ZED";
  // 200 does not fit a signed byte, so a choice must be widened as unsigned or it would come out
  // negative.
  u1.votes = {{1, 2}, {2, 9}, {3, 7}, {4, 200}};
  u2.votes = {{1, 1}, {3, 5}};
  for (int stride : {700, 832, 1024, 1100}) {
    SCOPED_TRACE("records of " + std::to_string(stride) + " bytes");
    Board b;
    StepRig r(b);
    PrepareFolders(b, r.g);
    r.g.WwivConfig = UserConfig({}, stride);
    WriteFile(b.data() / "USER.LST", UserList({u1, u2}, stride));
    WriteFile(b.data() / "VOTING.DAT", VotingFile(slots));

    ConvertVoting(r.session, r.g, ConvertUsers(r.session, r.g));

    EXPECT_EQ(ReadFile(b.vbbs() / "DATA" / "VOTE1.DAT"), Votes({2, 1}));
    EXPECT_EQ(ReadFile(b.vbbs() / "DATA" / "VOTE2.DAT"), Votes({7, 5}));
    EXPECT_EQ(ReadFile(b.vbbs() / "DATA" / "VOTE3.DAT"), Votes({200, 0}));
    EXPECT_TRUE(r.warnings.empty());
  }
}

TEST_F(VotingStep, NoQuestionsWritesNoVoteFile) {
  struct Case {
    const char* what;
    std::optional<Bytes> voting;
    std::optional<Bytes> old_cfg;
  } cases[] = {
      {"missing voting.dat", std::nullopt, std::nullopt},
      {"missing voting.dat, old vote.cfg", std::nullopt, Bytes(600, 'x')},
      {"empty slots only", VotingFile({{}, {}, {}}), std::nullopt},
      {"empty voting.dat", Bytes(), std::nullopt},
  };
  for (const Case& c : cases) {
    Board b;
    StepRig r(b);
    PrepareFolders(b, r.g);
    WriteFile(b.data() / "USER.LST", UserList({WwivUser{}, WwivUser{}}));
    if (c.voting) WriteFile(b.data() / "VOTING.DAT", *c.voting);
    if (c.old_cfg) WriteFile(b.vbbs() / "VOTE.CFG", *c.old_cfg);
    auto before = Snapshot(b.wwiv());

    // The result is filled in by hand, so no user file exists here: the voting has to manage with
    // the count and the record length.
    ConvertVoting(r.session, r.g, {.count = 2, .record_length = 700});

    EXPECT_TRUE(Exists(b.vbbs() / "VOTE.CFG")) << c.what;
    EXPECT_EQ(ReadFile(b.vbbs() / "VOTE.CFG"), "") << c.what;  // an old one holds none now
    EXPECT_FALSE(Exists(b.vbbs() / "DATA" / "VOTE1.DAT")) << c.what;
    EXPECT_EQ(Snapshot(b.wwiv()), before) << c.what << ": the WWIV tree changed";
    EXPECT_EQ(r.machine.CurrentDirectory(), "C:\\VBBS") << c.what;
  }
}

TEST_F(VotingStep, NoUsersGivesEmptyVoteFiles) {
  Convert({}, {{"One?", {"a"}, std::nullopt}, {"Two?", {"b"}, std::nullopt}});
  EXPECT_EQ(handed_on.count, 0);
  EXPECT_EQ(VoteCfg().size(), 2u * 546);
  // Without users the vote files are still made, one for each question, with nothing in them.
  EXPECT_TRUE(Exists(board.vbbs() / "DATA" / "VOTE1.DAT"));
  EXPECT_EQ(VoteFile(1), "");
  EXPECT_EQ(VoteFile(2), "");
}

TEST_F(VotingStep, LongerOldFilesAreWrittenAnew) {
  // Both old files are longer than what replaces them (600 bytes against 546, 10 against 4), so
  // any bytes left over from them would show.
  WriteFile(board.vbbs() / "VOTE.CFG", Bytes(600, 'x'));
  WriteFile(board.vbbs() / "DATA" / "VOTE1.DAT", Bytes(10, 'y'));
  WwivUser u1, u2;
  u1.votes = {{1, 5}};
  u2.votes = {{1, 6}};
  Convert({u1, u2}, {{"Q?", {"a"}, std::nullopt}});

  EXPECT_EQ(VoteCfg(), Question("Q?", 1, {"a"}));
  EXPECT_EQ(VoteFile(1), Votes({5, 6}));
}

TEST_F(VotingStep, ShortLastSlotIsPaddedWithZero) {
  VotingSlot whole{"Whole?", {"yes", "no"}, std::nullopt};
  VotingSlot cut{"Cut?", {"first answer", Bytes(81, 'b')}, std::nullopt};
  WriteFile(board.data() / "USER.LST", UserList({WwivUser{.votes = {{1, 1}, {2, 2}}}}));
  // The second slot is cut after 200 bytes; its count lies before the cut and stays 2, while the
  // second answer keeps 200 - 165 = 35 characters.
  WriteFile(board.data() / "VOTING.DAT", whole.Build() + cut.Build().substr(0, 200));
  ConvertVoting(rig.session, rig.g, ConvertUsers(rig.session, rig.g));

  // Answer 2 starts at 165: 35 of its bytes are there.
  EXPECT_EQ(VoteCfg(), Question("Whole?", 2, {"yes", "no"}) +
                           Question("Cut?", 2, {"first answer", Bytes(35, 'b')}));
  EXPECT_EQ(VoteFile(2), Votes({2}));
  ASSERT_EQ(rig.warnings.size(), 1u);
  EXPECT_NE(rig.warnings[0].find("VOTING.DAT"), std::string::npos) << rig.warnings[0];
}

TEST_F(VotingStep, ManyQuestionsEachGetTheirVotes) {
  std::vector<VotingSlot> slots = SampleQuestions(45);
  // The empty slot goes in at index 10, which is slot 11, so from question 11 on the slot number
  // is one higher than the question number.
  slots.insert(slots.begin() + 10, VotingSlot{});  // question 11 sits in slot 12 from here on
  std::vector<WwivUser> users = SampleUsers(4, 46, 7);
  Convert(users, slots);

  ASSERT_EQ(VoteCfg().size(), 45u * 546);
  for (int n = 1; n <= 45; ++n) {
    int slot = n <= 10 ? n : n + 1;
    std::vector<int> want;
    // Taking the vote with at() throws if a user has none for the slot, so a gap in the sample
    // users cannot pass for a choice of 0.
    for (const WwivUser& u : users) want.push_back(u.votes.at(slot));
    EXPECT_EQ(VoteFile(n), Votes(want)) << "question " << n;
  }
  EXPECT_FALSE(Exists(board.vbbs() / "DATA" / "VOTE46.DAT"));
}

TEST_F(VotingStep, VoteOutsideTheRecordReadsZero) {
  // Slot 300 keeps its choice at offset 701: past a 700-byte record, inside an 832-byte one.
  struct Case {
    int length;
    int want;
  } cases[] = {{700, 0}, {832, 42}};
  for (const Case& c : cases) {
    Board b;
    StepRig r(b);
    PrepareFolders(b, r.g);
    r.g.WwivConfig = UserConfig({}, c.length);
    WwivUser u;
    u.votes = {{1, 11}};
    // The far choice is set for the longer record alone, as the shorter one has no room for it.
    if (c.length == 832) u.votes[300] = 42;
    // In a list of 700-byte records, offset 701 of user 1 is byte 1 of user 2's record; reading it
    // without a bounds check would take a neighbour's data for a vote.
    WriteFile(b.data() / "USER.LST", UserList({u, u}, c.length));
    std::vector<VotingSlot> slots(300);
    slots[0] = {"First?", {"a"}, std::nullopt};
    // Index 299 is slot 300. As the slots between are empty, it becomes question 2 and its choices
    // go to VOTE2.DAT.
    slots[299] = {"Far?", {"a"}, std::nullopt};
    WriteFile(b.data() / "VOTING.DAT", VotingFile(slots));

    ConvertVoting(r.session, r.g, ConvertUsers(r.session, r.g));

    EXPECT_EQ(ReadFile(b.vbbs() / "DATA" / "VOTE1.DAT"), Votes({11, 11})) << c.length;
    EXPECT_EQ(ReadFile(b.vbbs() / "DATA" / "VOTE2.DAT"), Votes({c.want, c.want})) << c.length;
  }
}

}  // namespace
}  // namespace pelorin::test
