#include "dos/command_runner.h"

#include <cstring>

#include "dos/process.h"

namespace pelorin::dos {

DosProgramRunner MakeCommandRunner(std::string command, int limit_seconds,
                                   std::function<void(const std::string&)> warn) {
  return [command, limit_seconds, warn](const DosProgramCall& call) -> std::optional<std::string> {
    ProcessSpec spec;
    spec.argv = {command, call.program};
    spec.argv.insert(spec.argv.end(), call.args.begin(), call.args.end());
    spec.directory = call.host_directory;  // output to "nul", as the command interpreter's
    spec.limit = std::chrono::seconds(limit_seconds);
    std::string shown = call.program;
    for (const auto& a : call.args) shown += " " + a;
    const ProcessResult run = RunProcess(spec);
    switch (run.outcome) {
      case ProcessResult::kNotStarted:
        return "could not start " + command + " (" + std::strerror(run.error) + "): run \"" +
               shown + "\" under DOS in " + call.dos_directory;
      case ProcessResult::kTimedOut:
        if (warn) {
          warn("\"" + shown + "\" did not end within " + std::to_string(limit_seconds) +
               " s under " + command + " and was stopped");
        }
        return "\"" + shown + "\" did not finish: run it under DOS in " + call.dos_directory;
      case ProcessResult::kExited:
        break;
    }
    return std::nullopt;  // the program's exit status is not read
  };
}

}  // namespace pelorin::dos
