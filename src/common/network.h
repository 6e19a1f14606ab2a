// The WWIV network a board is converted for.
#pragma once

#include <string_view>

namespace pelorin {

enum class Network { kNone, kWwivnet, kWwivlink };

// The network an answer names: "N" WWIVnet, "L" WWIVlink, anything else none.
constexpr Network NetworkNamedBy(std::string_view letter) {
  if (letter == "N") return Network::kWwivnet;
  if (letter == "L") return Network::kWwivlink;
  return Network::kNone;
}

}  // namespace pelorin
