#include "run/session.h"

#include <cstdio>

namespace pelorin {

void Session::Warn(std::string_view text) {
  std::string line(text);
  warnings.push_back(line);
  if (warning_sink) {
    warning_sink(line);
  } else {
    std::fprintf(stderr, "pelorin: warning: %s\n", line.c_str());
  }
}

}  // namespace pelorin
