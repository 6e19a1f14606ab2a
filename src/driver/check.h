// The pre-flight check: runs the steps of a conversion on a disk that writes nothing, and reports
// what would be carried over and every problem a conversion would meet, in WWIV and in the
// installation folder.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "common/console.h"
#include "common/network.h"
#include "common/problems.h"
#include "dos/machine.h"

namespace pelorin {

struct CheckOptions {
  std::optional<std::string> wwiv_dir;         // DOS form, such as D:\WWIV; asked when not given
  Network network = Network::kNone;            // none: WWIVnet when the board has a node number
  std::function<void(const Problem&)> report;  // gets every problem and note, for --report
  // Gets the WWIV and installation folders (DOS paths) once they are known, for --report.
  std::function<void(const std::string&, const std::string&)> folders;
};

struct CheckResult {
  int exit_code = 0;   // 0 clean, 1 problems found, 4 the input ended before the answer
  std::string report;  // for stdout: the counts, then one line per problem, grouped by file
  // The board was not checked through: the report is the lines that say why, for stderr.
  bool stopped = false;
};

// Runs the check from the machine's current directory. The machine stands on a dos::DryRunDisk,
// so that the steps it runs write nothing anywhere.
// `ask` is the console the WWIV directory is asked on when the options do not give it.
CheckResult RunCheck(dos::Machine& machine, Console& ask, const CheckOptions& options);

// pelorin --check: asks on the terminal or reads the answer from stdin, prints the report on
// stdout and returns the exit code.
int CheckFromCommandLine(dos::Machine& machine, const CheckOptions& options);

}  // namespace pelorin
