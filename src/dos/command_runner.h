// The --dos-runner CMD contract: a DOS program of the distribution run as "CMD PROGRAM ARGS..."
// in its host folder, with no shell.
#pragma once

#include <functional>
#include <string>

#include "dos/machine.h"

namespace pelorin::dos {

// One still running after `limit_seconds` is ended (its process group), with a warning through
// `warn`. How one that ran ended (its exit status) is said through `ran`.
DosProgramRunner MakeCommandRunner(std::string command, int limit_seconds = 60,
                                   std::function<void(const std::string&)> warn = {},
                                   std::function<void(const std::string&)> ran = {});

}  // namespace pelorin::dos
