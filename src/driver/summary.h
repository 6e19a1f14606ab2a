// The closing summary: what was carried over, what was skipped, every warning of the run, and
// what is left to the sysop.
#pragma once

#include <string>

#include "run/session.h"

namespace pelorin {

// Lines for stderr after the closing message, each ending in a line feed.
std::string ClosingSummary(const Session& s);

// The run's warnings grouped by file, as the check groups its problems; empty when there were
// none. Part of the closing summary, and shown alone when a run ends early.
std::string WarningReport(const Session& s);

}  // namespace pelorin
