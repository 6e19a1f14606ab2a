// Fixture builders for a WWIV installation and the VBBS distribution: config.dat from named
// fields, the node list bbsdata.net, chains.dat, the text screens, and the archives and tools
// the conversion expects in its starting directory. Every builder has defaults that make a
// small, complete board; a test changes only the fields it is about:
//
//   Board board;                       // C:\VBBS and D:\WWIV in a temporary folder
//   WwivBoard wwiv;                    // node 1234 in WWIVnet, password SYSOP, two chains
//   wwiv.config.com_port = 2;
//   WriteBoard(board, wwiv);
//   RunResult run = board.Run(Answers(wwiv));  // or: IntakeRig intake(wwiv); then one step
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "support/fixture.h"

namespace pelorin::test {

// WWIV's config.dat. Texts are written NUL-terminated inside their field, or fill it when they
// are as long as the field (a longer one is cut).
struct WwivConfigFile {
  Bytes new_user_password = "NEWBIE";
  Bytes system_password = "SYSOP";
  Bytes msgs_dir = "D:\\WWIV\\MSGS\\";
  Bytes gfiles_dir = "D:\\WWIV\\GFILES\\";
  Bytes data_dir = "D:\\WWIV\\DATA\\";
  Bytes dloads_dir = "D:\\WWIV\\DLOADS\\";
  Bytes temp_dir = "D:\\WWIV\\TEMP\\";
  Bytes modem_init = "ATS0=0V0E0M0&C1&D2{";
  Bytes board_name = "The Harbour Light BBS";
  Bytes board_phone = "313-555-0142";
  Bytes sysop_name = "Ada Lovelace";
  int new_user_level = 10;  // byte
  int com_port = 1;         // byte, 1 to 4 on a sane board
  int node_number = 1234;   // 16-bit signed; 0 for a board in no network
  // Baud rate of each port, indexed by port number (index 0 unused by WWIV).
  std::array<std::uint16_t, 5> baud_rates = {0, 2400, 9600, 2400, 2400};
  // The required ratio at 988: four bytes of an IEEE 754 single, as WWIV's C code stores it
  // (here 0.1).
  Bytes ratio = {'\xCD', '\xCC', '\xCC', '\x3D'};
  // First word of each security level's 14-byte entry: by default 30 + level.
  std::array<std::int16_t, 256> level_limits = DefaultLevelLimits();
  int user_record_length = 700;  // unsigned 16-bit at 5313
  std::size_t size = 5660;       // bytes written: cut or NUL-padded to this
  // Raw bytes placed at given offsets after everything else (odd cases).
  std::vector<std::pair<int, Bytes>> patches;

  Bytes Build() const;

  // The directories stored relative to the WWIV directory ("MSGS\\", "DATA\\"...).
  WwivConfigFile& WithRelativeDirs();
  static std::array<std::int16_t, 256> DefaultLevelLimits();
};

// One 68-byte record of WWIV's node list bbsdata.net.
struct NetNode {
  int system_number = 1;
  Bytes phone = "313-555-0100";
  Bytes name = "Hub BBS";
  int group = 0;
  int speed = 2400;
  int other = 0;
  int host = 813;  // the node this system calls (offset 60)
  int hops = 1;
  std::int32_t cost = 0;
};
Bytes BuildBbsDataNet(const std::vector<NetNode>& nodes);

// One 100-byte record of NETWORKS.DAT (WWIV 4.21a and later).
struct WwivNetwork {
  int type = 0;  // byte 0
  Bytes name;    // 1, 16
  Bytes folder;  // 17, 69: absolute, relative to the WWIV folder, or empty
  int node = 0;  // unsigned 16-bit at 86
};
Bytes BuildNetworksDat(const std::vector<WwivNetwork>& networks);

// One 166-byte record of WWIV's chains.dat.
struct Chain {
  Bytes file_name = "DOORS\\TRADEWAR.BAT";
  Bytes description = "Trade Wars 2002";
  int level = 20;  // byte 162
  int ansi = 0;    // byte 163
  int access = 0;  // unsigned 16-bit at 164
};
Bytes BuildChainsDat(const std::vector<Chain>& chains);

// What the conversion expects beside it in the starting directory.
struct Distribution {
  bool pkunzip = true;
  bool dsz_com = true;
  bool dsz_exe = false;
  bool vbbs_zip = true;
  Bytes network_zip = "VWW4-531.ZIP";  // or "VWW4-53B.ZIP", or empty for none
  // Members of VBBS531.ZIP: scripts, screens, documents, tools and the installer.
  std::vector<std::pair<std::string, Bytes>> vbbs_members = DefaultVbbsMembers();
  std::vector<std::pair<std::string, Bytes>> network_members = DefaultNetworkMembers();

  static std::vector<std::pair<std::string, Bytes>> DefaultVbbsMembers();
  static std::vector<std::pair<std::string, Bytes>> DefaultNetworkMembers();
};
// Writes the tools and archives into `folder` (removing those switched off).
void WriteDistribution(const fs::path& folder, const Distribution& dist);

// A whole minimal WWIV board with its VBBS starting directory.
struct WwivBoard {
  WwivConfigFile config;
  std::vector<NetNode> nodes = {NetNode{}};  // empty: no bbsdata.net
  std::vector<WwivNetwork> networks;         // empty: no NETWORKS.DAT
  std::vector<Chain> chains = {
      Chain{},
      Chain{"DOORS\\LORD.BAT", "Legend of the Red Dragon", 10, 1, 0},
  };
  // The g-files screens; an absent one is not written.
  std::optional<Bytes> welcome_msg = Bytes("Welcome to the Harbour Light!\r\n");
  std::optional<Bytes> welcome_ans = Bytes("\x1b[1;33mWelcome to the Harbour Light!\x1b[0m\r\n");
  std::optional<Bytes> newuser_msg = Bytes("New users: please read the rules.\r\n");
  std::optional<Bytes> logoff_msg = Bytes("Thanks for calling.\r\n");
  Distribution distribution;
  Bytes network_answer = "N";  // answered when config.node_number > 0
};

// Writes config.dat into the board's WWIV folder (with DATA, MSGS and GFILES), bbsdata.net,
// NETWORKS.DAT and chains.dat into DATA, the screens into GFILES and the distribution into the VBBS
// folder.
void WriteBoard(const Board& board, const WwivBoard& wwiv = {});

// The answers a sysop gives for this board: the WWIV directory, the network letter (only when
// the board has a node number) and the system password.
std::vector<std::string> Answers(const WwivBoard& wwiv, const std::string& wwiv_dir = "D:\\WWIV");

// A board written from `wwiv` and a step session on which the intake steps (prerequisites, the
// WWIV directory, config.dat, the network and password answers) have run: the globals are set
// as a run would set them, so a later step can be run alone.
struct IntakeRig {
  // `prepare` runs after the board is written and before the intake steps. `start` gives the
  // host folder the run starts in (default: the board's VBBS folder); it gets the distribution.
  using Prepare = std::function<void(const Board&)>;
  using Start = std::function<fs::path(const Board&)>;
  explicit IntakeRig(const WwivBoard& wwiv_board = {}, const Prepare& prepare = {},
                     const Start& start = {});
  Board board;
  WwivBoard wwiv;
  StepRig rig;
  Session& session() { return rig.session; }
  pelorin::Board& g() { return rig.g; }
  // A file under the VBBS folder ("MAIN.CFG", "TEXT/TAGLINE.1"); empty when missing.
  Bytes Vbbs(const std::string& relative) const { return ReadFile(board.vbbs() / relative); }
};

}  // namespace pelorin::test
