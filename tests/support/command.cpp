/*
 * Runs shell scripts through a pipe and folds the way each ended into one number, with quoting and
 * program lookup built on that.
 */
#include "support/command.h"

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>

namespace pelorin::test {

CommandResult RunShell(const std::string& script) {
  CommandResult result;
  std::FILE* p = ::popen(script.c_str(), "r");
  if (!p) return result;
  char buf[4096];
  for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) result.out.append(buf, n);
  const int status = ::pclose(p);
  if (WIFEXITED(status)) {
    result.status = WEXITSTATUS(status);
  } else if (WIFSIGNALED(status)) {
    // As shells report it: a shell ended by signal 9 gives 137.
    result.status = 128 + WTERMSIG(status);
  }
  return result;
}

std::string ShellQuoted(std::string_view text) {
  std::string out = "'";
  for (char c : text) {
    if (c == '\'') {
      // Closes the quotes, adds an escaped quote and reopens them: it's becomes 'it'\''s'.
      out += "'\\''";
    } else {
      out += c;
    }
  }
  return out + "'";
}

bool ToolInstalled(const std::string& program) {
  return RunShell("command -v " + ShellQuoted(program) + " >/dev/null 2>&1").status == 0;
}

bool ToolsRequired() {
  const char* v = std::getenv("PELORIN_REQUIRE_TOOLS");
  return v && std::string_view(v) == "1";
}

}  // namespace pelorin::test
