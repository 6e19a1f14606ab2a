// Test support: the one way the tests, the benchmarks and the sample tool's tests run a shell
// command, and the check that a program a test needs is installed.
#pragma once

#include <string>
#include <string_view>

namespace pelorin::test {

struct CommandResult {
  int status = -1;  // the exit status; 128 + the signal that ended it; -1 when nothing ran
  std::string out;  // its standard output (a script wanting stderr too says 2>&1)
};

// Runs `script` with /bin/sh -c.
CommandResult RunShell(const std::string& script);

// `text` as one word for the shell.
std::string ShellQuoted(std::string_view text);

// Whether `program` is found on the PATH.
bool ToolInstalled(const std::string& program);

// Where the whole suite must run (scripts/test sets PELORIN_REQUIRE_TOOLS=1, having installed
// every package), a test missing a program fails; elsewhere it is skipped and ctest says so.
bool ToolsRequired();

}  // namespace pelorin::test

// In a test body or SetUp: ends the test unless `program` is installed. Needs <gtest/gtest.h>.
#define PELORIN_NEED_TOOL(program)                                                      \
  do {                                                                                  \
    if (!::pelorin::test::ToolInstalled(program)) {                                     \
      if (::pelorin::test::ToolsRequired()) FAIL() << (program) << " is not installed"; \
      GTEST_SKIP() << (program) << " is not installed";                                 \
    }                                                                                   \
  } while (false)
