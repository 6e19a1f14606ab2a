#include "run/session.h"

#include <cstdio>

#include "common/console.h"

namespace pelorin {

void Session::Warn(const std::string& file, std::int64_t record, std::string_view text) {
  // Names read from WWIV may hold control bytes; a warning shows them escaped.
  Problem problem{VisibleText(file), record, VisibleText(text)};
  std::string line = problem.Line();
  if (!problems.Add(std::move(problem))) return;
  if (warning_sink) {
    warning_sink(line);
  } else {
    std::fprintf(stderr, "pelorin: warning: %s\n", line.c_str());
  }
}

}  // namespace pelorin
