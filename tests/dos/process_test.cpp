// What a program started through the runner may not do: write without end, or leave a process
// behind that left its group (setsid), at its end or at the time limit.
#include "dos/process.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <sstream>
#include <thread>

#include "support/fixture.h"

namespace pelorin::dos {
namespace {

using test::ReadFile;
using test::TempDir;
using test::WriteFile;

// Counted output: a program that would write for ever is ended once past the limit, and no more
// than the limit stands in the file.
TEST(Process, CountedOutputStopsAtItsLimit) {
  TempDir temp;
  ProcessLaunch launch;
  launch.argv = {"yes", "a line of output that never ends"};
  launch.output = temp.path() / "out";
  launch.output_limit = 1 << 20;
  launch.limit = std::chrono::seconds(60);
  const ProcessResult run = RunProcess(launch);
  EXPECT_TRUE(run.output_cut);
  EXPECT_EQ(run.outcome, ProcessResult::kExited);
  EXPECT_LE(fs::file_size(temp.path() / "out"), std::uint64_t{1} << 20);
  EXPECT_EQ(fs::file_size(temp.path() / "out"), run.output_bytes);
}

// A program that starts a sleeper in a session of its own (out of its process group) and
// either ends at once or runs past the time limit: the sleeper ends with it all the same.
TEST(Process, WhatAProgramStartedOutsideItsGroupEndsWithIt) {
  for (const bool timed_out : {false, true}) {
    SCOPED_TRACE(timed_out ? "at the time limit" : "at its end");
    TempDir temp;
    const fs::path pid_file = temp.path() / "pid";
    const fs::path script = temp.path() / "runner.sh";
    WriteFile(script, "#!/bin/sh\nsetsid sleep 300 </dev/null >/dev/null 2>&1 &\necho $! > '" +
                          pid_file.string() + ".new'\nmv '" + pid_file.string() + ".new' '" +
                          pid_file.string() + "'\n" + (timed_out ? "sleep 300\n" : "") +
                          "exit 0\n");
    fs::permissions(script, fs::perms::owner_all);
    ProcessLaunch launch;
    launch.argv = {script.string()};
    launch.limit = std::chrono::seconds(timed_out ? 1 : 60);
    launch.grace = std::chrono::milliseconds(200);
    const ProcessResult run = RunProcess(launch);
    EXPECT_EQ(run.outcome, timed_out ? ProcessResult::kTimedOut : ProcessResult::kExited);
    pid_t sleeper = 0;
    std::istringstream(ReadFile(pid_file)) >> sleeper;
    ASSERT_GT(sleeper, 0);
    bool gone = false;
    for (int i = 0; i < 200 && !gone; ++i) {
      gone = ::kill(sleeper, 0) != 0;
      if (!gone) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(gone) << "the sleeper " << sleeper << " outlived the program";
    if (!gone) ::kill(sleeper, SIGKILL);
  }
}

// A relative TMPDIR gives a scratch folder by its absolute path, which a program started in
// another folder (DOSBox, reading its configuration there) still finds.
TEST(Process, AScratchFolderUnderARelativeParentIsNamedAbsolutely) {
  TempDir temp;
  const fs::path was = fs::current_path();
  fs::create_directories(temp.path() / "tmp");
  fs::current_path(temp.path());
  {
    ScratchFolder scratch("tmp", "dosbox");
    fs::current_path(was);
    EXPECT_TRUE(scratch.path().is_absolute()) << scratch.path();
    EXPECT_TRUE(fs::is_directory(scratch.path()));
  }
  fs::current_path(was);
  EXPECT_TRUE(fs::is_empty(temp.path() / "tmp"));
}

}  // namespace
}  // namespace pelorin::dos
