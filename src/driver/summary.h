// The closing summary: what was carried over, what was skipped, and what is left to the sysop.
#pragma once

#include <string>

#include "run/session.h"

namespace pelorin {

// Lines for stderr after the closing message, each ending in a line feed.
std::string ClosingSummary(const Session& s);

}  // namespace pelorin
