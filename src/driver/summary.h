// The closing summary: what was carried over, what was skipped, every warning of the run, and
// what is left to the sysop.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "run/session.h"

namespace pelorin {

// Lines for stderr after the closing message, each ending in a line feed: every warning of the
// run grouped by file, what ran where (`ran`), the counts, the notes; so that what the sysop
// reads last is the summary, not the first warnings scrolled past. `report`: the --report file,
// where warnings past the kept ones are.
std::string ClosingSummary(const Session& s, const std::vector<std::string>& ran = {},
                           const std::optional<std::string>& report = std::nullopt);

// The run's warnings grouped by file, as the check groups its problems; empty when there were
// none. Part of the closing summary, and shown alone when a run ends early.
std::string WarningReport(const Session& s,
                          const std::optional<std::string>& report = std::nullopt);

// What a conversion says on stderr once the driver has returned `code`: the closing summary after
// a finished run; after one that ended early its warnings, what ran (`ran`) and the machine's
// notes. The one closing of a run, for the program and for the tests' in-process runs alike.
std::string ClosingLines(const Session& s, int code, const std::vector<std::string>& ran = {},
                         const std::optional<std::string>& report = std::nullopt);

}  // namespace pelorin
