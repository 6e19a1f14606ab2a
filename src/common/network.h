// The WWIV network a board is converted for, and what each network is called and coded as in
// the answers, on the screen and in the files VBBS keeps: written here once for every step.
#pragma once

#include <string_view>

namespace pelorin {

enum class Network { kNone, kWwivnet, kWwivlink };

struct NetworkFacts {
  Network network;
  std::string_view letter;            // the answer and --network: "N", "L"
  std::string_view name;              // as the screens, the control panel and SUBS.XTR name it
  int message_code;                   // a network message's code in a VBBS message database
  std::string_view database_prefix;   // a network sub-board's database: NET00813, LNK00813
  std::string_view batch_prefix;      // the batch files VBBS runs: WWIVUP.BAT, LINKCALL.BAT, ...
  std::string_view connector_switch;  // what VWW4 is told on its command line for the network
  // VBBS numbers the nodes of both networks in one 16-bit range: WWIV node n is node
  // node_sign * n + node_offset there (WWIVnet's from 10000 up, WWIVlink's below 0).
  int node_sign;
  int node_offset;
};

inline constexpr NetworkFacts kNetworks[] = {
    {Network::kWwivnet, "N", "WWIVnet", 2, "NET", "wwiv", "", 1, 10000},
    {Network::kWwivlink, "L", "WWIVlink", 4, "LNK", "link", " /LINK", -1, 0},
};

// The facts of a network; none for Network::kNone.
constexpr const NetworkFacts* FactsOf(Network network) {
  for (const NetworkFacts& facts : kNetworks) {
    if (facts.network == network) return &facts;
  }
  return nullptr;
}

// "WWIVnet", "WWIVlink"; empty for no network.
constexpr std::string_view NetworkName(Network network) {
  const NetworkFacts* facts = FactsOf(network);
  return facts ? facts->name : std::string_view();
}

// "N", "L"; empty for no network.
constexpr std::string_view NetworkLetter(Network network) {
  const NetworkFacts* facts = FactsOf(network);
  return facts ? facts->letter : std::string_view();
}

// The network an answer names: "N" WWIVnet, "L" WWIVlink, anything else none.
constexpr Network NetworkNamedBy(std::string_view letter) {
  for (const NetworkFacts& facts : kNetworks) {
    if (facts.letter == letter) return facts.network;
  }
  return Network::kNone;
}

// The archives the network connector (VWW4.EXE) ships in, in the order one is looked for in the
// installation folder: the first one there is unpacked.
inline constexpr std::string_view kNetworkArchives[] = {"VWW4-531.ZIP", "VWW4-53B.ZIP"};

}  // namespace pelorin
