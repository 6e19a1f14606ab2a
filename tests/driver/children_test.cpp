// No outside program outlives Pelorin: when Pelorin is interrupted, ended or killed while the
// distribution's DOS program runs, the runner (and all it started) is gone within a few seconds,
// and so is DOSBox's scratch folder.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <future>
#include <sstream>
#include <thread>

#include "dos/dosbox.h"
#include "support/command.h"
#include "support/fixture.h"
#include "support/wwiv_config.h"

namespace pelorin::test {
namespace {

using Clock = std::chrono::steady_clock;

// A process that still runs (a zombie has ended).
bool Alive(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return false;
  auto close = line.rfind(')');
  return close != std::string::npos && close + 2 < line.size() && line[close + 2] != 'Z' &&
         line[close + 2] != 'X';
}

pid_t ParentOf(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(stat, line);
  std::istringstream rest(line.substr(line.rfind(')') + 2));
  char state;
  pid_t parent = 0;
  rest >> state >> parent;
  return parent;
}

// The first process whose command line holds `part`.
pid_t FindProcess(const std::string& part) {
  for (const auto& entry : fs::directory_iterator("/proc")) {
    const std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::string cmdline = ReadFile(entry.path() / "cmdline");
    if (cmdline.find(part) != std::string::npos) return std::stoi(name);
  }
  return 0;
}

template <typename Test>
bool WaitFor(Test test, std::chrono::seconds limit) {
  for (auto until = Clock::now() + limit; Clock::now() < until;) {
    if (test()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return test();
}

struct Interruption {
  const char* name;
  int signal;
};

class ChildrenTest : public ::testing::TestWithParam<Interruption> {
 protected:
  void SetUp() override {
    scratch_ = temp_.path() / "tmp";
    fs::create_directories(scratch_);
    // The runner's scratch folders go where the test can see them.
    ::setenv("TMPDIR", scratch_.c_str(), 1);
  }
  void TearDown() override { ::unsetenv("TMPDIR"); }

  // Converts with the DOS program left running, and ends Pelorin with the signal once `ready`
  // names the process to watch (the runner); returns Pelorin's exit code.
  int ConvertAndInterrupt(const std::vector<std::string>& options, const std::string& vcom_bat,
                          const std::function<pid_t()>& ready, std::vector<pid_t>& watched) {
    WwivBoard wwiv;
    auto& members = wwiv.distribution.vbbs_members;
    std::erase_if(members, [](const auto& m) { return m.first == "VCOM.EXE"; });
    members.emplace_back("VCOM.BAT", vcom_bat);
    WriteBoard(board_, wwiv);
    auto run = std::async(std::launch::async,
                          [&] { return board_.RunProgram(Answers(wwiv), options).exit_code; });
    pid_t runner = 0;
    EXPECT_TRUE(WaitFor([&] { return (runner = ready()) != 0; }, std::chrono::seconds(30)))
        << "the DOS program never started";
    if (runner == 0) return -1;
    watched.push_back(runner);
    const pid_t pelorin = ParentOf(runner);
    ::kill(pelorin, GetParam().signal);
    return run.get();
  }

  void ExpectAllGone(const std::vector<pid_t>& watched) {
    for (pid_t pid : watched) {
      EXPECT_TRUE(WaitFor([&] { return !Alive(pid); }, std::chrono::seconds(5)))
          << "process " << pid << " outlived Pelorin";
    }
    EXPECT_TRUE(WaitFor([&] { return fs::is_empty(scratch_); }, std::chrono::seconds(5)))
        << "a scratch folder was left in " << scratch_;
  }

  // Converts with a runner script that starts a sleeper by the shell lines `start`, writes its
  // own pid and the sleeper's, and waits; the run is ended as the case says. Returns the exit
  // code; `watched` gets every process that must be gone, the sleeper last.
  int InterruptARunnerThatStartsASleeper(const std::string& start, std::vector<pid_t>& watched) {
    const fs::path pids = temp_.path() / "pids";
    const fs::path script = temp_.path() / "runner.sh";
    WriteFile(script, "#!/bin/sh\n" + start + "echo \"$$ $!\" > \"" + pids.string() +
                          ".new\"\nmv \"" + pids.string() + ".new\" \"" + pids.string() +
                          "\"\nwait\n");
    fs::permissions(script, fs::perms::owner_all);
    pid_t sleeper = 0;
    const int code = ConvertAndInterrupt(
        {"--dos-runner", script.string(), "--dos-timeout", "600"}, "@echo off\r\n",
        [&]() -> pid_t {
          std::istringstream in(ReadFile(pids));
          pid_t shell = 0;
          in >> shell >> sleeper;
          return shell;
        },
        watched);
    watched.push_back(sleeper);
    return code;
  }

  TempDir temp_;
  fs::path scratch_;
  Board board_;
};

TEST_P(ChildrenTest, ACommandRunnerAndWhatItStartedEndWithPelorin) {
  // The runner starts a sleeper of its own and waits for it, as a wrapper script would.
  std::vector<pid_t> watched;
  EXPECT_EQ(InterruptARunnerThatStartsASleeper("sleep 300 &\n", watched), 128 + GetParam().signal);
  ExpectAllGone(watched);
}

// What the runner starts in a session of its own (setsid) is out of its process group: it ends
// with Pelorin all the same, also when Pelorin is killed outright.
TEST_P(ChildrenTest, WhatTheRunnerStartedOutsideItsGroupEndsWithPelorin) {
  std::vector<pid_t> watched;
  EXPECT_EQ(InterruptARunnerThatStartsASleeper(
                "setsid sleep 300 </dev/null >/dev/null 2>&1 &\nsleep 0.5\n", watched),
            128 + GetParam().signal);
  ExpectAllGone(watched);
  const pid_t sleeper = watched.back();
  if (sleeper > 0) ::kill(sleeper, SIGKILL);
}

TEST_P(ChildrenTest, DosboxAndItsScratchFolderEndWithPelorin) {
  PELORIN_NEED_TOOL("dosbox");
  std::vector<pid_t> watched;
  const int code = ConvertAndInterrupt(
      {"--dos-runner", "dosbox", "--dos-timeout", "600"}, "@echo off\r\npause\r\n",
      [&] { return FindProcess(scratch_.string() + "/pelorin-dosbox-"); }, watched);
  EXPECT_EQ(code, 128 + GetParam().signal);
  ExpectAllGone(watched);
}

INSTANTIATE_TEST_SUITE_P(Driver, ChildrenTest,
                         ::testing::Values(Interruption{"Interrupted", SIGINT},
                                           Interruption{"Ended", SIGTERM},
                                           Interruption{"Killed", SIGKILL}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pelorin::test
