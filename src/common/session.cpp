#include "common/session.h"

#include <cstdio>

namespace pelorin {

void Session::Warn(std::string_view text) {
  // Names read from WWIV may hold control bytes; a warning shows them escaped.
  std::string line = VisibleText(text);
  warnings.push_back(line);
  if (warning_sink) {
    warning_sink(line);
  } else {
    std::fprintf(stderr, "pelorin: warning: %s\n", line.c_str());
  }
}

}  // namespace pelorin
