// The VBBS configuration files, checked byte for byte against records built here from their
// field tables.
#include "config/config.h"

#include <gtest/gtest.h>

#include "support/fixture.h"
#include "support/record_bytes.h"
#include "support/wwiv_config.h"

namespace pelorin::test {
namespace {

// Text is cut at the field's width and filled up with spaces, so the result is exactly `width`
// bytes: P("START", 12) is START and seven spaces, and 51 letters in a field of 40 keep the first
// 40.
Bytes P(std::string_view s, std::size_t width) {
  Bytes out(s.substr(0, width));
  out.resize(width, ' ');
  return out;
}
Bytes Spaces(std::size_t n) {
  return Bytes(n, ' ');
}
// Kept apart from Spaces because the files fill some unused areas with spaces and others with zero
// bytes, and a byte-for-byte check tells them apart.
Bytes Nuls(std::size_t n) {
  return Bytes(n, '\0');
}

// --- main.cfg ------------------------------------------------------------------------------

struct MainValues {
  // These defaults mirror those of WwivBoard, since the "defaults" case changes nothing on the
  // board; change one side and the other has to follow. A case then names only the fields that
  // differ.
  Bytes board_name = "The Harbour Light BBS";
  Bytes sysop_name = "Ada Lovelace";
  int level = 10;
  int limit = 40;
  Bytes new_user_password = "NEWBIE";
  Bytes system_password = "SYSOP";
  Bytes hub = "800-555-1212";
};

Bytes ExpectedMainCfg(const MainValues& v) {
  // The values go in uncut, and P cuts them to their fields. The fields add up to 118 bytes before
  // the hub's number, 32 for it and 118 after it, 268 in all; the size check below catches a field
  // added or dropped here.
  Bytes r = P(v.board_name, 40) + P(v.sysop_name, 16) + Le32(300) + Le16(v.level) + Le16(v.limit) +
            P("START", 12) + Le16(0) + P("[PAUSE]", 24) + Le16(0) + "000000000000" + Le16(1) +
            P("1-" + v.hub, 32) + "00:0090010100:00900101" + Spaces(12) +
            P(v.new_user_password, 8) + Le16(0) + "900101" + Le16(0) + Le16(0) + Le16(0) +
            "terminal.bat" + Le16(0) + Le16(1) + Le16(0) + P(v.system_password, 16) + Spaces(16) +
            Nuls(12);
  EXPECT_EQ(r.size(), 268u);
  return r;
}

// Each case changes one thing on a default board and in the expected values alike.
TEST(MainCfg, FieldsFromConfigDat) {
  struct Case {
    const char* name;
    void (*change)(WwivBoard&);
    MainValues expected;
  };
  const Case cases[] = {
      {"defaults", [](WwivBoard&) {}, {}},
      {"names of exactly 40 and 16",
       [](WwivBoard& w) {
         w.config.board_name = std::string(40, 'N');
         w.config.sysop_name = std::string(16, 'S');
       },
       {.board_name = std::string(40, 'N'), .sysop_name = std::string(16, 'S')}},
      {"long names and passwords are cut",
       [](WwivBoard& w) {
         // Each of these is longer than its field: 51 letters for 40, "Sysop With A Lon" is what
         // is left of the sysop's name in 16, and the passwords of 9 and 17 characters lose their
         // last one.
         w.config.board_name = std::string(51, 'N');
         w.config.sysop_name = "Sysop With A Long Name";
         w.config.new_user_password = "NINECHARS";
         w.config.system_password = "SEVENTEEN-LETTERS";
       },
       {.board_name = std::string(51, 'N'),
        .sysop_name = "Sysop With A Long Name",
        .new_user_password = "NINECHARS",
        .system_password = "SEVENTEEN-LETTERS"}},
      {"empty new-user password",
       [](WwivBoard& w) { w.config.new_user_password = ""; },
       {.new_user_password = ""}},
      {"level 255 and a limit of -1",
       [](WwivBoard& w) {
         w.config.new_user_level = 255;
         // The limit is looked up by the new user's level, so the entry for 255 has to change
         // along with the level. As a 16-bit field, -1 is written as FF FF.
         w.config.level_limits[255] = -1;
       },
       {.level = 255, .limit = -1}},
      {"level 0", [](WwivBoard& w) { w.config.new_user_level = 0; }, {.level = 0, .limit = 30}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WwivBoard wwiv;
    // The change comes first because the rig is built from the board as it stands.
    c.change(wwiv);
    IntakeRig intake(wwiv);
    WriteMainCfg(intake.session(), intake.g(), intake.session().settings.hub_phone);
    EXPECT_EQ(intake.Vbbs("MAIN.CFG"), ExpectedMainCfg(c.expected));
    // Only the field in the file is cut; the password kept in memory stays whole, "NINECHARS" and
    // not "NINECHAR".
    EXPECT_EQ(intake.g().NewUserPassword, wwiv.config.new_user_password);
  }
}

TEST(MainCfg, HubPhoneSetting) {
  IntakeRig intake;
  intake.session().settings.hub_phone = "212-555-0199";
  WriteMainCfg(intake.session(), intake.g(), intake.session().settings.hub_phone);
  EXPECT_EQ(intake.Vbbs("MAIN.CFG"), ExpectedMainCfg({.hub = "212-555-0199"}));
  // Looks at the field by its offset, apart from the expected record: 118 bytes lie before it, and
  // the writer puts "1-" in front of the setting.
  EXPECT_EQ(intake.Vbbs("MAIN.CFG").substr(118, 32), P("1-212-555-0199", 32));
}

// Only the form counts, three digits, three and four with dashes between, so 000-000-0000 passes.
// Several bad ones have the right length of 12, so a check of the length alone would let them
// through.
TEST(MainCfg, HubPhoneForm) {
  for (const char* good : {"800-555-1212", "000-000-0000"}) EXPECT_TRUE(IsHubPhone(good)) << good;
  for (const char* bad : {"", "800-555-121", "800-555-12123", "800 555 1212", "8005551212xx",
                          "80a-555-1212", "800-5551-212"}) {
    EXPECT_FALSE(IsHubPhone(bad)) << bad;
  }
}

// --- channels.cfg --------------------------------------------------------------------------

Bytes ExpectedChannels(std::string_view init, long baud, int port, int address, int irq) {
  Bytes r = P(init, 40) + Le32(baud) + Le16(0) + Le16(0) + Le16(port) + Le16(0) + Le16(address) +
            Le16(irq) + Spaces(8);
  EXPECT_EQ(r.size(), 64u);
  return r;
}

TEST(ChannelsCfg, PortTableAndBaudRate) {
  struct Case {
    int port;
    Bytes init;
    Bytes expected_init;
    long baud;
    int address, irq;
    bool warned;
  };
  // Each port has its own rate, so reading a neighbour's shows.
  const std::array<std::uint16_t, 5> rates = {111, 2400, 9600, 19200, 57600};
  // Just one closing brace is taken off the end of the init string: "AT{{" keeps its first and
  // "A{T" is left alone. The addresses are the usual ones of COM1 to COM4 in decimal, 1016 being
  // 3F8 hex. A port outside 1 to 4 is still written as it is, but with rate, address and IRQ 0 and
  // one warning; port 0 must not pick up the 111 in the first slot.
  const Case cases[] = {
      {1, "ATZ{", "ATZ", 2400, 1016, 4, false},
      {2, "AT{{", "AT{", 9600, 760, 3, false},
      {3, "A{T", "A{T", 19200, 1000, 4, false},
      {4, std::string(51, 'M'), std::string(40, 'M'), 57600, 744, 3, false},
      {0, "ATZ", "ATZ", 0, 0, 0, true},
      {5, "ATZ", "ATZ", 0, 0, 0, true},
      {255, "", "", 0, 0, 0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.port);
    WwivBoard wwiv;
    wwiv.config.com_port = c.port;
    wwiv.config.modem_init = c.init;
    wwiv.config.baud_rates = rates;
    IntakeRig intake(wwiv);
    WriteChannelsCfg(intake.session(), intake.g());
    EXPECT_EQ(intake.Vbbs("CHANNELS.CFG"),
              ExpectedChannels(c.expected_init, c.baud, c.port, c.address, c.irq));
    EXPECT_EQ(intake.rig.warnings.size(), c.warned ? 1u : 0u);
  }
}

// --- secure.cfg ----------------------------------------------------------------------------

// WWIV keeps the ratio as an IEEE 754 single; secure.cfg holds the same number in Microsoft
// Binary Format (mantissa low byte first, sign in bit 7 of byte 2, exponent biased by 129).
TEST(SecureCfg, RatioDecodedAsIeeeAndWrittenAsMbf) {
  // Going from IEEE to MBF adds 2 to the exponent byte: one has 127 and becomes 129 (81 hex), two
  // and a half goes from 128 to 130 (82 hex). The largest that fits has 253, which becomes 255;
  // 2^127 has 254, and 256 is too much for a byte, so it is written as zero with a warning, as are
  // infinity and NaN. Negative zero and denormals become plain zero without one.
  struct Case {
    const char* what;
    Bytes stored;   // config.dat 988..991
    Bytes written;  // secure.cfg 12..15
    bool warns;
  } cases[] = {
      {"zero", Nuls(4), Nuls(4), false},
      {"negative zero", Bytes("\x00\x00\x00\x80", 4), Nuls(4), false},
      {"one", Bytes("\x00\x00\x80\x3F", 4), Bytes("\x00\x00\x00\x81", 4), false},
      {"minus one", Bytes("\x00\x00\x80\xBF", 4), Bytes("\x00\x00\x80\x81", 4), false},
      {"a half", Bytes("\x00\x00\x00\x3F", 4), Bytes("\x00\x00\x00\x80", 4), false},
      {"two and a half", Bytes("\x00\x00\x20\x40", 4), Bytes("\x00\x00\x20\x82", 4), false},
      {"0.1", Bytes("\xCD\xCC\xCC\x3D", 4), Bytes("\xCD\xCC\x4C\x7D", 4), false},
      {"smallest normal", Bytes("\x00\x00\x80\x00", 4), Bytes("\x00\x00\x00\x03", 4), false},
      {"denormal", Bytes("\x01\x00\x00\x00", 4), Nuls(4), false},
      {"largest MBF", Bytes("\xFF\xFF\xFF\x7E", 4), Bytes("\xFF\xFF\x7F\xFF", 4), false},
      {"2^127", Bytes("\x00\x00\x00\x7F", 4), Nuls(4), true},
      {"3e38", Bytes("\xE6\xB1\x61\x7F", 4), Nuls(4), true},
      {"infinity", Bytes("\x00\x00\x80\x7F", 4), Nuls(4), true},
      {"NaN", Bytes("\x00\x00\xC0\x7F", 4), Nuls(4), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WwivBoard wwiv;
    // The ratio is given as raw bytes, so a case can hold patterns such as NaN exactly.
    wwiv.config.ratio = c.stored;
    IntakeRig intake(wwiv);
    WriteSecureCfg(intake.session(), intake.g());
    const Bytes expected = Le16(255) + Le16(20) + Le16(20) + Le16(255) + Le16(255) + Le16(255) +
                           c.written + Spaces(32) + Le16(255) + Le16(0) + Le16(0) + Le16(0);
    ASSERT_EQ(expected.size(), 56u);
    EXPECT_EQ(intake.Vbbs("SECURE.CFG"), expected);
    // Has to stop the case on a wrong count, because the text of the first warning is read next.
    ASSERT_EQ(intake.rig.warnings.size(), c.warns ? 1u : 0u);
    if (c.warns) {
      EXPECT_NE(intake.rig.warnings[0].find("ratio"), std::string::npos);
    }
  }
}

// --- nethost.cfg and ctrlpanl.cfg -------------------------------------------------------------

Bytes ExpectedNetHost(int net_node, int net_host, std::string_view net_dir, int link_node,
                      std::string_view link_dir) {
  // Each network has a place of its own: WWIVnet's node, host and folder start at byte 60,
  // WWIVlink's node and folder at byte 160. There is no host beside the WWIVlink node, so that
  // network's host shows up only in ctrlpanl.cfg.
  Bytes r = Bytes("00:00") + "00:00" + Le16(2) + Le16(0) + Le16(1) + P("800-555-1212", 32) +
            Spaces(12) + Le16(net_node) + Le16(net_host) + Spaces(12) + P(net_dir, 32) +
            Spaces(12) + Le16(0) + Nuls(1) + Nuls(20) + Le16(300) + Nuls(12) + Le16(0) + "D" +
            Le16(link_node) + P(link_dir, 32);
  EXPECT_EQ(r.size(), 194u);
  return r;
}

Bytes ExpectedControlPanel(std::string_view label4, std::string_view command4) {
  // An entry is a label of 16 and a command of 60. Three are fixed, the fourth calls the host, and
  // the 456 spaces are the room of six more: ten times 76 is 760.
  Bytes r = P("Terminal Program", 16) + P("TERMINAL.BAT", 60) + P("List BBS Log", 16) +
            P("TYPE BBS.LOG", 60) + P("List Network Log", 16) + P("TYPE NETWORK.LOG", 60) +
            P(label4, 16) + P(command4, 60) + Spaces(456);
  EXPECT_EQ(r.size(), 760u);
  return r;
}

TEST(NetworkFiles, HostNodeNetHostAndControlPanel) {
  struct Case {
    const char* name;
    int node;
    Bytes answer;
    std::vector<NetNode> nodes;  // bbsdata.net
    int host;
    Bytes nethost;
    Bytes ctrlpanl;
  };
  const std::string data = "D:\\WWIV\\DATA";
  // The host comes from the first record of the node list, which is why the WWIVlink case adds a
  // second one with host 5 that must not win. A host of 0 or below leaves the fourth panel entry
  // blank, yet nethost.cfg still gets the number as read, -2 included.
  const Case cases[] = {
      {"WWIVnet",
       1234,
       "N",
       {NetNode{}},
       813,
       ExpectedNetHost(1234, 813, data, 0, ""),
       ExpectedControlPanel("WWIVnet @813", "WWIVCALL.BAT 813")},
      {"WWIVlink",
       456,
       "L",
       {NetNode{}, NetNode{.host = 5}},
       813,
       ExpectedNetHost(0, 0, "", 456, data),
       ExpectedControlPanel("WWIVlink @813", "LINKCALL.BAT 813")},
      {"no network",
       0,
       "",
       {NetNode{}},
       0,
       ExpectedNetHost(0, 0, "", 0, ""),
       ExpectedControlPanel("", "")},
      {"host 0",
       1234,
       "N",
       {NetNode{.host = 0}},
       0,
       ExpectedNetHost(1234, 0, data, 0, ""),
       ExpectedControlPanel("", "")},
      {"negative host",
       1234,
       "N",
       {NetNode{.host = -2}},
       -2,
       ExpectedNetHost(1234, -2, data, 0, ""),
       ExpectedControlPanel("", "")},
      {"no bbsdata.net",
       1234,
       "N",
       {},
       0,
       ExpectedNetHost(1234, 0, data, 0, ""),
       ExpectedControlPanel("", "")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WwivBoard wwiv;
    wwiv.config.node_number = c.node;
    wwiv.network_answer = c.answer;
    wwiv.nodes = c.nodes;
    IntakeRig intake(wwiv);
    // Taken once the rig has laid out its files, so a difference later can only come from the two
    // writers.
    const auto wwiv_before = Snapshot(intake.board.d_root());
    const HostNode host =
        WriteNetworkHostFiles(intake.session(), intake.g(), intake.session().settings.hub_phone);
    // The panel needs the host found by the call before it, so the order of the two is fixed.
    WriteControlPanel(intake.session(), intake.g(), host);
    EXPECT_EQ(host.node, c.host);
    EXPECT_EQ(intake.Vbbs("NETHOST.CFG"), c.nethost);
    EXPECT_EQ(intake.Vbbs("CTRLPANL.CFG"), c.ctrlpanl);
    EXPECT_EQ(Snapshot(intake.board.d_root()), wwiv_before);  // no empty bbsdata.net left
    EXPECT_EQ(intake.rig.machine.CurrentDirectory(), "C:\\VBBS");
  }
}

// A board of WWIV 4.21a or later: the node comes from the network chosen in NETWORKS.DAT (up to
// 65535), and BBSDATA.NET from that network's folder (the data folder when it names none).
TEST(NetworkFiles, TheChosenNetworksNodeAndFolder) {
  struct Case {
    const char* answer;
    Bytes nethost;
    Bytes ctrlpanl;
  };
  const std::string data = "D:\\WWIV\\DATA";
  // The host tells which node list was read: 813 is in the NET folder and 999 in the data folder.
  // The folder written to nethost.cfg is the data folder in both cases. Node 40000 is beyond a
  // signed 16-bit number and must come out as the bytes 40 9C.
  const Case cases[] = {
      {"N", ExpectedNetHost(40000, 813, data, 0, ""),
       ExpectedControlPanel("WWIVnet @813", "WWIVCALL.BAT 813")},
      {"L", ExpectedNetHost(0, 0, "", 77, data),
       ExpectedControlPanel("WWIVlink @999", "LINKCALL.BAT 999")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    WwivBoard wwiv;
    wwiv.network_answer = c.answer;
    wwiv.networks = {{0, "WWIVnet", "NET\\", 40000}, {0, "WWIVlink", "", 77}};
    wwiv.nodes = {NetNode{.host = 999}};
    IntakeRig intake(wwiv, [](const Board& board) {
      WriteFile(board.wwiv() / "NET" / "BBSDATA.NET", BuildBbsDataNet({NetNode{.host = 813}}));
    });
    WriteControlPanel(
        intake.session(), intake.g(),
        WriteNetworkHostFiles(intake.session(), intake.g(), intake.session().settings.hub_phone));
    EXPECT_EQ(intake.Vbbs("NETHOST.CFG"), c.nethost);
    EXPECT_EQ(intake.Vbbs("CTRLPANL.CFG"), c.ctrlpanl);
    EXPECT_TRUE(intake.rig.warnings.empty());
  }
}

TEST(NetworkFiles, ShortNodeListAndLongDataDirectory) {
  // The host can be read once the file has 62 bytes. With 61, or with an empty file, it counts as
  // 0 and one warning is given.
  for (std::size_t size : {0u, 61u, 62u}) {
    SCOPED_TRACE(size);
    WwivBoard wwiv;
    wwiv.config.data_dir = "DATAFILE\\NETWORK\\NODELIST";
    // D:\WWIV\DATAFILE\NETWORK\NODELIST: 33 characters.
    IntakeRig intake(wwiv, [](const Board& board) {
      fs::create_directories(board.wwiv() / "DATAFILE/NETWORK/NODELIST");
    });
    // Written after the rig is built, so that this shortened list is the one the writer finds.
    WriteFile(intake.board.wwiv() / "DATAFILE/NETWORK/NODELIST/BBSDATA.NET",
              BuildBbsDataNet({NetNode{}}).substr(0, size));
    const HostNode written =
        WriteNetworkHostFiles(intake.session(), intake.g(), intake.session().settings.hub_phone);
    const int host = size >= 62 ? 813 : 0;
    EXPECT_EQ(written.node, host);
    EXPECT_EQ(intake.Vbbs("NETHOST.CFG"),
              ExpectedNetHost(1234, host, "D:\\WWIV\\DATAFILE\\NETWORK\\NODELIS", 0, ""));
    EXPECT_EQ(intake.rig.warnings.size(), size >= 62 ? 0u : 1u);
  }
}

// --- doors.cfg -----------------------------------------------------------------------------

Bytes Door(std::string_view description, std::string_view command, int level) {
  // One door is 32 + 32 + 2 + 8 = 74 bytes, with the description ahead of the command.
  return P(description, 32) + P(command, 32) + Le16(level) + Spaces(8);
}

TEST(DoorsCfg, OneDoorPerChainInOrder) {
  WwivBoard wwiv;
  // The second chain overfills both texts, which are cut from 81 characters to 32. The third is
  // blank and still gets a door, so the doors keep the numbers of their chains.
  wwiv.chains = {
      Chain{.file_name = "DOORS\\TW.BAT", .description = "Trade Wars", .level = 20},
      Chain{.file_name = std::string(81, 'F'), .description = std::string(81, 'D'), .level = 255},
      Chain{.file_name = "", .description = "", .level = 0},
  };
  IntakeRig intake(wwiv);
  // An older, longer doors.cfg keeps what lies beyond the new records.
  const Bytes old(300, 'x');
  WriteFile(intake.board.vbbs() / "DOORS.CFG", old);
  WriteDoors(intake.session(), intake.g());
  const Bytes doors = Door("Trade Wars", "DOORS\\TW.BAT", 20) +
                      Door(std::string(32, 'D'), std::string(32, 'F'), 255) + Door("", "", 0);
  // Three doors take 3 x 74 = 222 bytes, so the last 78 of the old 300 remain.
  EXPECT_EQ(intake.Vbbs("DOORS.CFG"), doors + old.substr(222));
  // Both files are opened by their full paths: the current directory stays where it was.
  EXPECT_EQ(intake.rig.machine.CurrentDirectory(), "C:\\VBBS");
}

TEST(DoorsCfg, NoChainsAndAShortLastRecord) {
  {
    WwivBoard wwiv;
    wwiv.chains = {};
    IntakeRig intake(wwiv);
    const auto wwiv_before = Snapshot(intake.board.d_root());
    WriteDoors(intake.session(), intake.g());
    EXPECT_EQ(intake.Vbbs("DOORS.CFG"), "");
    // A board without chains still gets the file, with no records in it.
    EXPECT_TRUE(Exists(intake.board.vbbs() / "DOORS.CFG"));
    EXPECT_EQ(Snapshot(intake.board.d_root()), wwiv_before);  // chains.dat not created
  }
  WwivBoard wwiv;
  IntakeRig intake(wwiv);
  // The second chain is cut after its description's first bytes: no level byte.
  const Bytes chains = BuildChainsDat({Chain{}, Chain{.description = "Legend of the Dragon"}});
  // A chain's record is 166 bytes. The 90 kept of the second are 81 for the file name and 9 of the
  // description, "Legend of".
  WriteFile(intake.board.data() / "CHAINS.DAT", chains.substr(0, 166 + 90));
  WriteDoors(intake.session(), intake.g());
  // The cut record still becomes a door with what could be read, and the missing level counts as
  // 0.
  EXPECT_EQ(intake.Vbbs("DOORS.CFG"), Door("Trade Wars 2002", "DOORS\\TRADEWAR.BAT", 20) +
                                          Door("Legend of", "DOORS\\TRADEWAR.BAT", 0));
  ASSERT_EQ(intake.rig.warnings.size(), 1u);
  // The warning numbers records from 1, so the second chain is record 2.
  EXPECT_NE(intake.rig.warnings[0].find("CHAINS.DAT: record 2: cut short"), std::string::npos);
}

// --- all of them over older, longer files ------------------------------------------------------

void WriteAll(Session& s, const pelorin::Board& g) {
  WriteMainCfg(s, g, s.settings.hub_phone);
  WriteChannelsCfg(s, g);
  WriteSecureCfg(s, g);
  // The inner call writes nethost.cfg and hands its host on to the panel.
  WriteControlPanel(s, g, WriteNetworkHostFiles(s, g, s.settings.hub_phone));
  WriteDoors(s, g);
}

TEST(ConfigFiles, WrittenFromTheStartWithoutShortening) {
  // This board starts without the old files, and what is written here is the measure for the
  // second one. Both rigs use the same default board, so the records must be equal.
  IntakeRig fresh;
  WriteAll(fresh.session(), fresh.g());
  IntakeRig intake;
  // The sizes are what the writers cover; for doors.cfg, 148 bytes are two doors of 74.
  const std::pair<const char*, std::size_t> files[] = {
      {"MAIN.CFG", 268},    {"CHANNELS.CFG", 64},  {"SECURE.CFG", 56},
      {"NETHOST.CFG", 194}, {"CTRLPANL.CFG", 760}, {"DOORS.CFG", 148},
  };
  // Longer than the largest of the files, 760 bytes, so each has an old tail left to check.
  const Bytes old(1000, 'x');
  for (const auto& [name, size] : files) WriteFile(intake.board.vbbs() / name, old);
  WriteAll(intake.session(), intake.g());
  for (const auto& [name, size] : files) {
    SCOPED_TRACE(name);
    const Bytes now = intake.Vbbs(name);
    // A writer that emptied the file on opening would leave it shorter than 1000; stopping here
    // also keeps the cuts below within the file.
    ASSERT_EQ(now.size(), 1000u);
    EXPECT_EQ(now.substr(size), old.substr(size));
    EXPECT_EQ(now.substr(0, size), fresh.Vbbs(name));
  }
}

}  // namespace
}  // namespace pelorin::test
