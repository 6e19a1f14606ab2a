/*
 * Wraps a host command as a DosProgramRunner. The returned function turns a DosProgramCall into a
 * process launch, waits for the result and sorts it into success or a ProgramFailure whose text
 * tells the sysop what to run by hand. The outcomes are taken in order: not started, timed out,
 * cut off for too much output, then signal or exit status.
 */
#include "dos/command_runner.h"

#include <cstring>
#include <utility>

#include "dos/process.h"

namespace pelorin::dos {

DosProgramRunner MakeCommandRunner(std::string command, int limit_seconds,
                                   std::function<void(const std::string&)> warn,
                                   std::function<void(const std::string&)> ran) {
  // The strings and callbacks are moved into the closure, because the runner is called after this
  // function has returned.
  return [command = std::move(command), limit_seconds, warn = std::move(warn),
          ran = std::move(ran)](const DosProgramCall& call) -> Result<void, ProgramFailure> {
    ProcessLaunch launch;
    // Each argument stays its own argv entry, so spaces or special characters in one are not split
    // or interpreted.
    launch.argv = {command, call.program};
    launch.argv.insert(launch.argv.end(), call.args.begin(), call.args.end());
    launch.directory = call.host_directory;
    // Kept where the sysop can read it when the program fails.
    launch.output = call.host_log;
    launch.errors_with_output = true;
    // The size limit goes with a log file; a call without one sets no limit.
    if (!call.host_log.empty()) launch.output_limit = kProgramLogLimit;
    launch.limit = std::chrono::seconds(limit_seconds);
    const std::string shown = call.CommandLine();
    const ProcessResult run = RunProcess(launch);
    switch (run.outcome) {
      case ProcessResult::kNotStarted:
        return ProgramFailure{ProgramFailure::Kind::kNotStarted,
                              "could not start " + command + " (" + std::strerror(run.error) +
                                  "): run \"" + shown + "\" under DOS in " + call.dos_directory};
      case ProcessResult::kTimedOut:
        // Both callbacks default to empty, and calling an empty std::function throws, so each is
        // tested before use.
        if (warn) {
          warn("\"" + shown + "\" did not end within " + std::to_string(limit_seconds) +
               " s under " + command + " and was stopped");
        }
        return ProgramFailure{
            ProgramFailure::Kind::kTimedOut,
            "\"" + shown + "\" did not finish" +
                (call.dos_log.empty() ? "" : "; its output is in " + call.dos_log) +
                ": run it under DOS in " + call.dos_directory};
      case ProcessResult::kExited:
        break;
    }
    // This comes before the status check: a program stopped for its output would otherwise be
    // reported by the signal or status it ended with, hiding the real cause.
    if (run.output_cut) {
      const std::string cut = "\"" + shown + "\" wrote more than " + kProgramLogLimitText +
                              " of output and was stopped";
      if (warn) warn(cut);
      return ProgramFailure{ProgramFailure::Kind::kFailed,
                            cut + "; the first " + kProgramLogLimitText + " are in " +
                                call.dos_log + ": run it under DOS in " + call.dos_directory};
    }
    // How it ended is said either way; a failure also leaves the note to run it by hand.
    const std::string ended = run.signal != 0
                                  ? "it was ended by signal " + std::to_string(run.signal)
                                  : "it exited with status " + std::to_string(run.status);
    if (ran)
      ran("ran \"" + shown + "\" under " + command + " in " + call.dos_directory + ": " + ended);
    // Success needs both no signal and status 0; a program that exits with status 1 has already
    // been reported through the callback above and is still returned as a failure.
    if (run.signal != 0 || run.status != 0) {
      const std::string output = call.dos_log.empty() ? "" : "; its output is in " + call.dos_log;
      return ProgramFailure{ProgramFailure::Kind::kFailed,
                            "\"" + shown + "\" did not succeed under " + command + " (" + ended +
                                output + "): run it under DOS in " + call.dos_directory};
    }
    return {};
  };
}

}  // namespace pelorin::dos
