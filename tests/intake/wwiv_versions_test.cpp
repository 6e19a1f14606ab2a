// Whole runs on the sample board laid out as WWIV before 4.22 and as WWIV 4.24 writes it: the
// same board in either layout converts to the same VBBS installation, and the networks of
// NETWORKS.DAT and SUBS.XTR decide what a WWIVlink answer and a large node number give.
#include <gtest/gtest.h>

#include "support/fixture.h"
#include "support/sample_board.h"
#include "support/wwiv_config.h"
#include "support/wwiv_messages.h"

namespace pelorin::test {
namespace {

std::int64_t Int(std::string_view rec, std::size_t offset, int width) {
  std::uint64_t v = 0;
  for (int i = 0; i < width; ++i) {
    v |= std::uint64_t(static_cast<unsigned char>(rec[offset + i])) << (8 * i);
  }
  if (width == 2) return static_cast<std::int16_t>(v);
  return static_cast<std::int32_t>(v);
}

struct Converted {
  std::map<std::string, Bytes> vbbs;
  RunResult run;
};

Converted Convert(WwivVersion version, const std::string& answer) {
  Board board;
  WriteSampleBoard(board, {.users = 9, .messages = 24, .files = 6, .version = version});
  Converted out;
  out.run = board.Run({"D:\\WWIV", answer, "SYSOP"});
  out.vbbs = Snapshot(board.vbbs());
  return out;
}

TEST(WwivVersions, BothLayoutsOfOneBoardConvertAlike) {
  Converted old_board = Convert(WwivVersion::kOld, "N");
  Converted new_board = Convert(WwivVersion::k424, "N");
  ASSERT_EQ(old_board.run.exit_code, 0) << old_board.run.err;
  ASSERT_EQ(new_board.run.exit_code, 0) << new_board.run.err;
  EXPECT_TRUE(new_board.run.warnings.empty()) << new_board.run.err;
  ASSERT_EQ(old_board.vbbs.size(), new_board.vbbs.size());
  for (const auto& [name, bytes] : old_board.vbbs) {
    // The stand-in archives carry the time they were made.
    if (name.ends_with(".ZIP")) continue;
    auto found = new_board.vbbs.find(name);
    ASSERT_NE(found, new_board.vbbs.end()) << name;
    EXPECT_TRUE(found->second == bytes) << name << " differs";
  }
  // The users came through: names and passwords where the 4.24 layout keeps them.
  const Bytes& users = new_board.vbbs.at("DATA/USERFILE.DAT");
  ASSERT_EQ(users.size(), 9u * 370);
  EXPECT_EQ(users.substr(16, 12), "ADA LOVELACE");
  EXPECT_EQ(users.substr(156, 8), "PW1     ");
}

// WWIVlink on a 4.24 board: its node, its folder's BBSDATA.NET, and the one sub-board SUBS.XTR
// puts on WWIVlink; the WWIVnet ones become local with a warning each.
TEST(WwivVersions, WwivlinkAnswerTakesTheSecondNetwork) {
  Converted c = Convert(WwivVersion::k424, "L");
  ASSERT_EQ(c.run.exit_code, 0) << c.run.err;
  const Bytes& nethost = c.vbbs.at("NETHOST.CFG");
  EXPECT_EQ(Int(nethost, 60, 2), 0);
  EXPECT_EQ(Int(nethost, 160, 2), 4321);
  EXPECT_NE(c.vbbs.at("CTRLPANL.CFG").find("WWIVlink @77"), std::string::npos);
  const Bytes& cfg = c.vbbs.at("DATABASE.CFG");
  std::vector<std::string> names;
  for (std::size_t at = 555; at + 185 <= cfg.size(); at += 185) names.push_back(cfg.substr(at, 8));
  ASSERT_GE(names.size(), 6u);
  EXPECT_EQ(names[2], "LOC00003");
  EXPECT_EQ(names[5], "LNK00046");
  EXPECT_EQ(Int(cfg, 555 + 5 * 185 + 121, 4), 46);
  // Posts without a node come from the WWIVlink host.
  const Bytes& dat = c.vbbs.at("DATABASE/LNK00046.DAT");
  ASSERT_GE(dat.size(), 181u);
  bool some_from_host = false;
  for (std::size_t at = 0; at + 181 <= dat.size(); at += 181) {
    some_from_host |= Int(dat, at + 40, 2) == -77;
  }
  EXPECT_TRUE(some_from_host);
  EXPECT_EQ(c.run.warnings.size(), 1u) << c.run.err;  // sub-board 3 is on WWIVnet only
}

// Node numbers are unsigned: 40000 is shown and asked about as such; it has no number in VBBS's
// WWIVnet range, so mapped nodes become 0 with a warning.
TEST(WwivVersions, NodeAboveThe16BitSignedRange) {
  Board board;
  WwivBoard wwiv;
  wwiv.config.node_number = 40000;
  wwiv.networks = {{0, "WWIVnet", "", 40000}};
  WriteBoard(board, wwiv);
  WriteSubsDat(board.data(), {{"General", "GENERAL"}});
  {
    BlockFileWriter blocks(board.msgs() / "GENERAL.DAT");
    WriteSubIndex(
        board.data(), "GENERAL",
        {{"T", 0, 0, 0, 2, blocks.Add(MessageText("A #1", "Sat Dec 07 22:30:15 1991", "hello"))}});
  }
  RunResult run = board.Run(Answers(wwiv));
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_NE(run.screen->Text(9, 1, 20).find("@40000"), std::string::npos);
  Bytes nethost = ReadFile(board.vbbs() / "NETHOST.CFG");
  EXPECT_EQ(nethost.substr(60, 2), Bytes("\x40\x9C", 2));
  Bytes dat = ReadFile(board.vbbs() / "DATABASE" / "LOC00001.DAT");
  ASSERT_EQ(dat.size(), 181u);
  EXPECT_EQ(Int(dat, 40, 2), 0);
  EXPECT_NE(ReadFile(board.vbbs() / "TEXT" / "TAGLINE.1").find("@40000 in WWIVnet"),
            std::string::npos);
  bool warned = false;
  for (const std::string& w : run.warnings) warned |= w.find("40000") != std::string::npos;
  EXPECT_TRUE(warned) << run.err;
}

}  // namespace
}  // namespace pelorin::test
