/*
 * Words a count from its tally's table row, singular only for 1, so 0 gives "0 users".
 */
#include "common/tallies.h"

namespace pelorin {

std::string CountOf(Tally tally, std::int64_t n) {
  const TallyName& name = kTallyNames[static_cast<std::size_t>(tally)];
  return std::to_string(n) + " " + (n == 1 ? name.one : name.many);
}

}  // namespace pelorin
