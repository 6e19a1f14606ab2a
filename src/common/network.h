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
};

inline constexpr NetworkFacts kNetworks[] = {
    {Network::kWwivnet, "N", "WWIVnet", 2, "NET", "wwiv", ""},
    {Network::kWwivlink, "L", "WWIVlink", 4, "LNK", "link", " /LINK"},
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
