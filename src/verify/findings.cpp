/*
 * Counts all differences and additions but keeps the lines of just the first kShown of each, and
 * words a difference by comparing chosen fields of two records.
 */
#include "verify/findings.h"

#include <fmt/format.h>

#include "verify/vbbs_files.h"

namespace pelorin::verify {

void Findings::Difference(const std::string& file, std::int64_t record, const std::string& text,
                          const std::string& area) {
  ++differences_;
  Problem problem{file, record, text, Kind::kProblem, area};
  if (difference_lines_.size() < kShown) difference_lines_.push_back(problem.Line());
  // The callback is optional and also gets the differences past the kShown lines kept.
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

std::vector<std::string> Differ(std::string_view expected, std::string_view actual,
                                std::initializer_list<FieldName> fields) {
  std::vector<std::string> out;
  for (const FieldName& f : fields) {
    // Text is compared after Trimmed, other encodings as the integers GetInt reads, so both kinds
    // end as strings that ExpectedFound can quote.
    const bool text = f.field.enc == Enc::kText;
    const std::string a =
        text ? Trimmed(expected, f.field) : std::to_string(GetInt(expected, f.field));
    const std::string b = text ? Trimmed(actual, f.field) : std::to_string(GetInt(actual, f.field));
    if (a != b) out.push_back(ExpectedFound(f.name, a, b));
  }
  return out;
}

}  // namespace pelorin::verify
