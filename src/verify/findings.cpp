#include "verify/findings.h"

#include <fmt/format.h>

namespace pelorin::verify {

void Findings::Difference(const std::string& file, std::int64_t record, const std::string& text,
                          const std::string& area) {
  ++differences_;
  Problem problem{file, record, text, Kind::kProblem, area};
  if (difference_lines_.size() < kShown) difference_lines_.push_back(problem.Line());
  if (report) report(problem);
}

void Findings::Added(const std::string& line) {
  ++added_;
  if (added_lines_.size() < kShown) added_lines_.push_back(line);
}

std::string ExpectedFound(const std::string& field, const std::string& expected,
                          const std::string& found) {
  return fmt::format("{}: expected \"{}\", found \"{}\"", field, expected, found);
}

}  // namespace pelorin::verify
