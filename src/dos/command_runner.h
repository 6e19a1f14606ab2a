// The --dos-runner CMD contract: a DOS program of the distribution run as "CMD PROGRAM ARGS..."
// in its host folder, with no shell.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "dos/machine.h"

namespace pelorin::dos {

// The most of a DOS program's output its log in the installation keeps: past it, a program still
// writing is ended, so that a runaway one cannot fill the board's disk.
inline constexpr std::uint64_t kProgramLogLimit = std::uint64_t{16} << 20;
inline constexpr const char* kProgramLogLimitText = "16 MiB";

// One still running after `limit_seconds`, or still writing past kProgramLogLimit, is ended (its
// process group), with a warning through `warn`. How one that ran ended (its exit status) is said
// through `ran`.
DosProgramRunner MakeCommandRunner(std::string command, int limit_seconds = 60,
                                   std::function<void(const std::string&)> warn = {},
                                   std::function<void(const std::string&)> ran = {});

}  // namespace pelorin::dos
