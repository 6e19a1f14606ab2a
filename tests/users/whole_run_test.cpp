// Users and votes through the whole program: config.dat as the intake reads it gives the user
// record length and the level limits, the network answer the node mapping.
#include <gtest/gtest.h>

#include "support/fixture.h"
#include "support/record_bytes.h"
#include "support/wwiv_config.h"
#include "support/wwiv_users.h"

namespace pelorin::test {
namespace {

TEST(UsersInAWholeRun, LongRecordsLevelLimitsAndVotesBySlot) {
  Board board;
  WwivBoard wwiv;
  wwiv.config.user_record_length = 832;
  wwiv.config.level_limits[50] = 12000;
  wwiv.config.level_limits[255] = -7;
  WriteBoard(board, wwiv);

  WwivUser first;
  first.name = "GRACE HOPPER";
  first.security_level = 50;
  first.mail_user = 3;
  first.mail_node = 42;
  first.votes = {{1, 4}, {3, 2}};
  WwivUser second;
  second.name = "ABCDEFGHIJKLMNOPQRSTUVWXYZ01234";  // fills its 31 bytes
  second.security_level = 255;
  second.votes = {{1, 1}, {2, 9}, {3, 6}};
  WriteFile(board.data() / "USER.LST", UserList({first, second}, 832));
  WriteFile(board.data() / "VOTING.DAT",
            VotingFile({{"Tabs or spaces?", {"Tabs", "Spaces"}, std::nullopt},
                        {},
                        {"Best year?", {"1969"}, std::nullopt}}));
  const auto wwiv_before = Snapshot(board.d_root());

  const RunResult run = board.RunProgram(Answers(wwiv));
  ASSERT_EQ(run.exit_code, 0) << run.err;

  const Bytes users = ReadFile(board.vbbs() / "DATA" / "USERFILE.DAT");
  ASSERT_EQ(users.size(), 2u * 370);
  EXPECT_EQ(users.substr(16, 16), "GRACE HOPPER    ");
  EXPECT_EQ(users.substr(292, 2), Le16(3));
  EXPECT_EQ(users.substr(294, 2), Le16(10042));  // the board answered N: WWIVnet
  EXPECT_EQ(users.substr(320, 1), Bytes(1, '\1'));
  EXPECT_EQ(users.substr(350, 2), Le16(50));
  EXPECT_EQ(users.substr(358, 2), Le16(9999));
  EXPECT_EQ(users.substr(370 + 16, 16), "ABCDEFGHIJKLMNOP");
  EXPECT_EQ(users.substr(370 + 294, 2), Le16(10000));
  EXPECT_EQ(users.substr(370 + 350, 2), Le16(255));
  EXPECT_EQ(users.substr(370 + 358, 2), Le16(-7));

  const Bytes questions = ReadFile(board.vbbs() / "VOTE.CFG");
  ASSERT_EQ(questions.size(), 2u * 546);
  EXPECT_EQ(questions.substr(546, 64), Spaced("Best year?", 64));
  // The second question sits in slot 3: its votes are read there.
  EXPECT_EQ(ReadFile(board.vbbs() / "DATA" / "VOTE1.DAT"), Le16(4) + Le16(1));
  EXPECT_EQ(ReadFile(board.vbbs() / "DATA" / "VOTE2.DAT"), Le16(2) + Le16(6));
  EXPECT_FALSE(Exists(board.vbbs() / "DATA" / "VOTE3.DAT"));
  EXPECT_EQ(Snapshot(board.d_root()), wwiv_before);
}

}  // namespace
}  // namespace pelorin::test
